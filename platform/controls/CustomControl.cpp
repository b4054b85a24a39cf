/*
 * Turns Qt's events into overridable handlers and assignable callbacks. A paint, mouse, key, focus
 * or resize event enters through its Qt override, runs under Guarded, has its position or
 * modifiers converted, and reaches a virtual such as Paint, MouseDown or KeyDown. The border width
 * ties the parts together: ClientRect, the coordinate conversions and painting depend on it, so a
 * setter that alters it also announces the new client size. Flags carry state between calls:
 * keyHandled_ through one key press, sizeNotified_ from the first resize on, entered_ from OnEnter
 * to OnExit.
 */
#include "platform/controls/CustomControl.h"

#include "platform/core/ExceptionGuard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

namespace datora {

namespace {

// Only Shift, Alt and Ctrl are carried over; other Qt modifiers, such as Meta, are dropped. No
// modifier gives 0.
TShiftState ShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState state = 0;
    const auto add = [&state](bool on, TShift flag) {
        if (on) {
            state |= static_cast<TShiftState>(flag);
        }
    };
    add(modifiers.testFlag(Qt::ShiftModifier), TShift::Shift);
    add(modifiers.testFlag(Qt::AltModifier), TShift::Alt);
    add(modifiers.testFlag(Qt::ControlModifier), TShift::Ctrl);
    return state;
}

// Paints the border's rings into the widget's outer pixels.
void PaintBorder(QPainter& painter, const QWidget& widget, const QRect& outer, TBorderStyle style,
                 bool ctl3D) {
    if (style == TBorderStyle::None) {
        return;
    }
    // For a 6 by 4 rectangle the top line covers x 0 to 4 and the left line y 0 to 2, while bottom
    // and right run their full length.
    const auto ring = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        // Bottom and right take the corners they share with top and left.
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    if (!ctl3D) {
        ring(outer, Qt::black, Qt::black);
        return;
    }
    // Two rings of one pixel fill the 2 that BorderWidth returns for a 3-D border; the two have to
    // change together, or pixels between border and client area would stay unpainted.
    ring(outer, ColorToQColor(clBtnShadow, widget), ColorToQColor(clBtnHighlight, widget));
    ring(outer.adjusted(1, 1, -1, -1), ColorToQColor(cl3DDkShadow, widget),
         ColorToQColor(cl3DLight, widget));
}

} // namespace

TCustomControl::TCustomControl(QWidget* parent) : QWidget(parent) {
    // Focus comes by click and by Tab; without the Tab part TForm::CanFocus would turn the control
    // down.
    setFocusPolicy(Qt::StrongFocus);
    // Paint() covers every client pixel and the border covers the rest: nothing to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.SetFont(font());
}

void TCustomControl::SetColor(TColor color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void TCustomControl::SetFontColor(TColor color) {
    if (color == fontColor_) {
        return;
    }
    fontColor_ = color;
    update();
}

void TCustomControl::SetCtl3D(bool value) {
    if (value == ctl3D_) {
        return;
    }
    // Read before the change, because BorderWidth depends on ctl3D_. From flat to 3-D the border
    // goes from 1 to 2, so a control 100 wide drops from a client width of 98 to 96; without a
    // border both widths are 0 and nothing is announced.
    const int oldBorder = BorderWidth();
    ctl3D_ = value;
    update();
    // Until the first resize event no call is made: that event reports a size already worked out
    // with the new border.
    if (BorderWidth() != oldBorder && sizeNotified_) {
        ClientResized(ClientWidth(), ClientHeight());
    }
}

void TCustomControl::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) {
        return;
    }
    const int oldBorder = BorderWidth();
    borderStyle_ = style;
    update();
    // The widget keeps its outer size, so Qt sends no resize event and the new client size has to
    // be announced here.
    if (BorderWidth() != oldBorder && sizeNotified_) {
        ClientResized(ClientWidth(), ClientHeight());
    }
}

int TCustomControl::BorderWidth() const {
    if (borderStyle_ == TBorderStyle::None) {
        return 0;
    }
    return ctl3D_ ? 2 : 1;
}

