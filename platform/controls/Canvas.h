#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>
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
    // A new painter starts a paint: the font is measured again then, in case the fonts
    // installed have changed since the last. clip is the painter's own clip rectangle: given
    // one, the canvas owns the painter's clip (SetClipRect narrows it, ResetClip puts it back,
    // TextRect leaves it at its rectangle); a null one leaves the painter's clip to others.
    void SetPainter(QPainter* painter, const QRect& clip = QRect());

    // Clips all drawing to rect within the painter's clip rectangle, until the next
    // SetClipRect, TextRect or ResetClip. Only where whole pixels map onto whole device
    // pixels: at a fractional pixel ratio a clip rounds its edges otherwise than a fill does,
    // so there the canvas does not own the clip and nothing changes.
    void SetClipRect(const QRect& rect);
    void ResetClip();

    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color) { fontColor_ = color; }

    QColor BrushColor() const { return brushColor_; }
    void SetBrushColor(const QColor& color) { brushColor_ = color; }
    void SetBrushStyle(TBrushStyle style) { brushStyle_ = style; }

    // Width and height of text (UTF-8) in the current font; 0 when measuring fails.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // Fills rect with the brush (unless clear), then draws text with its top-left corner at
    // (x, y), clipped to rect. Where the canvas owns the clip, the painter stays clipped to
    // rect and keeps the canvas's font, font colour and the text's direction afterwards;
    // otherwise its state is restored.
    void TextRect(const QRect& rect, int x, int y, const std::string& text);

    // Fills rect with the brush (unless clear).
    void FillRect(const QRect& rect);

private:
    // The text in Qt's encoding: the one measured last is kept, as a text is measured and
    // then drawn.
    const QString& Converted(const std::string& text) const;
    // The font's height and ascent, asked of Qt once for each font set.
    void MeasureFont() const;

    QPainter* painter_;
    QRect baseClip_; // null: SetClipRect does nothing
    QRect clip_;
    QFont font_;
    mutable bool fontMeasured_ = false;
    mutable int fontHeight_ = 0;
    mutable int fontAscent_ = 0;
    mutable std::string convertedFrom_;
    mutable QString converted_;
    QColor fontColor_{Qt::black};
    QPen pen_{Qt::black}; // the font colour's pen, kept to be compared with the painter's
    QColor brushColor_{Qt::white};
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
};

} // namespace datora
