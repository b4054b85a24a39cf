#include "platform/application/Application.h"

#include "platform/application/DescriptorLimit.h"
#include "platform/application/DesktopAppearance.h"
#include "platform/application/DesktopSettings.h"
#include "platform/application/DisplayCheck.h"
#include "platform/application/ErrorBox.h"
#include "platform/application/ImageResource.h"
#include "platform/application/QtEnvironment.h"
#include "platform/application/SystemLocaleSource.h"
#include "platform/application/SystemLocaleWatcher.h"
#include "platform/application/TerminationSignals.h"
#include "platform/application/Translations.h"
#include "platform/application/X11Keymap.h"
#include "platform/application/X11TaskEntry.h"
#include "platform/controls/KeyLetters.h"
#include "platform/controls/LayoutLoader.h"
#include "platform/controls/LayoutScaling.h"
#include "platform/controls/WindowStateTracker.h"
#include "platform/core/ExceptionGuard.h"
#include "runtime/Exceptions.h"
#include "runtime/LocaleTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace datora {

TApplication* Application = nullptr;

namespace {

Q_LOGGING_CATEGORY(lcSignals, "datora.signals")

QString MessageOf(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) {
        return QString::fromStdString(ours->Message());
    }
    return QString::fromUtf8(e.what());
}

} // namespace

namespace {

// The application icon is the program's image resource "MAINICON". Its pixels are compiled
// in as the pixmap keeps them, so nothing is decoded or converted here; the X window's icon
// property needs them before the main window is mapped.
QIcon LoadApplicationIcon() {
    const QImage image = FindImageResource("MAINICON");
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// How much the session's font density enlarges text already: the primary screen's device
// pixel ratio times its logical density over 96.
double SessionDensityFactor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96.0 : 1.0;
}

// Sets the text scaling the windows are made with for the desktop's choice, less what the
// session's font density carries already. Returns whether it changed.
bool ApplyTextScale(const TDesktopPreferences& preferences) {
    const double textScale =
        TextScaleToApply(preferences.textScale.value_or(1.0), SessionDensityFactor(), !OnWayland());
    qCDebug(lcDesktop, "text scaling applied to the windows: %g", textScale);
    if (textScale == LayoutTextScale()) {
        return false;
    }
    SetLayoutTextScale(textScale);
    return true;
}

} // namespace

TApplication::TApplication() : icon_(LoadApplicationIcon()) {
    if (!icon_.isNull()) {
        QApplication::setWindowIcon(icon_);
    }
    SetExceptionHandler([this](const std::exception& e) { HandleException(e); });
    focusWatch_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
                                   [this] { FocusWindowChanged(); });
    // The forms' accelerators read the other groups of the X server's keymap.
    SetKeymapReader(&LookUpKeyInKeymap);
}

TApplication::~TApplication() {
    QObject::disconnect(focusWatch_);
    Shutdown();
    SetKeymapReader(nullptr);
    SetExceptionHandler(nullptr);
}

void TApplication::Initialize() {}

void TApplication::SetTitle(const QString& title) {
    // The title names the program where the desktop shows it (the desktop entry and the
    // window class); captions show their own text alone.
    title_ = title;
}

namespace {

// Marks the windows an application object owns among TForm::Forms().
constexpr const char* kOwnedProperty = "datora-owned-by-application";

// Some window managers (mutter) activate a window they map after the program has asked for
// another one's activation; once the mapped window shows, the other is activated again. Once
// only: it ends with the window's first exposure.
class TActivationAfterShow : public QObject {
public:
    TActivationAfterShow(QWindow* shown, TForm* target) : QObject(shown), target_(target) {
        shown->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            Guarded([this] {
                if (target_ && target_->isVisible() && !target_->isMinimized()) {
                    target_->raise();
                    target_->activateWindow();
                }
            });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<TForm> target_;
};

} // namespace

void TApplication::AddForm(TForm* form, std::function<void()> clearReference) {
    form->setProperty(kOwnedProperty, QVariant::fromValue(static_cast<void*>(this)));
    QObject::connect(form, &QObject::destroyed, [clear = std::move(clearReference)] { clear(); });
    if (mainForm_ != nullptr) {
        // The program has one task entry, the main window's; the others belong to it.
        form->SetOnBeforeMap([](QWidget& window) { LeaveOutOfTaskLists(window); });
        return;
    }
    mainForm_ = form;
    form->SetCloseAction([this](TForm*) { Terminate(); });
    form->SetOnMinimizedChange([this](bool minimized) { MainFormMinimized(minimized); });
}

void TApplication::FocusWindowChanged() {
    const QWindow* focus = QGuiApplication::focusWindow();
    for (TForm* form : OwnedForms()) {
        if (focus != nullptr && form->windowHandle() == focus && !form->isMinimized()) {
            lastActive_ = form;
            return;
        }
    }
}

void TApplication::MainFormMinimized(bool minimized) {
    // Minimising the main window takes the whole program off the screen; restoring brings
    // back what was open, with the activation where the user left it. A window the user
    // minimised on its own is already off the screen and stays minimised.
    for (const QPointer<QObject>& watch : activationWatches_) {
        delete watch.data();
    }
    activationWatches_.clear();
    if (minimized) {
        activeAtMinimize_ = lastActive_;
        hiddenWithMain_.clear();
        for (TForm* form : OwnedForms()) {
            if (form != mainForm_ && form->isVisible() && !form->isMinimized()) {
                hiddenWithMain_.emplace_back(form);
                form->hide();
            }
        }
        return;
    }
    std::vector<TForm*> shown;
    for (const QPointer<TForm>& form : hiddenWithMain_) {
        if (form) {
            shown.push_back(form);
            // Whatever its map activates, the activation goes back below to one window. (A
            // map that asks for no activation, Qt's WA_ShowWithoutActivating, left openbox at
            // times with no active window after the next click.)
            form->show();
        }
    }
    hiddenWithMain_.clear();
    TForm* active = activeAtMinimize_;
    activeAtMinimize_ = nullptr;
    if (active == nullptr || !active->isVisible() || active->isMinimized()) {
        active = mainForm_;
    }
    active->raise();
    active->activateWindow();
    for (TForm* form : shown) {
        if (form != active && form->isVisible() && !form->isMinimized() &&
            form->windowHandle() != nullptr && !form->windowHandle()->isExposed()) {
            activationWatches_.emplace_back(new TActivationAfterShow(form->windowHandle(), active));
        }
    }
}

void TApplication::ShowMainForm() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
        mainForm_->FocusFirst();
    }
}

