#include "platform/controls/Label.h"

#include "platform/controls/Font.h"
#include "platform/controls/Form.h"
#include "platform/controls/Mnemonic.h"
#include "platform/core/ExceptionGuard.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace datora {

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt does not erase the background under this attribute, so paintEvent must fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    AdjustBounds();
    update();
}

void TLabel::SetColor(TColor color) {
    parentColor_ = false;
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void TLabel::SetFontColor(TColor color) {
    if (color == fontColor_) {
        return;
    }
    fontColor_ = color;
    update();
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_) {
        return;
    }
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
    if (value == wordWrap_) {
        return;
    }
    wordWrap_ = value;
    AdjustBounds();
    update();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) {
        return;
    }
    alignment_ = value;
    update();
}

void TLabel::SetAlign(TAlign value) {
    align_ = value;
    if (auto* form = TForm::FormOf(this)) {
        form->AlignControls();
    }
}

// Clearing the flag does not fit the label; the size stays until AdjustBounds next runs.
void TLabel::SetLoading(bool loading) {
    loading_ = loading;
}

QChar TLabel::Accelerator() const {
    return MnemonicOf(caption_);
}

int TLabel::TextFlags() const {
    int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs | Qt::AlignTop | Qt::AlignAbsolute;
    if (wordWrap_) {
        flags |= Qt::TextWordWrap;
    }
    // A mirrored label (right to left) aligns to the other side.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    switch (alignment_) {
    case TAlignment::LeftJustify:
        flags |= mirrored ? Qt::AlignRight : Qt::AlignLeft;
        break;
    case TAlignment::RightJustify:
        flags |= mirrored ? Qt::AlignLeft : Qt::AlignRight;
        break;
    case TAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    return flags;
}

void TLabel::AdjustBounds() {
    if (!autoSize_ || loading_) {
        return;
    }
    const QFontMetrics metrics(DrawableFont(font(), caption_));
    // Wrapped text keeps the label's width; unwrapped text takes its own.
    const int wrapWidth = wordWrap_ ? std::max(1, width()) : 0x3FFFFF;
    QSize size =
        metrics.boundingRect(QRect(0, 0, wrapWidth, 0x3FFFFF), TextFlags(), caption_).size();
    if (caption_.isEmpty()) {
        size.setHeight(metrics.height());
    }
    if (wordWrap_) {
        size.setWidth(width());
    }
    if (align_ == TAlign::Top) {
        size.setWidth(width()); // the window gives the width
    }
    QRect bounds = geometry();
    // The edge the text is aligned to stays put: the right one of a right-aligned label, or
    // of a left-justified one when mirrored.
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const bool keepsRight =
        mirrored ? alignment_ == TAlignment::LeftJustify : alignment_ == TAlignment::RightJustify;
    if (keepsRight && align_ == TAlign::None) {
        bounds.setLeft(bounds.right() + 1 - size.width());
    }
    bounds.setSize(size);
    setGeometry(bounds);
}

void TLabel::paintEvent(QPaintEvent* /*event*/) {
    Guarded([&] {
        QPainter painter(this);
        const TColor color = parentColor_ ? TForm::ColorOf(this, color_) : color_;
        painter.fillRect(rect(), ColorToQColor(color, *this));
        painter.setPen(ColorOn(fontColor_, {color}, *this, kTextContrast));
        painter.setFont(DrawableFont(font(), caption_));
        // The text runs in its own direction, whatever the widget's: a right-to-left desktop
        // does not move an English sentence's full stop to its front, and a Hebrew one's
        // lines each end at its left.
        painter.setLayoutDirection(caption_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.setClipRect(rect());
        painter.drawText(rect(), TextFlags(), caption_);
    });
}

void TLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes the text's measurements, so the label is refitted before repainting;
    // palette and style changes only repaint.
    if (event->type() == QEvent::FontChange) {
        Guarded([this] { AdjustBounds(); });
        update();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
}

} // namespace datora
