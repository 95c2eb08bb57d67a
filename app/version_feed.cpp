/*
 * Reads an XML list of releases and works out what to tell the user about it. read_version_feed
 * hands the data to a FeedWalk, which follows the nesting by depth, gathers releases in
 * read_release and files them with store, where it is also decided when to stop.
 * version_check_outcome weighs the resulting VersionFeed against the running version, and
 * version_check_message words the result. Versions are compared as the single numbers that
 * version_number makes.
 */
#include "version_feed.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSysInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <limits>

const char *const kVersionFeedName = "korvane_version.xml";
const char *const kVersionHistoryFileName = "history.xml";

QVector<VersionEntry> versionTable;
int versionCheckTimeoutMs = 30000;

// Puts a version into one comparable number: 4.0.6 gives 40006, 4.1.0 gives 40100. The order holds
// while minor and subminor stay between 0 and 99; 1.0.100 gives 10100, the same as 1.1.0.
qint64 version_number(qint32 major, qint32 minor, qint32 subminor)
{
    // Wide arithmetic: a feed's numbers near the int32 limits must not overflow.
    return qint64(major) * 10000 + qint64(minor) * 100 + qint64(subminor);
}

QString version_text(qint32 major, qint32 minor, qint32 subminor)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(subminor);
}

QString version_text(const VersionEntry &entry)
{
    return version_text(entry.major, entry.minor, entry.subminor);
}

// Keeps the digits and drops other characters, while a dot moves on to the next part: "v4.0.6-rc1"
// becomes 4, 0 and 61. A third dot opens no new part, so later digits join the subminor. A missing
// part counts as 0.
RunningVersion parse_running_version(const QString &text)
{
    QString parts[3];
    int part = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            part = qMin(part + 1, 2);
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            parts[part] += c;
    }
    RunningVersion v;
    v.major = feed_integer(parts[0]);
    v.minor = feed_integer(parts[1]);
    v.subminor = feed_integer(parts[2]);
    v.number = version_number(v.major, v.minor, v.subminor);
    return v;
}

// Reads a leading integer and has no failure result: blanks and one sign are accepted, and reading
// stops at the first character that is no digit. " 12abc" gives 12, "abc" gives 0.
qint32 feed_integer(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || (text[i] >= QLatin1Char('\t') && text[i] <= QLatin1Char('\r'))))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // The negative side reaches one further, 2147483648 against 2147483647. Clamping at each digit
    // keeps value * 10 well inside 64 bits however long the text is.
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = qMin(limit, value * 10 + (text[i].unicode() - '0'));
    return qint32(negative ? -value : value);
}

namespace {

// Latin-1 view of a feed text: characters outside Latin-1 become "?".
QString latin1_text(const QString &text)
{
    return QString::fromLatin1(text.toLatin1());
}

// Collects the children of one release element.
struct ReleaseFields {
    enum : unsigned { Major = 1, Minor = 2, Subminor = 4, Address = 8, Text = 16, All = 31 };
    unsigned seen = 0;
    VersionEntry entry;
};

class FeedWalk
{
public:
    FeedWalk(QXmlStreamReader &xml, qint64 runningNumber, const QString &addressElement)
        : xml(xml), runningNumber(runningNumber), addressElement(addressElement)
    { }

