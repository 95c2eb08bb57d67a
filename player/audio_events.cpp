/*
 * Drives the sound analysis from the window side. A search pauses playback, has ffprobe measure
 * each enabled block not measured yet, then recounts events over the measured blocks and redraws
 * the graph. Measuring is slow and done once per block, marked by audioLoaded; counting works on
 * the stored levels and can be repeated alone when the threshold changes.
 */
#include "audio_events.h"

#include "audio_levels.h"
#include "configuration.h"
#include "graph_dialog.h"
#include "mainwindow.h"
#include "shared_tables.h"
#include "static_tables.h"
#include "window_pointers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include <memory>

void MainWindow::audio_events_slot()
{
    if (!graphWin)
        return;
    graphWin->show();
    graphWin->activateWindow();
    graphWin->raise();
    graphWin->set_current_tab(0);
    graphWin->show_audio_group();
}

bool MainWindow::check_ffprobe()
{
    QString path;
    if (ffprobe_path(&path))
        return true;
    QMessageBox::warning(nullptr, appTitle,
                         QStringLiteral("Could not find ffprobe here: %1. \n\n").arg(path)
                             + QStringLiteral("Please copy ffprobe to this location and restart the program."),
                         QMessageBox::Ok);
    return false;
}

// False means only that ffprobe was not found; a cancel still returns true, and the blocks
// finished before it keep their levels.
bool MainWindow::process_audio()
{
    if (!check_ffprobe())
        return false;
    QString ffprobe;
    ffprobe_path(&ffprobe);

    const int count = qBound(0, int(nBlocks), kMaxBlocks);
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (blocks[i].enabled && !blocks[i].audioLoaded)
            ++n;

    QProgressDialog progress(tr("Processing Audio..."), QStringLiteral("Cancel"), 0, n, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);

    // One pair of buffers of the largest size serves all blocks in turn; each block keeps a copy
    // of its own length.
    const std::unique_ptr<double[]> times(new double[kMaxAudioSamples]);
    const std::unique_ptr<double[]> levels(new double[kMaxAudioSamples]);
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!blocks[i].enabled || blocks[i].audioLoaded)
            continue;
        if (progress.wasCanceled())
            break;
        ++k;
        // Shows the videos finished, not the one begun: with 3 to do, the third runs at value 2,
        // so the dialog does not reach its maximum and reset itself early.
        progress.setValue(k - 1);
        progress.setLabelText(QStringLiteral("Processing Audio %1 of %2...").arg(k).arg(n));
        QCoreApplication::processEvents();
        // The result is not needed: a block that failed keeps audioLoaded false and is tried again
        // at the next search.
        analyse_block_audio(i, ffprobe, times.get(), levels.get());
    }
    progress.close();
    return true;
}

int sum_audio_events()
{
    if (mainWin)
        mainWin->setCursor(Qt::BusyCursor);
    const int count = qBound(0, int(nBlocks), kMaxBlocks);
    int total = 0;
    for (int i = 0; i < count; ++i)
        if (blocks[i].enabled && blocks[i].audioLoaded)
            total += detect_audio_events(i);
    if (mainWin)
        mainWin->unsetCursor();
    if (graphWin)
        graphWin->set_audio_events_label(total);
    return total;
}

// The recount runs whatever process_audio() returned, so blocks measured earlier still count
// without ffprobe or after a cancel.
void find_audio_events()
{
    if (!mainWin)
        return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const bool wasPlaying = mainWin->is_playing();
    mainWin->pause_playback();
    mainWin->process_audio();
    sum_audio_events();
    if (graphWin)
        graphWin->redraw_speed_graph();
    if (wasPlaying)
        mainWin->start_playback();
    QApplication::restoreOverrideCursor();
}
