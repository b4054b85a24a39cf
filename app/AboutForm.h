#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"

namespace datora {

// The About window: a few lines on what the program is, and a button that hides it again.
class TAboutfm : public TForm {
    Q_OBJECT

public:
    TAboutfm();

    TLabel* NameLabel = nullptr;
    TLabel* WhatLabel = nullptr;
    TLabel* HowLabel = nullptr;
    TButton* Button1 = nullptr;

    void Button1Click(TObject* sender);
};

// The program's About window, set while it exists.
extern TAboutfm* Aboutfm;

} // namespace datora
