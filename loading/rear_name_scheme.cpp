#include "rear_name_scheme.h"

#include "folder_listing.h"

#include <QDateTime>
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

// The value's last `width` decimal digits, zero-filled: what QLocale::c() writes for the
// fields of a date-time, without its cost for each of the thousands of time stamps a load of
// many videos tries.
QString fixed_digits(int value, int width)
{
    QString out(width, QLatin1Char('0'));
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
        out[i] = QLatin1Char(char('0' + value % 10));
    return out;
}

// A date-time laid out as format writes it ("yyyy"/"yy", "MM", "dd", "HH", "mm", "ss"; anything
// else copied), in ASCII digits.
QString write_date_time(const QString &format, const QDateTime &t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    const bool fullYear = format.contains(QLatin1String("yyyy"));
    return layout_digits(format, {fixed_digits(d.year(), fullYear ? 4 : 2), fixed_digits(d.month(), 2),
                                  fixed_digits(d.day(), 2), fixed_digits(c.hour(), 2), fixed_digits(c.minute(), 2),
                                  fixed_digits(c.second(), 2)});
}

// The number the ASCII digits write; -1 when the text is empty or holds anything else (a
// name in other digits is no clock reading a camera writes).
int ascii_number(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 4)
        return -1;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// The front's clock reading from its year, month, day, hour, minute and second texts; a
// two-digit year is of the 1900s, as QLocale reads "yy". Invalid when a field is no number or
// the date or time does not exist. Read by hand: the locale's date parser works in local time
// and asks the system for its zone on every call.
QDateTime clock_reading(const QStringList &digits, const QString &readDateFormat)
{
    int fields[6];
    for (int i = 0; i < 6; ++i) {
        fields[i] = ascii_number(digits.at(i));
        if (fields[i] < 0)
            return QDateTime();
    }
    const bool twoDigitYear = !readDateFormat.contains(QLatin1String("yyyy"));
    const QDate day(twoDigitYear ? 1900 + fields[0] : fields[0], fields[1], fields[2]);
    const QTime clock(fields[3], fields[4], fields[5]);
    if (!day.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(day, clock, Qt::UTC);
}

// Decimal, zero-filled to width; a negative number keeps its sign ahead of the zeros
// (-3 at width 3 is "-03") and a longer number is written in full.
QString sequence_text(qint64 number, int width)
{
    const bool negative = number < 0;
    QString text = QString::number(negative ? -number : number);
    const int zeros = width - int(negative) - text.size();
    if (zeros > 0)
        text.prepend(QString(zeros, QLatin1Char('0')));
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Replaces {time}, {seq}, {rear}, {group} and {ext} in the layout. Only the layout is
// scanned, so nothing taken from the front name can be mistaken for a placeholder.
QString fill_layout(const QString &layout, const NameParts &parts)
{
    QString out;
    out.reserve(layout.size() + parts.time.size() + parts.sequence.size() + parts.rear.size() + parts.group.size()
                + parts.extension.size());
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
                        const std::function<QStringList(const QString &head)> &existing)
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
    // Read and written in ASCII digits: under a system locale with its own digits the names
    // would be built in those digits and never match a camera's file.
    const QDateTime front = clock_reading(digits, scheme.readDateFormat);
    if (!front.isValid())
        return true;

    const std::vector<int> widths = scheme.shiftedSequenceWidths.empty() ? std::vector<int>{width}
                                                                         : scheme.shiftedSequenceWidths;
    // The numbers of every time stamp, in the order they are tried.
    QStringList sequences;
    for (qint64 k = number - kRearSequenceSpread; k <= number + kRearSequenceSpread; ++k)
        for (int w : widths)
            sequences << sequence_text(k, w);
    // The layout around the sequence number: the names of one time stamp share its head and
    // its tail.
    const int sequenceAt = scheme.layout.indexOf(QLatin1String("{seq}"));
    const QString head = sequenceAt >= 0 ? scheme.layout.left(sequenceAt) : QString();
    const QString tail = sequenceAt >= 0 ? scheme.layout.mid(sequenceAt + 5) : QString();
    for (int shift = -kRearShiftSeconds; shift <= kRearShiftSeconds; ++shift) {
        parts.time = write_date_time(scheme.writeFormat, front.addSecs(shift));
        if (scheme.sequenceGroup <= 0 || sequenceAt < 0) {
            if (visit(fill_layout(scheme.layout, parts)))
                return true;
            continue;
        }
        const QString headText = fill_layout(head, parts);
        const QString tailText = fill_layout(tail, parts);
        const bool filtered = bool(existing);
        const QStringList names = filtered ? existing(headText) : QStringList();
        // Whether some existing name is this one: the head is theirs, so the rest is compared.
        const auto listed = [&](const QString &sequence) {
            const int length = headText.size() + sequence.size() + tailText.size();
            return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
                return name.size() == length && name.midRef(headText.size(), sequence.size()) == sequence
                       && name.endsWith(tailText, Qt::CaseInsensitive);
            });
        };
        for (int i = 0; i < sequences.size(); ++i) {
            // The last is visited in any case, which keeps "the last name tried".
            if (filtered && i + 1 < sequences.size() && !listed(sequences.at(i)))
                continue;
            if (visit(headText + sequences.at(i) + tailText))
                return true;
        }
    }
    return true;
}

bool find_rear_video(const RearNameScheme &scheme, const QString &folderPath, const QString &frontText,
                     QString *outputPath)
{
    // Hundreds of names per front: those of one time stamp are compared with the folder's few
    // entries that share their beginning, and only the ones listed are looked up. A path is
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
        [&](const QString &head) { return folded_names_beginning_with(folderPath, head); });
    if (!actual.isEmpty()) {
        *outputPath = folderPath + QLatin1Char('/') + actual;
        return true;
    }
    *outputPath = tried ? folderPath + QLatin1Char('/') + lastName : frontText;
    return false;
}