void TApplication::Run() {
    if (!terminated_) {
        ShowMainForm();
    }
    if (!terminated_) {
        // A termination signal is handled by this loop while it runs; outside it a signal
        // ends the process at once.
        const TerminationSignalsLoop signalsLoop;
        exitCode_ = QApplication::exec();
        // exec also returns when Qt itself quits (the session ends).
        terminated_ = true;
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::HandleException(const std::exception& e) {
    ShowErrorBox(title_, MessageOf(e), icon_, mainForm_);
}

void TApplication::Shutdown() {
    for (TForm* form : OwnedForms()) {
        form->hide();
    }
    // One at a time, the list read again each time: a window's destructor may take others.
    for (auto owned = OwnedForms(); !owned.empty(); owned = OwnedForms()) {
        delete owned.back();
    }
    mainForm_ = nullptr;
}

std::vector<TForm*> TApplication::OwnedForms() const {
    std::vector<TForm*> owned;
    for (TForm* form : TForm::Forms()) {
        if (form->property(kOwnedProperty).value<void*>() == this) {
            owned.push_back(form);
        }
    }
    return owned;
}

int RunProgram(int argc, char** argv, const char* programName,
               const std::function<void()>& programBlock) {
    // Descriptors first: every later step needs some, the display check too.
    if (const std::string problem = DescriptorProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName, problem.c_str());
        return 1;
    }
    for (const std::string& line : DropUnusableScaleVariables()) {
        std::fprintf(stderr, "%s: %s\n", programName, line.c_str());
    }
    const DisplayChoice display = CheckDisplay(argc, argv, programName);
    if (!display.problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", programName, display.problem.c_str());
        return 1;
    }
    if (!display.platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.platform));
    }
    SystemLocaleSource locale = SystemLocaleSource::FromConfig();
    GlobalLocaleTexts().Load(locale);

    std::optional<PlatformStartGuard> platformGuard(std::in_place, argc, argv, programName);
    QApplication qtApp(argc, argv);
    platformGuard.reset();
    QApplication::setApplicationName(QString::fromUtf8(programName));
    // No application display name: Qt would append it to every caption.
    QApplication::setDesktopFileName(QString::fromUtf8(programName));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallUserTranslations(QString::fromUtf8(programName));

    // A change of the system's locale configuration re-reads the patterns, not the names.
    SystemLocaleWatcher localeWatcher(
        SystemLocaleSource::DefaultConfigFiles(), locale.Name(), [](const QString& name) {
            SystemLocaleSource changed = SystemLocaleSource::ForName(name);
            GlobalLocaleTexts().ReloadFormats(changed);
        });

    // The desktop's colour scheme and text scaling, before any window is made; the wait for
    // them is short, and without a session bus there is none.
    TDesktopSettings desktop;
    const TDesktopPreferences& preferences = desktop.Start(std::chrono::milliseconds(100));
    ApplyTextScale(preferences);
    TDesktopAppearance appearance;
    appearance.Apply(preferences);
    desktop.SetOnChange([&appearance](const TDesktopPreferences& changed) {
        appearance.Apply(changed);
        // The windows made so far are fitted again, as they would have been made with it.
        if (ApplyTextScale(changed)) {
            RefitLoadedLayouts();
        }
    });

    TApplication app;
    Application = &app;
    const auto clearGlobal = qScopeGuard([] { Application = nullptr; });
    // What Qt calls back into app is connected through this object, which goes before app.
    QObject appContext;
    if (!WatchTerminationSignals([&app] { app.Terminate(); }, &appContext)) {
        qCWarning(lcSignals, "the termination signals cannot be watched; they end the program at "
                             "once");
    }
    QObject::connect(&qtApp, &QGuiApplication::aboutToQuit, &appContext,
                     [&app] { app.Terminate(); });

    // Whatever the block throws ends the same way, as the guard treats it in the event loop.
    std::optional<QString> failure;
    std::string cause;
    try {
        programBlock();
    } catch (const std::exception& e) {
        failure = MessageOf(e);
        if (const auto* ours = dynamic_cast<const Exception*>(&e)) {
            cause = ours->Cause();
        }
    } catch (...) {
        failure = MessageOf(std::runtime_error(kUnknownError));
    }
    if (failure) {
        const QString& message = *failure;
        // The box keeps to the message; the line also says what outside made it fail.
        QString line = ErrorBoxText(message);
        if (!cause.empty()) {
            line += QStringLiteral(" (%1)").arg(QString::fromStdString(cause));
        }
        std::fprintf(stderr, "%s: %s\n", programName, line.toLocal8Bit().constData());
        app.Shutdown();
        const TerminationSignalsLoop signalsLoop; // the box's loop ends on a signal too
        ShowErrorBox(app.Title().isEmpty() ? QString::fromUtf8(programName) : app.Title(), message,
                     app.Icon());
        return 1;
    }
    app.Shutdown();
    return app.ExitCode();
}

} // namespace datora
