#include "platform/application/SystemLocalePatterns.h"
#include "platform/application/SystemLocaleSource.h"
#include "platform/application/SystemLocaleWatcher.h"
#include "runtime/DateFormatter.h"
#include "runtime/DateValue.h"
#include "runtime/LocaleTexts.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace datora;

Q_DECLARE_METATYPE(datora::LocaleItem)

namespace {

// Writes text to path, replacing it; an absent text removes the file.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
}

// Replaces the file at path with one holding text, as editors save: written beside it and
// renamed over it, so that the file at path changes in one step.
void ReplaceFile(const QString& path, const QByteArray& text) {
    const QString temp = path + QStringLiteral(".new");
    WriteFile(temp, text);
    QVERIFY(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) ==
            0);
}

QString Answer(SystemLocaleSource& source, LocaleItem item, int index = 0) {
    const std::optional<std::string> answer = source.Query(item, index);
    return answer ? QString::fromStdString(*answer) : QStringLiteral("<failed>");
}

// Every item the program asks for, at the ends of its index range.
bool EveryQueryFails(SystemLocaleSource& source) {
    const std::pair<LocaleItem, int> queries[] = {
        {LocaleItem::AbbrevDayName, 1},   {LocaleItem::DayName, 7},
        {LocaleItem::AbbrevMonthName, 1}, {LocaleItem::MonthName, 12},
        {LocaleItem::DateSeparator, 0},   {LocaleItem::ShortDate, 0},
        {LocaleItem::LongDate, 0},        {LocaleItem::TimeSeparator, 0},
        {LocaleItem::TimeAM, 0},          {LocaleItem::TimePM, 0},
        {LocaleItem::ShortTime, 0},       {LocaleItem::LongTime, 0}};
    for (const auto& [item, index] : queries) {
        if (source.Query(item, index))
            return false;
    }
    return true;
}

// Lets a reader that waits on a named pipe go, by opening and closing the pipe's write end
// again and again, but only once a generous grace period has passed: a reading that does not
// wait on the pipe is long done by then. Released() tells whether anyone had to be let go.
// A path that is no named pipe is left alone.
class PipeRelease {
public:
    explicit PipeRelease(const QString& path) : path_(QFile::encodeName(path)) {}
    ~PipeRelease() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Released() const { return released_; }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        const auto stopped = [this] { return stop_; };
        if (wake_.wait_for(lock, std::chrono::seconds(10), stopped)) {
            return;
        }
        while (!wake_.wait_for(lock, std::chrono::milliseconds(1), stopped)) {
            struct stat info {};
            if (::stat(path_.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
                continue;
            }
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released_ = true;
            }
        }
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_{[this] { Run(); }};
};

// Counts the opens of one file, by anyone, from the kernel's inotify events on its folder.
class OpenCounter {
public:
    explicit OpenCounter(const QString& path)
        : name_(QFile::encodeName(QFileInfo(path).fileName())),
          fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // With the closes watched too, two opens in a row are never merged into one event.
        if (fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()),
                                          IN_OPEN | IN_CLOSE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenCounter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Valid() const { return fd_ >= 0; }

    // The opens since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name_ == event->name)
                    ++opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    QByteArray name_;
    int fd_;
};

// Every text of a load, in one list, to compare loads as a whole.
QStringList Everything(const LocaleTexts& texts) {
    QStringList all;
    const auto add = [&all](const auto& strings) {
        for (const std::string& text : strings)
            all << QString::fromStdString(text);
    };
    add(texts.ShortDayNames);
    add(texts.LongDayNames);
    add(texts.ShortMonthNames);
    add(texts.LongMonthNames);
    add(std::array{texts.DateSeparator, texts.ShortDateFormat, texts.LongDateFormat,
                   texts.TimeSeparator, texts.TimeAMString, texts.TimePMString,
                   texts.ShortTimeFormat, texts.LongTimeFormat});
    return all;
}

// The files the process's inotify instances watch, each as the kernel names it in
// /proc/self/fdinfo: "device:inode", both in hexadecimal, the device in the kernel's own
// numbering.
QSet<QString> WatchedFiles() {
    QSet<QString> watched;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        if (::readlink(link.constData(), target, sizeof target - 1) < 0 ||
            std::strcmp(target, "anon_inode:inotify") != 0)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (!line.startsWith("inotify "))
                continue;
            QByteArray inode, device;
            for (const QByteArray& field : line.split(' ')) {
                if (field.startsWith("ino:"))
                    inode = field.mid(4);
                else if (field.startsWith("sdev:"))
                    device = field.mid(5);
            }
            watched << QString::fromLatin1(device + ':' + inode);
        }
    }
    return watched;
}

// A file in the numbering of WatchedFiles; empty when there is no such file.
QString KernelName(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const quint64 device = (quint64{major(info.st_dev)} << 20) | minor(info.st_dev);
    return QString::number(device, 16) + u':' + QString::number(quint64{info.st_ino}, 16);
}

