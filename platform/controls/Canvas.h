#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <string>

class QPainter;

namespace datora {

enum class TBrushStyle { Solid, Clear };

// The drawing surface of a control during painting: a font, a brush, and text output.
// Measuring works without a painter; drawing needs one.
class TCanvas {
public:
    explicit TCanvas(QPainter* painter = nullptr) : painter_(painter) {}

    QPainter* Painter() const { return painter_; }
    void SetPainter(QPainter* painter) { painter_ = painter; }

    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color) { fontColor_ = color; }

    QColor BrushColor() const { return brushColor_; }
    void SetBrushColor(const QColor& color) { brushColor_ = color; }
    void SetBrushStyle(TBrushStyle style) { brushStyle_ = style; }

    // Width and height of text (UTF-8) in the current font; 0 when measuring fails.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // Fills rect with the brush (unless clear), then draws text with its top-left corner at
    // (x, y), clipped to rect.
    void TextRect(const QRect& rect, int x, int y, const std::string& text);

    // Fills rect with the brush (unless clear).
    void FillRect(const QRect& rect);

private:
    QPainter* painter_;
    QFont font_;
    QColor fontColor_{Qt::black};
    QColor brushColor_{Qt::white};
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
};

} // namespace datora
