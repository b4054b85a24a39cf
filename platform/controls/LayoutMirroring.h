#pragma once

namespace datora {

class TForm;

// A window of a right-to-left language is mirrored, as right-to-left desktops mirror every
// program's windows: once its layout is loaded, each control of the client area takes its
// mirrored place (left becomes the client width - left - width) and keeps its distance from
// the right edge when the window's width changes; the controls themselves mirror what they
// show. Nothing changes in a left-to-right window.
void MirrorLoadedLayout(TForm& form);

} // namespace datora
