#include "platform/application/DesktopSettings.h"

#include "platform/application/SessionBusProbe.h"
#include "platform/core/ExceptionGuard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <cmath>
#include <cstdlib>

namespace datora {

Q_LOGGING_CATEGORY(lcDesktop, "datora.desktop", QtWarningMsg)

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterfaceSettings = QStringLiteral("org.gnome.desktop.interface");
const QString kTextScale = QStringLiteral("text-scaling-factor");

// The portal wraps a value read in a variant of its own; a few wraps at most are taken.
QVariant Unwrapped(QVariant value) {
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

// The first value of a call's answer, of whatever type; none for an error or a timeout.
QVariant AnswerOf(const QDBusPendingCall& call) {
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().constFirst();
}

// A call's answer for the log: its value, or its error's name (a timeout is NoReply).
QString Described(const QDBusPendingCall& call) {
    const QDBusMessage reply = call.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return reply.errorName();
    }
    const QVariant value = AnswerOf(call);
    return value.isValid() ? Unwrapped(value).toString() : QStringLiteral("none");
}

} // namespace

std::optional<TColorScheme> ColorSchemeFrom(const QVariant& wrapped) {
    const QVariant value = Unwrapped(wrapped);
    if (value.metaType() != QMetaType::fromType<uint>()) {
        return std::nullopt;
    }
    switch (value.toUInt()) {
    case 0:
        return TColorScheme::NoPreference;
    case 1:
        return TColorScheme::PreferDark;
    case 2:
        return TColorScheme::PreferLight;
    default:
        return std::nullopt;
    }
}

std::optional<double> TextScaleFrom(const QVariant& wrapped) {
    const QVariant value = Unwrapped(wrapped);
    if (value.metaType() != QMetaType::fromType<double>()) {
        return std::nullopt;
    }
    // GNOME offers 0.5 to 3; anything far outside that is no choice a user made.
    const double scale = value.toDouble();
    if (!std::isfinite(scale) || scale < 0.5 || scale > 4.0) {
        return std::nullopt;
    }
    return scale;
}

TDesktopSettings::TDesktopSettings() = default;

TDesktopSettings::~TDesktopSettings() {
    if (subscribed_) {
        QDBusConnection::sessionBus().disconnect(
            QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
            SLOT(SettingChanged(QString, QString, QDBusVariant)));
    }
}

const TDesktopPreferences& TDesktopSettings::Start(std::chrono::milliseconds wait) {
    // Qt's first use of the bus waits for the daemon's welcome for up to 25 seconds; a daemon
    // that answers nothing within the wait is not used.
    QElapsedTimer clock;
    clock.start();
    const auto socket =
        SessionBusSocket(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (!socket) {
        qCDebug(lcDesktop, "no session bus named: the portal is not asked");
        return preferences_;
    }
    if (!SessionBusAnswers(*socket, wait)) {
        qCDebug(lcDesktop, "the session bus does not answer: the portal is not asked");
        return preferences_;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return preferences_;
    }
    // Changes first, so that none between the reading and the subscription is missed. Any
    // sender: naming the portal's service would make Qt look up its owner, a call of its own.
    // QtDBus connects by the slot's signature only.
    // QtDBus finds the slot's D-Bus types once its own types are registered, which happens
    // only with its first use of them; without that, the connection is refused.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    subscribed_ = bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                              SLOT(SettingChanged(QString, QString, QDBusVariant)));
    // The probe's time counts against the wait.
    const auto left = wait - std::chrono::milliseconds(clock.elapsed());
    if (left <= std::chrono::milliseconds(0)) {
        return preferences_;
    }
    const auto read = [&bus, left](const QString& group, const QString& key) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        call << group << key;
        // Not started for us: a portal that is not running stays so.
        call.setAutoStartService(false);
        return bus.asyncCall(call, static_cast<int>(left.count()));
    };
    QDBusPendingCall scheme = read(kAppearance, kColorScheme);
    QDBusPendingCall scale = read(kInterfaceSettings, kTextScale);
    // Each call ends with its answer or at its timeout, the wait.
    scheme.waitForFinished();
    scale.waitForFinished();
    preferences_.colorScheme = ColorSchemeFrom(AnswerOf(scheme));
    preferences_.textScale = TextScaleFrom(AnswerOf(scale));
    qCDebug(lcDesktop, "portal at start, after %lld ms: colour scheme %s, text scaling %s",
            static_cast<long long>(clock.elapsed()), qPrintable(Described(scheme)),
            qPrintable(Described(scale)));
    return preferences_;
}

void TDesktopSettings::SettingChanged(const QString& group, const QString& key,
                                      const QDBusVariant& value) {
    Guarded([&] {
        TDesktopPreferences changed = preferences_;
        if (group == kAppearance && key == kColorScheme) {
            changed.colorScheme = ColorSchemeFrom(value.variant());
        } else if (group == kInterfaceSettings && key == kTextScale) {
            changed.textScale = TextScaleFrom(value.variant());
        } else {
            return;
        }
        if (changed == preferences_) {
            return;
        }
        preferences_ = changed;
        qCDebug(lcDesktop, "portal changed %s %s", qPrintable(group), qPrintable(key));
        if (onChange_) {
            onChange_(preferences_);
        }
    });
}

} // namespace datora
