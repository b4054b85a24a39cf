#pragma once

#include "platform/core/EventTypes.h"

#include <QPushButton>

namespace datora {

// A push button. Its accelerator letter ("&" in the caption) is handled by the window's
// keyboard handling, not by a Qt shortcut, so that it clicks without taking the focus.
// Space or a plain Enter presses it; while it has the focus it is drawn as the default
// button.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    // The letter after a single "&", upper case; 0 for none.
    QChar Accelerator() const;

    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

    // Runs the click handler, as a mouse click or an accelerator does.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TNotifyEvent onClick_;
};

} // namespace datora
