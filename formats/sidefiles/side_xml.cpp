#include "side_xml.h"

#include "finite_number.h"
#include "side_xml_shape.h"

#include <QDateTime>
#include <QIODevice>
#include <QRegularExpression>

#include <limits>

SideXmlStream::SideXmlStream(QIODevice &device)
{
    // Names are matched as written, prefix included: a file with a prefix that it never
    // declares is still read.
    reader_.setNamespaceProcessing(false);
    QIODevice *source = &device;
    if (device.isSequential()) {
        // A stream cannot be read twice: its bytes are kept for the parser.
        copy_.setData(device.read(kMaxSideXmlBytes + 1));
        copy_.open(QIODevice::ReadOnly);
        source = &copy_;
    }
    // The shape is checked before the parser sees a byte: see side_xml_shape.h.
    if (source->size() > kMaxSideXmlBytes || !side_xml_shape_ok(*source))
        failed_ = true;
    else
        reader_.setDevice(source);
}

bool SideXmlStream::next()
{
    if (failed_)
        return false;
    if (node_ == Node::End)
        --depth_;
    for (;;) {
        switch (reader_.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth_;
            node_ = Node::Start;
            return true;
        case QXmlStreamReader::EndElement: node_ = Node::End; return true;
        case QXmlStreamReader::Characters:
            if (reader_.isWhitespace())
                continue;
            node_ = Node::Other;
            return true;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference: node_ = Node::Other; return true;
        case QXmlStreamReader::DTD:
            // Entities are how a small file grows without bound ("billion laughs") or reaches
            // out to other files; no GPS file needs them.
            if (!reader_.entityDeclarations().isEmpty()) {
                failed_ = true;
                return false;
            }
            continue;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::NoToken: continue;
        case QXmlStreamReader::EndDocument: return false;
        case QXmlStreamReader::Invalid: failed_ = true; return false;
        }
    }
}

QString SideXmlStream::attribute(const QString &name) const
{
    for (const QXmlStreamAttribute &a : reader_.attributes()) {
        if (a.qualifiedName() == name)
            return a.value().toString();
    }
    return QString();
}

bool SideXmlStream::has_attribute(const QString &name) const
{
    for (const QXmlStreamAttribute &a : reader_.attributes()) {
        if (a.qualifiedName() == name)
            return true;
    }
    return false;
}

QString SideXmlStream::read_element_text(bool *complete)
{
    QString text;
    bool tooLong = false;
    int nested = 0;
    while (!failed_) {
        switch (reader_.readNext()) {
        case QXmlStreamReader::StartElement: ++nested; break;
        case QXmlStreamReader::EndElement:
            if (nested == 0) {
                node_ = Node::End;
                if (complete)
                    *complete = !tooLong;
                return tooLong ? QString() : text;
            }
            --nested;
            break;
        case QXmlStreamReader::Characters:
            if (reader_.isWhitespace() && !reader_.isCDATA())
                break; // dropped, as text made of white space only always is
            if (text.size() + reader_.text().size() > kMaxSideXmlTextChars)
                tooLong = true;
            else
                text += reader_.text();
            break;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument: failed_ = true; break;
        default: break;
        }
    }
    if (complete)
        *complete = false;
    return QString();
}

double leading_decimal(QStringView text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text.toString());
    if (!m.hasMatch())
        return 0.0;
    return number_or_zero(m.captured(1)); // the C locale: a point, whatever the user's
}

bool xml_time_to_utc_seconds(const QString &text, int32_t *seconds)
{
    static const QRegularExpression layout(
        QStringLiteral("^\\s*([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.[0-9]+)?"
                       "(?:Z|([-+])([0-9]{2}):([0-9]{2}))?\\s*$"));
    if (text.size() > kMaxSideXmlTextChars)
        return false;
    const QRegularExpressionMatch m = layout.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    qint64 secs = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    if (m.capturedLength(7) > 0) {
        const int hours = m.captured(8).toInt();
        const int minutes = m.captured(9).toInt();
        if (hours > 14 || minutes > 59)
            return false;
        // The text names local time at that offset: UTC is that time minus the offset.
        const int offset = hours * 3600 + minutes * 60;
        secs += m.captured(7) == QLatin1String("+") ? -offset : offset;
    }
    if (secs < std::numeric_limits<int32_t>::min() || secs > std::numeric_limits<int32_t>::max())
        return false;
    *seconds = int32_t(secs);
    return true;
}
