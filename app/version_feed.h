#pragma once
// The release feed of the update check: reading "korvane_version.xml" into a table of
// releases, comparing them with the running version, and deciding what the check tells the
// user. No widgets: the main window shows the outcome.
//
// The feed comes from the network and is read as untrusted input: a feed with a document type
// declaration is refused (no entities, internal or external), at most kMaxVersionRows releases
// are kept, their change texts together at most kVersionTextAreaSize bytes.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QIODevice;

constexpr int kMaxVersionRows = 200;
// The change texts of the counted releases, each with one terminating byte, fit in this.
constexpr int kVersionTextAreaSize = 1000000;
// The longest release address that is kept; a longer one is dropped rather than cut.
constexpr int kMaxReleaseAddressLength = 1023;
// The name of the feed under the update address.
extern const char *const kVersionFeedName; // "korvane_version.xml"
// The file the downloaded feed is written to, in the private temporary folder.
extern const char *const kVersionHistoryFileName; // "history.xml"

// One release of the feed.
struct VersionEntry {
    qint64 number = 0; // major * 10000 + minor * 100 + subminor
    qint32 major = 0;
    qint32 minor = 0;
    qint32 subminor = 0;
    QString url;  // the release's download page; empty when the feed's one was too long
    QString text; // change text (HTML), Latin-1 characters only
};

// The releases of the last evaluated check: row 0 is the feed's first (latest) release.
// Each check replaces the whole table, so no row outlives the feed it came from.
extern QVector<VersionEntry> versionTable;

struct VersionFeed {
    bool readable = false;      // well-formed XML without a document type declaration
    QVector<VersionEntry> rows; // count rows, then possibly the older release that ended the walk
    int count = 0;              // releases at least as new as the running version
};

qint64 version_number(qint32 major, qint32 minor, qint32 subminor);
// "%d.%d.%d"
QString version_text(qint32 major, qint32 minor, qint32 subminor);
QString version_text(const VersionEntry &entry);

// The program's own version read digit by digit: digits before the first "." make the major
// part, those after it the minor, those after the second and any later "." the subminor;
// other characters are skipped; an empty part is 0.
struct RunningVersion {
    qint32 major = 0;
    qint32 minor = 0;
    qint32 subminor = 0;
    qint64 number = 0;
};
RunningVersion parse_running_version(const QString &text);

// A number text of the feed as C's atoi reads it (leading blanks, a sign, digits up to the
// first other character, 0 without digits), held to the range of qint32.
qint32 feed_integer(const QString &text);

// Reads the feed from the device (or the bytes). `addressElement` names the child that holds
// the release address ("url", or "url_mac_arm64" on 64-bit ARM). The walk starts at the first
// "changes" element; in each group the first "version" element and its element siblings are
// releases; a release counts once it has given major, minor, subminor, the address and text.
// The walk ends at the first release older than runningNumber (stored, not counted), when the
// text area is full (the last text cut) or after kMaxVersionRows releases.
VersionFeed read_version_feed(QIODevice *device, qint64 runningNumber, const QString &addressElement);
VersionFeed read_version_feed(const QByteArray &xml, qint64 runningNumber, const QString &addressElement);

// Whether the processor name that QSysInfo reports means 64-bit ARM ("arm64", "aarch64").
bool is_arm64_architecture(const QString &architecture);
// The machine the program runs on has a 64-bit ARM processor (QSysInfo, no external program).
bool is_arm64_machine();
// "url_mac_arm64" on a 64-bit ARM machine, else "url".
QString release_address_element();

// What a check tells the user once the feed has been read.
enum class VersionCheckOutcome {
    Silent,         // an automatic check with nothing new, or one that failed
    NoAddress,      // manual: no update address is set, nothing was asked
    FeedUnreadable, // manual: nothing arrived, or it was not a feed
    NoRelease,      // manual: the feed lists no complete release
    RunningIsNewer, // manual: the latest release is older than the running version
    ShowHistory,    // the version history dialog, with rows 0 .. count - 1
};
VersionCheckOutcome version_check_outcome(bool automatic, const VersionFeed &feed, qint64 runningNumber);

// How long a check waits for the feed before it counts as not arrived.
extern int versionCheckTimeoutMs; // 30000

// The user texts of the outcomes that are a message box (empty for the others); the running
// and latest versions as the box names them.
QString version_check_message(VersionCheckOutcome outcome, const RunningVersion &running,
                              const VersionEntry &latest);

// Opened by the Download button: only an https address, so that a feed cannot make the
// desktop run another scheme's handler or open a local file.
bool is_download_address(const QString &address);
