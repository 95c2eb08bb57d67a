// Release feeds of any bytes, over a flags byte (bit 0: the 64-bit ARM address element), the
// running version's number (u32) and the feed. The table stays within its row and text limits,
// holds Latin-1 texts and no over-long address, counts only releases at least as new as the
// running version, and the outcome shows the history only when it has a row to show.

#include "fuzz_checks.h"
#include "fuzz_seed_files.h"
#include "fuzz_target.h"
#include "fuzz_xml_shapes.h"
#include "version_feed.h"

#include <QBuffer>

namespace {

bool latin1_only(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

QByteArray release(int major, const QByteArray &text)
{
    return "<version><major>" + QByteArray::number(major) + "</major><minor>0</minor><subminor>0</subminor>"
           + "<url>https://e/" + QByteArray::number(major) + "</url><text>" + text + "</text></version>";
}

QByteArray feed_of(const QByteArray &releases)
{
    return "<?xml version=\"1.0\"?>\n<korvane><changes>" + releases + "</changes></korvane>\n";
}

QByteArray with_parameters(uint8_t flags, uint32_t running, const QByteArray &feed)
{
    return fuzz_u8(flags) + fuzz_u32(running) + feed;
}

} // namespace

void fuzz_one(const QByteArray &input)
{
    FuzzInput in(input);
    const QString element = in.u8() & 1 ? QStringLiteral("url_mac_arm64") : QStringLiteral("url");
    const qint64 running = in.u32();
    QByteArray bytes = in.rest();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const VersionFeed feed = read_version_feed(&buffer, running, element);

    FUZZ_REQUIRE(feed.count >= 0 && feed.count <= kMaxVersionRows);
    FUZZ_REQUIRE(feed.rows.size() >= feed.count && feed.rows.size() <= kMaxVersionRows);
    // At most one row past the counted ones: the older release that ended the walk.
    FUZZ_REQUIRE(feed.rows.size() <= feed.count + 1);
    if (!feed.readable)
        FUZZ_REQUIRE(feed.count == 0 && feed.rows.isEmpty());
    qint64 textBytes = 0;
    for (int i = 0; i < feed.rows.size(); ++i) {
        const VersionEntry &row = feed.rows[i];
        FUZZ_REQUIRE((row.number >= running) == (i < feed.count));
        FUZZ_REQUIRE(row.url.size() <= kMaxReleaseAddressLength);
        FUZZ_REQUIRE(latin1_only(row.text) && latin1_only(row.url));
        if (i < feed.count)
            textBytes += row.text.size() + 1;
    }
    FUZZ_REQUIRE(textBytes <= kVersionTextAreaSize);

    RunningVersion version;
    version.number = running;
    for (const bool automatic : {true, false}) {
        const VersionCheckOutcome outcome = version_check_outcome(automatic, feed, running);
        FUZZ_REQUIRE(outcome != VersionCheckOutcome::ShowHistory || feed.count > 0);
        version_check_message(outcome, version, feed.rows.isEmpty() ? VersionEntry() : feed.rows.first());
    }
}

std::vector<QByteArray> fuzz_seeds()
{
    std::vector<QByteArray> seeds;
    for (const QByteArray &feed : fuzz_seed_files("version_feed")) {
        seeds.push_back(with_parameters(0, 40006, feed));
        seeds.push_back(with_parameters(1, 0, feed));
    }
    for (const QByteArray &shape : xml_shape_seeds("version"))
        seeds.push_back(with_parameters(0, 0, shape));
    // One release past the row limit, and texts that just pass the text area.
    QByteArray many;
    for (int k = 0; k <= kMaxVersionRows; ++k)
        many += release(9, "t");
    seeds.push_back(with_parameters(0, 0, feed_of(many)));
    const QByteArray half(kVersionTextAreaSize / 2, 'x');
    seeds.push_back(with_parameters(0, 0, feed_of(release(9, half) + release(8, half) + release(7, "z"))));
    return seeds;
}

FUZZ_TARGET_ENTRY
