#include "rear_name_scheme.h"

#include "folder_listing.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

struct NameParts {
    QString time;
    QString sequence;
    QString rear;
    QString group;
    QString extension;
};

// The front's own date and time digits (year, month, day, hour, minute, second) laid out
// the way format writes a date-time. Unlike QDateTime this copies digits that form no
// valid date-time (month 13, 30 February, second 60), since a camera may write such names.
QString layout_digits(const QString &format, const QStringList &digits)
{
    static const struct {
        QLatin1String token;
        int field;
    } fields[] = {{QLatin1String("yyyy"), 0}, {QLatin1String("yy"), 0}, {QLatin1String("MM"), 1},
                  {QLatin1String("dd"), 2},   {QLatin1String("HH"), 3}, {QLatin1String("mm"), 4},
                  {QLatin1String("ss"), 5}};
    QString out;
    int i = 0;
    while (i < format.size()) {
        bool matched = false;
        for (const auto &f : fields) {
            if (format.midRef(i).startsWith(f.token)) {
                out += digits.at(f.field);
                i += f.token.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += format.at(i++);
    }
    return out;
}

// A date-time laid out as format writes it ("yyyy"/"yy", "MM", "dd", "HH", "mm", "ss"; anything
// else copied), in ASCII digits: what QLocale::c() writes, without its cost for each of the
// thousands of time stamps a load of many videos tries.
QString write_date_time(const QString &format, const QDateTime &t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0')); };
    const QString year = format.contains(QLatin1String("yyyy"))
                             ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                             : two(d.year());
    return layout_digits(format, {year, two(d.month()), two(d.day()), two(c.hour()), two(c.minute()),
                                  two(c.second())});
}

// Decimal, zero-filled to width; a negative number keeps its sign ahead of the zeros
// (-3 at width 3 is "-03") and a longer number is written in full.
QString sequence_text(qint64 number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Replaces {time}, {seq}, {rear}, {group} and {ext} in the layout. Only the layout is
// scanned, so nothing taken from the front name can be mistaken for a placeholder.
QString fill_layout(const QString &layout, const NameParts &parts)
{
    QString out;
    out.reserve(layout.size() + parts.time.size() + parts.sequence.size() + parts.rear.size()
                + parts.group.size() + parts.extension.size());
    int i = 0;
    while (i < layout.size()) {
        const int close = layout.at(i) == QLatin1Char('{') ? layout.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            out += layout.at(i++);
            continue;
        }
        const QStringRef key = layout.midRef(i + 1, close - i - 1);
        if (key == QLatin1String("time"))
            out += parts.time;
        else if (key == QLatin1String("seq"))
            out += parts.sequence;
        else if (key == QLatin1String("rear"))
            out += parts.rear;
        else if (key == QLatin1String("group"))
            out += parts.group;
        else if (key == QLatin1String("ext"))
            out += parts.extension;
        i = close + 1;
    }
    return out;
}

} // namespace

bool for_each_rear_name(const RearNameScheme &scheme, const QString &frontText,
                        const std::function<bool(const QString &name)> &visit,
                        const std::function<bool(const QString &head)> &possible)
{
    const QRegularExpressionMatch match = scheme.frontPattern.match(frontText);
    if (!match.hasMatch())
        return false;

    NameParts parts;
    parts.extension = match.captured(scheme.extensionGroup);
    if (scheme.copiedGroup > 0)
        parts.group = match.captured(scheme.copiedGroup);
    if (!scheme.channelLetters.empty()) {
        const QString channel = match.captured(scheme.channelGroup);
        const auto row = std::find_if(scheme.channelLetters.begin(), scheme.channelLetters.end(),
                                      [&](const auto &entry) { return entry.first == channel; });
        if (row == scheme.channelLetters.end())
            return false;
        parts.rear = row->second;
    }

    QStringList digits;
    for (int group : scheme.dateGroups)
        digits << match.captured(group);

    // 64-bit so that the numbers around a front number near the 32-bit limit stay exact.
    qint64 number = 0;
    int width = 0;
    if (scheme.sequenceGroup > 0) {
        const QString text = match.captured(scheme.sequenceGroup);
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        number = ok ? value : 0;
        width = text.size();
    }

    if (scheme.unshiftedFirst) {
        parts.time = layout_digits(scheme.writeFormat, digits);
        if (scheme.sequenceGroup > 0) {
            const int unshiftedWidth = scheme.unshiftedSequenceWidth > 0 ? scheme.unshiftedSequenceWidth : width;
            parts.sequence = sequence_text(number + scheme.unshiftedSequenceStep, unshiftedWidth);
        }
        if (visit(fill_layout(scheme.layout, parts)))
            return true;
    }

    // A plain clock reading, shifted with UTC arithmetic: a camera's clock does not change
    // for daylight saving, so a shift across the change of this computer's zone must not
    // skip or repeat an hour (nor fail on an hour the zone skips).
    // Read and written with the C locale: under a system locale with its own digits the
    // names would be built in those digits and never match a camera's file.
    const QLocale c = QLocale::c();
    const QDate day = c.toDate(digits.mid(0, 3).join(QString()), scheme.readDateFormat);
    const QTime clock = c.toTime(digits.mid(3, 3).join(QString()), QStringLiteral("HHmmss"));
    const QDateTime front(day, clock, Qt::UTC);
    if (!day.isValid() || !clock.isValid())
        return true;

    const std::vector<int> widths =
        scheme.shiftedSequenceWidths.empty() ? std::vector<int>{width} : scheme.shiftedSequenceWidths;
    // The layout up to the sequence number: every name of one time stamp begins with it.
    const int sequenceAt = scheme.layout.indexOf(QLatin1String("{seq}"));
    const QString head = sequenceAt >= 0 ? scheme.layout.left(sequenceAt) : QString();
    for (int shift = -kRearShiftSeconds; shift <= kRearShiftSeconds; ++shift) {
        parts.time = write_date_time(scheme.writeFormat, front.addSecs(shift));
        if (scheme.sequenceGroup <= 0) {
            if (visit(fill_layout(scheme.layout, parts)))
                return true;
            continue;
        }
        if (possible && sequenceAt >= 0 && !possible(fill_layout(head, parts))) {
            // None of them exists: only the last is tried, which keeps "the last name tried".
            parts.sequence = sequence_text(number + kRearSequenceSpread, widths.back());
            if (visit(fill_layout(scheme.layout, parts)))
                return true;
            continue;
        }
        for (qint64 k = number - kRearSequenceSpread; k <= number + kRearSequenceSpread; ++k) {
            for (int w : widths) {
                parts.sequence = sequence_text(k, w);
                if (visit(fill_layout(scheme.layout, parts)))
                    return true;
            }
        }
    }
    return true;
}

bool find_rear_video(const RearNameScheme &scheme, const QString &folderPath,
                     const QString &frontText, QString *outputPath)
{
    // Hundreds of names per front: each is looked up in the folder's listing, and a path is
    // built only for the one found (or the last one tried).
    QString lastName;
    QString actual;
    bool tried = false;
    for_each_rear_name(
        scheme, frontText,
        [&](const QString &name) {
            tried = true;
            lastName = name;
            actual = existing_name_any_case(folderPath, name);
            return !actual.isEmpty();
        },
        [&](const QString &head) { return any_name_begins_with_any_case(folderPath, head); });
    if (!actual.isEmpty()) {
        *outputPath = folderPath + QLatin1Char('/') + actual;
        return true;
    }
    *outputPath = tried ? folderPath + QLatin1Char('/') + lastName : frontText;
    return false;
}
