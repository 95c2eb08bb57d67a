#pragma once
// The shape of an XML side file (GPX, DTS), checked in one pass over its bytes before the XML
// parser sees them. The parser compares each attribute of an element with all those before
// it, so one element of thousands of attributes takes minutes, and it keeps a record per open
// element, so a file of nothing but unclosed elements takes gigabytes. No track has anything
// near these limits; a document beyond them is refused like one that is not well-formed.

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Attributes of one element: a DTS segment has 14, a GPX root a handful of namespaces.
constexpr int kMaxSideXmlAttributes = 64;
// Open elements: a GPX extension of a track point lies 7 deep.
constexpr int kMaxSideXmlDepth = 256;
// Bytes of one run of text (CDATA included) or of one attribute value.
constexpr qint64 kMaxSideXmlTextRun = 1024 * 1024;
// Elements and attributes of the whole document: the parser's time goes mostly to them, and a
// file of nothing else takes seconds per ten megabytes. A track of kMaxPoints fixes has some
// tens of thousands.
constexpr qint64 kMaxSideXmlMarkup = 500 * 1000;

// A scan of the markup: element starts and ends, attributes, quoted values, comments,
// processing instructions, CDATA sections and the document type declaration. It checks the
// limits only; well-formedness is the parser's.
class SideXmlShape
{
public:
    // Scans the next bytes of the document; false once it breaks a limit (and from then on).
    bool feed(const char *data, qint64 size);
    bool within_limits() const { return ok_; }

private:
    enum class State {
        Text,
        Open,        // after "<"
        Declaration, // after "<!", telling a comment, CDATA and a declaration apart
        StartTag,
        EndTag,
        Instruction, // "<?...?>"
        Comment,
        CData,
        DocumentType, // "<!DOCTYPE ...>" (or another "<!...>"), with its internal subset
    };
    void step(char c);
    void start_declaration_body(State state);
    void add_text_byte();
    void add_markup();

    State state_ = State::Text;
    bool ok_ = true;
    int depth_ = 0;
    int attributes_ = 0;
    qint64 markup_ = 0;
    qint64 textRun_ = 0;
    qint64 valueRun_ = 0;
    char quote_ = 0;         // the open quote of an attribute value or a declaration's literal
    char lastMarkup_ = 0;    // the last byte of a start tag outside quotes and blanks
    int closerRun_ = 0;      // "-" of "-->", "]" of "]]>", "?" of "?>"
    int subsetDepth_ = 0;    // "[" of a document type's internal subset
    QByteArray declaration_; // the bytes after "<!" while they may still start "--" or "[CDATA["
};

// Whether the document from the device's position on keeps within the limits, read in
// chunks; the device is put back where it was.
bool side_xml_shape_ok(QIODevice &device);
bool side_xml_shape_ok(const QByteArray &document);