    VersionFeed run()
    {
        VersionFeed feed;
        // FindGroup waits for "changes", FindRelease for the first "version" below it at whatever
        // depth. Releases then takes each sibling of that element as a release, whatever its name.
        // SkipToGroupEnd ignores the rest of a group whose release list has closed, and NextGroup
        // lets a sibling of "changes" start again at FindRelease.
        enum Phase { FindGroup, FindRelease, Releases, SkipToGroupEnd, NextGroup } phase = FindGroup;
        int depth = 0;        // depth of the innermost open element (the root is 1)
        int groupDepth = 0;   // depth of the groups ("changes" and its siblings)
        int releaseDepth = 0; // depth of the release elements of the current group
        bool walking = true;

        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                // Entities are not wanted in a release list; refusing the declaration keeps
                // entity expansion of any kind out.
                xml.raiseError(QStringLiteral("document type declaration refused"));
                break;
            }
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                // Reading goes on after the walk is over, so that a syntax error further down
                // still makes the whole feed unreadable.
                if (!walking)
                    continue;
                const QStringRef name = xml.name();
                if (phase == FindGroup && name == QLatin1String("changes")) {
                    groupDepth = depth;
                    phase = FindRelease;
                } else if (phase == NextGroup && depth == groupDepth) {
                    phase = FindRelease;
                } else if ((phase == FindRelease && name == QLatin1String("version"))
                           || (phase == Releases && depth == releaseDepth)) {
                    releaseDepth = depth;
                    phase = Releases;
                    walking = read_release(feed);
                    --depth; // read_release consumed the element's end
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (walking) {
                    // An end still carries the depth of the element it closes. With "changes" at 2
                    // and its releases at 3, the end of "changes" arrives at depth 2 and leads to
                    // NextGroup; the end of the root, at 1, stops the walk.
                    if (phase == Releases && depth == releaseDepth - 1)
                        phase = depth == groupDepth ? NextGroup : SkipToGroupEnd;
                    else if ((phase == FindRelease || phase == SkipToGroupEnd) && depth == groupDepth)
                        phase = NextGroup;
                    else if (phase == NextGroup && depth == groupDepth - 1)
                        walking = false;
                }
                --depth;
            }
        }
        if (xml.hasError())
            return VersionFeed();
        feed.readable = true;
        feed.count = count;
        return feed;
    }

private:
    // Reads one release element up to its end. False when the walk ends with it.
    bool read_release(VersionFeed &feed)
    {
        ReleaseFields fields;
        bool goOn = true;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // A child's own end is consumed by element_text or skipCurrentElement, so the first
            // end seen here belongs to the release.
            if (token == QXmlStreamReader::EndElement)
                return goOn; // the release element's own end
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.name().toString();
            if (!goOn) {
                xml.skipCurrentElement();
                continue;
            }
            if (name == QLatin1String("major")) {
                fields.entry.major = feed_integer(element_text());
                fields.seen |= ReleaseFields::Major;
            } else if (name == QLatin1String("minor")) {
                fields.entry.minor = feed_integer(element_text());
                fields.seen |= ReleaseFields::Minor;
            } else if (name == QLatin1String("subminor")) {
                fields.entry.subminor = feed_integer(element_text());
                fields.seen |= ReleaseFields::Subminor;
            } else if (name == addressElement) {
                const QString address = element_text().trimmed();
                // A cut address would lead somewhere else: a too long one is not kept.
                fields.entry.url = address.size() <= kMaxReleaseAddressLength ? address : QString();
                fields.seen |= ReleaseFields::Address;
            } else if (name == QLatin1String("text")) {
                fields.entry.text = element_text();
                fields.seen |= ReleaseFields::Text;
            } else {
                xml.skipCurrentElement();
            }
            // The fields may come in any order, and a release is filed once all five were seen;
            // one that lacks a field is dropped without notice.
            if (fields.seen == ReleaseFields::All) {
                goOn = store(feed, fields.entry);
                fields = ReleaseFields();
            }
        }
        return false;
    }

    // Text inside nested elements is included; by default the reader would raise an error on them
    // and the feed would be lost.
    QString element_text() { return latin1_text(xml.readElementText(QXmlStreamReader::IncludeChildElements)); }

    // Puts the release in row `count`; false when the walk ends here.
    bool store(VersionFeed &feed, VersionEntry entry)
    {
        entry.number = version_number(entry.major, entry.minor, entry.subminor);
        // Relies on a feed that lists the newest release first: nothing after the first older one
        // is looked at. A release equal to the running version is not older and is counted.
        const bool older = runningNumber > entry.number;
        bool goOn = !older;
        if (!older) {
            // Each text takes its length and a terminator of the text area; the text that
            // reaches the end of the area is cut there and ends the walk.
            const int room = kVersionTextAreaSize - textOffset;
            // With 10 places left, a text of 9 characters stays whole yet ends the walk, and one
            // of 20 is cut to 9.
            if (entry.text.size() + 1 >= room) {
                entry.text.truncate(room - 1);
                goOn = false;
            }
            textOffset += entry.text.size() + 1;
        }
        // An older release gets a row but is not counted, so rows can hold one entry more than
        // count. version_check_outcome needs that row: when the running version is newer than the
        // whole feed, it still names the latest release.
        if (feed.rows.size() > count)
            feed.rows[count] = entry;
        else
            feed.rows.append(entry);
        if (older)
            return false;
        ++count;
        return goOn && count < kMaxVersionRows;
    }

    QXmlStreamReader &xml;
    const qint64 runningNumber;
    const QString addressElement;
    int count = 0;
    int textOffset = 0;
};

} // namespace