// Takes from this thread the power to read any file that root has, for as long as it lives,
// so that an unreadable file is unreadable to the tests run as root too. The kernel keeps
// capabilities per thread; the watcher sets its watches on this one.
class WithoutReadingAnyFile {
public:
    WithoutReadingAnyFile() {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutReadingAnyFile() {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutReadingAnyFile(const WithoutReadingAnyFile&) = delete;
    WithoutReadingAnyFile& operator=(const WithoutReadingAnyFile&) = delete;
    // Whether the thread now lacks the power, or never had it.
    bool Holds() const { return dropped_ || geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

// The messages Qt writes while it lives that contain a given text.
class MessageCounter {
public:
    explicit MessageCounter(QString text) {
        text_ = std::move(text);
        count_ = 0;
        last_.clear();
        previous_ = qInstallMessageHandler(&MessageCounter::Handle);
    }
    ~MessageCounter() { qInstallMessageHandler(previous_); }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;
    int Count() const { return count_; }
    // The last of them, after the name of its logging category.
    QString Last() const { return last_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(text_)) {
            ++count_;
            last_ = QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
        }
        previous_(type, context, message);
    }
    static inline QString text_;
    static inline QString last_;
    static inline int count_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

} // namespace

class TestSystemLocaleSource : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void germanTexts_data();
    void germanTexts();
    void configuration_data();
    void configuration();
    void notARegularFile_data();
    void notARegularFile();
    void noFileInPlace_data();
    void noFileInPlace();
    void environmentIsIgnored();
    void changedFileIsReadAgain();
    void loadReadsConfigurationOnce_data();
    void loadReadsConfigurationOnce();
    void watchedChangeIsReadOnce();
    void convertPattern_data();
    void convertPattern();
    void formatsAsQtDoes_data();
    void formatsAsQtDoes();
    void watcherReportsChanges();
    void watcherSeesReplacedAndNewFiles();
    void watcherDoesNotWaitOnPipe();
    void watcherFollowsReplacements_data();
    void watcherFollowsReplacements();
    void watcherIgnoresOtherNames();
    void watcherWatchesOnlyRegularFiles_data();
    void watcherWatchesOnlyRegularFiles();
    void watcherReportsUnwatchableFileOnce();
    void watcherWarningsFollowTheLoggingRules();
    void watcherTakesAnyFileTime();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString first_;  // stands for /etc/locale.conf
    QString second_; // stands for /etc/default/locale
};

void TestSystemLocaleSource::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("default")));
    first_ = dir_->filePath(QStringLiteral("locale.conf"));
    second_ = dir_->filePath(QStringLiteral("default/locale"));
}

void TestSystemLocaleSource::cleanup() {
    dir_.reset();
}

void TestSystemLocaleSource::germanTexts_data() {
    QTest::addColumn<LocaleItem>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short Monday") << LocaleItem::AbbrevDayName << 1 << "Mo";
    QTest::newRow("short Sunday") << LocaleItem::AbbrevDayName << 7 << "So";
    QTest::newRow("long Sunday") << LocaleItem::DayName << 7 << "Sonntag";
    QTest::newRow("long Wednesday") << LocaleItem::DayName << 3 << "Mittwoch";
    // Month names take the forms Qt writes inside a date.
    QTest::newRow("short March") << LocaleItem::AbbrevMonthName << 3 << "März";
    QTest::newRow("short December") << LocaleItem::AbbrevMonthName << 12 << "Dez.";
    QTest::newRow("long March") << LocaleItem::MonthName << 3 << "März";
    QTest::newRow("long December") << LocaleItem::MonthName << 12 << "Dezember";
    QTest::newRow("day 0") << LocaleItem::DayName << 0 << "<failed>";
    QTest::newRow("day 8") << LocaleItem::AbbrevDayName << 8 << "<failed>";
    QTest::newRow("month 13") << LocaleItem::MonthName << 13 << "<failed>";
    QTest::newRow("date separator") << LocaleItem::DateSeparator << 0 << ".";
    QTest::newRow("short date") << LocaleItem::ShortDate << 0 << "dd.mm.yy";
    QTest::newRow("long date") << LocaleItem::LongDate << 0 << "dddd, d. mmmm yyyy";
    QTest::newRow("time separator") << LocaleItem::TimeSeparator << 0 << ":";
    QTest::newRow("short time") << LocaleItem::ShortTime << 0 << "hh:nn";
    QTest::newRow("long time") << LocaleItem::LongTime << 0 << "hh:nn:ss";
}

void TestSystemLocaleSource::germanTexts() {
    QFETCH(LocaleItem, item);
    QFETCH(int, index);
    QFETCH(QString, expected);
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    QCOMPARE(Answer(source, item, index), expected);
}

