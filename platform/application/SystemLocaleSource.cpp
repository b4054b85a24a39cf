#include "platform/application/SystemLocaleSource.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace datora {

namespace {

// A configuration file is a few lines; anything larger is not one.
constexpr qsizetype kMaxConfigSize = qsizetype{64} * 1024;

enum class ConfigFile {
    Absent,   // no such file: the next one of the list is asked
    Unusable, // present but not a configuration: there is none
    Read,
};

// Reads a configuration file without ever waiting. Only a regular file of at most
// kMaxConfigSize bytes is read: a named pipe or a device may block an open or a read for
// good, and opening a device or a pipe can have effects of its own (a pipe's writer gets
// released), so those are not even opened. The open does not wait either, and fstat confirms
// that what was opened is still a regular file.
ConfigFile ReadConfigFile(const QString& path, QByteArray& text) {
    const QByteArray name = QFile::encodeName(path);
    const auto absence = [] {
        return errno == ENOENT || errno == ENOTDIR ? ConfigFile::Absent : ConfigFile::Unusable;
    };
    const auto regular = [](const struct stat& info) {
        return S_ISREG(info.st_mode) && info.st_size <= kMaxConfigSize;
    };
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return absence();
    }
    if (!regular(info)) {
        return ConfigFile::Unusable;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return absence();
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0 || !regular(info)) {
        return ConfigFile::Unusable;
    }
    // One byte more than allowed tells a file that has grown since fstat.
    text.resize(kMaxConfigSize + 1);
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, static_cast<size_t>(text.size() - size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ConfigFile::Unusable;
        }
        if (got == 0) {
            break;
        }
        size += got;
    }
    if (size > kMaxConfigSize) {
        return ConfigFile::Unusable;
    }
    text.truncate(size);
    return ConfigFile::Read;
}

// Reads KEY=value lines as a shell would assign them, without running anything: blanks
// around the line, comments, an optional "export", and a value in single or double quotes
// are understood; any other line is ignored. A later assignment wins.
struct LocaleConfig {
    QString lang;
    QString lcTime;
};

QString UnquotedValue(QString value) {
    value = value.trimmed();
    if (value.isEmpty()) {
        return value;
    }
    const QChar first = value.front();
    if (first == u'"' || first == u'\'') {
        const qsizetype close = value.indexOf(first, 1);
        if (close < 0) {
            return {}; // an unterminated quote is no assignment
        }
        return value.mid(1, close - 1);
    }
    const qsizetype comment = value.indexOf(u'#');
    if (comment >= 0) {
        value.truncate(comment);
    }
    return value.trimmed();
}

LocaleConfig ParseConfig(const QString& text) {
    LocaleConfig config;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u"export ")) {
            line = line.mid(7).trimmed();
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        if (key == u"LANG") {
            config.lang = UnquotedValue(line.mid(eq + 1));
        } else if (key == u"LC_TIME") {
            config.lcTime = UnquotedValue(line.mid(eq + 1));
        }
    }
    return config;
}

// One piece of a Qt pattern: a run of one pattern letter, or literal text.
struct Piece {
    QChar letter; // null for literal text
    int count = 0;
    QString text;
};

bool IsQtPatternLetter(QChar c) {
    return QStringView(u"dMyhHmszAapt").contains(c);
}

// How many letters of a run Qt reads as one field; 0 when the letter stands for itself.
int FieldLength(QChar letter, int run) {
    switch (letter.unicode()) {
    case 'd':
    case 'M':
        return qMin(run, 4);
    case 'y':
        return run >= 4 ? 4 : run >= 2 ? 2 : 0;
    case 'h':
    case 'H':
    case 'm':
    case 's':
        return qMin(run, 2);
    case 'z':
        return run >= 3 ? 3 : 1;
    case 'A':
    case 'a':
        return 1; // "AP" is read as one field below
    case 't':
        return 1;
    default:
        return 0;
    }
}

std::vector<Piece> Split(const QString& pattern) {
    std::vector<Piece> pieces;
    const auto addLiteral = [&pieces](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        if (!pieces.empty() && pieces.back().letter.isNull()) {
            pieces.back().text += text;
        } else {
            pieces.push_back({QChar(), 0, text});
        }
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted text; two quotes in a row stand for one quote, inside quotes or out.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                addLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            addLiteral(text);
            continue;
        }
        if (!IsQtPatternLetter(c)) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const int length = FieldLength(c, static_cast<int>(run));
        if (length == 0) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        if ((c == u'A' || c == u'a') && i + 1 < pattern.size() &&
            pattern[i + 1] == (c == u'A' ? u'P' : u'p')) {
            pieces.push_back({c, 2, {}});
            i += 2;
            continue;
        }
        pieces.push_back({c, length, {}});
        i += length;
    }
    return pieces;
}

