/*
 * Polls the top-level widgets every 20 ms and rejects each visible QFileDialog after noting its
 * parent's window; the rejected chooser is hidden, so a later tick does not record it again.
 */
#include "file_chooser_watch.h"

#include <QApplication>
#include <QFileDialog>

FileChooserWatch::FileChooserWatch()
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *chooser = qobject_cast<QFileDialog *>(w);
            if (!chooser || !chooser->isVisible())
                continue;
            QWidget *parent = chooser->parentWidget();
            parents << QPointer<QWidget>(parent ? parent->window() : nullptr);
            chooser->reject();
        }
    });
    timer_.start(20);
}
