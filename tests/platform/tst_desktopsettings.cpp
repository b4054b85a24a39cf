/*
 * Checks how desktop settings are read from D-Bus values and how the session bus is found and
 * probed. The settings and address tests are table-driven: a slot ending in _data fills rows, and
 * Qt Test runs the slot of the same name once for each row, with an empty optional or "-" standing
 * for a refused input. The probe tests work on real Unix sockets in a temporary folder, which
 * Listening opens and the tests close. One of them needs a second thread, because the probe blocks
 * its caller while the other end has to reply.
 */
#include "platform/application/DesktopSettings.h"
#include "platform/application/SessionBusProbe.h"

#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace datora;

// Declared as metatypes so that the optionals can be columns of a test table, written by addColumn
// and read back by QFETCH.
Q_DECLARE_METATYPE(std::optional<TColorScheme>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Puts the value inside the given number of nested QDBusVariant layers: Wrapped(1u, 2) is a
// variant holding a variant holding 1u, and zero times would return the value bare.
QVariant Wrapped(const QVariant& value, int times) {
    QVariant v = value;
    for (int i = 0; i < times; ++i) {
        v = QVariant::fromValue(QDBusVariant(v));
    }
    return v;
}

// A Unix socket listening at the path; -1 when it cannot be made.
int Listening(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof(where.sun_path)) {
        return -1;
    }
    // The address was zero-initialised and the path is shorter than sun_path, so a zero byte still
    // follows the copied characters.
    std::memcpy(where.sun_path, path.data(), path.size());
    // Binding creates the socket's file, so it fails when something already exists at the path.
    // Once listening, the kernel completes connections into the backlog even if nobody calls
    // accept, and the silent bus test depends on that.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and has to close it; closing does not remove the socket's
    // file, which goes with the temporary folder.
    return fd;
}

} // namespace

class TstDesktopSettings : public QObject {
    Q_OBJECT

private slots:
    void colorSchemeValues_data();
    void colorSchemeValues();
    void textScaleValues_data();
    void textScaleValues();
    void sessionBusSocket_data();
    void sessionBusSocket();
    void aBusThatSaysNothingIsNotUsed();
    void aBusThatAnswersIsUsed();
};

void TstDesktopSettings::colorSchemeValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<TColorScheme>>("scheme");
    QTest::newRow("no preference") << Wrapped(0u, 1) << std::optional(TColorScheme::NoPreference);
    // The number may arrive under one layer or two, so both depths have to give the same kind of
    // result.
    QTest::newRow("dark, read: wrapped twice")
        << Wrapped(1u, 2) << std::optional(TColorScheme::PreferDark);
    QTest::newRow("light, as signalled")
        << Wrapped(2u, 1) << std::optional(TColorScheme::PreferLight);
    QTest::newRow("bare") << QVariant(1u) << std::optional(TColorScheme::PreferDark);
    QTest::newRow("unknown number") << Wrapped(3u, 1) << std::optional<TColorScheme>();
    // The same number as PreferDark but signed: the type has to match, not just the value.
    QTest::newRow("signed integer") << Wrapped(1, 1) << std::optional<TColorScheme>();
    QTest::newRow("text") << Wrapped(QString("prefer-dark"), 1) << std::optional<TColorScheme>();
    // Unwrapping has a limit. Two layers are accepted and six are not; the rows leave open where
    // between them it lies.
    QTest::newRow("too deep") << Wrapped(1u, 6) << std::optional<TColorScheme>();
    QTest::newRow("nothing") << QVariant() << std::optional<TColorScheme>();
}

void TstDesktopSettings::colorSchemeValues() {
    QFETCH(QVariant, value);
    QFETCH(std::optional<TColorScheme>, scheme);
    // Comparing optionals checks presence as well as value, so an unreadable setting cannot pass
    // for NoPreference.
    QCOMPARE(ColorSchemeFrom(value), scheme);
}

// The accepted range includes 0.5 and 1.5 and excludes 0.1 and 100; its exact ends are not fixed
// by these rows.
void TstDesktopSettings::textScaleValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<double>>("scale");
    QTest::newRow("1.5") << Wrapped(1.5, 2) << std::optional(1.5);
    QTest::newRow("1") << Wrapped(1.0, 1) << std::optional(1.0);
    QTest::newRow("GNOME's smallest") << Wrapped(0.5, 1) << std::optional(0.5);
    QTest::newRow("too small") << Wrapped(0.1, 1) << std::optional<double>();
    QTest::newRow("too large") << Wrapped(100.0, 1) << std::optional<double>();
    QTest::newRow("negative") << Wrapped(-1.5, 1) << std::optional<double>();
    // Comparisons with NaN are false, so a check that merely asks whether the value is below or
    // above the limits would let it through.
    QTest::newRow("not a number") << Wrapped(std::nan(""), 1) << std::optional<double>();
    QTest::newRow("infinite") << Wrapped(INFINITY, 1) << std::optional<double>();
    // QVariant could convert both 2u and the text "1.5" to a double; this row and the next require
    // that no such conversion takes place.
    QTest::newRow("an integer") << Wrapped(2u, 1) << std::optional<double>();
    QTest::newRow("text") << Wrapped(QString("1.5"), 1) << std::optional<double>();
}

void TstDesktopSettings::textScaleValues() {
    QFETCH(QVariant, value);
    QFETCH(std::optional<double>, scale);
    QCOMPARE(TextScaleFrom(value), scale);
}