QRect TCustomControl::ClientRect() const {
    const int b = BorderWidth();
    // A widget smaller than its border gets an empty client area, not a negative one: width 3 with
    // a border of 2 gives max(0, -1) = 0.
    return QRect(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
}

int TCustomControl::ClientWidth() const {
    return ClientRect().width();
}

int TCustomControl::ClientHeight() const {
    return ClientRect().height();
}

QPoint TCustomControl::ClientToWidget(QPoint client) const {
    const int b = BorderWidth();
    if (Mirrored()) {
        // With width 100 and border 2 the client width is 96: client x 0 lands on widget column
        // 97, the last inside the border, and client x 95 on column 2.
        return QPoint(b + ClientWidth() - 1 - client.x(), b + client.y());
    }
    return client + QPoint(b, b);
}

QRect TCustomControl::ClientToWidget(const QRect& client) const {
    const int b = BorderWidth();
    if (Mirrored()) {
        // The mirrored left edge comes from the rectangle's right one, hence its width in place of
        // the point's 1. In the same 96-pixel area, a rectangle at 0 that is 10 wide covers widget
        // columns 88 to 97.
        return QRect(b + ClientWidth() - client.left() - client.width(), b + client.top(),
                     client.width(), client.height());
    }
    return client.translated(b, b);
}

QPoint TCustomControl::WidgetToClient(QPoint widget) const {
    const int b = BorderWidth();
    if (Mirrored()) {
        // The mirroring of a point is its own inverse in x. Nothing is clamped: a point over the
        // border or outside the widget comes out negative or past the client size.
        return QPoint(b + ClientWidth() - 1 - widget.x(), widget.y() - b);
    }
    return widget - QPoint(b, b);
}

bool TCustomControl::IsActiveControl() const {
    return window()->focusWidget() == this;
}

void TCustomControl::NotifyClick() {
    if (onClick_) {
        onClick_(this);
    }
}

// An override that does not call this has to cover the whole client area itself, since nothing is
// erased beforehand.
void TCustomControl::Paint(TCanvas& canvas) {
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(ColorToQColor(color_, *this));
    canvas.FillRect(QRect(0, 0, ClientWidth(), ClientHeight()));
}

void TCustomControl::ClientResized(int /*clientWidth*/, int /*clientHeight*/) {}

void TCustomControl::KeyDown(int& /*key*/, TShiftState /*shift*/) {}

void TCustomControl::DoubleClicked() {
    if (onDblClick_) {
        onDblClick_(this);
    }
}

void TCustomControl::MouseDown(Qt::MouseButton /*button*/, TShiftState /*shift*/,
                               QPoint /*client*/) {}

void TCustomControl::MouseMove(TShiftState /*shift*/, QPoint /*client*/) {}

void TCustomControl::MouseUp(Qt::MouseButton /*button*/, TShiftState /*shift*/, QPoint /*client*/) {
}

void TCustomControl::FocusChanged(bool /*gained*/) {}

void TCustomControl::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        QPainter painter(this);
        // The border goes first, in plain widget coordinates: the translation and clip set below
        // would keep it out of reach.
        PaintBorder(painter, *this, rect(), borderStyle_, ctl3D_);
        const QRect client = ClientRect();
        const QRect clientArea(QPoint(0, 0), client.size());
        painter.translate(client.topLeft());
        // Cut to the client area, so a repaint of the border alone leaves the region empty while
        // Paint still runs.
        paintRegion_ = event->region().translated(-client.topLeft()).intersected(clientArea);
        if (Mirrored()) {
            // Pixel column x of the client area shows what is drawn at its width - 1 - x.
            const QTransform mirror(-1, 0, 0, 1, client.width(), 0);
            // Combined with the translation already set, so the flip acts on client coordinates.
            // The region gets the same flip: in a 96-pixel area, columns 0 to 9 become 86 to 95.
            painter.setTransform(mirror, true);
            paintRegion_ = mirror.map(paintRegion_);
        }
        painter.setClipRect(clientArea);
        canvas_.SetFont(font());
        canvas_.SetPainter(&painter, clientArea);
        // The painter dies with this scope, also when Paint throws.
        const auto resetPainter = qScopeGuard([this] { canvas_.SetPainter(nullptr); });
        Paint(canvas_);
    });
}

void TCustomControl::resizeEvent(QResizeEvent* /*event*/) {
    Guarded([&] {
        // Set before the call, so that a border change made inside ClientResized is announced too.
        sizeNotified_ = true;
        ClientResized(ClientWidth(), ClientHeight());
    });
}

