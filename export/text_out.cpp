#include "text_out.h"

#include <charconv>
#include <cmath>

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void civil_from_days(int64_t z, int64_t *y, unsigned *m, unsigned *d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = int64_t(yoe) + era * 400 + (*m <= 2);
}

int64_t floor_div(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void two_digits(char *p, unsigned v)
{
    p[0] = char('0' + v / 10 % 10);
    p[1] = char('0' + v % 10);
}


} // namespace

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int64_t kIntPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                       100000000, 1000000000};

// The digits of "%.Nf" by scaling to an integer, which is much faster than a general
// formatter. Scaling rounds at most half a unit in the last place; when that could move the
// value across a halfway point the answer is left to std::to_chars (exact, like printf).
int fast_fixed(char *buf, double value, int decimals)
{
    if (decimals < 0 || decimals > 9 || !std::isfinite(value))
        return -1;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (scaled >= 1e15)
        return -1;
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) <= scaled * 4e-16 + 1e-300)
        return -1;
    const int64_t r = int64_t(whole) + (frac > 0.5 ? 1 : 0);
    char *p = buf;
    if (std::signbit(value))
        *p++ = '-';
    const int64_t unit = kIntPowersOfTen[decimals];
    p = std::to_chars(p, buf + 40, r / unit).ptr;
    if (decimals > 0) {
        *p++ = '.';
        int64_t f = r % unit;
        for (int k = decimals - 1; k >= 0; --k) {
            p[k] = char('0' + f % 10);
            f /= 10;
        }
        p += decimals;
    }
    return int(p - buf);
}

} // namespace

namespace {

// QByteArray holds a little less than 2^31 bytes.
constexpr qint64 kMaxHeldBytes = (qint64(1) << 31) - (qint64(1) << 20);

} // namespace

void TextOut::reserve(qint64 expectedBytes)
{
    if (sink_)
        return;
    const int wanted = int(qBound(qint64(0), qMin(expectedBytes, limit_), kMaxHeldBytes));
    if (wanted > bytes_.capacity())
        bytes_.reserve(wanted);
}

QByteArray TextOut::take()
{
    flush();
    QByteArray text;
    text.swap(bytes_);
    return text;
}

bool TextOut::finish()
{
    flush();
    return !failed_;
}

void TextOut::append_block(const char *data, int length)
{
    if (length <= 0)
        return;
    if (sink_) {
        if (!failed_ && sink_->write(data, length) != length)
            failed_ = true;
        sent_ += length;
    } else if (failed_ || bytes_.size() + qint64(length) > kMaxHeldBytes) {
        failed_ = true;
        sent_ += length;
    } else {
        bytes_.append(data, length);
    }
}

void TextOut::fixed(double value, int decimals, int width, bool plus)
{
    char buf[400];
    char *p = buf;
    if (plus && !std::signbit(value))
        *p++ = '+';
    int n = fast_fixed(p, value, decimals);
    if (n < 0) {
        const std::to_chars_result r =
            std::to_chars(p, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        n = r.ec == std::errc() ? int(r.ptr - p) : 0;
    }
    n += int(p - buf);
    spaces(width - n);
    put(buf, n);
}

void TextOut::integer(long long value, int width)
{
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    const int n = int(r.ptr - buf);
    spaces(width - n);
    put(buf, n);
}

void TextOut::right(const QString &text, int width)
{
    spaces(width - text.size());
    put(text.toUtf8());
}

void TextOut::left(const QString &text, int width)
{
    put(text.toUtf8());
    spaces(width - text.size());
}

void TextOut::date(int64_t seconds)
{
    int64_t y;
    unsigned m, d;
    civil_from_days(floor_div(seconds, 86400), &y, &m, &d);
    char buf[32];
    char *p = buf;
    if (y >= 0 && y <= 9999) {
        two_digits(p, unsigned(y / 100));
        two_digits(p + 2, unsigned(y % 100));
        p += 4;
    } else {
        p = std::to_chars(p, buf + 20, y).ptr;
    }
    *p++ = '-';
    two_digits(p, m);
    p += 2;
    *p++ = '-';
    two_digits(p, d);
    p += 2;
    put(buf, int(p - buf));
}

void TextOut::clock(int64_t seconds)
{
    const int64_t s = seconds - floor_div(seconds, 86400) * 86400;
    char buf[8];
    two_digits(buf, unsigned(s / 3600));
    buf[2] = ':';
    two_digits(buf + 3, unsigned(s / 60 % 60));
    buf[5] = ':';
    two_digits(buf + 6, unsigned(s % 60));
    put(buf, 8);
}

void TextOut::utc(int64_t seconds)
{
    date(seconds);
    put('T');
    clock(seconds);
    put('Z');
}

QByteArray xml_text(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u == '"')
            out += QLatin1String("&quot;");
        else if (u == '\'')
            out += QLatin1String("&apos;");
        else if (u < 0x20 && u != '\t' && u != '\n')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out += c;
    }
    return out.toUtf8();
}

QByteArray json_string(const QString &text)
{
    QByteArray out("\"");
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

QString csv_field(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('|') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            QString quoted = text;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return text;
}

QString strip_csv_column_marks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted; // a doubled quote inside a cell toggles twice
        else if (c == QLatin1Char('|') && !quoted)
            continue;
        out += c;
    }
    return out;
}
