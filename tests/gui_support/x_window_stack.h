#pragma once
// What the X server and its window manager say about the windows on a desk test's display,
// read over a connection of the test's own: a window's _NET_WM_STATE, the order in which the
// window manager stacks the windows it manages, and a plain window of another X client, which
// stands for another program's window.

#include <QRect>
#include <QStringList>
#include <QVector>

struct xcb_connection_t;

class XWindowStack
{
public:
    XWindowStack();
    ~XWindowStack();
    XWindowStack(const XWindowStack &) = delete;
    XWindowStack &operator=(const XWindowStack &) = delete;

    bool isValid() const { return connection_ != nullptr; }
    // The names of the atoms in the window's _NET_WM_STATE ("_NET_WM_STATE_ABOVE", ...).
    QStringList states(quintptr window) const;
    // The managed windows from the bottom to the top (_NET_CLIENT_LIST_STACKING of the root).
    QVector<quintptr> stacking() const;
    // Maps a window of this connection's own (another program, to the window manager); 0 when
    // it could not be made.
    quintptr show_other_program_window(const QRect &place);
    void destroy_window(quintptr window);

private:
    quint32 atom(const char *name) const;

    xcb_connection_t *connection_ = nullptr;
    quint32 root_ = 0;
};