VersionFeed read_version_feed(QIODevice *device, qint64 runningNumber, const QString &addressElement)
{
    // The device has to deliver the whole document during this call: data that ends early is a
    // parse error and gives an unreadable feed.
    QXmlStreamReader xml(device);
    return FeedWalk(xml, runningNumber, addressElement).run();
}

VersionFeed read_version_feed(const QByteArray &xml, qint64 runningNumber, const QString &addressElement)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return read_version_feed(&buffer, runningNumber, addressElement);
}

bool is_arm64_architecture(const QString &architecture)
{
    return architecture.contains(QLatin1String("arm64")) || architecture == QLatin1String("aarch64");
}

bool is_arm64_machine()
{
    return is_arm64_architecture(QSysInfo::currentCpuArchitecture());
}

// read_release takes the address from this element alone, so a release without it is never
// complete and is not listed.
QString release_address_element()
{
    return is_arm64_machine() ? QStringLiteral("url_mac_arm64") : QStringLiteral("url");
}

// With 40006 running and 40006 as the latest, an automatic check stays silent and a requested one
// shows the history. A latest of 40100 shows it in both cases; 40005 gives RunningIsNewer, or
// silence when automatic.
VersionCheckOutcome version_check_outcome(bool automatic, const VersionFeed &feed, qint64 runningNumber)
{
    if (!feed.readable)
        return automatic ? VersionCheckOutcome::Silent : VersionCheckOutcome::FeedUnreadable;
    if (feed.rows.isEmpty())
        return automatic ? VersionCheckOutcome::Silent : VersionCheckOutcome::NoRelease;
    const qint64 latest = feed.rows.first().number;
    if (automatic)
        return runningNumber >= latest ? VersionCheckOutcome::Silent : VersionCheckOutcome::ShowHistory;
    return runningNumber > latest ? VersionCheckOutcome::RunningIsNewer : VersionCheckOutcome::ShowHistory;
}

QString version_check_message(VersionCheckOutcome outcome, const RunningVersion &running, const VersionEntry &latest)
{
    switch (outcome) {
    case VersionCheckOutcome::NoAddress:
        return QCoreApplication::translate(
            "MainWindow", "No update address is set. Enter it on the Advanced tab of the Preferences.");
    case VersionCheckOutcome::FeedUnreadable:
        return QCoreApplication::translate("MainWindow",
                                           "Could not read the list of releases. Check the network connection and "
                                           "the update address on the Advanced tab of the Preferences.");
    case VersionCheckOutcome::NoRelease:
        return QCoreApplication::translate("MainWindow", "The list of releases names no release.");
    case VersionCheckOutcome::RunningIsNewer:
        // The blanks at the ends of these pieces belong to the translation keys; changing them
        // loses the translation.
        return QCoreApplication::translate("MainWindow", "This version ")
               + QStringLiteral("(%1)").arg(version_text(running.major, running.minor, running.subminor))
               + QCoreApplication::translate("MainWindow", " is newer than the latest release version ")
               + QStringLiteral("(%1).").arg(version_text(latest));
    case VersionCheckOutcome::Silent:
    case VersionCheckOutcome::ShowHistory: break;
    }
    return QString();
}

// Refuses an empty address, which is what read_release leaves for one that is too long, and an
// https address without a host.
bool is_download_address(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && !url.host().isEmpty();
}
