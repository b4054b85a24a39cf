#pragma once

#include <QRect>

class QScrollArea;
class QWidget;

namespace datora {

// The client area of a window, the parent of its controls. It covers the window while the
// controls fit; while they do not, it is shown in a scroll area, with scroll bars only in the
// directions that need them. Most windows never need one, so none is made until then.
class TFormClientArea {
public:
    explicit TFormClientArea(QWidget* window);
    TFormClientArea(const TFormClientArea&) = delete;
    TFormClientArea& operator=(const TFormClientArea&) = delete;

    QWidget* Widget() const { return client_; }
    // nullptr while the controls fit.
    QScrollArea* ScrollArea() const { return scroll_; }
    // The part of the client area in view, in the client area's coordinates.
    QRect VisibleRect() const;

    // Places the top-aligned labels and sizes the client area to the window and its controls,
    // putting it into a scroll area or back onto the window as they need.
    void Align();
    // Whether the controls keep their distance from the client area's right edge when it
    // changes its width (a mirrored window's), rather than from its left edge.
    void SetAnchoredRight(bool anchored);

private:
    void SetScrolling(bool scrolling);

    QWidget* window_;
    QWidget* client_;
    QScrollArea* scroll_ = nullptr;
    bool anchoredRight_ = false;
    // The width the controls were last placed for, anchored right: whatever else resizes the
    // client area (its scroll area), they move by the change from there.
    int placedWidth_ = 0;
};

} // namespace datora
