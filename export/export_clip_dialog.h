#pragma once
// The clip exporter: a range of the current video as a clip (rate, sound, reverse,
// picture-in-picture of the second channel) or as a sequence of still images, made by
// ffmpeg passes under a progress window with Cancel.

#include "my_dialog.h"
#include "video_tool_prompts.h"

#include <QString>
#include <QStringList>

class Ui_exportClipDialog;
struct ClipFields;

// "JPG", "PNG", "BMP" and their extensions.
extern const QStringList imageFormatNames;
extern const QStringList imageFormatExtensions;

class exportClipDialog : public myDialog
{
    Q_OBJECT

public:
    explicit exportClipDialog(QWidget *parent = nullptr);
    ~exportClipDialog() override;

    // Checks the range; on success gives start and duration in video seconds.
    bool validate_times(double *start, double *duration);
    // The video's length in seconds: its header's, else the player's (0 when neither knows).
    double video_length_seconds() const;
    // Runs one ffmpeg pass under the progress window; true when its output now exists.
    bool run_ffmpeg(const QString &program, const QStringList &arguments, const QString &label,
                    const QString &errorFile, bool finalPass);
    // Whether the ffmpeg in use was built with "--enable-gpl" (picture-in-picture needs it).
    bool ffmpeg_supports_gpl();

    Ui_exportClipDialog *ui = nullptr;
    VideoToolPrompts prompts;
    // The main window's channel layout 0..3, asked when a clip is made (replaced in tests).
    std::function<int()> channelMode;
    // The front player's length of the current video in seconds, 0 when unknown; stands in
    // for a length the video's header did not give (replaced in tests).
    std::function<double()> playerLength;

public slots:
    void cancel_btn_slot();
    void export_clip_slot();
    void export_image_sequence_slot();
    void export_all_frames_cbox_slot();
    void stopTime_editing_slot();
    void startTime_editing_slot();

private:
    ClipFields fields() const;
    // Asks for the destination folder (ending in "/") and remembers it, then finds ffmpeg;
    // false when the user cancelled or, with a warning, when ffmpeg is missing.
    bool choose_destination(QString *folder, QString *ffmpeg);
    // The completion question after the last pass; the path is revealed on Yes.
    void offer_reveal(const QString &shownName, const QString &path);

    int recordIndex = 0;
    int clipRateIndex = 3;
    bool finalPass = true;
};
