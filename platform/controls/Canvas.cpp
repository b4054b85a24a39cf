#include "platform/controls/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>

namespace datora {

void TCanvas::SetFont(const QFont& font) {
    // The same font is set for every cell a control paints: nothing to measure again.
    if (font.isCopyOf(font_)) {
        return;
    }
    font_ = font;
    fontMeasured_ = false;
}

void TCanvas::MeasureFont() const {
    if (fontMeasured_) {
        return;
    }
    const QFontMetrics metrics(font_);
    fontHeight_ = metrics.height();
    fontAscent_ = metrics.ascent();
    fontMeasured_ = true;
}

const QString& TCanvas::Converted(const std::string& text) const {
    if (text != convertedFrom_) {
        convertedFrom_ = text;
        converted_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return converted_;
}

int TCanvas::TextWidth(const std::string& text) const {
    return QFontMetrics(font_).horizontalAdvance(Converted(text));
}

// One line of text is as high as the font, whatever its characters.
int TCanvas::TextHeight(const std::string& /*text*/) const {
    MeasureFont();
    return fontHeight_;
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const std::string& text) {
    if (painter_ == nullptr) {
        return;
    }
    FillRect(rect);
    if (text.empty() || rect.isEmpty()) {
        return;
    }
    MeasureFont();
    // Where the canvas owns the painter's clip it clips to the rectangle itself and leaves it
    // so (a cell's frame and focus dots follow in the same rectangle); elsewhere the painter's
    // state is saved and restored around the clipped text, and around the mirrored case.
    const bool ownClip = !baseClip_.isNull();
    const QTransform world = painter_->worldTransform();
    const bool mirrored = world.m11() < 0;
    if (ownClip) {
        SetClipRect(rect);
    }
    if (!ownClip || mirrored) {
        painter_->save();
    }
    if (!ownClip) {
        painter_->setClipRect(rect, Qt::IntersectClip);
    }
    // A painter already drawing in this font and colour (the cell before's) is not set again.
    if (painter_->font() != font_) {
        painter_->setFont(font_);
    }
    if (pen_.color() != fontColor_) {
        pen_ = QPen(fontColor_);
    }
    if (painter_->pen() != pen_) {
        painter_->setPen(pen_);
    }
    // In the text's own direction, as measured: "dim." stays "dim." on a right-to-left desktop.
    painter_->setLayoutDirection(Qt::LayoutDirectionAuto);
    const QString& shown = Converted(text);
    if (mirrored) {
        // A mirrored control: the text's box takes its mirrored place, its writing does not
        // turn round.
        const QRect box = world.mapRect(QRect(x, y, TextWidth(text), fontHeight_));
        painter_->setWorldTransform(QTransform());
        painter_->drawText(QPoint(box.left(), box.top() + fontAscent_), shown);
    } else {
        painter_->drawText(QPoint(x, y + fontAscent_), shown);
    }
    if (!ownClip || mirrored) {
        painter_->restore();
    }
}

namespace {

bool IsWhole(qreal value) {
    return value == static_cast<qreal>(qRound(value));
}

// Whether the painter maps logical pixels onto whole device pixels.
bool MapsWholePixels(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxScale && IsWhole(t.m11()) && IsWhole(t.m22()) &&
           IsWhole(t.dx()) && IsWhole(t.dy());
}

} // namespace

void TCanvas::SetPainter(QPainter* painter, const QRect& clip) {
    painter_ = painter;
    fontMeasured_ = false;
    baseClip_ = painter != nullptr && MapsWholePixels(*painter) ? clip : QRect();
    clip_ = baseClip_;
}

void TCanvas::SetClipRect(const QRect& rect) {
    if (painter_ == nullptr || baseClip_.isNull() || rect == clip_) {
        return;
    }
    painter_->setClipRect(rect & baseClip_, Qt::ReplaceClip);
    clip_ = rect;
}

void TCanvas::ResetClip() {
    if (painter_ == nullptr || baseClip_.isNull() || clip_ == baseClip_) {
        return;
    }
    painter_->setClipRect(baseClip_, Qt::ReplaceClip);
    clip_ = baseClip_;
}

void TCanvas::FillRect(const QRect& rect) {
    if (painter_ == nullptr || brushStyle_ == TBrushStyle::Clear || rect.isEmpty()) {
        return;
    }
    painter_->fillRect(rect, brushColor_);
}

} // namespace datora