void TestSystemLocaleSource::configuration_data() {
    QTest::addColumn<QByteArray>("first");  // "-" = no such file
    QTest::addColumn<QByteArray>("second"); // "-" = no such file
    QTest::addColumn<QString>("sunday");    // long name of Sunday, or "" when all queries fail

    QTest::newRow("LANG") << QByteArray("LANG=de_DE.UTF-8\n") << QByteArray("-") << "Sonntag";
    QTest::newRow("no code set") << QByteArray("LANG=fr_FR") << QByteArray("-") << "dimanche";
    QTest::newRow("double quotes")
        << QByteArray("LANG=\"fr_FR.UTF-8\"\n") << QByteArray("-") << "dimanche";
    QTest::newRow("single quotes")
        << QByteArray("LANG='fr_FR.UTF-8'\n") << QByteArray("-") << "dimanche";
    QTest::newRow("blanks, export, comments")
        << QByteArray("# LANG=fr_FR.UTF-8\n\n  export LANG=de_DE.UTF-8  # set by installer\n")
        << QByteArray("-") << "Sonntag";
    QTest::newRow("LC_TIME wins") << QByteArray("LANG=de_DE.UTF-8\nLC_TIME=fr_FR.UTF-8\n")
                                  << QByteArray("-") << "dimanche";
    QTest::newRow("LC_TIME wins when first")
        << QByteArray("LC_TIME=fr_FR.UTF-8\nLANG=de_DE.UTF-8\n") << QByteArray("-") << "dimanche";
    QTest::newRow("empty LC_TIME is unset")
        << QByteArray("LANG=de_DE.UTF-8\nLC_TIME=\n") << QByteArray("-") << "Sonntag";
    QTest::newRow("other keys ignored")
        << QByteArray("LC_MESSAGES=fr_FR.UTF-8\nLANGUAGE=fr\nLANG=de_DE.UTF-8\n") << QByteArray("-")
        << "Sonntag";
    QTest::newRow("later assignment wins")
        << QByteArray("LANG=fr_FR\nLANG=de_DE\n") << QByteArray("-") << "Sonntag";
    QTest::newRow("euro modifier") << QByteArray("LANG=de_DE@euro") << QByteArray("-") << "Sonntag";
    QTest::newRow("Cyrillic by default")
        << QByteArray("LANG=sr_RS.UTF-8") << QByteArray("-") << "недеља";
    QTest::newRow("latin modifier")
        << QByteArray("LANG=sr_RS.UTF-8@latin") << QByteArray("-") << "nedelja";
    QTest::newRow("second file") << QByteArray("-") << QByteArray("LANG=de_DE.UTF-8\n")
                                 << "Sonntag";
    QTest::newRow("first file decides")
        << QByteArray("LANG=fr_FR.UTF-8") << QByteArray("LANG=de_DE.UTF-8") << "dimanche";

    QTest::newRow("no files") << QByteArray("-") << QByteArray("-") << "";
    QTest::newRow("empty file") << QByteArray("") << QByteArray("-") << "";
    QTest::newRow("first file without LANG")
        << QByteArray("LC_MESSAGES=fr_FR.UTF-8\n") << QByteArray("LANG=de_DE.UTF-8") << "";
    QTest::newRow("C") << QByteArray("LANG=C\n") << QByteArray("-") << "";
    QTest::newRow("POSIX") << QByteArray("LANG=POSIX\n") << QByteArray("-") << "";
    QTest::newRow("C.UTF-8") << QByteArray("LANG=C.UTF-8\n") << QByteArray("-") << "";
    QTest::newRow("LC_TIME C wins")
        << QByteArray("LANG=de_DE.UTF-8\nLC_TIME=C.UTF-8\n") << QByteArray("-") << "";
    QTest::newRow("unknown to Qt") << QByteArray("LANG=xx_YY.UTF-8\n") << QByteArray("-") << "";
    QTest::newRow("unterminated quote")
        << QByteArray("LANG=\"de_DE.UTF-8\n") << QByteArray("-") << "";
    QTest::newRow("no assignment") << QByteArray("LANG\nde_DE.UTF-8\n") << QByteArray("-") << "";
    QTest::newRow("command is not run")
        << QByteArray("LANG=$(touch pwned)\n`touch pwned`\n") << QByteArray("-") << "";
    QTest::newRow("binary garbage") << QByteArray("\x7f"
                                                  "ELF\x02\x01\x01\x00\xff\xfe=\n",
                                                  12)
                                    << QByteArray("-") << "";
    QTest::newRow("NUL and invalid UTF-8 around LANG")
        << QByteArray("\0\0\xff\xfe\xc3\n\xc3\x28\nLANG=de_DE.UTF-8\n\0\x80", 27) << QByteArray("-")
        << "Sonntag";
    QTest::newRow("NUL inside the name")
        << QByteArray("LANG=de_DE\0.UTF-8\n", 18) << QByteArray("-") << "";
    QTest::newRow("invalid UTF-8 in the name")
        << QByteArray("LANG=de_DE\xff.UTF-8\n") << QByteArray("-") << "";
    QByteArray everyByte;
    for (int i = 0; i < 4 * 256; ++i)
        everyByte += static_cast<char>(i % 256);
    QTest::newRow("every byte value") << everyByte << QByteArray("-") << "";
    const QByteArray lang = "LANG=de_DE.UTF-8\n";
    QTest::newRow("64 KiB is read") << QByteArray(64 * 1024 - lang.size() - 1, '#') + '\n' + lang
                                    << QByteArray("-") << "Sonntag";
    QTest::newRow("over 64 KiB is no configuration")
        << lang + QByteArray(64 * 1024 - lang.size() + 1, '#') << QByteArray("LANG=fr_FR") << "";
    QTest::newRow("huge") << lang + QByteArray(16 * 1024 * 1024, '\n') << QByteArray("-") << "";
}