void TstDesktopSettings::sessionBusSocket_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("runtimeEntry"); // what the runtime folder's "bus" is
    QTest::addColumn<QString>("socket");       // "bus": the runtime folder's; "-": none
    QTest::newRow("a path") << "unix:path=/run/user/1000/bus"
                            << ""
                            << "/run/user/1000/bus";
    QTest::newRow("a path with a guid") << "unix:path=/tmp/dbus-x,guid=0123"
                                        << ""
                                        << "/tmp/dbus-x";
    QTest::newRow("a guid first") << "unix:guid=0123,path=/tmp/b"
                                  << ""
                                  << "/tmp/b";
    // The "@" in the expected column stands for the zero byte that begins an abstract socket name
    // on Linux.
    QTest::newRow("an abstract name") << "unix:abstract=/tmp/dbus-y,guid=1"
                                      << ""
                                      << "@/tmp/dbus-y";
    QTest::newRow("the first of two") << "unix:path=/a;unix:path=/b"
                                      << ""
                                      << "/a";
    // A usable socket waits in the runtime folder here and in the next two rows, so they prove
    // that an address which is given but names no Unix socket does not fall back to that folder.
    QTest::newRow("autolaunch") << "autolaunch:"
                                << "socket"
                                << "-";
    QTest::newRow("tcp") << "tcp:host=localhost,port=1234"
                         << "socket"
                         << "-";
    QTest::newRow("unix without a place") << "unix:tmpdir=/tmp"
                                          << "socket"
                                          << "-";
    QTest::newRow("no address, the user's socket") << ""
                                                   << "socket"
                                                   << "bus";
    // A plain file called "bus" must not be taken for a socket; existence alone is not enough.
    QTest::newRow("no address, a file") << ""
                                        << "file"
                                        << "-";
    QTest::newRow("no address, nothing") << ""
                                         << ""
                                         << "-";
    QTest::newRow("no address, no runtime folder") << ""
                                                   << "none"
                                                   << "-";
}

void TstDesktopSettings::sessionBusSocket() {
    QFETCH(QString, address);
    QFETCH(QString, runtimeEntry);
    QFETCH(QString, socket);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const std::string bus = QFile::encodeName(runtime.filePath("bus")).toStdString();
    int fd = -1;
    if (runtimeEntry == "socket") {
        fd = Listening(bus);
        QVERIFY(fd >= 0);
    } else if (runtimeEntry == "file") {
        QFile file(runtime.filePath("bus"));
        // Opening for writing creates the empty file, which stays on disk after the QFile goes out
        // of scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray dir = QFile::encodeName(runtime.path());
    const QByteArray addr = address.toUtf8();
    // An empty address column and the entry "none" are passed as null pointers, not as empty
    // strings. The byte arrays are named variables because the pointers from constData have to
    // stay valid during the call.
    const auto found = SessionBusSocket(address.isEmpty() ? nullptr : addr.constData(),
                                        runtimeEntry == "none" ? nullptr : dir.constData());
    if (socket == "-") {
        QVERIFY(!found.has_value());
    } else if (socket == "bus") {
        QCOMPARE(found, std::optional(bus));
    } else if (socket.startsWith('@')) {
        // The zero byte is built by count, since a string made from the literal "\0" would be
        // empty. "@/tmp/dbus-y" becomes one zero byte followed by the 11 characters of
        // "/tmp/dbus-y".
        QCOMPARE(found, std::optional(std::string(1, '\0') + socket.mid(1).toStdString()));
    } else {
        QCOMPARE(found, std::optional(socket.toStdString()));
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

void TstDesktopSettings::aBusThatSaysNothingIsNotUsed() {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("bus")).toStdString();
    // Nothing there.
    QVERIFY(!SessionBusAnswers(path, std::chrono::milliseconds(100)));
    // A socket that takes the connection and never answers: the wait ends it.
    const int deaf = Listening(path);
    QVERIFY(deaf >= 0);
    // Connecting succeeds here through the backlog, so a probe that took a connection for an
    // answer would fail this check.
    QVERIFY(!SessionBusAnswers(path, std::chrono::milliseconds(100)));
    ::close(deaf);
}

void TstDesktopSettings::aBusThatAnswersIsUsed() {
    // A daemon's first reply to the authentication, whatever it is, after the request line.
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("bus")).toStdString();
    const int server = Listening(path);
    QVERIFY(server >= 0);
    std::string received;
    // Plays the bus daemon. It has to run beside the probe, which does not return until it has a
    // reply or its time is up.
    std::thread daemon([server, &received] {
        const int client = ::accept(server, nullptr, nullptr);
        char buffer[128];
        // A stream may deliver the request in pieces, so reading goes on until the line end has
        // arrived, or until the peer closes or an error occurs.
        while (client >= 0 && received.find("\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(n));
        }
        const char reply[] = "REJECTED EXTERNAL\r\n";
        // The reply goes out without its terminating zero. MSG_NOSIGNAL keeps a probe that has
        // already hung up from ending the test process with SIGPIPE.
        if (client >= 0) {
            ::send(client, reply, sizeof(reply) - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    });
    const bool answered = SessionBusAnswers(path, std::chrono::milliseconds(5000));
    // Joining comes before any check: a failed QVERIFY returns at once, and destroying a thread
    // that is still joinable terminates the program. It also makes reading received free of a data
    // race.
    daemon.join();
    ::close(server);
    QVERIFY(answered);
    // The credentials byte, then the mechanism with the user's id in hexadecimal digits.
    QString uidHex;
    // The id is sent as the hexadecimal codes of its decimal digits, not as a hexadecimal number:
    // user 1000 gives "31303030".
    for (const char c : std::to_string(::getuid())) {
        uidHex += QString::asprintf("%02x", static_cast<unsigned char>(c));
    }
    QCOMPARE(QByteArray::fromStdString(received),
             QByteArray(1, '\0') + "AUTH EXTERNAL " + uidHex.toLatin1() + "\r\n");
}

QTEST_MAIN(TstDesktopSettings)
#include "tst_desktopsettings.moc"
