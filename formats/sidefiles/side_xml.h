#pragma once
// Reading the XML side files (GPX, DTS) that phones, loggers and cameras' software write:
// untrusted input, so the file is read as a stream and never held as a document in memory,
// a file larger than kMaxSideXmlBytes or of a shape beyond the limits of side_xml_shape.h
// (attributes per element, nesting, text length) is not parsed, and a document type
// declaration that declares entities is refused before anything is expanded. Nothing
// external (a DTD, an entity) is ever fetched: only the five predefined entities and
// character references are replaced.

#include <QBuffer>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <cstdint>

class QIODevice;

// Far above any track of kMaxPoints fixes (about 1 MB); a larger file is not a side file of
// one video.
constexpr qint64 kMaxSideXmlBytes = 64 * 1024 * 1024;
// Longer text in an element whose value is read (a time, a number, a name) is not a value.
constexpr int kMaxSideXmlTextChars = 4096;

// The nodes of the document in order, as a parser that drops text made of white space only
// sees them: element starts and ends, and every other node (text, comment, processing
// instruction) as one kind.
class SideXmlStream
{
public:
    enum class Node { Start, End, Other };

    // The device must be open; false from next() at once when it is too large or its shape
    // is beyond the limits.
    explicit SideXmlStream(QIODevice &device);

    // Advances to the next node; false at the end of the document and when the document is
    // not well-formed or is refused (failed() tells which).
    bool next();
    bool failed() const { return failed_; }

    Node node() const { return node_; }
    // Name of the element that starts or ends, prefix included, as written.
    QStringRef name() const { return reader_.qualifiedName(); }
    // Attribute of the starting element by its name as written; "" when absent.
    QString attribute(const QString &name) const;
    bool has_attribute(const QString &name) const;
    // Depth of the current element: 1 for the root while its start or end is current.
    int depth() const { return depth_; }

    // Called at an element's start: reads up to its end, returning all text inside it (that
    // of nested elements too). Text longer than kMaxSideXmlTextChars is no value: it gives
    // "" and, when asked for, complete false.
    QString read_element_text(bool *complete = nullptr);

private:
    QBuffer copy_; // the bytes of a sequential device
    QXmlStreamReader reader_;
    Node node_ = Node::Other;
    int depth_ = 0;
    bool failed_ = false;
};

// A decimal number with a point as separator at the start of text (after white space);
// what follows it is ignored. 0 when there is none or it is not finite.
double leading_decimal(QStringView text);

// An XML date and time "yyyy-MM-ddThh:mm:ss", with any fraction of a second (dropped) and a
// zone "Z" or "+hh:mm"/"-hh:mm" (none: UTC), as seconds since 1970-01-01 UTC. false when the
// text is not such a time or its instant does not fit the 32-bit time.
bool xml_time_to_utc_seconds(const QString &text, int32_t *seconds);
