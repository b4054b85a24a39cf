#include "platform/controls/FormClientArea.h"

#include "platform/controls/Label.h"

#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace datora {

namespace {

// The client area: transparent, so the window's colour shows through.
class TClientArea : public QWidget {
public:
    explicit TClientArea(QWidget* parent) : QWidget(parent) { setObjectName("ClientArea"); }
};

} // namespace

TFormClientArea::TFormClientArea(QWidget* window)
    : window_(window), client_(new TClientArea(window)) {
    client_->setAutoFillBackground(false);
}

QRect TFormClientArea::VisibleRect() const {
    if (scroll_ == nullptr) {
        return client_->rect().intersected(QRect(QPoint(0, 0), window_->size()));
    }
    return QRect(-client_->pos(), scroll_->viewport()->size()).intersected(client_->rect());
}

void TFormClientArea::SetScrolling(bool scrolling) {
    if (scrolling == (scroll_ != nullptr)) {
        return;
    }
    // Moving the client area to another parent takes the focus from the control inside it.
    QWidget* const focus = window_->focusWidget();
    const QPointer<QWidget> focused = client_->isAncestorOf(focus) ? focus : nullptr;
    if (scrolling) {
        scroll_ = new QScrollArea(window_);
        scroll_->setObjectName("ScrollArea");
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setWidgetResizable(false);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setAutoFillBackground(false);
        scroll_->setGeometry(window_->rect());
        scroll_->setWidget(client_);
        client_->setAutoFillBackground(false);
        scroll_->show();
    } else {
        scroll_->takeWidget();
        client_->setParent(window_);
        client_->move(0, 0);
        client_->show();
        // Deleted once back in the event loop, in case this runs within one of its events.
        scroll_->hide();
        scroll_->deleteLater();
        scroll_ = nullptr;
    }
    if (focused) {
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void TFormClientArea::SetAnchoredRight(bool anchored) {
    anchoredRight_ = anchored;
    placedWidth_ = client_->width();
}

void TFormClientArea::Align() {
    // The room the controls have: the whole window, less the scroll bars where they are needed.
    const QSize avail = window_->size();
    // The controls' extent, aligned ones by their height only (they follow the width).
    QSize content(0, 0);
    int alignedTop = 0;
    for (QObject* child : client_->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isHidden()) {
            continue;
        }
        const auto* label = qobject_cast<const TLabel*>(widget);
        if (label && label->Align() == TAlign::Top) {
            alignedTop += widget->height();
            content.setHeight(std::max(content.height(), alignedTop));
            continue;
        }
        // Anchored right, a control needs the room from its left edge to the right edge.
        const int right =
            anchoredRight_ ? placedWidth_ - widget->x() : widget->geometry().right() + 1;
        content = content.expandedTo(QSize(right, widget->geometry().bottom() + 1));
    }
    const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window_);
    bool needH = content.width() > avail.width();
    bool needV = content.height() > avail.height();
    needH = needH || (needV && content.width() > avail.width() - bar);
    needV = needV || (needH && content.height() > avail.height() - bar);
    SetScrolling(needH || needV);
    if (scroll_ != nullptr) {
        scroll_->setGeometry(window_->rect());
    }
    const QSize viewport(avail.width() - (needV ? bar : 0), avail.height() - (needH ? bar : 0));
    client_->resize(viewport.expandedTo(content));
    if (anchoredRight_ && client_->width() != placedWidth_) {
        const int shift = client_->width() - placedWidth_;
        placedWidth_ = client_->width();
        for (QObject* child : client_->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            const auto* label = qobject_cast<const TLabel*>(child);
            if (widget && !(label && label->Align() == TAlign::Top)) {
                widget->move(widget->x() + shift, widget->y());
            }
        }
    }
    int top = 0;
    for (QObject* child : client_->children()) {
        auto* label = qobject_cast<TLabel*>(child);
        if (label && label->Align() == TAlign::Top && !label->isHidden()) {
            label->setGeometry(0, top, client_->width(), label->height());
            top += label->height();
        }
    }
}

} // namespace datora
