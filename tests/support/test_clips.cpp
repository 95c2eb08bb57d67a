/*
 * Runs ffmpeg and ffprobe as child processes to make small clips and ask what they hold, and edits
 * MP4 bytes directly to add GPS boxes. The clip makers look up ffmpeg first and give false when it
 * is not found or its run fails. The Novatek functions start no process: add_novatek_track
 * computes fixes and add_novatek_fixes writes them into an existing clip. Since they extend the
 * end of the file, a clip that went through move_box_index_first no longer suits them.
 */
#include "test_clips.h"

#include "binary_fixtures.h"

#include "process_runner.h"
#include "program_paths.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

bool make_test_clip(const QString &path, int seconds, const QString &pattern, bool withAudio,
                    const QString &container, int framesPerSecond)
{
    QString ffmpeg;
    if (!find_ffmpeg(&ffmpeg))
        return false;
    ProcessRun run;
    run.program = ffmpeg;
    run.arguments = QStringList{
        "-nostdin",
        "-y",
        "-loglevel",
        "error",
        "-f",
        "lavfi",
        "-i",
        QString("%1=duration=%2:size=160x120:rate=%3").arg(pattern).arg(seconds).arg(framesPerSecond)};
    // The tone is a second input, so it has to come before the output options: ffmpeg applies
    // options to the next file named.
    if (withAudio)
        run.arguments << "-f"
                      << "lavfi"
                      << "-i" << QString("sine=frequency=440:duration=%1").arg(seconds) << "-c:a"
                      << "aac";
    run.arguments << "-c:v"
                  << "libx264"
                  << "-pix_fmt"
                  << "yuv420p"
                  << "-f" << container << path;
    run.timeoutMs = 60000;
    return run_process(run).succeeded();
}

bool move_box_index_first(const QString &path)
{
    QString ffmpeg;
    QTemporaryDir work;
    if (!find_ffmpeg(&ffmpeg) || !work.isValid())
        return false;
    // ffmpeg cannot write over the file it is reading, so the result goes to a temporary folder
    // first.
    const QString moved = work.filePath("moved.mp4");
    ProcessRun run;
    run.program = ffmpeg;
    run.arguments = QStringList{"-nostdin", "-y",   "-loglevel", "error",      "-i", path,
                                "-c",       "copy", "-movflags", "+faststart", moved};
    run.timeoutMs = 60000;
    // QFile::copy refuses to overwrite, hence the removal before it; if the copy then fails, path
    // no longer exists.
    return run_process(run).succeeded() && QFile::remove(path) && QFile::copy(moved, path);
}

namespace {

// A missing program and a failed run both give empty output, which probe_duration turns into -1
// and probe_streams into an empty list.
QByteArray ffprobe(const QStringList &arguments)
{
    QString program;
    if (!find_ffprobe(&program))
        return QByteArray();
    ProcessRun run;
    run.program = program;
    run.arguments = arguments;
    run.timeoutMs = 30000;
    const ProcessResult result = run_process(run);
    return result.succeeded() ? result.standardOutput : QByteArray();
}

} // namespace