void TestSystemLocaleSource::configuration() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, sunday);
    if (first != "-")
        WriteFile(first_, first);
    if (second != "-")
        WriteFile(second_, second);
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    if (sunday.isEmpty()) {
        QVERIFY(EveryQueryFails(source));
    } else {
        QCOMPARE(Answer(source, LocaleItem::DayName, 7), sunday);
        QVERIFY(source.Query(LocaleItem::LongDate, 0).has_value());
    }
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("pwned"))));
}

// The first file present decides; one that is not a regular file, or that cannot be read,
// stands for no configuration, and nothing waits on it.
void TestSystemLocaleSource::notARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inFirst"); // else in the second place, the first file absent
    for (const char* kind : {"named pipe", "device", "unreadable"}) {
        QTest::addRow("%s", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, second file", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestSystemLocaleSource::notARegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, inFirst);
    const QString path = inFirst ? first_ : second_;
    if (inFirst)
        WriteFile(second_, "LANG=de_DE.UTF-8\n");
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"named pipe") {
        QCOMPARE(mkfifo(native.constData(), 0644), 0);
    } else if (kind == u"device") {
        // Endless: a reading that does not stop at a bound never ends.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    std::optional<WithoutReadingAnyFile> unprivileged;
    if (kind == u"unreadable") {
        WriteFile(path, "LANG=de_DE.UTF-8\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        unprivileged.emplace();
        QVERIFY2(unprivileged->Holds(), "could not give up reading any file");
    }
    const PipeRelease release(path);

    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    LocaleTexts texts;
    texts.Load(source);
    texts.ReloadFormats(source);
    const bool released = release.Released();
    QCOMPARE(Everything(texts), Everything(LocaleTexts()));
    QVERIFY(EveryQueryFails(source));
    QVERIFY2(!released, "the reading waited on the pipe");
}

// A folder or a loop of links in a file's place is no file of that name: the next file is
// the configuration.
void TestSystemLocaleSource::noFileInPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inFirst"); // else in the second place, the first file absent
    for (const char* kind : {"folder", "link loop", "link to itself", "dangling link"}) {
        QTest::addRow("%s", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, second file", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestSystemLocaleSource::noFileInPlace() {
    QFETCH(QString, kind);
    QFETCH(bool, inFirst);
    const QString path = inFirst ? first_ : second_;
    if (inFirst)
        WriteFile(second_, "LANG=de_DE.UTF-8\n");
    const auto link = [](const QString& target, const QString& at) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(at).constData()) == 0;
    };
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
        WriteFile(path + QStringLiteral("/LANG"), "LANG=fr_FR.UTF-8\n");
    } else if (kind == u"link loop") {
        const QString other = dir_->filePath(QStringLiteral("other"));
        QVERIFY(link(other, path));
        QVERIFY(link(path, other));
    } else if (kind == u"link to itself") {
        QVERIFY(link(path, path));
    } else {
        QVERIFY(link(dir_->filePath(QStringLiteral("nothing")), path));
    }
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    if (inFirst) {
        QCOMPARE(source.Name(), QStringLiteral("de_DE.UTF-8"));
        QCOMPARE(Answer(source, LocaleItem::DayName, 7), QStringLiteral("Sonntag"));
    } else {
        QCOMPARE(source.Name(), QString());
        QVERIFY(EveryQueryFails(source));
    }
}

void TestSystemLocaleSource::environmentIsIgnored() {
    const QByteArray lang = qgetenv("LANG");
    const QByteArray lcTime = qgetenv("LC_TIME");
    const QByteArray lcAll = qgetenv("LC_ALL");
    const QLocale qtDefault;
    qputenv("LANG", "fr_FR.UTF-8");
    qputenv("LC_TIME", "fr_FR.UTF-8");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    SystemLocaleSource none = SystemLocaleSource::FromConfig({first_, second_});
    const bool noneFails = EveryQueryFails(none);
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    SystemLocaleSource german = SystemLocaleSource::FromConfig({first_, second_});
    const QString sunday = Answer(german, LocaleItem::DayName, 7);

    QLocale::setDefault(qtDefault);
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("LANG", lang);
    restore("LC_TIME", lcTime);
    restore("LC_ALL", lcAll);

    QVERIFY(noneFails);
    QCOMPARE(sunday, QStringLiteral("Sonntag"));
}

void TestSystemLocaleSource::changedFileIsReadAgain() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    LocaleTexts texts;
    SystemLocaleSource german = SystemLocaleSource::FromConfig({first_, second_});
    texts.Load(german);
    QCOMPARE(german.Name(), QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(texts.LongDayNames[0], std::string("Sonntag"));
    QCOMPARE(texts.ShortDayNames[1], std::string("Mo"));
    QCOMPARE(texts.LongDateFormat, std::string("dddd, d. mmmm yyyy"));

    WriteFile(first_, "LANG=en_US.UTF-8\n");
    SystemLocaleSource english = SystemLocaleSource::FromConfig({first_, second_});
    texts.ReloadFormats(english);
    QCOMPARE(texts.LongDateFormat, std::string("dddd, mmmm d, yyyy"));
    QCOMPARE(texts.ShortDateFormat, std::string("m/d/yy"));
    QCOMPARE(texts.ShortTimeFormat, std::string("h:nn ampm"));
    QCOMPARE(texts.LongDayNames[0], std::string("Sonntag")); // names stay

    QVERIFY(QFile::remove(first_));
    SystemLocaleSource none = SystemLocaleSource::FromConfig({first_, second_});
    texts.ReloadFormats(none);
    QCOMPARE(none.Name(), QString());
    QCOMPARE(texts.LongDateFormat, LocaleTexts().LongDateFormat);
}

