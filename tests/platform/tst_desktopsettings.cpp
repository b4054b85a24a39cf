#include "platform/application/DesktopSettings.h"

#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace datora;

Q_DECLARE_METATYPE(std::optional<TColorScheme>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

QVariant Wrapped(const QVariant& value, int times) {
    QVariant v = value;
    for (int i = 0; i < times; ++i) {
        v = QVariant::fromValue(QDBusVariant(v));
    }
    return v;
}

} // namespace

class TstDesktopSettings : public QObject {
    Q_OBJECT

private slots:
    void colorSchemeValues_data();
    void colorSchemeValues();
    void textScaleValues_data();
    void textScaleValues();
    void sessionBusNamed_data();
    void sessionBusNamed();
};

void TstDesktopSettings::colorSchemeValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<TColorScheme>>("scheme");
    QTest::newRow("no preference") << Wrapped(0u, 1) << std::optional(TColorScheme::NoPreference);
    QTest::newRow("dark, read: wrapped twice")
        << Wrapped(1u, 2) << std::optional(TColorScheme::PreferDark);
    QTest::newRow("light, as signalled")
        << Wrapped(2u, 1) << std::optional(TColorScheme::PreferLight);
    QTest::newRow("bare") << QVariant(1u) << std::optional(TColorScheme::PreferDark);
    QTest::newRow("unknown number") << Wrapped(3u, 1) << std::optional<TColorScheme>();
    QTest::newRow("signed integer") << Wrapped(1, 1) << std::optional<TColorScheme>();
    QTest::newRow("text") << Wrapped(QString("prefer-dark"), 1) << std::optional<TColorScheme>();
    QTest::newRow("too deep") << Wrapped(1u, 6) << std::optional<TColorScheme>();
    QTest::newRow("nothing") << QVariant() << std::optional<TColorScheme>();
}

void TstDesktopSettings::colorSchemeValues() {
    QFETCH(QVariant, value);
    QFETCH(std::optional<TColorScheme>, scheme);
    QCOMPARE(ColorSchemeFrom(value), scheme);
}

void TstDesktopSettings::textScaleValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<double>>("scale");
    QTest::newRow("1.5") << Wrapped(1.5, 2) << std::optional(1.5);
    QTest::newRow("1") << Wrapped(1.0, 1) << std::optional(1.0);
    QTest::newRow("GNOME's smallest") << Wrapped(0.5, 1) << std::optional(0.5);
    QTest::newRow("too small") << Wrapped(0.1, 1) << std::optional<double>();
    QTest::newRow("too large") << Wrapped(100.0, 1) << std::optional<double>();
    QTest::newRow("negative") << Wrapped(-1.5, 1) << std::optional<double>();
    QTest::newRow("not a number") << Wrapped(std::nan(""), 1) << std::optional<double>();
    QTest::newRow("infinite") << Wrapped(INFINITY, 1) << std::optional<double>();
    QTest::newRow("an integer") << Wrapped(2u, 1) << std::optional<double>();
    QTest::newRow("text") << Wrapped(QString("1.5"), 1) << std::optional<double>();
}

void TstDesktopSettings::textScaleValues() {
    QFETCH(QVariant, value);
    QFETCH(std::optional<double>, scale);
    QCOMPARE(TextScaleFrom(value), scale);
}

void TstDesktopSettings::sessionBusNamed_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("runtimeEntry"); // what the runtime folder's "bus" is
    QTest::addColumn<bool>("named");
    QTest::newRow("an address") << "unix:path=/run/user/1000/bus"
                                << "" << true;
    QTest::newRow("an abstract address") << "unix:abstract=/tmp/dbus-x,guid=1"
                                         << "" << true;
    QTest::newRow("autolaunch") << "autolaunch:"
                                << "socket" << false;
    QTest::newRow("no address, the user's socket") << ""
                                                   << "socket" << true;
    QTest::newRow("no address, a file") << ""
                                        << "file" << false;
    QTest::newRow("no address, nothing") << ""
                                         << "" << false;
    QTest::newRow("no address, no runtime folder") << ""
                                                   << "none" << false;
}

void TstDesktopSettings::sessionBusNamed() {
    QFETCH(QString, address);
    QFETCH(QString, runtimeEntry);
    QFETCH(bool, named);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray bus = QFile::encodeName(runtime.filePath("bus"));
    int fd = -1;
    if (runtimeEntry == "socket") {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        QVERIFY(static_cast<std::size_t>(bus.size()) < sizeof(where.sun_path));
        std::memcpy(where.sun_path, bus.constData(), static_cast<std::size_t>(bus.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)), 0);
    } else if (runtimeEntry == "file") {
        QFile file(runtime.filePath("bus"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray dir = QFile::encodeName(runtime.path());
    const QByteArray addr = address.toUtf8();
    QCOMPARE(SessionBusNamed(address.isEmpty() ? nullptr : addr.constData(),
                             runtimeEntry == "none" ? nullptr : dir.constData()),
             named);
    if (fd >= 0) {
        ::close(fd);
    }
}

QTEST_MAIN(TstDesktopSettings)
#include "tst_desktopsettings.moc"
