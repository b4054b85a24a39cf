#include "app/FormLayouts.h"

#include <QtGlobal>

namespace datora {

const TFormLayout& MainScreenLayout() {
    static const TFormLayout layout = [] {
        TFormLayout l;
        l.Name = "MainScreen";
        l.Caption = "Orlen's Datora";
        l.Left = 130;
        l.Top = 76;
        l.Width = 435;
        l.Height = 300;
        l.BorderIcons = biSystemMenu | biMinimize;
        l.Color = clBtnFace;
        l.Font = TFontSpec{"MS Sans Serif", -11, clWindowText, false, false, TFontPitch::Default};
        l.PixelsPerInch = 96;
        l.TextHeight = 13;

        //: The banner across the top of the main window: one line, at most 427 pixels wide
        //: in a 25-point font, centred.
        TControlLayout title = ControlAt("TLabel", "Titltelbl", 0, 0, 427, 42,
                                         QT_TRANSLATE_NOOP("MainScreen", "Welcome to the Datora"));
        title.Align = TAlign::Top;
        title.Alignment = TAlignment::Center;
        title.Color = TColor{11395772};
        title.Font = TFontSpec{"NevisonCasD", -33, clBlue, false, false, TFontPitch::Default};

        //: The hint left of the calendar, in a bold italic 12-point serif font: a column 85
        //: pixels wide, wrapped at word boundaries, at most six lines; no word may be left
        //: alone on the last line. It tells what the buttons below do.
        TControlLayout hint =
            ControlAt("TLabel", "Label2", 8, 58, 85, 114,
                      QT_TRANSLATE_NOOP("MainScreen", "Click on  buttons to see dates for "
                                                      "previous or next year or month."));
        hint.WordWrap = true;
        hint.Font = TFontSpec{"Times New Roman", -16, clRed, true, true, TFontPitch::Variable};

        TControlLayout calendar = ControlAt("TCalendar", "Calendar1", 112, 56, 225, 113);
        calendar.TabOrder = 0;
        // Stored as text: the calendar's Configure callback converts it with StrToInt and throws
        // on a property name other than StartOfWeek.
        calendar.Properties = {{"StartOfWeek", "0"}};
        calendar.Events = {{"OnChange", "Calendar1Change"}};

        // Captions arrive already marked by QT_TRANSLATE_NOOP, because text extraction needs a
        // literal there and would not find one behind the caption parameter.
        const auto button = [](const char* name, int left, int top, int width, int height,
                               const char* caption, int tabOrder, const char* handler) {
            TControlLayout b = ControlAt("TButton", name, left, top, width, height, caption);
            b.TabOrder = tabOrder;
            b.Events = {{"OnClick", handler}};
            return b;
        };
        // The buttons are 70 x 40 pixels (About 65 x 41, Exit 65 x 33): at most two lines of
        // about 60 pixels each (one for Exit); a line break may be written into the text.
        l.Controls = {
            title,
            hint,
            calendar,
            //: A button, 70 x 40 pixels, two lines allowed: shows the same day one year
            //: earlier. "&" marks its accelerator letter: one letter per button, none twice
            //: in this window, typed on the language's usual keyboard.
            button("PrevYearBtn", 8, 208, 70, 40, QT_TRANSLATE_NOOP("MainScreen", "&Last Year"), 1,
                   "PrevYearBtnClick"),
            //: A button, 70 x 40 pixels, two lines allowed: shows the same day one month
            //: earlier. "&" marks its accelerator letter, unique in this window.
            button("PrevMonthBtn", 96, 208, 70, 40, QT_TRANSLATE_NOOP("MainScreen", "Last &Month"),
                   2, "PrevMonthBtnClick"),
            //: A button, 70 x 40 pixels, two lines allowed: shows the same day one year
            //: later. "&" marks its accelerator letter, unique in this window.
            button("NBextYearBtn", 184, 208, 70, 40, QT_TRANSLATE_NOOP("MainScreen", "&Next Year"),
                   3, "NBextYearBtnClick"),
            //: A button, 70 x 40 pixels, two lines allowed: shows the same day one month
            //: later. "&" marks its accelerator letter, unique in this window.
            button("NextMonthBtn", 272, 208, 70, 40, QT_TRANSLATE_NOOP("MainScreen", "Next Mont&h"),
                   4, "NextMonthBtnClick"),
            //: A button, 65 x 41 pixels, two lines allowed: opens the window that tells what
            //: the program is. "&" marks its accelerator letter, unique in this window.
            button("Aboutbtn", 352, 208, 65, 41, QT_TRANSLATE_NOOP("MainScreen", "&About"), 5,
                   "AboutbtnClick"),
            //: A button, 65 x 33 pixels, one line: quits the program (the desktop's usual
            //: word for quitting). "&" marks its accelerator letter, unique in this window.
            button("Button1", 352, 168, 65, 33, QT_TRANSLATE_NOOP("MainScreen", "E&xit"), 6,
                   "Button1Click"),
        };
        return l;
    }();
    return layout;
}

} // namespace datora