// Each load reads the configuration once, however many texts it takes from it; the watcher
// starts from the name the program loaded, without reading the files.
void TestSystemLocaleSource::loadReadsConfigurationOnce_data() {
    QTest::addColumn<bool>("inFirst"); // else in the second file, the first absent
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("opens");
    QTest::newRow("load") << true << QStringList{"load"} << 1;
    QTest::newRow("load from the second file") << false << QStringList{"load"} << 1;
    QTest::newRow("load and two reloads") << true << QStringList{"load", "reload", "reload"} << 3;
    QTest::newRow("load, then the watcher starts") << true << QStringList{"load", "watch"} << 1;
}

void TestSystemLocaleSource::loadReadsConfigurationOnce() {
    QFETCH(bool, inFirst);
    QFETCH(QStringList, steps);
    QFETCH(int, opens);
    const QString path = inFirst ? first_ : second_;
    WriteFile(path, "LANG=de_DE.UTF-8\n");
    OpenCounter counter(path);
    QVERIFY(counter.Valid());

    LocaleTexts texts;
    QString loaded;
    std::unique_ptr<SystemLocaleWatcher> watcher;
    for (const QString& step : steps) {
        if (step == u"watch") {
            watcher = std::make_unique<SystemLocaleWatcher>(QStringList{first_, second_}, loaded,
                                                            [](const QString&) {});
            continue;
        }
        SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
        loaded = source.Name();
        if (step == u"load")
            texts.Load(source);
        else
            texts.ReloadFormats(source);
    }
    QCOMPARE(counter.Take(), opens);
    QCOMPARE(texts.LongDayNames[0], std::string("Sonntag"));
    QCOMPARE(texts.LongDateFormat, std::string("dddd, d. mmmm yyyy"));
}

// The watcher has read the changed file when it reports the change; the reload it causes
// takes the name it read, and reads nothing more.
void TestSystemLocaleSource::watchedChangeIsReadOnce() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    LocaleTexts texts;
    texts.Load(source);
    OpenCounter counter(first_);
    QVERIFY(counter.Valid());
    int watcherOpens = -1;
    int reloadOpens = -1;
    SystemLocaleWatcher watcher({first_, second_}, source.Name(), [&](const QString& name) {
        watcherOpens = counter.Take();
        SystemLocaleSource changed = SystemLocaleSource::ForName(name);
        texts.ReloadFormats(changed);
        reloadOpens = counter.Take();
    });

    ReplaceFile(first_, "LANG=fr_FR.UTF-8\n");
    QTRY_VERIFY(reloadOpens >= 0);
    QCOMPARE(watcherOpens, 1);
    QCOMPARE(reloadOpens, 0);
    QCOMPARE(texts.LongDateFormat, std::string("dddd d mmmm yyyy"));
    QCOMPARE(texts.LongDayNames[0], std::string("Sonntag")); // names stay
}

void TestSystemLocaleSource::convertPattern_data() {
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("ours");
    QTest::newRow("numeric") << "dd.MM.yy"
                             << "dd.mm.yy";
    QTest::newRow("names") << "dddd, MMMM d, yyyy"
                           << "dddd, mmmm d, yyyy";
    QTest::newRow("slash stays the separator") << "M/d/yy"
                                               << "m/d/yy";
    QTest::newRow("quoted text") << "d 'de' MMMM 'de' yyyy"
                                 << "d 'de' mmmm 'de' yyyy";
    QTest::newRow("quoted non-ASCII") << "dddd, d MMMM yyyy 'г'."
                                      << "dddd, d mmmm yyyy 'г'.";
    QTest::newRow("bare letters quoted") << "yyyy年M月d日dddd"
                                         << "yyyy'年'm'月'd'日'dddd";
    QTest::newRow("unknown ASCII letter") << "dddd x"
                                          << "dddd 'x'";
    QTest::newRow("doubled quote") << "d 'o''clock' MM"
                                   << "d 'o'\"'\"'clock' mm";
    QTest::newRow("double quote") << "dd\"MM"
                                  << "dd'\"'mm";
    QTest::newRow("five d are two fields") << "ddddd"
                                           << "dddd''d";
    QTest::newRow("24-hour time and zone") << "HH:mm:ss t"
                                           << "hh:nn:ss";
    QTest::newRow("zone first") << "t HH:mm:ss"
                                << "hh:nn:ss";
    QTest::newRow("12-hour") << "h:mm AP"
                             << "h:nn ampm";
    QTest::newRow("dot separator") << "H.mm"
                                   << "h.nn";
    // Our patterns have no milliseconds: the field goes, like the zone.
    QTest::newRow("milliseconds") << "ss.zzz"
                                  << "ss.";
}

void TestSystemLocaleSource::convertPattern() {
    QFETCH(QString, qt);
    QFETCH(QString, ours);
    QCOMPARE(QString::fromStdString(ConvertQtPattern(qt)), ours);
}

