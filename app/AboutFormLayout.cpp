#include "app/FormLayouts.h"

#include <QtGlobal>

namespace datora {

const TFormLayout& AboutFormLayout() {
    static const TFormLayout layout = [] {
        TFormLayout l;
        l.Name = "Aboutfm";
        //: The About window's caption; "Datora" is the program's name and stays.
        l.Caption = QT_TRANSLATE_NOOP("Aboutfm", "About Datora");
        l.Left = 177;
        l.Top = 80;
        l.Width = 434;
        l.Height = 300;
        l.Color = clSilver;
        l.Font = TFontSpec{"MS Sans Serif", -11, clWindowText, false, false, TFontPitch::Default};
        l.PixelsPerInch = 96;
        l.TextHeight = 13;

        TControlLayout name = ControlAt("TLabel", "NameLabel", 16, 16, 270, 20, "Orlen's Datora");
        // The text is ours: black on the fixed silver, so that it reads in a dark theme too.
        name.Font = TFontSpec{"MS Sans Serif", -16, clBlack, true, false, TFontPitch::Default};

        //: The About window's first line of text under the program's name: 390 pixels wide
        //: in an 8-point font, best on one line (two at most).
        TControlLayout what =
            ControlAt("TLabel", "WhatLabel", 16, 48, 390, 30,
                      QT_TRANSLATE_NOOP("Aboutfm", "A small desktop calendar that "
                                                   "shows one month at a time."));
        what.WordWrap = true;
        what.Font = TFontSpec{"MS Sans Serif", -11, clBlack, false, false, TFontPitch::Default};

        //: The About window's longer text: a column 270 x 100 pixels in an 8-point font,
        //: wrapped at word boundaries (about seven lines).
        TControlLayout how =
            ControlAt("TLabel", "HowLabel", 16, 88, 270, 100,
                      QT_TRANSLATE_NOOP("Aboutfm", "Step through the calendar by month and "
                                                   "by year with the buttons, or pick a day "
                                                   "with the mouse or the arrow keys. The "
                                                   "window caption shows the chosen date in "
                                                   "the long date format of the system's "
                                                   "locale."));
        how.WordWrap = true;
        // Copied from what, so this must stay below the line that sets what.Font.
        how.Font = what.Font;

        //: The About window's button, 113 x 49 pixels, two lines allowed: closes the About
        //: window only; the program goes on (the desktop's word for closing a window, not
        //: for quitting). "&" marks its accelerator letter.
        TControlLayout exit = ControlAt("TButton", "Button1", 304, 200, 113, 49,
                                        QT_TRANSLATE_NOOP("Aboutfm", "E&xit"));
        exit.TabOrder = 0;
        exit.Events = {{"OnClick", "Button1Click"}};

        // The list takes copies, so a control altered after this line would not change in the
        // layout.
        l.Controls = {name, what, how, exit};
        return l;
    }();
    return layout;
}

} // namespace datora
