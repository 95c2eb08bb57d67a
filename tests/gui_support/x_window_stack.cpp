/*
 * Talks to the X server over an xcb connection apart from Qt's, to read what the window manager
 * publishes and to make a foreign window. When the constructor cannot connect, connection_ stays
 * null and the public calls return an empty result or 0, or do nothing. Reads are round trips:
 * atom() turns a name into an id and property_values() fetches the values. Changes are only
 * queued, so they end with a flush.
 */
#include "x_window_stack.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The 32-bit values of a property of the given type; empty when it is absent.
QVector<quint32> property_values(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    QVector<quint32> values;
    // The length is counted in 32-bit units, so at most 4096 values are read. With no place given
    // for the error, a failure shows as a null reply.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096),
                                                             nullptr);
    if (!reply)
        return values;
    if (reply->format == 32) {
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes give 3 values.
        const int n = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < n; ++i)
            values << data[i];
    }
    // xcb hands over replies allocated with malloc, and the caller frees them.
    std::free(reply);
    return values;
}

} // namespace

XWindowStack::XWindowStack()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect() returns an object even when it fails, and that object must be released
        // too.
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XWindowStack::~XWindowStack()
{
    if (connection_)
        xcb_disconnect(connection_);
}

quint32 XWindowStack::atom(const char *name) const
{
    // The 0 makes the server create an unknown atom, so a name nobody has used yet still gets an
    // id. The caller must have checked connection_.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const quint32 a = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return a;
}

QStringList XWindowStack::states(quintptr window) const
{
    QStringList names;
    if (!connection_)
        return names;
    for (quint32 a : property_values(connection_, xcb_window_t(window), atom("_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, a),
                                                                   nullptr);
        if (!reply)
            continue;
        names << QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
    }
    return names;
}

QVector<quintptr> XWindowStack::stacking() const
{
    QVector<quintptr> order;
    if (!connection_)
        return order;
    // The ids are widened from 32 bits to the type of QWidget::winId(), so that tests can compare
    // them directly.
    for (quint32 w : property_values(connection_, root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW))
        order << w;
    return order;
}

quintptr XWindowStack::show_other_program_window(const QRect &place)
{
    if (!connection_)
        return 0;
    const xcb_window_t window = xcb_generate_id(connection_);
    const quint32 background = 0x406080;
    // Override-redirect is not set, so the window manager treats this as an ordinary window to
    // manage.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, int16_t(place.x()), int16_t(place.y()),
                      uint16_t(place.width()), uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
    const char title[] = "another program";
    // X strings carry no terminating null, so the length leaves it out: 15 bytes here.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    return window;
}

void XWindowStack::destroy_window(quintptr window)
{
    if (!connection_ || !window)
        return;
    xcb_destroy_window(connection_, xcb_window_t(window));
    xcb_flush(connection_);
}
