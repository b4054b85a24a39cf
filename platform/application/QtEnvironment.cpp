#include "platform/application/QtEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace datora {

namespace {

// The largest scale a screen has use for: a window of the program scaled by more is larger
// than any screen, and Qt's painting of it keeps the processor busy. At 96 dots per inch a
// scale of 16 is 1536 dots per inch.
constexpr double kSmallestScale = 0.1;
constexpr double kLargestScale = 16;
constexpr long kLargestDpi = 96 * 16;

// A whole text as a number; nothing else counts.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

bool UsableScale(const std::string& text) {
    double value = 0;
    return ParseNumber(text, value) && std::isfinite(value) && value >= kSmallestScale &&
           value <= kLargestScale;
}

// "2", "1;1.5", "HDMI-1=2;DP-2=1": a scale, or a screen's name and its scale, for each screen.
// A name may hold '=' itself; the scale is what follows the last one.
bool UsableScreenScales(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string entry = text.substr(start, end - start);
        if (const std::size_t equals = entry.rfind('='); equals != std::string::npos) {
            entry.erase(0, equals + 1);
        }
        // Qt passes over an empty entry ("2;").
        if (!entry.empty() && !UsableScale(entry)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool UsableDpi(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size() && value >= 1 && value <= kLargestDpi;
}

struct ScaleVariable {
    const char* name;
    bool (*usable)(const std::string&);
    const char* wanted;
};

const ScaleVariable kScaleVariables[] = {
    {"QT_SCALE_FACTOR", UsableScale, "a number from 0.1 to 16"},
    {"QT_SCREEN_SCALE_FACTORS", UsableScreenScales,
     "numbers from 0.1 to 16 separated by ';', each perhaps after a screen's name and '='"},
    {"QT_FONT_DPI", UsableDpi, "a whole number from 1 to 1536"},
};

// The guard's state; there is one guard at a time, on the one thread.
struct GuardState {
    std::string programName;
    std::string chosenBy; // "QT_QPA_PLATFORM=garbage" or "-platform garbage"
    struct Held {
        QtMsgType type;
        std::string file, function, category;
        int line;
        QString text;
    };
    std::vector<Held> held;
};
GuardState* guard = nullptr;

// What follows "Available platform plugins are: " in Qt's fatal message, without the stop.
std::string AvailablePlatforms(const QString& message) {
    const QString intro = QStringLiteral("Available platform plugins are: ");
    const qsizetype at = message.indexOf(intro);
    if (at < 0) {
        return {};
    }
    QString list = message.mid(at + intro.size());
    list = list.left(list.indexOf(QLatin1Char('\n')) < 0 ? list.size()
                                                         : list.indexOf(QLatin1Char('\n')));
    if (list.endsWith(QLatin1Char('.'))) {
        list.chop(1);
    }
    QStringList names = list.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const auto text = [](const char* s) { return std::string(s ? s : ""); };
    if (type != QtFatalMsg) {
        guard->held.push_back({type, text(context.file), text(context.function),
                               text(context.category), context.line, message});
        return;
    }
    bool notFound = false;
    for (const GuardState::Held& held : guard->held) {
        notFound =
            notFound || held.text.contains(QLatin1String("Could not find the Qt platform plugin"));
    }
    const std::string available = AvailablePlatforms(message);
    std::string line;
    if (!guard->chosenBy.empty()) {
        line = guard->chosenBy +
               (notFound ? " names no platform Qt has" : " names a platform Qt cannot start here");
    } else {
        line = "Qt cannot start a platform for this display";
    }
    if (!available.empty()) {
        line += " (it has: " + available + ")";
    }
    std::fprintf(stderr, "%s: %s\n", guard->programName.c_str(), line.c_str());
    std::fflush(stderr);
    // Qt would abort next; nothing has been shown or written that needs ending.
    std::_Exit(1);
}

// The platform Qt was told to use, as the user wrote it: Qt's -platform argument before the
// variable.
std::string ChosenBy(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg == "-platform" || arg == "--platform") {
            return "-platform " + ShownValue(argv[i + 1]);
        }
    }
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        return std::string("QT_QPA_PLATFORM=") + ShownValue(platform);
    }
    return {};
}

} // namespace

std::string ShownValue(const std::string& value) {
    constexpr std::size_t kLongest = 80;
    std::string shown;
    for (const char c : value.substr(0, kLongest)) {
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (value.size() > kLongest) {
        shown += "...";
    }
    return shown;
}

std::vector<std::string> DropUnusableScaleVariables() {
    std::vector<std::string> lines;
    for (const ScaleVariable& variable : kScaleVariables) {
        const char* value = std::getenv(variable.name);
        if (value == nullptr || *value == '\0' || variable.usable(value)) {
            continue;
        }
        lines.push_back(std::string(variable.name) + "=" + ShownValue(value) +
                        " is not a scale a screen can use (" + variable.wanted +
                        "); it is ignored");
        ::unsetenv(variable.name);
    }
    return lines;
}

PlatformStartGuard::PlatformStartGuard(int argc, char** argv, const char* programName) {
    guard = new GuardState{programName, ChosenBy(argc, argv), {}};
    previous_ = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previous_);
    GuardState* state = guard;
    guard = nullptr;
    // Passed on as Qt would have, with their categories, so that the handler that was there
    // (Qt's own, a test's) still decides how they show.
    for (const GuardState::Held& held : state->held) {
        const QMessageLogContext context(held.file.empty() ? nullptr : held.file.c_str(), held.line,
                                         held.function.empty() ? nullptr : held.function.c_str(),
                                         held.category.empty() ? nullptr : held.category.c_str());
        if (previous_ != nullptr) {
            previous_(held.type, context, held.text);
        } else {
            qt_message_output(held.type, context, held.text);
        }
    }
    delete state;
}

} // namespace datora
