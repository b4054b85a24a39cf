/*
 * Runs a top-level window: its place in the list of forms, its frame buttons, showing and closing,
 * and keyboard movement among its controls. Tab arrives at focusNextPrevChild and goes to
 * SelectNext, which walks the list given to SetTabOrderList instead of Qt's own chain; CanFocus
 * decides there, in Show and in FocusFirst which control qualifies. Closing by code or by the
 * window's button ends in closeEvent, which leaves the outcome to the close action. Resizes go to
 * client_ for alignment, and window state events are passed on to states_.
 */
#include "platform/controls/Form.h"

#include "platform/controls/Accessibility.h"
#include "platform/controls/Button.h"
#include "platform/controls/FormKeyboard.h"
#include "platform/controls/KeyLetters.h"
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace datora {

namespace {

// Holds the forms in order of creation without owning them; the constructor adds each one and the
// destructor removes it.
std::vector<TForm*>& Registry() {
    static std::vector<TForm*> forms;
    return forms;
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), client_(this),
      states_(*this, [this] { return (borderIcons_ & biMaximize) != 0; }) {
    InstallFormKeyboard();
    InstallControlAccessibility();
    // Qt no longer erases the background, so paintEvent has to fill all of the exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Registry().push_back(this);
    SetBorderIcons(borderIcons_);
}

TForm::~TForm() {
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TForm::SetCaption(const QString& caption) {
    if (caption != windowTitle()) {
        setWindowTitle(caption);
    }
}

void TForm::SetColor(TColor color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((icons & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Minimise and maximise buttons are asked for only together with the system menu; without
        // biSystemMenu their bits add no flag.
        if ((icons & biMinimize) != 0) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if ((icons & biMaximize) != 0) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    // setWindowFlags hides a visible window, so the state is read first and the window shown again
    // afterwards.
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible) {
        show();
    }
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    // The bounds are outer ones, while resize takes the size without the frame; a result below 1
    // is raised to 1.
    resize(std::max(1, ClientWidthOf(outerWidth)), std::max(1, ClientHeightOf(outerHeight)));
    move(left, top);
}

void TForm::Show() {
    if (isMinimized()) {
        // Restored: a window minimised on its own may have no task entry to come back by.
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    // A focus widget that still qualifies is kept, so showing a form again does not move the user
    // back to the first control.
    if (!focusWidget() || !CanFocus(focusWidget())) {
        FocusFirst();
    }
}

void TForm::Hide() {
    // Read before hide(), after which the form would no longer count as active. Only a form that
    // was active hands activation on, to the first visible, enabled and not minimised form in
    // creation order.
    const bool wasActive = isActiveWindow() && !isMinimized();
    hide();
    if (!wasActive) {
        return;
    }
    for (TForm* other : Registry()) {
        if (other != this && other->isVisible() && other->isEnabled() && !other->isMinimized()) {
            other->activateWindow();
            break;
        }
    }
}

void TForm::Close() {
    close();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window object lives on; the close action decides what closing means.
    event->ignore();
    Guarded([this] {
        if (closeAction_) {
            closeAction_(this);
        } else {
            Hide();
        }
    });
}

void TForm::SetTabOrderList(std::vector<QWidget*> controls) {
    tabOrder_ = std::move(controls);
}

bool TForm::CanFocus(const QWidget* control) const {
    // isVisibleTo ignores whether the form itself is shown yet, so a control can qualify
    // beforehand. One that is missing from the tab order list is refused.
    return control != nullptr && control->isVisibleTo(this) && control->isEnabled() &&
           (control->focusPolicy() & Qt::TabFocus) != 0 &&
           std::find(tabOrder_.begin(), tabOrder_.end(), control) != tabOrder_.end();
}

void TForm::SelectNext(bool forward) {
    if (tabOrder_.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), focusWidget());
    // When the focus is on no listed control, the start lies just outside the list, so the first
    // step reaches its first entry going forward or its last going back.
    std::ptrdiff_t index = it == tabOrder_.end() ? (forward ? -1 : count) : it - tabOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // The added count keeps the remainder from being negative: with 3 controls, going back
        // from 0 gives -1, then 2. After count steps each entry has been tried once, the starting
        // one last.
        index = ((index + (forward ? 1 : -1)) % count + count) % count;
        QWidget* candidate = tabOrder_[static_cast<std::size_t>(index)];
        if (CanFocus(candidate)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TForm::FocusFirst() {
    for (QWidget* control : tabOrder_) {
        if (CanFocus(control)) {
            control->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool TForm::Accelerate(const QKeyEvent& key) {
    if (!MayStandForLetter(key)) {
        return false;
    }
    // Read from the display once, and only for a key whose own text leaves the letter open.
    std::optional<KeyInKeymap> inKeymap;
    // The reading is kept for the remaining buttons, so one key press costs at most one.
    const auto keymap = [&inKeymap, &key]() -> const KeyInKeymap& {
        if (!inKeymap) {
            inKeymap = ReadKeyInKeymap(key.nativeScanCode());
        }
        return *inKeymap;
    };
    for (TButton* button : client_.Widget()->findChildren<TButton*>()) {
        if (button->isVisibleTo(this) && button->isEnabled() &&
            KeyStandsFor(key, button->Accelerator(), keymap)) {
            // The first match wins. Returning at once leaves the other buttons in the list
            // untouched after a click handler that may have changed the form.
            button->Click();
            return true;
        }
    }
    return false;
}

bool TForm::focusNextPrevChild(bool next) {
    // During a drag the key belongs to the control holding the mouse.
    if (CaptureHolder() != nullptr) {
        return false;
    }
    Guarded([this, next] { SelectNext(next); });
    // True even when no control could take the focus, so the key counts as used.
    return true;
}

void TForm::AlignControls() {
    client_.Align();
}

TForm* TForm::FormOf(const QWidget* widget) {
    // Gives null for a null widget and for one whose window is not a TForm; a form passed in
    // yields itself.
    return widget ? qobject_cast<TForm*>(widget->window()) : nullptr;
}

TColor TForm::ColorOf(const QWidget* widget, TColor fallback) {
    const TForm* form = FormOf(widget);
    return form ? form->Color() : fallback;
}

// This is the live list: creating or destroying a form while iterating over it invalidates the
// iterators.
const std::vector<TForm*>& TForm::Forms() {
    return Registry();
}

void TForm::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        QPainter painter(this);
        painter.fillRect(event->rect(), ColorToQColor(color_, *this));
    });
}

void TForm::resizeEvent(QResizeEvent* /*event*/) {
    Guarded([this] { AlignControls(); });
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    states_.ChangeEvent(*event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::Show && !event->spontaneous() && beforeMap_) {
        // Before the map, which follows the program's own show event; the window system's
        // (a restore) comes for a window the window manager holds, whose states are its own.
        beforeMap_(*this);
    }
    const bool handled = QWidget::event(event);
    // Comes after QWidget has processed the event, so states_ sees the widget already updated.
    states_.Event(*event);
    return handled;
}

} // namespace datora
