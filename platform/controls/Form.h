#pragma once

#include "platform/controls/Colors.h"
#include "platform/controls/FormClientArea.h"
#include "platform/controls/Layout.h"
#include "platform/controls/WindowStateTracker.h"
#include "platform/core/EventTypes.h"

#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace datora {

// A top-level window: caption, stored place and outer size, colour, font, border icons, a
// client area that holds the controls (scrolling to what does not fit, with scroll bars
// only then), the tab order with its keyboard navigation, and show, hide and close.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    // Position of the window and its outer size (frame and caption included).
    void SetBounds(int left, int top, int outerWidth, int outerHeight);

    // The parent of the window's controls.
    QWidget* ClientArea() const { return client_.Widget(); }
    // The scroll area the client area is shown in while its controls do not fit the window;
    // nullptr while they fit, when the client area covers the window itself.
    QScrollArea* ScrollArea() const { return client_.ScrollArea(); }
    // The part of the client area in view, in the client area's coordinates.
    QRect VisibleClientRect() const { return client_.VisibleRect(); }

    // Visible, raised and activated, also when already visible or minimised.
    void Show();
    // Invisible; when it was the active window, the activation passes to another window.
    void Hide();
    // Asks the window to close: the close action decides (hiding, unless it is replaced).
    void Close();
    using TCloseAction = std::function<void(TForm* form)>;
    void SetCloseAction(TCloseAction action) { closeAction_ = std::move(action); }
    // Called with true when the window is minimised and false when it is restored.
    void SetOnMinimizedChange(std::function<void(bool minimized)> handler) {
        states_.SetOnMinimizedChange(std::move(handler));
    }
    // Called before each map the program itself asks for (not for a restore by the window
    // system): where the native window's own properties are written while it is unmapped.
    void SetOnBeforeMap(std::function<void(QWidget& window)> handler) {
        beforeMap_ = std::move(handler);
    }

    // Controls that take the focus, in tab order.
    void SetTabOrderList(std::vector<QWidget*> controls);
    const std::vector<QWidget*>& TabOrderList() const { return tabOrder_; }
    // Moves the focus to the next (or previous) control in tab order, wrapping around.
    void SelectNext(bool forward);
    // The first control in tab order that can take the focus gets it.
    void FocusFirst();
    // Clicks the button whose accelerator the key stands for, in whatever keyboard layout,
    // without moving the focus; false when no button has it.
    bool Accelerate(const QKeyEvent& key);

    // Places aligned controls and sizes the client area to the window and its controls.
    void AlignControls();
    // The controls keep their distance from the right edge of the client area, as in a
    // mirrored window, when the window changes its width.
    void AnchorControlsRight() { client_.SetAnchoredRight(true); }
    // Back to the left edge, as before the layout was mirrored (while it is placed again).
    void AnchorControlsLeft() { client_.SetAnchoredRight(false); }

    // The window a control belongs to, or nullptr.
    static TForm* FormOf(const QWidget* widget);
    // The colour a control that takes its window's colour shows.
    static TColor ColorOf(const QWidget* widget, TColor fallback);
    // The program's windows in creation order.
    static const std::vector<TForm*>& Forms();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool CanFocus(const QWidget* control) const;

    TFormClientArea client_;
    TColor color_ = clBtnFace;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    std::vector<QWidget*> tabOrder_;
    TCloseAction closeAction_;
    TWindowStateTracker states_;
    std::function<void(QWidget& window)> beforeMap_;
};

} // namespace datora