// Literal text in our pattern language: letters and anything outside ASCII are quoted, since
// our letters are tokens in either case; "/" and ":" stay tokens, because the separators the
// program reports are read from these same patterns.
QString QuoteLiteral(const QString& text) {
    QString out;
    QString quoted;
    const auto flush = [&]() {
        if (!quoted.isEmpty()) {
            out += u'\'' + quoted + u'\'';
        }
        quoted.clear();
    };
    for (const QChar c : text) {
        if (c == u'\'') {
            flush();
            out += QStringLiteral("\"'\"");
        } else if (c == u'"') {
            flush();
            out += QStringLiteral("'\"'");
        } else if (c.isLetter() || c.unicode() > 0x7F) {
            quoted += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

// Our token for a Qt field; empty for a field we have no token for (the time zone, the
// milliseconds).
QString TokenFor(const Piece& piece) {
    switch (piece.letter.unicode()) {
    case 'd':
        return QString(piece.count, u'd');
    case 'M':
        return QString(piece.count, u'm');
    case 'y':
        return QString(piece.count, u'y');
    case 'h':
    case 'H':
        return QString(piece.count, u'h');
    case 'm':
        return QString(piece.count, u'n');
    case 's':
        return QString(piece.count, u's');
    case 'A':
    case 'a':
        return QStringLiteral("ampm");
    default:
        return {};
    }
}

std::optional<std::string> Utf8(const QString& text) {
    return text.toStdString();
}

// The newest reading of each list of configuration files in the process, and the last change
// a watcher announced, each numbered from one counter, so that a source can tell whether a
// watcher has read the files after it did.
struct Readings {
    SystemLocaleSource::Reading latest;
    SystemLocaleSource::Reading announced;
};

class ReadingsRegistry {
public:
    static ReadingsRegistry& Instance() {
        static ReadingsRegistry registry;
        return registry;
    }

    SystemLocaleSource::Reading Record(const QStringList& files, const QString& name,
                                       bool announce) {
        const std::lock_guard lock(mutex_);
        Readings& readings = byFiles_[files];
        readings.latest = {name, ++counter_};
        if (announce) {
            readings.announced = readings.latest;
        }
        return readings.latest;
    }

    Readings Of(const QStringList& files) {
        const std::lock_guard lock(mutex_);
        const auto found = byFiles_.find(files);
        return found == byFiles_.end() ? Readings{} : found->second;
    }

private:
    std::mutex mutex_;
    std::map<QStringList, Readings> byFiles_;
    quint64 counter_ = 0;
};

QString NameInFiles(const QStringList& configFiles) {
    QByteArray text;
    for (const QString& path : configFiles) {
        switch (ReadConfigFile(path, text)) {
        case ConfigFile::Absent:
            continue;
        case ConfigFile::Unusable:
            return {};
        case ConfigFile::Read: {
            // The first file present decides, even when it names no locale.
            const LocaleConfig config = ParseConfig(QString::fromUtf8(text));
            // An empty LC_TIME is unset, as in the environment.
            return config.lcTime.isEmpty() ? config.lang : config.lcTime;
        }
        }
    }
    return {};
}

} // namespace

QStringList SystemLocaleSource::DefaultConfigFiles() {
    return {QStringLiteral("/etc/locale.conf"), QStringLiteral("/etc/default/locale")};
}

SystemLocaleSource::SystemLocaleSource(QStringList configFiles)
    : configFiles_(std::move(configFiles)) {}

QString SystemLocaleSource::ConfiguredName(const QStringList& configFiles) {
    return Read(configFiles).name;
}

QString SystemLocaleSource::LastConfiguredName(const QStringList& configFiles) {
    const Reading latest = ReadingsRegistry::Instance().Of(configFiles).latest;
    return latest.number != 0 ? latest.name : ConfiguredName(configFiles);
}

void SystemLocaleSource::AnnounceChange(const QStringList& configFiles, const QString& name) {
    ReadingsRegistry::Instance().Record(configFiles, name, true);
}

SystemLocaleSource::Reading SystemLocaleSource::Read(const QStringList& configFiles) {
    return ReadingsRegistry::Instance().Record(configFiles, NameInFiles(configFiles), false);
}

std::optional<QLocale> SystemLocaleSource::LocaleFor(const QString& name) {
    // A locale name is printable ASCII; anything else (a NUL, a byte that is no UTF-8) makes
    // it none, rather than letting Qt read the part it recognises.
    const auto printable = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (!std::all_of(name.begin(), name.end(), printable)) {
        return std::nullopt;
    }
    // "de_DE.UTF-8", "sr_RS@latin": the code set does not matter to Qt; the modifier matters
    // only where it names a script.
    qsizetype end = 0;
    while (end < name.size() && name[end] != u'.' && name[end] != u'@') {
        ++end;
    }
    const QString base = name.left(end);
    const qsizetype at = name.indexOf(u'@');
    const QString modifier = at < 0 ? QString() : name.mid(at + 1);
    if (base.isEmpty() || base == u"C" || base == u"POSIX") {
        return std::nullopt;
    }
    QLocale locale(base);
    if (locale.language() == QLocale::C) {
        return std::nullopt;
    }
    if (modifier == u"latin") {
        locale = QLocale(locale.language(), QLocale::LatinScript, locale.territory());
    }
    return locale;
}

std::string SystemLocaleSource::ConvertPattern(const QString& qtPattern) {
    QString out;
    QChar lastToken; // the letter our last token ended with
    bool dropped = false;
    for (const Piece& piece : Split(qtPattern)) {
        if (piece.letter.isNull()) {
            out += QuoteLiteral(piece.text);
            lastToken = QChar();
            continue;
        }
        const QString token = TokenFor(piece);
        if (token.isEmpty()) {
            dropped = true;
            continue;
        }
        // Two fields of the same letter side by side would read as one longer token.
        if (!lastToken.isNull() && token.front() == lastToken) {
            out += QStringLiteral("''");
        }
        out += token;
        lastToken = token.back();
    }
    // A dropped field leaves the blank that set it apart at an end of the pattern.
    if (dropped) {
        out = out.trimmed();
    }
    return out.toStdString();
}

std::optional<std::string> SystemLocaleSource::SeparatorOf(const QString& qtPattern,
                                                           const QString& fieldLetters) {
    bool inField = false;
    QString between;
    for (const Piece& piece : Split(qtPattern)) {
        const bool isField = !piece.letter.isNull() && fieldLetters.contains(piece.letter);
        if (isField && inField) {
            return between.toStdString();
        }
        if (isField) {
            inField = true;
        } else if (inField && piece.letter.isNull()) {
            between += piece.text;
        }
    }
    return std::nullopt;
}

void SystemLocaleSource::StartLoad() {
    // A watcher that announced a change has just read the files; its reading is as fresh.
    const Reading announced = ReadingsRegistry::Instance().Of(configFiles_).announced;
    const Reading reading =
        reading_.number != 0 && announced.number > reading_.number ? announced : Read(configFiles_);
    if (reading_.number == 0 || reading.name != reading_.name) {
        locale_ = LocaleFor(reading.name);
    }
    reading_ = reading;
    asked_.reset();
}

std::optional<std::string> SystemLocaleSource::Query(LocaleItem item, int index) {
    const bool isDay = item == LocaleItem::AbbrevDayName || item == LocaleItem::DayName;
    const bool isMonth = item == LocaleItem::AbbrevMonthName || item == LocaleItem::MonthName;
    if ((isDay && (index < 1 || index > 7)) || (isMonth && (index < 1 || index > 12))) {
        return std::nullopt;
    }
    // A load asks for each item once: the first query, and any query for an item already
    // answered from the current reading, start the next load.
    const std::size_t query = static_cast<std::size_t>(item) * kIndexes +
                              static_cast<std::size_t>(isDay || isMonth ? index : 0);
    if (reading_.number == 0 || asked_.test(query)) {
        StartLoad();
    }
    asked_.set(query);
    if (!locale_) {
        return std::nullopt;
    }
    // Month and long day names take the form Qt uses inside dates (the genitive "января" in
    // "5 января 2024"), since the program uses them in date patterns; the short day names
    // head the calendar's columns, so they take the stand-alone form ("Mo", not "Mo.").
    switch (item) {
    case LocaleItem::AbbrevDayName:
        return Utf8(locale_->standaloneDayName(index, QLocale::ShortFormat));
    case LocaleItem::DayName:
        return Utf8(locale_->dayName(index, QLocale::LongFormat));
    case LocaleItem::AbbrevMonthName:
        return Utf8(locale_->monthName(index, QLocale::ShortFormat));
    case LocaleItem::MonthName:
        return Utf8(locale_->monthName(index, QLocale::LongFormat));
    case LocaleItem::DateSeparator:
        return SeparatorOf(locale_->dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    case LocaleItem::ShortDate:
        return ConvertPattern(locale_->dateFormat(QLocale::ShortFormat));
    case LocaleItem::LongDate:
        return ConvertPattern(locale_->dateFormat(QLocale::LongFormat));
    case LocaleItem::TimeSeparator:
        return SeparatorOf(locale_->timeFormat(QLocale::ShortFormat), QStringLiteral("hHms"));
    case LocaleItem::TimeAM:
        return Utf8(locale_->amText());
    case LocaleItem::TimePM:
        return Utf8(locale_->pmText());
    case LocaleItem::ShortTime:
        return ConvertPattern(locale_->timeFormat(QLocale::ShortFormat));
    case LocaleItem::LongTime:
        return ConvertPattern(locale_->timeFormat(QLocale::LongFormat));
    }
    return std::nullopt;
}

} // namespace datora
