#pragma once

#include "platform/controls/Form.h"

#include <QIcon>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

namespace datora {

// The application object: title, icon, the program's windows and its message loop, and the
// error box for every exception that escapes a handler. Exactly one exists while a program
// runs (see RunProgram); it owns every window created through it. The windows themselves are
// listed by TForm::Forms(); a window destroyed early leaves that list and clears its reference.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The platform's start-up hook; none is installed, so nothing happens.
    void Initialize();

    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    const QIcon& Icon() const { return icon_; }

    // The first window created, for the whole run.
    TForm* MainForm() const { return mainForm_; }

    // Creates a window into its reference: the reference is set before construction runs,
    // and cleared again (the half-built object released) when construction throws.
    template <class T> void CreateForm(T*& reference);

    // Shows the main window at its stored place, active, the focus on its first control in
    // tab order; then runs the message loop until Terminate. The loop's exit code is then
    // ExitCode (0 unless Qt was asked to end with another).
    void Run();
    int ExitCode() const { return exitCode_; }
    // The first step of Run: the main window shown, active, the focus on its first control.
    void ShowMainForm();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The error box (ErrorBox.h) with the title as its caption, over the active window (the
    // main window when none is active and it is shown).
    void HandleException(const std::exception& e);

    // Hides every window, then destroys them last-created first.
    void Shutdown();

private:
    void AddForm(TForm* form, std::function<void()> clearReference);
    void MainFormMinimized(bool minimized);
    void FocusWindowChanged();
    // The windows created through this object, in creation order.
    std::vector<TForm*> OwnedForms() const;

    QString title_;
    QIcon icon_;
    QPointer<TForm> mainForm_;
    bool terminated_ = false;
    int exitCode_ = 0;
    std::vector<QPointer<TForm>> hiddenWithMain_;
    // The window of the program that was active last, and the one that was when the main
    // window was minimised: the restore gives it the activation back.
    QPointer<TForm> lastActive_;
    QPointer<TForm> activeAtMinimize_;
    // Watches on the windows the restore showed again, until each shows on the screen.
    std::vector<QPointer<QObject>> activationWatches_;
    QMetaObject::Connection focusWatch_;
};

// The process-wide application object, set while RunProgram runs.
extern TApplication* Application;

// The platform's start-up around a program block: the descriptor and display checks, the
// system locale's texts, the Qt application and its settings watcher, the signals and the
// application object; then the block; then shutdown. Returns the process exit code: the
// message loop's after a normal run (0 unless something asked Qt for another), 1 when too few
// descriptors are free, there is no display or the block failed, with any exception (the error
// is printed and shown in the error box).
int RunProgram(int argc, char** argv, const char* programName,
               const std::function<void()>& programBlock);

template <class T> void TApplication::CreateForm(T*& reference) {
    static_assert(std::is_base_of_v<TForm, T>, "a window class derives from TForm");
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    T* form = nullptr;
    try {
        form = ::new (memory) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    AddForm(form, [&reference] { reference = nullptr; });
}

} // namespace datora
