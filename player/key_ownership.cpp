#include "key_ownership.h"

#include "control_center_dialog.h"
#include "data_dialog.h"
#include "graph_dialog.h"
#include "map_dialog.h"
#include "window_pointers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace {

// The widget a key is for: the one it is sent to, or for a key the window system hands to
// a window, that window's focus widget.
QWidget *key_receiver(QObject *watched)
{
    if (auto *w = qobject_cast<QWidget *>(watched))
        return w;
    if (auto *handle = qobject_cast<QWindow *>(watched))
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle)
                return top->focusWidget() ? top->focusWidget() : top;
    return QApplication::focusWidget();
}

// The widget that would use the key: the focus widget of the receiver's window (a key a
// child ignored climbs to its parents, but the child still holds it), else the receiver.
const QWidget *key_holder(const QWidget *receiver)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == receiver->window() ? focus : receiver;
}

bool is_video_window(const QWidget *w, const QWidget *mainWindow)
{
    const QWidget *const windows[] = {mainWindow, graphWin, dataWin, mapWin, controlCenterWin};
    for (const QWidget *v : windows)
        if (v && v == w)
            return true;
    return false;
}

// Widgets that move a cursor, a value or a selection with the arrows and pages.
bool uses_arrows(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// Widgets that keep Space and "C": a field that takes text, and a combo box or list, where
// Space opens the choices or selects a row. A read-only field takes no text, so there Space
// and "C" keep driving playback.
bool keeps_space_and_c(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
        return true;
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return !spin->isReadOnly();
    return false;
}

} // namespace

bool key_reaches_video_window(QObject *watched, const QWidget *mainWindow)
{
    if (QApplication::activeModalWidget())
        return false;
    const QWidget *receiver = key_receiver(watched);
    return receiver && is_video_window(receiver->window(), mainWindow);
}

bool video_key_acts(QObject *watched, int key, const QWidget *mainWindow)
{
    if (!key_reaches_video_window(watched, mainWindow))
        return false;
    const QWidget *holder = key_holder(key_receiver(watched));
    if (key == Qt::Key_Space || key == Qt::Key_C) {
        // The main window's own buttons are excepted: one of its transport buttons holds
        // the focus as the first in its tab chain, and Space there has always meant play/pause.
        if (qobject_cast<const QAbstractButton *>(holder) && holder->window() != mainWindow)
            return false;
        return !keeps_space_and_c(holder);
    }
    return !uses_arrows(holder);
}
