#pragma once
// The common machinery behind the rear-channel finders. Dual-channel cameras write the rear
// video of a recording beside the front one, named after the same date-time (give or take a
// few seconds) and sequence number with a different channel marker. A RearNameScheme
// describes one camera family's naming; the functions here read a front name with it, build
// the names its rear video could have, in the order they are tried, and test them.

#include <QRegularExpression>
#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

struct RearNameScheme {
    // Searched anywhere in the front text, case-sensitively.
    QRegularExpression frontPattern;
    // Capture groups holding year, month, day, hour, minute and second, in that order.
    std::array<int, 6> dateGroups{{1, 2, 3, 4, 5, 6}};
    // How the first three texts (year, month, day), joined, are read as a date; the last
    // three are read as "HHmmss".
    QString readDateFormat;
    // How the rear name writes a date-time ("yyyy"/"yy", "MM", "dd", "HH", "mm", "ss";
    // anything else is copied).
    QString writeFormat;

    // Sequence number group; 0 when the scheme has none.
    int sequenceGroup = 0;
    // The unshifted name carries the front's number plus this.
    int unshiftedSequenceStep = 0;
    // Width of the unshifted name's number; 0: the front's own width.
    int unshiftedSequenceWidth = 0;
    // Widths tried in turn for every shifted number; empty: the front's own width.
    std::vector<int> shiftedSequenceWidths;

    // Group holding the channel marker and its rear replacements. An empty table means
    // the rear name does not use the marker (its layout has no {rear}).
    int channelGroup = 0;
    std::vector<std::pair<QString, QString>> channelLetters;

    // Group copied into the rear name as {group}; 0 when none.
    int copiedGroup = 0;
    int extensionGroup = 0;

    // The rear name: {time}, {seq}, {rear}, {group} and {ext} stand for the parts, any
    // other character is copied.
    QString layout;
    // Whether the front's own date-time digits are tried first, before the shifted ones.
    bool unshiftedFirst = true;
};

// The seconds a rear file's time stamp may be away from the front's, and the sequence
// numbers it may be away from the front's.
constexpr int kRearShiftSeconds = 6;
constexpr int kRearSequenceSpread = 4;

// Calls visit with every rear file name the scheme allows for the front text, in the order
// they are to be tried, until visit returns true. Returns false when the front text does
// not fit the pattern or its channel marker has no rear letters (nothing is visited then).
// existing(head) (may be null) is asked, before the names of one time stamp that differ only
// from their sequence number on, with the part they share; it gives the names, case-folded,
// that exist with that beginning. Of those names only the ones among them and the last are
// visited: the others cannot exist.
bool for_each_rear_name(const RearNameScheme &scheme, const QString &frontText,
                        const std::function<bool(const QString &name)> &visit,
                        const std::function<QStringList(const QString &head)> &existing = nullptr);

// Tries the rear names in folderPath. True when one exists: *outputPath is then its full
// path. Otherwise *outputPath is the last path tried, or the front text when none was.
bool find_rear_video(const RearNameScheme &scheme, const QString &folderPath, const QString &frontText,
                     QString *outputPath);
