#pragma once
// The merge tool: joins a range of the play order into one video with ffmpeg's concat
// demuxer (no re-encoding), writes the range's GPX track beside it, and on request makes a
// copy at another playback rate.

#include "my_dialog.h"
#include "video_tool_prompts.h"

#include <QString>

class Ui_mergeDialog;

class mergeDialog : public myDialog
{
    Q_OBJECT

public:
    explicit mergeDialog(QWidget *parent = nullptr);
    ~mergeDialog() override;

    // Asks where the merged video goes; empty when cancelled or not writable there.
    QString choose_output_file();

    Ui_mergeDialog *ui = nullptr;
    VideoToolPrompts prompts;
    QString outputPath;
    int rateIndex = 3;

public slots:
    void cancel_btn_slot();
    void merge_movies_slot();

private:
    // The rate pass over the merged video; the merged video stays whatever happens.
    void accelerate(const QString &ffmpeg);
};
