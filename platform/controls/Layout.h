#pragma once

#include "platform/controls/Colors.h"

#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datora {

enum class TFontPitch { Default, Fixed, Variable };

// A font as a layout stores it: a negative height is the character height without internal
// leading in pixels, which we take as Qt's pixel size.
struct TFontSpec {
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    TFontPitch Pitch = TFontPitch::Default;
};

enum class TAlign { None, Top };
enum class TAlignment { LeftJustify, RightJustify, Center };

// One control of a window's layout. Position and size are pixels at the design density,
// relative to the window's client area.
struct TControlLayout {
    std::string ClassName;
    std::string Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    QString Caption;
    std::optional<TColor> Color;   // own colour; none: taken from the window
    std::optional<TFontSpec> Font; // own font; none: taken from the window
    int TabOrder = -1;             // -1: takes no focus
    TAlign Align = TAlign::None;
    TAlignment Alignment = TAlignment::LeftJustify;
    bool WordWrap = false;
    // Class-specific settings by name ("StartOfWeek" = "0").
    std::vector<std::pair<std::string, std::string>> Properties;
    // Event name to handler name ("OnClick" = "PrevYearBtnClick").
    std::vector<std::pair<std::string, std::string>> Events;
};

// A control at its place, with its caption; the other values keep their defaults.
inline TControlLayout ControlAt(std::string className, std::string name, int left, int top,
                                int width, int height, QString caption = {}) {
    TControlLayout control;
    control.ClassName = std::move(className);
    control.Name = std::move(name);
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
    control.Caption = std::move(caption);
    return control;
}

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

// One window's layout: the window's own values and its controls in creation order.
struct TFormLayout {
    std::string Name;
    QString Caption;
    int Left = 0;
    int Top = 0;
    int Width = 0;  // outer size, frame and caption included
    int Height = 0; //
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TColor Color = clBtnFace;
    TFontSpec Font;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    std::vector<TControlLayout> Controls;
};

// A classic window frame: 4-pixel borders and a 19-pixel caption. The window manager adds
// its own decorations around the client area.
inline constexpr int kFrameBorder = 4;
inline constexpr int kFrameCaption = 19;
inline constexpr int ClientWidthOf(int outerWidth) {
    return outerWidth - 2 * kFrameBorder;
}
inline constexpr int ClientHeightOf(int outerHeight) {
    return outerHeight - 2 * kFrameBorder - kFrameCaption;
}

} // namespace datora
