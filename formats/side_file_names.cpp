#include "side_file_names.h"

#include "folder_listing.h"

#include <QFileInfo>
#include <QRegularExpression>

const QStringList sideFileExtensions = {QStringLiteral(".gps"), QStringLiteral(".3gf")};

namespace {

// The candidate's path in dir when an entry of that name exists there, in any letter case
// (a folder counts too); the path as the folder spells the name.
QString existing(const QDir &dir, const QString &candidate)
{
    return existing_path_any_case(dir.absoluteFilePath(candidate));
}

// The first of the candidates that exists in dir, tried in order.
QString first_existing(const QDir &dir, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QString path = existing(dir, candidate);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// The name up to its last "."; false for a name without any ".", which has no stem.
bool split_stem(const QString &name, QString *stem)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    *stem = name.left(dot);
    return true;
}

// The stem rules: the stem followed by each suffix, in order; nothing for a name without ".".
QString find_by_stem(const QDir &folder, const QString &name, const QStringList &suffixes)
{
    QString stem;
    if (!split_stem(name, &stem))
        return QString();
    QStringList candidates;
    for (const QString &suffix : suffixes)
        candidates << stem + suffix;
    return first_existing(folder, candidates);
}

// Letters (with any underscores after them) followed by digits: the numbered clip names
// of many cameras, "MOVI_0042".
const QRegularExpression &prefix_number_pattern()
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z]+_*)(\\d+)"));
    return re;
}

} // namespace

QString find_side_file_by_ext(const QDir &folder, const QString &name, int extensionIndex)
{
    if (extensionIndex < 0 || extensionIndex >= sideFileExtensions.size())
        return QString();
    QString stem;
    if (!split_stem(name, &stem))
        return QString();
    const QString &extension = sideFileExtensions.at(extensionIndex);
    QStringList candidates;
    // Cameras that mark the channel with a last letter ("FILE0001A") share one log per pair.
    if (!stem.isEmpty())
        candidates << stem.left(stem.size() - 1) + extension;
    candidates << stem + extension;
    return first_existing(folder, candidates);
}

QString find_side_file_txt(const QDir &folder, const QString &name)
{
    return find_by_stem(folder, name, {QStringLiteral(".txt")});
}

QString find_side_file_log(const QDir &folder, const QString &name)
{
    return find_by_stem(folder, name, {QStringLiteral(".LOG")});
}

QString find_side_file_ionx(const QDir &folder, const QString &name)
{
    QStringList candidates{name + QStringLiteral(".nmea")};
    static const QRegularExpression ionxNumber(QStringLiteral("[IONX]([0-9]+)"));
    const QRegularExpressionMatch number = ionxNumber.match(name);
    if (number.hasMatch() || prefix_number_pattern().match(name).hasMatch())
        candidates << QStringLiteral("IONX") + number.captured(1) + QStringLiteral(".MP4.nmea");
    return first_existing(folder, candidates);
}

QString find_side_file_prefix_number(const QDir &folder, const QString &name)
{
    const QRegularExpressionMatch m = prefix_number_pattern().match(name);
    if (!m.hasMatch())
        return QString();
    return existing(folder, m.captured(1) + m.captured(2) + QStringLiteral(".nmea"));
}

QString find_side_file_nmea_upper(const QDir &folder, const QString &name)
{
    // The log lies in a folder "NMEA" beside the video's folder; a step that cannot be
    // taken leaves the search where it is.
    QDir dir(folder.absolutePath());
    dir.cd(QStringLiteral(".."));
    const QString logs = existing_folder_any_case(dir.absoluteFilePath(QStringLiteral("NMEA")));
    if (!logs.isEmpty())
        dir = QDir(logs);
    QString candidate = name;
    candidate.remove(QStringLiteral(".mp4"), Qt::CaseSensitive);
    return existing(dir, candidate + QStringLiteral(".NMEA"));
}

QString find_side_file_datetime_txt(const QDir &folder, const QString &name)
{
    static const QRegularExpression re(
        QStringLiteral("([A-Za-z]+_*)(\\d\\d\\d\\d\\d\\d\\d\\d)_(\\d\\d\\d\\d\\d\\d[A-z])"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return QString();
    return existing(folder,
                    m.captured(1) + m.captured(2) + QLatin1Char('_') + m.captured(3) + QStringLiteral(".txt"));
}

QString find_side_file_dat(const QDir &folder, const QString &name)
{
    return find_by_stem(folder, name, {QStringLiteral(".dat")});
}

QString find_side_file_nmea(const QDir &folder, const QString &name)
{
    return find_by_stem(folder, name, {QStringLiteral(".nmea"), QStringLiteral(".NMEA")});
}

QString find_side_file_gpx(const QDir &folder, const QString &name)
{
    return find_by_stem(folder, name, {QStringLiteral(".gpx"), QStringLiteral("_D.gpx")});
}

QString find_side_file_info(const QDir &folder, const QString &name)
{
    QString stem;
    if (!split_stem(name, &stem))
        return QString();
    return existing_file_in(folder, stem + QStringLiteral(".info"));
}

QString replace_extension(const QString &name, const QString &extension)
{
    QString stem;
    return split_stem(name, &stem) ? stem + extension : name;
}
