/*
 * Builds the About window from its layout and ties the button to Button1Click by name. Control and
 * handler names must match those in AboutFormLayout.
 */
#include "app/AboutForm.h"

#include "app/FormLayouts.h"
#include "platform/controls/LayoutLoader.h"

namespace datora {

TAboutfm* Aboutfm = nullptr;

TAboutfm::TAboutfm() {
    const THandlerTable handlers{
        {"Button1Click", [this](TObject* s) { Button1Click(s); }},
    };
    const auto controls = LoadLayout(*this, AboutFormLayout(), handlers);
    NameLabel = ControlOf<TLabel>(controls, "NameLabel");
    WhatLabel = ControlOf<TLabel>(controls, "WhatLabel");
    HowLabel = ControlOf<TLabel>(controls, "HowLabel");
    Button1 = ControlOf<TButton>(controls, "Button1");
}

void TAboutfm::Button1Click(TObject* /*sender*/) {
    // Hides the form instead of destroying it, so the main window can show it again.
    Aboutfm->Hide();
}

} // namespace datora
