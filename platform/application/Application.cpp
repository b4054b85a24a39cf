#include "platform/application/Application.h"

#include "platform/application/DescriptorLimit.h"
#include "platform/application/DisplayCheck.h"
#include "platform/application/ErrorBox.h"
#include "platform/application/ImageResource.h"
#include "platform/application/QtEnvironment.h"
#include "platform/application/SystemLocaleSource.h"
#include "platform/application/SystemLocaleWatcher.h"
#include "platform/application/TerminationSignals.h"
#include "platform/application/Translations.h"
#include "platform/application/X11Keymap.h"
#include "platform/controls/KeyLetters.h"
#include "platform/core/ExceptionGuard.h"
#include "runtime/Exceptions.h"
#include "runtime/LocaleTexts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScopeGuard>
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

} // namespace

TApplication::TApplication() : icon_(LoadApplicationIcon()) {
    if (!icon_.isNull()) {
        QApplication::setWindowIcon(icon_);
    }
    SetExceptionHandler([this](const std::exception& e) { HandleException(e); });
    // The forms' accelerators read the other groups of the X server's keymap.
    SetKeymapReader(&LookUpKeyInKeymap);
}

TApplication::~TApplication() {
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

} // namespace

void TApplication::AddForm(TForm* form, std::function<void()> clearReference) {
    form->setProperty(kOwnedProperty, QVariant::fromValue(static_cast<void*>(this)));
    QObject::connect(form, &QObject::destroyed, [clear = std::move(clearReference)] { clear(); });
    if (mainForm_ != nullptr) {
        return;
    }
    mainForm_ = form;
    form->SetCloseAction([this](TForm*) { Terminate(); });
    form->SetOnMinimizedChange([this](bool minimized) { MainFormMinimized(minimized); });
}

void TApplication::MainFormMinimized(bool minimized) {
    // Minimising the main window takes the whole program off the screen; restoring brings
    // back what was open.
    if (minimized) {
        hiddenWithMain_.clear();
        for (TForm* form : OwnedForms()) {
            if (form != mainForm_ && form->isVisible()) {
                hiddenWithMain_.emplace_back(form);
                form->hide();
            }
        }
        return;
    }
    for (const QPointer<TForm>& form : hiddenWithMain_) {
        if (form) {
            form->show();
        }
    }
    hiddenWithMain_.clear();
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
