#include "rear_channel_finders.h"

#include "rear_name_scheme.h"

#include <iterator>

namespace {

using Letters = std::vector<std::pair<QString, QString>>;

// One scheme, written as a row: the front pattern, how the rear name writes the date-time
// and its layout, then the capture groups the layout takes its parts from.
class Row
{
public:
    Row(const char *pattern, const char *writeFormat, const char *layout)
    {
        s_.frontPattern = QRegularExpression(QString::fromLatin1(pattern));
        s_.readDateFormat = QStringLiteral("yyyyMMdd");
        s_.writeFormat = QString::fromLatin1(writeFormat);
        s_.layout = QString::fromLatin1(layout);
    }
    Row &sequence(int group, int unshiftedStep = 0)
    {
        s_.sequenceGroup = group;
        s_.unshiftedSequenceStep = unshiftedStep;
        return *this;
    }
    Row &sequenceWidths(int unshifted, std::vector<int> shifted)
    {
        s_.unshiftedSequenceWidth = unshifted;
        s_.shiftedSequenceWidths = std::move(shifted);
        return *this;
    }
    Row &channel(int group, Letters letters)
    {
        s_.channelGroup = group;
        s_.channelLetters = std::move(letters);
        return *this;
    }
    Row &copied(int group)
    {
        s_.copiedGroup = group;
        return *this;
    }
    Row &extension(int group)
    {
        s_.extensionGroup = group;
        return *this;
    }
    // The date is read with a two-digit year, its groups in the order given.
    Row &twoDigitYear(std::array<int, 6> dateGroups = {{1, 2, 3, 4, 5, 6}})
    {
        s_.readDateFormat = QStringLiteral("yyMMdd");
        s_.dateGroups = dateGroups;
        return *this;
    }
    // No unshifted name first: the probes start at the earliest second of the window.
    Row &shiftedOnly()
    {
        s_.unshiftedFirst = false;
        return *this;
    }
    const RearNameScheme &scheme() const { return s_; }

private:
    RearNameScheme s_;
};

// In the order of RearNaming; the examples stand beside the names in the header. The front
// patterns are searched anywhere in the text, so they carry no anchors; an unescaped dot
// before the extension admits any character there.
const RearNameScheme &scheme_of(RearNaming naming)
{
    static const RearNameScheme schemes[] = {
        Row(R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)_(\d+)(A|F|PF).(MP4|MOV|mp4))", "yyyy_MMdd_HHmmss",
            "{time}_{seq}{rear}{ext}")
            .sequence(7, 1)
            .channel(8, {{"A", "B."}, {"PF", "PR."}, {"F", "R."}})
            .extension(9)
            .scheme(),
        Row(R"((\d\d\d\d)(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_?A|_?F|_?PF|_?FP|_?FG|_?FK|_?EVT_F|_?REC_F|_?PAKG_F|_?MAN_F).(MP4|MOV|TS))",
            "yyyyMMdd_HHmmss", "{time}{rear}{ext}")
            .channel(7, {{"A", "B."},
                         {"PF", "PR."},
                         {"_PF", "_PR."},
                         {"_FK", "_RK."},
                         {"_FP", "_RP."},
                         {"_FG", "_RG."},
                         {"F", "R."},
                         {"_F", "_R."},
                         {"_EVT_F", "_EVT_R."},
                         {"_REC_F", "_REC_R."},
                         {"_PAKG_F", "_PAKG_R."},
                         {"_MAN_F", "_MAN_R."}})
            .extension(8)
            .scheme(),
        Row(R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_?F|_?PF|_?FK).(mp4|MP4|ts|TS))", "yyyy_MMdd_HHmmss",
            "{time}{rear}{ext}")
            .channel(7, {{"F", "R."}, {"PF", "PR."}, {"_FK", "_RK."}, {"_F", "_R."}})
            .extension(8)
            .scheme(),
        // The shifted names write each number with 4, 5 and 6 digits in turn.
        Row(R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d+)(A|PF|F).(MP4|MOV))", "yyyyMMdd_HHmmss",
            "{time}_{seq}{rear}{ext}")
            .sequence(7, 1)
            .sequenceWidths(5, {4, 5, 6})
            .channel(8, {{"A", "B."}, {"PF", "PR."}, {"F", "R."}})
            .extension(9)
            .scheme(),
        Row(R"((\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})_(\d+)(_?)(PF|F|PA|A)\.(MP4|MOV|TS))", "yyyyMMddHHmmss",
            "{time}_{seq}{group}{rear}{ext}")
            .sequence(7, 1)
            .copied(8)
            .channel(9, {{"A", "B."}, {"PF", "PR."}, {"F", "R."}, {"PA", "PB."}})
            .extension(10)
            .scheme(),
        Row(R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_FR|_PF).(MP4))", "yyyy_MMdd_HHmmss", "{time}{rear}{ext}")
            .channel(7, {{"_FR", "_RE."}, {"_PF", "_PR."}})
            .extension(8)
            .scheme(),
        Row(R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(F|FR|PF).(MP4))", "yyyy_MMdd_HHmmss", "{time}{rear}{ext}")
            .channel(7, {{"FR", "RE."}, {"PF", "PR."}, {"F", "R."}})
            .extension(8)
            .scheme(),
        // The rear keeps the front's number.
        Row(R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{6})(_?F|_?PF|_?FK).(mp4|MP4|TS|ts))",
            "yyyyMMdd_HHmmss", "{time}_{seq}{rear}{ext}")
            .sequence(7)
            .channel(8, {{"F", "R."}, {"PF", "PR."}, {"_FK", "_RK."}, {"_F", "_R."}})
            .extension(9)
            .scheme(),
        Row(R"((\d{2})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{3})_(FH|FR).(MP4|MOV|mp4))", "yyMMdd_HHmmss",
            "{time}_{seq}_{rear}.{ext}")
            .twoDigitYear()
            .sequence(7)
            .channel(8, {{"FR", "RE"}, {"FH", "RH"}})
            .extension(9)
            .scheme(),
        Row(R"((\d{4})_(\d{2})_(\d{2})_(\d{2})(\d{2})(\d{2})_(\w)_A.(MP4))", "yyyy_MM_dd_HHmmss",
            "{time}_{group}_B.{ext}")
            .copied(7)
            .extension(8)
            .scheme(),
        Row(R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{4})_(\w)_A.(MP4))", "yyyyMMdd_HHmmss",
            "{time}_{seq}_{group}_B.{ext}")
            .sequence(7)
            .copied(8)
            .extension(9)
            .scheme(),
        // Month, day, two-digit year.
        Row(R"((\d{2})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{6})A.(MP4|MOV|mp4))", "MMddyy_HHmmss",
            "{time}_{seq}B.{ext}")
            .twoDigitYear({{3, 1, 2, 4, 5, 6}})
            .sequence(7)
            .extension(8)
            .shiftedOnly()
            .scheme(),
    };
    static_assert(std::size(schemes) == size_t(RearNaming::Count), "one row per naming");
    return schemes[int(naming)];
}

} // namespace

bool find_rear_video_named(RearNaming naming, const QString &folderPath, const QString &frontText,
                           QString *outputPath)
{
    return find_rear_video(scheme_of(naming), folderPath, frontText, outputPath);
}
