#pragma once

#include "platform/controls/Canvas.h"
#include "platform/controls/Colors.h"
#include "platform/core/EventTypes.h"

#include <QRegion>
#include <QWidget>

namespace datora {

enum class TBorderStyle { None, Single };

// A focusable control that paints itself: colour, font, border, client area, the common
// events, and the guard around every entry from Qt. Coordinates given to derived classes are
// client coordinates (inside the border).
class TCustomControl : public QWidget {
    Q_OBJECT

public:
    explicit TCustomControl(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // Border thickness: 2 for a single 3-D border, 1 for a flat one, 0 for none.
    int BorderWidth() const;
    // The client area in widget coordinates, and its size.
    QRect ClientRect() const;
    int ClientWidth() const;
    int ClientHeight() const;
    // Client coordinates run from the client area's top-left corner, or from its top-right
    // corner when the control is mirrored (right to left): there x grows leftwards, so that
    // what a control draws, hit-tests and reports in client coordinates is mirrored whole.
    bool Mirrored() const { return layoutDirection() == Qt::RightToLeft; }
    QPoint ClientToWidget(QPoint client) const;
    QRect ClientToWidget(const QRect& client) const;
    QPoint WidgetToClient(QPoint widget) const;

    // True while this control is the focus widget of its window (also when the window is
    // inactive).
    bool IsActiveControl() const;

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    const TNotifyEvent& OnDblClick() const { return onDblClick_; }
    void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
    const TNotifyEvent& OnEnter() const { return onEnter_; }
    void SetOnEnter(TNotifyEvent handler) { onEnter_ = std::move(handler); }
    const TNotifyEvent& OnExit() const { return onExit_; }
    void SetOnExit(TNotifyEvent handler) { onExit_ = std::move(handler); }
    const TKeyEvent& OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
    const TKeyEvent& OnKeyUp() const { return onKeyUp_; }
    void SetOnKeyUp(TKeyEvent handler) { onKeyUp_ = std::move(handler); }
    const TKeyPressEvent& OnKeyPress() const { return onKeyPress_; }
    void SetOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }

    // The click notification: calls OnClick with this control as sender.
    virtual void NotifyClick();

protected:
    // Painting of the client area; the canvas's painter is translated to client coordinates
    // (mirrored when the control is, text excepted: see TCanvas) and clipped to the client area.
    virtual void Paint(TCanvas& canvas);
    // The size notification: when the control is first shown and at every resize (Qt sends a
    // widget its pending resize before its first show).
    virtual void ClientResized(int clientWidth, int clientHeight);
    // Key handling after OnKeyDown (which may have changed or cleared the key).
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void DoubleClicked();
    virtual void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint client);
    virtual void MouseMove(TShiftState shift, QPoint client);
    virtual void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint client);
    virtual void FocusChanged(bool gained);

    TCanvas& Canvas() { return canvas_; }
    // The part of the client area being repainted, in client coordinates (during Paint).
    const QRegion& PaintRegion() const { return paintRegion_; }
    // Called from KeyDown for a key the control used: the key does not travel on to the
    // parent widgets.
    void MarkKeyHandled() { keyHandled_ = true; }

    // Qt entry points; each runs inside Guarded().
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Sends a key press with a character OnKeyPress changed to the parent widgets.
    void ForwardCharacter(const QKeyEvent& original, char32_t character);

    TCanvas canvas_;
    TColor color_ = clWindow;
    TColor fontColor_ = clWindowText;
    bool ctl3D_ = true;
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    TNotifyEvent onClick_, onDblClick_, onEnter_, onExit_;
    TKeyEvent onKeyDown_, onKeyUp_;
    TKeyPressEvent onKeyPress_;
    QRegion paintRegion_;
    bool keyHandled_ = false;
    bool sizeNotified_ = false;
    bool entered_ = false;
};

} // namespace datora
