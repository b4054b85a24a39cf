/*
 * Adds up to three skip states to a window's _NET_WM_STATE property by talking to the X server
 * over Qt's own connection. LeaveOutOfTaskLists first makes sure that there is an X11 connection,
 * a full set of libxcb functions and a native window, and returns quietly otherwise. It then reads
 * the current list of states, appends the missing ones and writes the whole list back. The
 * function table and the atoms are looked up on first use and shared by later calls.
 */
#include "platform/application/X11TaskEntry.h"

#include "platform/core/SharedLibrary.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace datora {

namespace {

// The libxcb functions, from the library Qt's xcb plugin has loaded already.
struct XcbFunctions {
    decltype(xcb_intern_atom)* internAtom;
    decltype(xcb_intern_atom_reply)* internAtomReply;
    decltype(xcb_get_property)* getProperty;
    decltype(xcb_get_property_reply)* getPropertyReply;
    decltype(xcb_get_property_value)* getPropertyValue;
    decltype(xcb_get_property_value_length)* getPropertyValueLength;
    decltype(xcb_change_property)* changeProperty;
    decltype(xcb_flush)* flush;

    // All or nothing: with a single function missing the table counts as unusable, so callers need
    // no check before each call.
    bool Loaded() const {
        return internAtom && internAtomReply && getProperty && getPropertyReply &&
               getPropertyValue && getPropertyValueLength && changeProperty && flush;
    }
};

// Null when any function is missing. The lookup runs once, so a failed one is not tried again.
const XcbFunctions* Xcb() {
    constexpr const char* kXcb = "libxcb.so.1";
    static const XcbFunctions functions{
        SharedFunction<decltype(xcb_intern_atom)>(kXcb, "xcb_intern_atom"),
        SharedFunction<decltype(xcb_intern_atom_reply)>(kXcb, "xcb_intern_atom_reply"),
        SharedFunction<decltype(xcb_get_property)>(kXcb, "xcb_get_property"),
        SharedFunction<decltype(xcb_get_property_reply)>(kXcb, "xcb_get_property_reply"),
        SharedFunction<decltype(xcb_get_property_value)>(kXcb, "xcb_get_property_value"),
        SharedFunction<decltype(xcb_get_property_value_length)>(kXcb,
                                                                "xcb_get_property_value_length"),
        SharedFunction<decltype(xcb_change_property)>(kXcb, "xcb_change_property"),
        SharedFunction<decltype(xcb_flush)>(kXcb, "xcb_flush"),
    };
    return functions.Loaded() ? &functions : nullptr;
}

// The atoms of the property and of the states, in the server's numbering; 0 where unknown.
struct Atoms {
    xcb_atom_t state = 0;
    std::array<xcb_atom_t, 3> skip{};
};

Atoms InternAtoms(const XcbFunctions& xcb, xcb_connection_t* connection) {
    static constexpr std::array<const char*, 4> kNames{
        "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER",
        "_KDE_NET_WM_STATE_SKIP_SWITCHER",
    };
    // All asked first, then all answers read: one round trip.
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // With 0 for only_if_exists the server creates a name it does not know yet, so an atom
        // stays 0 only when its reply fails.
        cookies[i] = xcb.internAtom(
            connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(kNames[i])),
            kNames[i]);
    }
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (xcb_intern_atom_reply_t* reply = xcb.internAtomReply(connection, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            // libxcb allocates each reply with malloc and leaves freeing it to the caller.
            std::free(reply);
        }
    }
    return {atoms[0], {atoms[1], atoms[2], atoms[3]}};
}

} // namespace

void LeaveOutOfTaskLists(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const XcbFunctions* xcb = connection ? Xcb() : nullptr;
    // The attribute is tested before winId() below, which would itself create the native window.
    if (xcb == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    static const Atoms atoms = InternAtoms(*xcb, connection);
    if (atoms.state == 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The states the window has already (Qt's own, set before the map too) are kept.
    std::vector<xcb_atom_t> states;
    // The length counts 32-bit units: 1024 asks for up to 4096 bytes, from offset 0, without
    // deleting the property.
    const xcb_get_property_cookie_t cookie =
        xcb->getProperty(connection, 0, id, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb->getPropertyReply(connection, cookie, nullptr)) {
        // A property not set yet comes back with type and format 0, which leaves the list empty.
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb->getPropertyValue(reply));
            // The length is in bytes and an atom takes four: 12 bytes are 3 states.
            const int count = xcb->getPropertyValueLength(reply) / 4;
            states.assign(values, values + count);
        }
        std::free(reply);
    }
    bool added = false;
    for (const xcb_atom_t skip : atoms.skip) {
        if (skip != 0 && std::find(states.begin(), states.end(), skip) == states.end()) {
            states.push_back(skip);
            added = true;
        }
    }
    // The write replaces the whole property, hence the merged list: one existing state and three
    // new ones are written as four. With nothing added, no request is sent.
    if (added) {
        xcb->changeProperty(connection, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
        // The change has no reply to wait for, so without a flush it could linger in the
        // connection's output buffer.
        xcb->flush(connection);
    }
}

} // namespace datora
