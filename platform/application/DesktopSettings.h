#pragma once

#include <QDBusVariant>
#include <QLoggingCategory>
#include <QObject>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

namespace datora {

// What the desktop answered and what the program made of it (off unless enabled:
// QT_LOGGING_RULES="datora.desktop.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)

// The desktop's colour scheme choice, as the freedesktop settings portal numbers it.
enum class TColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

// What the desktop asks of every program's look; empty where it says nothing (or nothing
// usable).
struct TDesktopPreferences {
    std::optional<TColorScheme> colorScheme;
    std::optional<double> textScale;
    bool operator==(const TDesktopPreferences&) const = default;
};

// The values as the portal gives them (a variant, possibly wrapped in further variants);
// empty for any other type or value.
std::optional<TColorScheme> ColorSchemeFrom(const QVariant& value);
std::optional<double> TextScaleFrom(const QVariant& value);

// The desktop's colour scheme and text scaling from the freedesktop settings portal on the
// session bus, read at start and followed while the program runs. Without a session bus, or
// with one that does not answer at once, nothing is asked; nothing is started either.
class TDesktopSettings : public QObject {
    Q_OBJECT

public:
    TDesktopSettings();
    ~TDesktopSettings() override;

    // Asks the portal and waits at most wait for its answers (a later answer is not taken);
    // then follows its change signal. Returns what it said.
    const TDesktopPreferences& Start(std::chrono::milliseconds wait);
    const TDesktopPreferences& Preferences() const { return preferences_; }
    // Called after a change the portal announces that changes the preferences.
    void SetOnChange(std::function<void(const TDesktopPreferences&)> handler) {
        onChange_ = std::move(handler);
    }

private slots:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    TDesktopPreferences preferences_;
    std::function<void(const TDesktopPreferences&)> onChange_;
    bool subscribed_ = false;
};

} // namespace datora
