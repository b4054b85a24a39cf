#include "platform/controls/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QTransform>

namespace datora {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int TCanvas::TextWidth(const std::string& text) const {
    return QFontMetrics(font_).horizontalAdvance(FromUtf8(text));
}

// One line of text is as high as the font, whatever its characters.
int TCanvas::TextHeight(const std::string& /*text*/) const {
    return QFontMetrics(font_).height();
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const std::string& text) {
    if (painter_ == nullptr) {
        return;
    }
    FillRect(rect);
    if (text.empty() || rect.isEmpty()) {
        return;
    }
    painter_->save();
    painter_->setClipRect(rect, Qt::IntersectClip);
    painter_->setFont(font_);
    painter_->setPen(fontColor_);
    // In the text's own direction, as measured: "dim." stays "dim." on a right-to-left desktop.
    painter_->setLayoutDirection(Qt::LayoutDirectionAuto);
    const QString shown = FromUtf8(text);
    const QFontMetrics metrics(font_);
    const QTransform world = painter_->worldTransform();
    if (world.m11() < 0) {
        // A mirrored control: the text's box takes its mirrored place, its writing does not
        // turn round.
        const QRect box =
            world.mapRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()));
        painter_->setWorldTransform(QTransform());
        painter_->drawText(QPoint(box.left(), box.top() + metrics.ascent()), shown);
    } else {
        painter_->drawText(QPoint(x, y + metrics.ascent()), shown);
    }
    painter_->restore();
}

void TCanvas::FillRect(const QRect& rect) {
    if (painter_ == nullptr || brushStyle_ == TBrushStyle::Clear || rect.isEmpty()) {
        return;
    }
    painter_->fillRect(rect, brushColor_);
}

} // namespace datora