// Qt renders a date with its own pattern and names; our converted pattern run through our
// formatter with the texts loaded from the same locale must read the same.
void TestSystemLocaleSource::formatsAsQtDoes_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"de_DE", "en_US", "en_GB", "fr_FR", "ru_RU", "pl_PL", "hu_HU", "zh_CN",
                             "ja_JP", "ko_KR", "bg_BG", "fi_FI", "es_ES", "pt_BR"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSystemLocaleSource::formatsAsQtDoes() {
    QFETCH(QString, name);
    WriteFile(first_, "LANG=" + name.toLatin1() + ".UTF-8\n");
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    LocaleTexts texts;
    texts.Load(source);
    const QLocale locale(name);
    for (const QDate& date : {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2023, 1, 1)}) {
        const DateValue value = EncodeDate(date.year(), date.month(), date.day());
        QCOMPARE(QString::fromStdString(FormatDate(texts.LongDateFormat, value, texts)),
                 locale.toString(date, QLocale::LongFormat));
        QCOMPARE(QString::fromStdString(FormatDate(texts.ShortDateFormat, value, texts)),
                 locale.toString(date, QLocale::ShortFormat));
    }
}

void TestSystemLocaleSource::watcherReportsChanges() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    int calls = 0;
    SystemLocaleWatcher watcher({first_, second_},
                                SystemLocaleSource::ConfiguredName({first_, second_}),
                                [&calls](const QString&) { ++calls; });

    // A write that leaves the locale as it was is no change; the one after it is.
    WriteFile(first_, "# touched\nLANG=de_DE.UTF-8\n");
    WriteFile(first_, "LANG=fr_FR.UTF-8\n");
    QTRY_COMPARE(calls, 1);

    WriteFile(first_, "LANG=fr_FR.UTF-8\nLC_TIME=de_DE.UTF-8\n");
    QTRY_COMPARE(calls, 2);
}

void TestSystemLocaleSource::watcherSeesReplacedAndNewFiles() {
    int calls = 0;
    SystemLocaleWatcher watcher({first_, second_},
                                SystemLocaleSource::ConfiguredName({first_, second_}),
                                [&calls](const QString&) { ++calls; });

    // Created after the watcher started.
    WriteFile(second_, "LANG=de_DE.UTF-8\n");
    QTRY_COMPARE(calls, 1);

    // Replaced the way editors save: a new file renamed over the old one, twice, so the
    // watch must follow the new file each time.
    const QString temp = dir_->filePath(QStringLiteral("default/locale.new"));
    int expected = calls;
    for (const QByteArray& text : {QByteArray("LANG=fr_FR.UTF-8\n"), QByteArray("LANG=en_US\n")}) {
        WriteFile(temp, text);
        QVERIFY(std::rename(temp.toLocal8Bit().constData(), second_.toLocal8Bit().constData()) ==
                0);
        ++expected;
        QTRY_COMPARE(calls, expected);
    }

    // The first file appears and now decides.
    WriteFile(first_, "LANG=ja_JP.UTF-8\n");
    QTRY_COMPARE(calls, 4);
}

