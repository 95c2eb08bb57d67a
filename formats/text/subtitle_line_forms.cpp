#include "subtitle_line_forms.h"

#include "finite_number.h"
#include "nmea_sentences.h"

namespace {

// Longer than any number a record writes (a few tens of digits at most).
constexpr int kLongestNumberRun = 64;

} // namespace

bool has_long_number_run(const QString &line)
{
    int run = 0;
    for (const QChar c : line) {
        run = (c.isDigit() || c == QLatin1Char('.')) ? run + 1 : 0;
        if (run > kLongestNumberRun)
            return true;
    }
    return false;
}

const QRegularExpression &fix_line_form()
{
    static const QRegularExpression re(QStringLiteral(
        R"(A,(\d\d)(\d\d)(\d\d),(\d\d)(\d\d)(\d+.\d+),(\d\d)(\d+.\d+),([N|S]),(\d\d\d)(\d+.\d+),([E|W]),(\d+.\d+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+),([-+]?[0-9]*\.?[0-9]+))"));
    return re;
}

// Every match of the form in the line, each search starting where the previous match ended,
// in one pass: the iterator goes on from the previous match without checking the whole line
// again, as a fresh search from an offset does (time that grew with the square of a line of
// many records).
std::vector<QRegularExpressionMatch> all_matches(const QRegularExpression &re, const QString &line)
{
    std::vector<QRegularExpressionMatch> out;
    QRegularExpressionMatchIterator it = re.globalMatch(line);
    while (it.hasNext())
        out.push_back(it.next());
    return out;
}

// The date and time of a comma-separated "A," form: day, month, two-digit year, then hour,
// minute and second (with one to three digits of fraction in the forms that carry one,
// dropped), as seconds since 1970 UTC; 0 when they form no valid date and time.
int32_t a_form_time(const QRegularExpressionMatch &m)
{
    return compact_fix_time(QStringLiteral("20") + m.captured(3) + m.captured(2) + m.captured(1) + m.captured(4)
                            + m.captured(5) + m.captured(6));
}

// Degrees and minutes in two groups; the hemisphere group's whole text decides the sign.
double degrees_minutes(const QRegularExpressionMatch &m, int degrees, int hemisphere, const char *negative)
{
    const double value = number_or_zero(m.captured(degrees)) + number_or_zero(m.captured(degrees + 1)) / 60.0;
    return m.captured(hemisphere) == QLatin1String(negative) ? -value : value;
}
