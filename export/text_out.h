#pragma once
// A growing UTF-8 text for the track writers. Millions of points pass through it, so numbers
// are formatted with integer arithmetic straight into the text (exactly rounded like printf's
// "%.Nf", std::to_chars deciding the rare halfway cases, and always with a point as decimal
// separator whatever the locale) and dates with plain calendar arithmetic.

#include <QByteArray>
#include <QIODevice>
#include <QtGlobal>
#include <QString>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

class TextOut
{
public:
    // The text gathers in memory (take() hands it over).
    TextOut() = default;
    // The text goes to the device block by block as it is written, so a text of gigabytes
    // never sits in memory; finish() sends the last block.
    explicit TextOut(QIODevice *sink)
        : sink_(sink), sinkBlock_(new char[kSinkBlock]), pending_(sinkBlock_.get()), room_(kSinkBlock)
    { }
    TextOut(const TextOut &) = delete;
    TextOut &operator=(const TextOut &) = delete;

    // Room for the whole text at once: growing a text of a gigabyte piece by piece would
    // copy it again and again. Nothing is reserved for a device, nor beyond the limit.
    void reserve(qint64 expectedBytes);
    // The text so far, handed over; the writer starts empty again.
    QByteArray take();
    // Bytes written so far, sent or held.
    qint64 size() const { return sent_ + bytes_.size() + used_; }
    // A text wanted only up to this many bytes (a preview, a bounded copy): once reached,
    // full() is true and the writers stop at the next point.
    void set_limit(qint64 bytes) { limit_ = bytes; }
    bool full() const { return size() >= limit_; }
    // Sends what is pending to the device; false when any write to it failed, or when a text
    // held in memory outgrew what one QByteArray can hold (the excess is dropped).
    bool finish();
    bool failed() const { return failed_; }

    // Longer than any number the fast paths write, padding to a field included.
    static constexpr int kShortField = 32;

    void put(const char *text) { put(text, int(std::strlen(text))); }
    void put(const QByteArray &text) { put(text.constData(), text.size()); }
    void put(char c)
    {
        if (used_ == room_)
            flush();
        pending_[used_++] = c;
    }
    void put(const char *text, int length)
    {
        if (length > room_ - used_) {
            flush();
            if (length > room_) {
                append_block(text, length);
                return;
            }
        }
        std::memcpy(pending_ + used_, text, size_t(length));
        used_ += length;
    }
    // "%W.Pf" (or "%+W.Pf" with plus): decimals after the point, right-aligned in width.
    void fixed(double value, int decimals, int width = 0, bool plus = false);
    // "%Wd".
    void integer(long long value, int width = 0);
    // The text right-aligned ("%Ws") or left-aligned ("%-Ws") in a field of width characters
    // (counted in characters, not bytes); a wider text is written whole.
    void right(const QString &text, int width);
    void left(const QString &text, int width);
    // "yyyy-MM-ddThh:mm:ssZ" of the seconds since 1970 UTC.
    void utc(int64_t seconds);
    // "yyyy-MM-dd" and "hh:mm:ss" of the seconds since 1970 (no zone).
    void date(int64_t seconds);
    void clock(int64_t seconds);

private:
    // Small pieces gather here and reach the text in blocks: one append per piece would
    // cost more than the formatting.
    static constexpr int kPending = 8192;
    // A device gets larger blocks: a file takes a block larger than its own buffer straight
    // to the system, without copying it once more, and each write is a system call.
    static constexpr int kSinkBlock = 1 << 20;
    void flush()
    {
        append_block(pending_, used_);
        used_ = 0;
    }
    void append_block(const char *data, int length);
    // A short text (at most kShortField bytes) whose source holds kShortField readable bytes:
    // one copy of a fixed size (no call), of which only `length` bytes count.
    void put_short(const char *text, int length)
    {
        if (room_ - used_ < kShortField)
            flush();
        std::memcpy(pending_ + used_, text, kShortField);
        used_ += length;
    }
    // Where a number right-aligned in a field of *width bytes goes: room for kShortField
    // bytes at the end of the text; a wider field's first spaces are written here and
    // *width becomes kShortField.
    char *field_room(int *width)
    {
        // A number's own text is shorter than kShortField: a wider field starts with the
        // spaces beyond that width.
        if (*width > kShortField) {
            spaces(*width - kShortField);
            *width = kShortField;
        }
        if (room_ - used_ < kShortField)
            flush();
        return pending_ + used_;
    }
    // Padding comes in runs (numbers right-aligned in wide fields): one fill a run.
    void spaces(int count)
    {
        while (count > 0) {
            if (used_ == room_)
                flush();
            const int n = count < room_ - used_ ? count : room_ - used_;
            std::memset(pending_ + used_, ' ', size_t(n));
            used_ += n;
            count -= n;
        }
    }

    QIODevice *sink_ = nullptr;
    qint64 sent_ = 0; // bytes handed to the device, or dropped
    qint64 limit_ = std::numeric_limits<qint64>::max();
    bool failed_ = false;
    QByteArray bytes_;
    struct DateText {
        int64_t day = std::numeric_limits<int64_t>::min();
        int length = 0;
        char bytes[kShortField] = {};
    };
    DateText dates_[2];
    char inlineBlock_[kPending];
    std::unique_ptr<char[]> sinkBlock_;
    char *pending_ = inlineBlock_;
    int room_ = kPending;
    int used_ = 0;
};

// Lines of a text written with an indent unit repeated per level (XML-like exports). Every
// point of a track is a few such lines: the indents are one copy each, and a line given as
// a literal has its length known where it is written.
class IndentedLines
{
public:
    IndentedLines(TextOut &text, const char *unit);
    TextOut &out;

    void indent(int level)
    {
        for (; level > kIndentLevels; level -= kIndentLevels)
            out.put(indents_.constData(), indents_.size());
        if (level > 0)
            out.put(indents_.constData(), level * unitLength_);
    }
    void line(int level, const QByteArray &text)
    {
        indent(level);
        out.put(text);
        out.put('\n');
    }
    template <int N> void line(int level, const char (&text)[N])
    {
        indent(level);
        out.put(text, N - 1);
        out.put('\n');
    }

private:
    static constexpr int kIndentLevels = 8;
    QByteArray indents_; // the unit kIndentLevels times
    int unitLength_;
};

// Text escaped for XML element content and double-quoted attribute values, as UTF-8;
// characters that XML 1.0 cannot carry (control characters other than tab and line feed)
// are left out.
QByteArray xml_text(const QString &text);
// A JSON string literal (with its quotes) in UTF-8.
QByteArray json_string(const QString &text);
// A CSV cell: the text as it stands, or in double quotes with inner quotes doubled when it
// holds a comma, a quote, a line break or the column mark "|".
QString csv_field(const QString &text);
// The CSV view's text without its column marks: every "|" outside a quoted cell is dropped.
QString strip_csv_column_marks(const QString &text);
