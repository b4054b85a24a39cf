#include "platform/application/X11Keymap.h"

#include "platform/core/SharedLibrary.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <memory>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace datora {

namespace {

// The kinds of XKB event that bring a new keymap (the XKB protocol's XkbNewKeyboardNotify and
// XkbMapNotify); xcb's own XKB header does not compile as C++.
constexpr std::uint8_t kNewKeyboardNotify = 0;
constexpr std::uint8_t kMapNotify = 1;

// The libxkbcommon functions the keymap needs, from the libraries Qt's xcb plugin loads too,
// opened when the first key asks.
struct XkbFunctions {
    decltype(xkb_context_new)* contextNew;
    decltype(xkb_context_unref)* contextUnref;
    decltype(xkb_keymap_unref)* keymapUnref;
    decltype(xkb_keymap_min_keycode)* minKeycode;
    decltype(xkb_keymap_max_keycode)* maxKeycode;
    decltype(xkb_keymap_num_layouts_for_key)* numLayoutsForKey;
    decltype(xkb_keymap_key_get_syms_by_level)* keyGetSymsByLevel;
    decltype(xkb_keysym_to_utf32)* keysymToUtf32;
    decltype(xkb_x11_setup_xkb_extension)* setupXkbExtension;
    decltype(xkb_x11_get_core_keyboard_device_id)* coreKeyboardDeviceId;
    decltype(xkb_x11_keymap_new_from_device)* keymapNewFromDevice;

    bool Loaded() const {
        return contextNew && contextUnref && keymapUnref && minKeycode && maxKeycode &&
               numLayoutsForKey && keyGetSymsByLevel && keysymToUtf32 && setupXkbExtension &&
               coreKeyboardDeviceId && keymapNewFromDevice;
    }
};

XkbFunctions LoadXkbFunctions() {
    constexpr const char* kXkb = "libxkbcommon.so.0";
    constexpr const char* kXkbX11 = "libxkbcommon-x11.so.0";
    return {
        SharedFunction<decltype(xkb_context_new)>(kXkb, "xkb_context_new"),
        SharedFunction<decltype(xkb_context_unref)>(kXkb, "xkb_context_unref"),
        SharedFunction<decltype(xkb_keymap_unref)>(kXkb, "xkb_keymap_unref"),
        SharedFunction<decltype(xkb_keymap_min_keycode)>(kXkb, "xkb_keymap_min_keycode"),
        SharedFunction<decltype(xkb_keymap_max_keycode)>(kXkb, "xkb_keymap_max_keycode"),
        SharedFunction<decltype(xkb_keymap_num_layouts_for_key)>(kXkb,
                                                                 "xkb_keymap_num_layouts_for_key"),
        SharedFunction<decltype(xkb_keymap_key_get_syms_by_level)>(
            kXkb, "xkb_keymap_key_get_syms_by_level"),
        SharedFunction<decltype(xkb_keysym_to_utf32)>(kXkb, "xkb_keysym_to_utf32"),
        SharedFunction<decltype(xkb_x11_setup_xkb_extension)>(kXkbX11,
                                                              "xkb_x11_setup_xkb_extension"),
        SharedFunction<decltype(xkb_x11_get_core_keyboard_device_id)>(
            kXkbX11, "xkb_x11_get_core_keyboard_device_id"),
        SharedFunction<decltype(xkb_x11_keymap_new_from_device)>(kXkbX11,
                                                                 "xkb_x11_keymap_new_from_device"),
    };
}

// Null when a library or one of its functions is missing: then there is no keymap to read.
const XkbFunctions* Xkb() {
    static const XkbFunctions functions = LoadXkbFunctions();
    return functions.Loaded() ? &functions : nullptr;
}

// Only made once Xkb() gave the functions.
struct ContextFree {
    void operator()(xkb_context* context) const { Xkb()->contextUnref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { Xkb()->keymapUnref(keymap); }
};

// What the key types without Shift in each group.
QStringList TextsInEveryGroup(const XkbFunctions& xkb, xkb_keymap* keymap, xkb_keycode_t keycode) {
    QStringList texts;
    if (keycode < xkb.minKeycode(keymap) || keycode > xkb.maxKeycode(keymap)) {
        return texts;
    }
    const xkb_layout_index_t groups = xkb.numLayoutsForKey(keymap, keycode);
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb.keyGetSymsByLevel(keymap, keycode, group, 0, &syms);
        QString text;
        for (int i = 0; i < count; ++i) {
            const char32_t c = xkb.keysymToUtf32(syms[i]);
            if (c != 0) {
                text += QString::fromUcs4(&c, 1);
            }
        }
        texts.append(text);
    }
    return texts;
}

// The letters every group types on the keys of the letter rows, from Q to M on a US keyboard
// (with the keys between and beside them, where other layouts put letters too).
QString LettersOfEveryGroup(const XkbFunctions& xkb, xkb_keymap* keymap) {
    constexpr xkb_keycode_t kFirstLetterKey = 24; // Q
    constexpr xkb_keycode_t kLastLetterKey = 61;  // the slash key, right of M
    QString letters;
    for (xkb_keycode_t key = kFirstLetterKey; key <= kLastLetterKey; ++key) {
        for (const QString& text : TextsInEveryGroup(xkb, keymap, key)) {
            for (QChar c : text) {
                if (c.isLetter()) {
                    letters.append(c);
                }
            }
        }
    }
    return letters;
}

// The X server's keymap, read on first use and dropped when the server announces a new
// keyboard or a changed map (setxkbmap, a layout switcher): Qt's own connection already
// receives those events, so this only looks at them.
class ServerKeymap : public QObject, public QAbstractNativeEventFilter {
public:
    ServerKeymap(QCoreApplication* app, const XkbFunctions& xkb, xcb_connection_t* connection)
        : QObject(app), xkb_(xkb), connection_(connection) {
        std::uint8_t firstEvent = 0;
        if (xkb_.setupXkbExtension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                   XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                   &firstEvent, nullptr) != 0) {
            xkbFirstEvent_ = firstEvent;
        }
        app->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (xkbFirstEvent_ < 0 || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == xkbFirstEvent_) {
            // An XKB event's own kind is the byte after the response type.
            const std::uint8_t kind = event->pad0;
            if (kind == kNewKeyboardNotify || kind == kMapNotify) {
                keymap_.reset();
                letters_.clear();
            }
        }
        return false;
    }