// A configuration replaced by a named pipe is no configuration; the watcher reports that
// change without waiting on the pipe.
void TestSystemLocaleSource::watcherDoesNotWaitOnPipe() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    LocaleTexts texts;
    texts.Load(source);
    int calls = 0;
    SystemLocaleWatcher watcher({first_, second_}, source.Name(), [&](const QString& name) {
        ++calls;
        SystemLocaleSource changed = SystemLocaleSource::ForName(name);
        texts.ReloadFormats(changed);
    });

    const PipeRelease release(first_);
    const QString pipe = dir_->filePath(QStringLiteral("pipe"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    QVERIFY(std::rename(QFile::encodeName(pipe).constData(),
                        QFile::encodeName(first_).constData()) == 0);
    QTRY_COMPARE(calls, 1);
    QVERIFY2(!release.Released(), "the watcher waited on the pipe");
    QCOMPARE(texts.LongDateFormat, LocaleTexts().LongDateFormat);
}

// Every way a configuration gets replaced: each ends in a re-read with the new content, and
// what the path names afterwards is watched, so that an edit of it in place is seen too.
void TestSystemLocaleSource::watcherFollowsReplacements_data() {
    QTest::addColumn<QString>("way");
    for (const char* way :
         {"in-place edit", "delete and recreate", "rename over",
          "rename over, a hard link keeps the old file", "link retargeted", "link's target edited",
          "link replaced by a file", "removed and restored later", "link in a chain retargeted"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestSystemLocaleSource::watcherFollowsReplacements() {
    QFETCH(QString, way);
    const QByteArray german = "LANG=de_DE.UTF-8\n";
    const QByteArray french = "LANG=fr_FR.UTF-8\n";
    const std::string germanDate = "dddd, d. mmmm yyyy";
    const std::string frenchDate = "dddd d mmmm yyyy";
    const std::string englishDate = "dddd, mmmm d, yyyy";
    // Link targets live in folders of their own, as in a store that /etc is made from.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("store")));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("store2")));
    const QString store = dir_->filePath(QStringLiteral("store"));
    const QString store2 = dir_->filePath(QStringLiteral("store2"));
    const auto link = [](const QString& target, const QString& path) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(path).constData()) == 0;
    };
    const auto rename = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(),
                           QFile::encodeName(to).constData()) == 0;
    };
    const QString config = second_;
    const QString temp = config + QStringLiteral(".new");

    if (way.startsWith(u"link in a chain")) {
        // config -> store/a -> ../store2/b, the second link relative
        WriteFile(store2 + QStringLiteral("/b"), german);
        QVERIFY(link(QStringLiteral("../store2/b"), store + QStringLiteral("/a")));
        QVERIFY(link(store + QStringLiteral("/a"), config));
    } else if (way.startsWith(u"link")) {
        WriteFile(store + QStringLiteral("/other"), german);
        QVERIFY(link(store + QStringLiteral("/other"), config));
    } else {
        WriteFile(config, german);
    }
    SystemLocaleSource source = SystemLocaleSource::FromConfig({first_, second_});
    LocaleTexts texts;
    texts.Load(source);
    QCOMPARE(texts.LongDateFormat, germanDate);
    std::string reread;
    SystemLocaleWatcher watcher({first_, second_}, source.Name(), [&](const QString& name) {
        SystemLocaleSource changed = SystemLocaleSource::ForName(name);
        texts.ReloadFormats(changed);
        reread = texts.LongDateFormat;
    });

    if (way == u"in-place edit") {
        WriteFile(config, french);
    } else if (way == u"delete and recreate") {
        QVERIFY(QFile::remove(config));
        WriteFile(config, french);
    } else if (way == u"rename over") {
        WriteFile(temp, french);
        QVERIFY(rename(temp, config));
    } else if (way == u"rename over, a hard link keeps the old file") {
        QVERIFY(::link(QFile::encodeName(config).constData(),
                       QFile::encodeName(config + QStringLiteral(".bak")).constData()) == 0);
        WriteFile(temp, french);
        QVERIFY(rename(temp, config));
    } else if (way == u"link retargeted") {
        WriteFile(store2 + QStringLiteral("/other2"), french);
        QVERIFY(QFile::remove(config));
        QVERIFY(link(store2 + QStringLiteral("/other2"), config));
    } else if (way == u"link's target edited") {
        WriteFile(store + QStringLiteral("/other"), french);
    } else if (way == u"link replaced by a file") {
        WriteFile(temp, french);
        QVERIFY(rename(temp, config));
    } else if (way == u"removed and restored later") {
        QVERIFY(QFile::remove(config));
        QTRY_COMPARE(reread, LocaleTexts().LongDateFormat);
        WriteFile(config, french);
    } else if (way == u"link in a chain retargeted") {
        WriteFile(store2 + QStringLiteral("/c"), french);
        QVERIFY(link(QStringLiteral("../store2/c"), store + QStringLiteral("/a.new")));
        QVERIFY(rename(store + QStringLiteral("/a.new"), store + QStringLiteral("/a")));
    } else {
        QFAIL("unknown way");
    }
    QTRY_COMPARE(reread, frenchDate);

    const QString named = QFileInfo(config).canonicalFilePath();
    QVERIFY(!named.isEmpty());
    WriteFile(named, "LANG=en_US.UTF-8\n");
    QTRY_COMPARE(reread, englishDate);
}

// Other entries of the watched folders come and go: the configuration is not read again, and
// the one change that concerns it is.
void TestSystemLocaleSource::watcherIgnoresOtherNames() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    OpenCounter counter(first_);
    QVERIFY(counter.Valid());
    QStringList names;
    SystemLocaleWatcher watcher({first_, second_}, QStringLiteral("de_DE.UTF-8"),
                                [&names](const QString& name) { names << name; });

    for (int i = 0; i < 100; ++i) {
        for (const QString& folder : {dir_->path(), dir_->filePath(QStringLiteral("default"))}) {
            const QString other = folder + QStringLiteral("/other%1").arg(i);
            WriteFile(other, "LANG=fr_FR.UTF-8\n");
            QVERIFY(QFile::setPermissions(other, QFileDevice::ReadOwner));
            QVERIFY(std::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(other + QStringLiteral(".old")).constData()) ==
                    0);
            QVERIFY(QFile::remove(other + QStringLiteral(".old")));
            // The kernel has queued the events when the calls return: each change is a wake-up
            // of its own, not one merged with the rest.
            QCoreApplication::processEvents();
        }
    }
    // Events come in order: once this change is reported, every one before it was handled.
    ReplaceFile(first_, "LANG=fr_FR.UTF-8\n");
    QTRY_COMPARE(names, QStringList{QStringLiteral("fr_FR.UTF-8")});
    QCOMPARE(counter.Take(), 1);
}

