/*
 * Asks the X server directly, over Qt's own xcb connection, where a window's inside stands, how
 * large the frame is that the window manager put around it, and which user-specified position the
 * program put in its size hints. It also sends a move as a user or pager would. Each query waits
 * for its reply and frees it, and every function gives an empty result off the xcb platform.
 * Settle and Pause keep events running through WaitUntil, so the window manager's answers can
 * arrive.
 */
#include "XServer.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

#include "platform/Wait.h"

namespace xserver {
namespace {

xcb_connection_t* connection()
{
    // nativeInterface is null when the application does not run on xcb, and every caller then
    // gives up.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* c)
{
    // Takes the root of the first screen only.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Interns with only_if_exists 0, so the atom is created if absent; a failed reply gives
    // XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

QRect InsideOnServer(const QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c) return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Translating the window's (0, 0) to the root gives its absolute position even when it is
    // reparented into a frame; its size comes from a separate geometry reply.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root(c), 0, 0), nullptr), &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!at || !size) return {};
    return {at->dst_x, at->dst_y, size->width, size->height};
}

QRect FrameOnServer(const QWidget* window)
{
    const QRect inside = InsideOnServer(window);
    xcb_connection_t* c = connection();
    if (!c || inside.isNull()) return inside;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> extents(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()),
                                                atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Until the window manager sets _NET_FRAME_EXTENTS, or when it is not four 32-bit values, the
    // inside alone is returned.
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16) return inside;
    // Left, right, top, bottom.
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
    // For example, extents 1, 1, 20, 1 around an inside of (100, 100, 300 x 200) give a frame of
    // (99, 80, 302 x 221).
    return inside.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

std::optional<AskedPosition> UserSpecifiedPosition(const QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    // WM_SIZE_HINTS: 18 32-bit values, flags first, then x, y, ..., the
    // gravity last; flag 1 is "user-specified position", flag 512 "gravity given".
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()),
                                                XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr),
        &std::free);
    // Hints shorter than 18 values count as no request.
    if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 18 * 4) return std::nullopt;
    const auto* values = static_cast<const int32_t*>(xcb_get_property_value(hints.get()));
    if (!(values[0] & 1)) return std::nullopt;
    // Without the gravity flag the gravity counts as north-west; any other gravity is reported as
    // the inside's corner.
    const int gravity = (values[0] & 512) ? values[17] : XCB_GRAVITY_NORTH_WEST;
    return AskedPosition{QPoint(values[1], values[2]), gravity == XCB_GRAVITY_NORTH_WEST};
}

void MoveAsUser(const QWidget* window, const QPoint& frameTopLeft)
{
    xcb_connection_t* c = connection();
    if (!c) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom(c, "_NET_MOVERESIZE_WINDOW");
    // North-west gravity (the frame's corner goes there), x and y given, sent
    // on the user's behalf (source 2).
    message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9) | (2u << 12);
    message.data.data32[1] = static_cast<uint32_t>(frameTopLeft.x());
    message.data.data32[2] = static_cast<uint32_t>(frameTopLeft.y());
    // Sent to the root with substructure redirect, so the window manager receives it rather than
    // the window.
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed so the request goes out at once instead of at Qt's next flush.
    xcb_flush(c);
}

bool Settle(const std::function<bool()>& done)
{
    return WaitUntil(MonotonicMs() + 5000, done);
}

void Pause(int ms)
{
    // With no condition, this waits the full ms milliseconds.
    WaitUntil(MonotonicMs() + ms, nullptr);
}

} // namespace xserver
