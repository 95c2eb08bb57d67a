/*
 * Scans XML bytes with a small state machine that counts nesting, attributes, markup and text
 * lengths, and stops at the first limit broken. Both side_xml_shape_ok overloads pass their bytes
 * to feed, which searches through text for the next "<" and gives the bytes of markup to step one
 * at a time. The position in the document lives in the object's fields, so a chunk may end inside
 * a tag, a value or a closing "-->". An instance serves one document from its first byte, since
 * nothing resets it.
 */
#include "side_xml_shape.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr qint64 kScanChunkBytes = 1024 * 1024;

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const QByteArray kCommentStart = QByteArrayLiteral("--");
const QByteArray kCDataStart = QByteArrayLiteral("[CDATA[");

} // namespace

bool SideXmlShape::feed(const char *data, qint64 size)
{
    qint64 i = 0;
    while (i < size && ok_) {
        if (state_ != State::Text) {
            step(data[i++]);
            continue;
        }
        // Text runs up to the next markup at the speed of a byte search.
        const void *open = std::memchr(data + i, '<', size_t(size - i));
        const qint64 end = open ? static_cast<const char *>(open) - data : size;
        // Added to, not set: a run split between two chunks or around a CDATA section keeps its
        // total until other markup zeroes it.
        textRun_ += end - i;
        if (textRun_ > kMaxSideXmlTextRun)
            ok_ = false;
        i = end;
        if (open) {
            state_ = State::Open;
            ++i;
        }
    }
    return ok_;
}

void SideXmlShape::add_text_byte()
{
    if (++textRun_ > kMaxSideXmlTextRun)
        ok_ = false;
}

void SideXmlShape::add_markup()
{
    if (++markup_ > kMaxSideXmlMarkup)
        ok_ = false;
}

void SideXmlShape::start_declaration_body(State state)
{
    state_ = state;
    closerRun_ = 0;
    quote_ = 0;
    subsetDepth_ = 0;
}

void SideXmlShape::step(char c)
{
    switch (state_) {
    case State::Text:
        if (c == '<')
            state_ = State::Open;
        else
            add_text_byte();
        return;
    case State::Open:
        if (c == '/') {
            textRun_ = 0;
            state_ = State::EndTag;
        } else if (c == '?') {
            textRun_ = 0;
            start_declaration_body(State::Instruction);
        } else if (c == '!') {
            // textRun_ is left alone here because "<![CDATA[" would continue the run; the other
            // kinds zero it once they are told apart.
            declaration_.clear();
            state_ = State::Declaration;
        } else {
            textRun_ = 0;
            attributes_ = 0;
            quote_ = 0;
            lastMarkup_ = c;
            state_ = State::StartTag;
            add_markup();
        }
        return;
    case State::Declaration:
        declaration_ += c;
        if (declaration_ == kCommentStart) {
            textRun_ = 0;
            start_declaration_body(State::Comment);
        } else if (declaration_ == kCDataStart) {
            start_declaration_body(State::CData); // its text joins the text around it
        } else if (!kCommentStart.startsWith(declaration_) && !kCDataStart.startsWith(declaration_)) {
            textRun_ = 0;
            start_declaration_body(State::DocumentType);
            // The bytes held back are run again as body, since they may already matter: the '>' of
            // "<!>" closes it, and a '[' opens a subset.
            const QByteArray seen = declaration_;
            for (char d : seen)
                step(d);
        }
        return;
    case State::StartTag:
        if (quote_ != 0) {
            if (c == quote_) {
                quote_ = 0;
                lastMarkup_ = c;
            } else if (++valueRun_ > kMaxSideXmlTextRun) {
                ok_ = false;
            }
        } else if (c == '"' || c == '\'') {
            quote_ = c;
            valueRun_ = 0;
        } else if (c == '=') {
            // Each '=' outside quotes counts as an attribute, so <a b="1" c="2"> adds three to
            // markup_: one for the element and two here.
            if (++attributes_ > kMaxSideXmlAttributes)
                ok_ = false;
            add_markup();
            lastMarkup_ = c;
        } else if (c == '>') {
            // "<a/>" arrives with '/' in lastMarkup_ and adds no depth. In <a b="x/"> the closing
            // quote came last, so the element counts as open.
            if (lastMarkup_ != '/' && ++depth_ > kMaxSideXmlDepth)
                ok_ = false;
            state_ = State::Text;
        } else if (!is_blank(c)) {
            lastMarkup_ = c;
        }
        return;
    case State::EndTag:
        if (c == '>') {
            // A stray end tag at depth 0 is ignored; a negative depth would give later elements
            // extra room.
            if (depth_ > 0)
                --depth_;
            state_ = State::Text;
        }
        return;
    case State::Instruction:
        if (c == '>' && closerRun_ > 0)
            state_ = State::Text;
        else
            closerRun_ = c == '?' ? 1 : 0;
        return;
    case State::Comment:
        // The opening dashes are not in closerRun_, so "<!-->" stays open, while "--->" closes.
        if (c == '>' && closerRun_ >= 2)
            state_ = State::Text;
        else
            closerRun_ = c == '-' ? closerRun_ + 1 : 0;
        return;
    case State::CData:
        if (c == '>' && closerRun_ >= 2) {
            textRun_ -= 2; // the "]]" counted below closes the section
            state_ = State::Text;
            return;
        }
        // "<![CDATA[ab]]>" counts four bytes, and two come off at the '>', leaving 2.
        closerRun_ = c == ']' ? closerRun_ + 1 : 0;
        add_text_byte();
        return;
    case State::DocumentType:
        // Inside a literal, '>' and brackets are plain data. Outside one, a '>' within the
        // subset's brackets does not end the document type.
        if (quote_ != 0) {
            if (c == quote_)
                quote_ = 0;
        } else if (c == '"' || c == '\'') {
            quote_ = c;
        } else if (c == '[') {
            ++subsetDepth_;
        } else if (c == ']') {
            --subsetDepth_;
        } else if (c == '>' && subsetDepth_ <= 0) {
            state_ = State::Text;
        }
        return;
    }
}

bool side_xml_shape_ok(QIODevice &device)
{
    const qint64 start = device.pos();
    SideXmlShape shape;
    // Sized to what the file holds: a track of a few hundred bytes, read once per video of a
    // load, must not cost a megabyte cleared each time.
    const qint64 expected = device.isSequential() ? kScanChunkBytes : device.size() - start;
    // At least one byte, so that the loop still makes a real read when nothing is left. The size
    // bounds one read, not the whole scan.
    QByteArray chunk(int(qBound<qint64>(1, expected, kScanChunkBytes)), Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        if (got <= 0 || !shape.feed(chunk.constData(), got))
            break;
    }
    device.seek(start);
    return shape.within_limits();
}

bool side_xml_shape_ok(const QByteArray &document)
{
    SideXmlShape shape;
    return shape.feed(document.constData(), document.size());
}