void TCustomControl::keyPressEvent(QKeyEvent* event) {
    Guarded([&] {
        // Cleared for each press, since MarkKeyHandled only sets it.
        keyHandled_ = false;
        int key = event->key();
        const TShiftState shift = ShiftState(event->modifiers());
        if (onKeyDown_) {
            onKeyDown_(this, key, shift);
        }
        // A handler that sets the key to 0 swallows it: neither KeyDown nor OnKeyPress runs, and
        // the parents do not get it.
        if (key == 0) {
            event->accept();
            return;
        }
        KeyDown(key, shift);
        // KeyDown can use up a key in two ways: MarkKeyHandled keeps it from the parents but still
        // lets OnKeyPress see the character, while a key set to 0 stops both.
        bool handled = keyHandled_ || key == 0;
        const QString text = event->text();
        // Keys whose text is a control character, such as Enter or Escape, do not reach
        // OnKeyPress.
        if (key != 0 && onKeyPress_ && !text.isEmpty() && text.at(0).isPrint()) {
            const char32_t typed = text.toUcs4().value(0);
            char32_t character = typed;
            onKeyPress_(this, character);
            if (character != typed) {
                // The original stops here; a replacement travels on in its place.
                if (!handled && character != 0) {
                    ForwardCharacter(*event, character);
                }
                handled = true;
            }
        }
        // An unhandled press is left ignored, and Qt then offers it to the parent.
        event->setAccepted(handled);
    });
}

void TCustomControl::ForwardCharacter(const QKeyEvent& original, char32_t character) {
    QWidget* parent = parentWidget();
    if (parent == nullptr || isWindow()) {
        return;
    }
    // Only the text is replaced: a parent that goes by key() still sees the key that was pressed.
    QKeyEvent changed(original.type(), original.key(), original.modifiers(),
                      QString::fromUcs4(&character, 1), original.isAutoRepeat(), original.count());
    // Qt offers an ignored key press to each parent in turn up to the window, as it would the
    // original.
    QCoreApplication::sendEvent(parent, &changed);
}

void TCustomControl::keyReleaseEvent(QKeyEvent* event) {
    Guarded([&] {
        // Holding a key down repeats the press, not the release.
        if (event->isAutoRepeat()) {
            return;
        }
        int key = event->key();
        if (onKeyUp_) {
            onKeyUp_(this, key, ShiftState(event->modifiers()));
        }
        // A release counts as handled only when the handler clears the key; otherwise it goes on
        // to the parent.
        event->setAccepted(key == 0);
    });
}

void TCustomControl::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        event->accept();
        MouseDown(event->button(), ShiftState(event->modifiers()),
                  WidgetToClient(event->position().toPoint()));
    });
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not passed to QWidget, which would turn it into a second press.
    Guarded([&] {
        event->accept();
        if (event->button() == Qt::LeftButton) {
            DoubleClicked();
        } else {
            // Qt sends this event in place of the second press, so for other buttons it has to
            // reach MouseDown. A left double click runs MouseDown, MouseUp, DoubleClicked,
            // MouseUp.
            MouseDown(event->button(), ShiftState(event->modifiers()),
                      WidgetToClient(event->position().toPoint()));
        }
    });
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        event->accept();
        MouseMove(ShiftState(event->modifiers()), WidgetToClient(event->position().toPoint()));
    });
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event) {
    Guarded([&] {
        event->accept();
        MouseUp(event->button(), ShiftState(event->modifiers()),
                WidgetToClient(event->position().toPoint()));
    });
}

void TCustomControl::focusInEvent(QFocusEvent* /*event*/) {
    Guarded([&] {
        FocusChanged(true);
        // Coming back with its window is no new entry: the control stayed the active one.
        if (!entered_) {
            entered_ = true;
            if (onEnter_) {
                onEnter_(this);
            }
        }
    });
}

void TCustomControl::focusOutEvent(QFocusEvent* event) {
    Guarded([&] {
        FocusChanged(false);
        const Qt::FocusReason reason = event->reason();
        // Losing the focus to another window or a popup leaves the control entered: no OnExit now,
        // and no second OnEnter on return. FocusChanged is told in either case.
        if (entered_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            entered_ = false;
            if (onExit_) {
                onExit_(this);
            }
        }
    });
}

void TCustomControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // The canvas holds its own copy of the font setting, which would otherwise stay the old
        // one until the next paint.
        canvas_.SetFont(font());
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
}

} // namespace datora
