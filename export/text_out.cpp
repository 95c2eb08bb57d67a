#include "text_out.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

constexpr uint64_t power_of_ten(int n)
{
    return n == 0 ? 1 : 10 * power_of_ten(n - 1);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The decimal digits of v written backwards, ending just before end; returns the first.
// Two digits a step, by constant divisions (which become multiplications).
char *digits_backwards(char *end, uint64_t v)
{
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * v, 2);
    } else {
        *--end = char('0' + v);
    }
    return end;
}

int digit_count(uint64_t v)
{
    int count = 1;
    for (; v >= 100; v /= 100)
        count += 2;
    return count + (v >= 10 ? 1 : 0);
}

// A number right-aligned in a field: its length is counted first, so the padding and the
// digits (written backwards from the field's end) go straight to their place in dst, which
// has room for TextOut::kShortField bytes. D is a constant of each instance: a division by a
// number known only at run time costs more than all the rest of a number's formatting.
template <int D> int scaled_field(char *dst, uint64_t r, char sign, int width)
{
    constexpr uint64_t unit = power_of_ten(D);
    const uint64_t whole = r / unit;
    const int n = (sign ? 1 : 0) + digit_count(whole) + (D > 0 ? D + 1 : 0);
    const int length = n > width ? n : width;
    std::memset(dst, ' ', TextOut::kShortField);
    char *end = dst + length;
    if (D > 0) {
        uint64_t f = r % unit;
        int k = D;
        for (; k >= 2; k -= 2) {
            end -= 2;
            std::memcpy(end, kDigitPairs + 2 * (f % 100), 2);
            f /= 100;
        }
        if (k == 1)
            *--end = char('0' + f);
        *--end = '.';
    }
    end = digits_backwards(end, whole);
    if (sign)
        *--end = sign;
    return length;
}

// The value times 10^decimals rounded to an integer, by scaling, which is much faster than
// a general formatter. Scaling rounds at most half a unit in the last place; when that could
// move the value across a halfway point the answer is left to std::to_chars (exact, like
// printf): false.
bool scaled_value(double value, int decimals, uint64_t *r)
{
    if (decimals < 0 || decimals > 9 || !std::isfinite(value))
        return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < 1e15))
        return false;
    const double whole = double(int64_t(scaled)); // the floor: scaled is not negative
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) <= scaled * 4e-16 + 1e-300)
        return false;
    *r = uint64_t(whole) + (frac > 0.5 ? 1 : 0);
    return true;
}

// "%W.Nf" of the scaled value; the field's length.
int fixed_field(char *dst, uint64_t r, int decimals, char sign, int width)
{
    switch (decimals) {
    case 0: return scaled_field<0>(dst, r, sign, width);
    case 1: return scaled_field<1>(dst, r, sign, width);
    case 2: return scaled_field<2>(dst, r, sign, width);
    case 3: return scaled_field<3>(dst, r, sign, width);
    case 4: return scaled_field<4>(dst, r, sign, width);
    case 5: return scaled_field<5>(dst, r, sign, width);
    case 6: return scaled_field<6>(dst, r, sign, width);
    case 7: return scaled_field<7>(dst, r, sign, width);
    case 8: return scaled_field<8>(dst, r, sign, width);
    default: return scaled_field<9>(dst, r, sign, width);
    }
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
    uint64_t r = 0;
    if (scaled_value(value, decimals, &r)) {
        const char sign = std::signbit(value) ? '-' : plus ? '+' : '\0';
        char *dst = field_room(&width);
        used_ += fixed_field(dst, r, decimals, sign, width);
        return;
    }
    char exact[400];
    char *p = exact;
    if (plus && !std::signbit(value))
        *p++ = '+';
    const std::to_chars_result t = std::to_chars(p, exact + sizeof exact, value, std::chars_format::fixed, decimals);
    const int n = int((t.ec == std::errc() ? t.ptr : p) - exact);
    spaces(width - n);
    put(exact, n);
}

void TextOut::integer(long long value, int width)
{
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char *dst = field_room(&width);
    used_ += scaled_field<0>(dst, magnitude, value < 0 ? '-' : '\0', width);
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
    const int64_t day = floor_div(seconds, 86400);
    // Tracks hold many points a day; the local and the UTC date of a point are at most a
    // day apart, so one remembered text for even days and one for odd days serve both.
    DateText &text = dates_[day & 1];
    if (text.day != day) {
        int64_t y;
        unsigned m, d;
        civil_from_days(day, &y, &m, &d);
        char *p = text.bytes;
        if (y >= 0 && y <= 9999) {
            two_digits(p, unsigned(y / 100));
            two_digits(p + 2, unsigned(y % 100));
            p += 4;
        } else {
            p = std::to_chars(p, text.bytes + 20, y).ptr;
        }
        *p++ = '-';
        two_digits(p, m);
        p += 2;
        *p++ = '-';
        two_digits(p, d);
        p += 2;
        text.day = day;
        text.length = int(p - text.bytes);
    }
    put_short(text.bytes, text.length);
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

IndentedLines::IndentedLines(TextOut &text, const char *unit)
    : out(text), indents_(QByteArray(unit).repeated(kIndentLevels)), unitLength_(int(std::strlen(unit)))
{ }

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
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('|') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r')) {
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