double probe_duration(const QString &path)
{
    const QByteArray out = ffprobe(
        {"-v", "error", "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path});
    bool ok = false;
    const double d = QLocale::c().toDouble(QString::fromLatin1(out).trimmed(), &ok);
    return ok ? d : -1.0;
}

QStringList probe_streams(const QString &path)
{
    const QByteArray out = ffprobe(
        {"-v", "error", "-show_entries", "stream=codec_type,width", "-of", "csv=p=0", path});
    QStringList streams;
    for (const QString &line : QString::fromLatin1(out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.trimmed().split(',');
        const QString type = parts.value(0);
        // value(1) is empty when the line has a single field, so a bare "audio" still becomes
        // "audio:0".
        const QString width = parts.value(1).isEmpty() ? QStringLiteral("0") : parts.value(1);
        // Audio lines may list the fields in the order asked or leave width out.
        streams << type + ":" + (type == "video" ? width : QStringLiteral("0"));
    }
    return streams;
}

bool make_subtitle_clip(const QString &path, int seconds, const QStringList &lines)
{
    QString ffmpeg;
    QTemporaryDir work;
    if (!find_ffmpeg(&ffmpeg) || !work.isValid())
        return false;
    // Formats milliseconds as SubRip does, with a comma before the thousandths: 3661200 gives
    // "01:01:01,200".
    const auto srtTime = [](int ms) {
        return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    };
    QByteArray srt;
    // Entry k shows from k * 200 to k * 200 + 150 ms, the third one from 400 to 550, which leaves
    // a 50 ms gap so that neighbours do not overlap.
    for (int k = 0; k < lines.size(); ++k)
        srt += (QString::number(k + 1) + "\n" + srtTime(k * 200) + " --> " + srtTime(k * 200 + 150) + "\n"
                + lines[k] + "\n\n")
                   .toUtf8();
    const QString srtPath = work.filePath("lines.srt");
    QFile srtFile(srtPath);
    if (!srtFile.open(QIODevice::WriteOnly) || srtFile.write(srt) != srt.size())
        return false;
    // Closing flushes the buffered text to disk before ffmpeg opens the file.
    srtFile.close();
    ProcessRun run;
    run.program = ffmpeg;
    // The order of the -map options fixes the order of the streams: video, audio, subtitles.
    run.arguments = QStringList{
        "-nostdin", "-y",      "-loglevel", "error",
        "-f",       "lavfi",   "-i",        QString("testsrc=duration=%1:size=160x120:rate=10").arg(seconds),
        "-f",       "lavfi",   "-i",        QString("sine=frequency=440:duration=%1").arg(seconds),
        "-i",       srtPath,   "-map",      "0",
        "-map",     "1",       "-map",      "2",
        "-c:v",     "libx264", "-pix_fmt",  "yuv420p",
        "-c:a",     "aac",     "-c:s",      "mov_text",
        "-f",       "mp4",     path};
    run.timeoutMs = 60000;
    return run_process(run).succeeded();
}

bool add_novatek_fixes(const QString &path, const QVector<NovatekFix> &fixes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray video = file.readAll();
    // Walks the top-level boxes, each a big-endian 32-bit size that counts its own 8-byte header,
    // then the type. Sizes below 8, which include MP4's special values 0 and 1, are refused; a 0
    // would also keep the walk in place forever.
    qint64 at = 0, moov = -1;
    while (at + 8 <= video.size()) {
        const quint32 size = qFromBigEndian<quint32>(video.constData() + at);
        if (video.mid(int(at) + 4, 4) == "moov")
            moov = at;
        if (size < 8)
            return false;
        at += size;
    }
    if (moov < 0 || at != video.size())
        return false;
    // The offsets stored in the table point past it, so its length must be known before it is
    // built: 16 bytes plus 8 per fix, 40 for three fixes. The built table is checked against this
    // before the file is changed.
    const int tableBytes = 8 + 4 + 4 + 8 * fixes.size();
    QVector<uint32_t> offsets, sizes;
    QByteArray boxes;
    for (const NovatekFix &f : fixes) {
        const QDateTime t = f.time.toUTC();
        // The year is stored from 2000, so 2024 becomes 24. The explicit length 4 keeps the zero
        // byte after "ANE", where a plain C string would end.
        const QByteArray fix = le32(76) + le32(uint32_t(t.time().hour())) + le32(uint32_t(t.time().minute()))
                               + le32(uint32_t(t.time().second())) + le32(uint32_t(t.date().year() - 2000))
                               + le32(uint32_t(t.date().month())) + le32(uint32_t(t.date().day()))
                               + QByteArray("ANE\0", 4) + lef32(f.latDdmm) + lef32(f.lonDdmm) + lef32(20.0f)
                               + lef32(90.0f);
        const QByteArray gps = free_gps_box(fix);
        // Offsets count from the start of the file. With a 10000-byte video and two fixes the
        // table takes 32 bytes, so the first box starts at 10032 and the second right after it.
        offsets.append(uint32_t(video.size() + tableBytes + boxes.size()));
        sizes.append(uint32_t(gps.size()));
        boxes += gps;
    }
    const QByteArray table = box("gps ", be32(0) + offset_table_payload(offsets, sizes));
    if (table.size() != tableBytes)
        return false;
    // Growing moov's size is what makes the appended table its child, which works because moov
    // ends where the old file ended. The GPS boxes are left out of the sum and stay at top level.
    const quint32 moovSize = qFromBigEndian<quint32>(video.constData() + moov) + quint32(table.size());
    file.seek(moov);
    file.write(be32(moovSize));
    file.seek(video.size());
    return file.write(table + boxes) == table.size() + boxes.size();
}

bool add_novatek_track(const QString &path, const QDateTime &start, int fixes)
{
    QVector<NovatekFix> track;
    // Fix 0 lies at 4800.1 and fix 3 at about 4800.4, a tenth of a minute further north per
    // second.
    for (int k = 0; k < fixes; ++k)
        track.append({start.addSecs(k), 4800.1f + 0.1f * float(k), 800.5f});
    return add_novatek_fixes(path, track);
}