    xkb_keymap* Keymap() {
        if (keymap_ == nullptr && xkbFirstEvent_ >= 0) {
            if (context_ == nullptr) {
                context_.reset(xkb_.contextNew(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
            }
            const int32_t device = xkb_.coreKeyboardDeviceId(connection_);
            if (context_ != nullptr && device >= 0) {
                keymap_.reset(xkb_.keymapNewFromDevice(context_.get(), connection_, device,
                                                       XKB_KEYMAP_COMPILE_NO_FLAGS));
            }
            if (keymap_ != nullptr) {
                letters_ = LettersOfEveryGroup(xkb_, keymap_.get());
            }
        }
        return keymap_.get();
    }

    // The letters of the keymap last read (LettersOfEveryGroup).
    const QString& Letters() const { return letters_; }

private:
    const XkbFunctions& xkb_;
    xcb_connection_t* connection_;
    int xkbFirstEvent_ = -1;
    std::unique_ptr<xkb_context, ContextFree> context_;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
    QString letters_;
};

// One per application object, which owns it: a new one (tests make several) has a new
// connection.
ServerKeymap* KeymapOfThisApplication() {
    static QPointer<ServerKeymap> keymap;
    static QPointer<QCoreApplication> asked;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || (asked == app && keymap == nullptr)) {
        return keymap;
    }
    if (keymap == nullptr) {
        asked = app;
        auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
        const XkbFunctions* xkb = x11 != nullptr && x11->connection() != nullptr ? Xkb() : nullptr;
        if (xkb != nullptr) {
            keymap = new ServerKeymap(app, *xkb, x11->connection());
        }
    }
    return keymap;
}

} // namespace

KeyInKeymap LookUpKeyInKeymap(quint32 keycode) {
    ServerKeymap* server = KeymapOfThisApplication();
    xkb_keymap* keymap = server != nullptr ? server->Keymap() : nullptr;
    if (keymap == nullptr) {
        return {};
    }
    return {TextsInEveryGroup(*Xkb(), keymap, keycode), server->Letters()};
}

} // namespace datora