// Where a way ends at something other than a regular file, that is not watched: a device or
// a pipe changes with every write by anyone, a folder with every entry in it. Their folders
// are, so that a replacement is still seen.
void TestSystemLocaleSource::watcherWatchesOnlyRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("watched");
    QTest::newRow("regular file, through a link") << "regular file" << true;
    QTest::newRow("a link to /dev/null") << "device" << false;
    QTest::newRow("named pipe") << "named pipe" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestSystemLocaleSource::watcherWatchesOnlyRegularFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, watched);
    QString end = dir_->filePath(QStringLiteral("end"));
    if (kind == u"regular file") {
        WriteFile(end, "LANG=de_DE.UTF-8\n");
    } else if (kind == u"device") {
        end = QStringLiteral("/dev/null");
    } else if (kind == u"named pipe") {
        QCOMPARE(mkfifo(QFile::encodeName(end).constData(), 0644), 0);
    } else {
        QVERIFY(QDir().mkdir(end));
    }
    QVERIFY(QFile::link(end, first_));
    const QString endName = KernelName(end);
    QVERIFY(!endName.isEmpty());
    QVERIFY(!WatchedFiles().contains(endName));
    QStringList names;
    SystemLocaleWatcher watcher({first_, second_},
                                SystemLocaleSource::ConfiguredName({first_, second_}),
                                [&names](const QString& name) { names << name; });

    QCOMPARE(WatchedFiles().contains(endName), watched);
    QVERIFY(WatchedFiles().contains(KernelName(QFileInfo(end).absolutePath())));
    QVERIFY(WatchedFiles().contains(KernelName(dir_->path())));

    // What stands in the place is replaced by a configuration: that is seen.
    ReplaceFile(first_, "LANG=fr_FR.UTF-8\n");
    QTRY_COMPARE(names, QStringList{QStringLiteral("fr_FR.UTF-8")});
}

// A file the program may not read cannot be watched either (inotify needs read access). The
// program says so once, in its own logging category, without Qt's watcher trying; changes
// beside it and on the way to the second file do not make it say so again, and once the file
// is made readable it is watched and read.
void TestSystemLocaleSource::watcherReportsUnwatchableFileOnce() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    WriteFile(second_, "LANG=fr_FR.UTF-8\n");
    QVERIFY(QFile::setPermissions(first_, QFileDevice::Permissions()));
    const WithoutReadingAnyFile unprivileged;
    QVERIFY2(unprivileged.Holds(), "could not give up reading any file");
    const MessageCounter warnings(first_);
    QStringList names;
    SystemLocaleWatcher watcher({first_, second_},
                                SystemLocaleSource::ConfiguredName({first_, second_}),
                                [&names](const QString& name) { names << name; });
    QCOMPARE(warnings.Count(), 1);
    QCOMPARE(warnings.Last(), QStringLiteral("datora.locale: cannot watch ") + first_ +
                                  QStringLiteral(": Permission denied"));

    for (int i = 0; i < 50; ++i) {
        const QString other = dir_->filePath(QStringLiteral("other%1").arg(i));
        WriteFile(other, "x");
        QVERIFY(QFile::remove(other));
        QCoreApplication::processEvents(); // a wake-up of its own, as in the test above
        WriteFile(second_, i % 2 == 0 ? "LANG=en_US.UTF-8\n" : "LANG=fr_FR.UTF-8\n");
        QCoreApplication::processEvents();
    }
    ReplaceFile(second_, "LANG=ja_JP.UTF-8\n");
    // The first file decides, unreadable or not: no change so far.
    QVERIFY(QFile::setPermissions(first_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QTRY_COMPARE(names, QStringList{QStringLiteral("de_DE.UTF-8")});
    QCOMPARE(warnings.Count(), 1);

    // Now watched: an edit in place is seen.
    WriteFile(first_, "LANG=en_US.UTF-8\n");
    QTRY_COMPARE(names,
                 (QStringList{QStringLiteral("de_DE.UTF-8"), QStringLiteral("en_US.UTF-8")}));
    QCOMPARE(warnings.Count(), 1);
}

// The logging rules silence what the watcher says of a file it cannot watch: nothing of it
// comes from outside the program's categories.
void TestSystemLocaleSource::watcherWarningsFollowTheLoggingRules() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    QVERIFY(QFile::setPermissions(first_, QFileDevice::Permissions()));
    const WithoutReadingAnyFile unprivileged;
    QVERIFY2(unprivileged.Holds(), "could not give up reading any file");
    QLoggingCategory::setFilterRules(QStringLiteral("datora.*=false"));
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    const MessageCounter warnings(first_);
    SystemLocaleWatcher watcher({first_, second_}, QStringLiteral("de_DE.UTF-8"), {});
    QVERIFY(!WatchedFiles().contains(KernelName(first_)));
    QCOMPARE(warnings.Count(), 0);
}

// A file's time can be anything a clock or a tool set, as far as the year 9999 and beyond.
void TestSystemLocaleSource::watcherTakesAnyFileTime() {
    WriteFile(first_, "LANG=de_DE.UTF-8\n");
    const struct timespec farFuture[2] = {{253402300799, 999999999}, {253402300799, 999999999}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(first_).constData(), farFuture, 0), 0);
    QStringList names;
    SystemLocaleWatcher watcher({first_, second_}, QStringLiteral("de_DE.UTF-8"),
                                [&names](const QString& name) { names << name; });
    ReplaceFile(first_, "LANG=fr_FR.UTF-8\n");
    QTRY_COMPARE(names, QStringList{QStringLiteral("fr_FR.UTF-8")});
}

QTEST_GUILESS_MAIN(TestSystemLocaleSource)
#include "tst_systemlocalesource.moc"
