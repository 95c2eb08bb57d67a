#include "rear_channel_finders.h"

#include "rear_name_scheme.h"

// One row per camera naming scheme. The front patterns are searched anywhere in the text, so
// they carry no anchors; an unescaped dot before the extension admits any character there.

namespace {

using Letters = std::vector<std::pair<QString, QString>>;

RearNameScheme make_scheme(const char *pattern, const char *writeFormat, const char *layout)
{
    RearNameScheme s;
    s.frontPattern = QRegularExpression(QString::fromLatin1(pattern));
    s.readDateFormat = QStringLiteral("yyyyMMdd");
    s.writeFormat = QString::fromLatin1(writeFormat);
    s.layout = QString::fromLatin1(layout);
    return s;
}

// Front 2021_0315_142530_0012A.MP4 -> rear 2021_0315_142530_0013B.MP4.
const RearNameScheme &y4_md_hms_seq()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)_(\d+)(A|F|PF).(MP4|MOV|mp4))",
            "yyyy_MMdd_HHmmss", "{time}_{seq}{rear}{ext}");
        s.sequenceGroup = 7;
        s.unshiftedSequenceStep = 1;
        s.channelGroup = 8;
        s.channelLetters = Letters{{"A", "B."}, {"PF", "PR."}, {"F", "R."}};
        s.extensionGroup = 9;
        return s;
    }();
    return s;
}

// Front 20210315_142530_EVT_F.TS -> rear 20210315_142530_EVT_R.TS.
const RearNameScheme &ymd_hms_suffix()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d\d\d\d)(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_?A|_?F|_?PF|_?FP|_?FG|_?FK|_?EVT_F|_?REC_F|_?PAKG_F|_?MAN_F).(MP4|MOV|TS))",
            "yyyyMMdd_HHmmss", "{time}{rear}{ext}");
        s.channelGroup = 7;
        s.channelLetters = Letters{{"A", "B."},         {"PF", "PR."},         {"_PF", "_PR."},
                                   {"_FK", "_RK."},     {"_FP", "_RP."},       {"_FG", "_RG."},
                                   {"F", "R."},         {"_F", "_R."},         {"_EVT_F", "_EVT_R."},
                                   {"_REC_F", "_REC_R."}, {"_PAKG_F", "_PAKG_R."}, {"_MAN_F", "_MAN_R."}};
        s.extensionGroup = 8;
        return s;
    }();
    return s;
}

// Front 2021_0315_142530_FK.ts -> rear 2021_0315_142530_RK.ts.
const RearNameScheme &y4_md_hms_fk()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_?F|_?PF|_?FK).(mp4|MP4|ts|TS))",
            "yyyy_MMdd_HHmmss", "{time}{rear}{ext}");
        s.channelGroup = 7;
        s.channelLetters = Letters{{"F", "R."}, {"PF", "PR."}, {"_FK", "_RK."}, {"_F", "_R."}};
        s.extensionGroup = 8;
        return s;
    }();
    return s;
}

// Front 20210315_142530_0012F.MP4 -> rear 20210315_142530_00013R.MP4; the shifted names
// write each number with 4, 5 and 6 digits in turn.
const RearNameScheme &ymd_hms_seq()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d+)(A|PF|F).(MP4|MOV))",
            "yyyyMMdd_HHmmss", "{time}_{seq}{rear}{ext}");
        s.sequenceGroup = 7;
        s.unshiftedSequenceStep = 1;
        s.unshiftedSequenceWidth = 5;
        s.shiftedSequenceWidths = {4, 5, 6};
        s.channelGroup = 8;
        s.channelLetters = Letters{{"A", "B."}, {"PF", "PR."}, {"F", "R."}};
        s.extensionGroup = 9;
        return s;
    }();
    return s;
}

// Front 20210315142530_000012_PA.MP4 -> rear 20210315142530_000013_PB.MP4.
const RearNameScheme &ymdhms_seq()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})_(\d+)(_?)(PF|F|PA|A)\.(MP4|MOV|TS))",
            "yyyyMMddHHmmss", "{time}_{seq}{group}{rear}{ext}");
        s.sequenceGroup = 7;
        s.unshiftedSequenceStep = 1;
        s.copiedGroup = 8;
        s.channelGroup = 9;
        s.channelLetters = Letters{{"A", "B."}, {"PF", "PR."}, {"F", "R."}, {"PA", "PB."}};
        s.extensionGroup = 10;
        return s;
    }();
    return s;
}

// Front 2021_0315_142530_FR.MP4 -> rear 2021_0315_142530_RE.MP4.
const RearNameScheme &y4_md_hms_fr()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(_FR|_PF).(MP4))",
            "yyyy_MMdd_HHmmss", "{time}{rear}{ext}");
        s.channelGroup = 7;
        s.channelLetters = Letters{{"_FR", "_RE."}, {"_PF", "_PR."}};
        s.extensionGroup = 8;
        return s;
    }();
    return s;
}

// Front 2021_0315_142530F.MP4 -> rear 2021_0315_142530R.MP4.
const RearNameScheme &y4_md_hms_f()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d\d\d\d)_(\d\d)(\d\d)_(\d\d)(\d\d)(\d\d)(F|FR|PF).(MP4))",
            "yyyy_MMdd_HHmmss", "{time}{rear}{ext}");
        s.channelGroup = 7;
        s.channelLetters = Letters{{"FR", "RE."}, {"PF", "PR."}, {"F", "R."}};
        s.extensionGroup = 8;
        return s;
    }();
    return s;
}

// Front 20210315_142530_000123_FK.TS -> rear 20210315_142530_000123_RK.TS (same number).
const RearNameScheme &ymd_hms_seq6()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{6})(_?F|_?PF|_?FK).(mp4|MP4|TS|ts))",
            "yyyyMMdd_HHmmss", "{time}_{seq}{rear}{ext}");
        s.sequenceGroup = 7;
        s.channelGroup = 8;
        s.channelLetters = Letters{{"F", "R."}, {"PF", "PR."}, {"_FK", "_RK."}, {"_F", "_R."}};
        s.extensionGroup = 9;
        return s;
    }();
    return s;
}

// Front 210315_142530_012_FH.MOV -> rear 210315_142530_012_RH.MOV; two-digit years.
const RearNameScheme &yy_hms_seq3()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{2})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{3})_(FH|FR).(MP4|MOV|mp4))",
            "yyMMdd_HHmmss", "{time}_{seq}_{rear}.{ext}");
        s.readDateFormat = QStringLiteral("yyMMdd");
        s.sequenceGroup = 7;
        s.channelGroup = 8;
        s.channelLetters = Letters{{"FR", "RE"}, {"FH", "RH"}};
        s.extensionGroup = 9;
        return s;
    }();
    return s;
}

// Front 2021_03_15_142530_N_A.MP4 -> rear 2021_03_15_142530_N_B.MP4.
const RearNameScheme &y_m_d_hms_a()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{4})_(\d{2})_(\d{2})_(\d{2})(\d{2})(\d{2})_(\w)_A.(MP4))",
            "yyyy_MM_dd_HHmmss", "{time}_{group}_B.{ext}");
        s.copiedGroup = 7;
        s.extensionGroup = 8;
        return s;
    }();
    return s;
}

// Front 20210315_142530_0042_E_A.MP4 -> rear 20210315_142530_0042_E_B.MP4.
const RearNameScheme &ymd_hms_seq4_a()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{4})_(\w)_A.(MP4))",
            "yyyyMMdd_HHmmss", "{time}_{seq}_{group}_B.{ext}");
        s.sequenceGroup = 7;
        s.copiedGroup = 8;
        s.extensionGroup = 9;
        return s;
    }();
    return s;
}

// Front 031521_142530_000123A.MP4 (month, day, two-digit year) -> rear ..._000123B.MP4.
// No unshifted name first: the probes start at the earliest second of the window.
const RearNameScheme &yy_hms_seq6_a()
{
    static const RearNameScheme s = [] {
        RearNameScheme s = make_scheme(
            R"((\d{2})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{6})A.(MP4|MOV|mp4))",
            "MMddyy_HHmmss", "{time}_{seq}B.{ext}");
        s.dateGroups = {{3, 1, 2, 4, 5, 6}};
        s.readDateFormat = QStringLiteral("yyMMdd");
        s.sequenceGroup = 7;
        s.extensionGroup = 8;
        s.unshiftedFirst = false;
        return s;
    }();
    return s;
}

} // namespace

bool find_rear_video_y4_md_hms_seq(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(y4_md_hms_seq(), folderPath, frontText, outputPath);
}

bool find_rear_video_ymd_hms_suffix(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(ymd_hms_suffix(), folderPath, frontText, outputPath);
}

bool find_rear_video_y4_md_hms_fk(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(y4_md_hms_fk(), folderPath, frontText, outputPath);
}

bool find_rear_video_ymd_hms_seq(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(ymd_hms_seq(), folderPath, frontText, outputPath);
}

bool find_rear_video_ymdhms_seq(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(ymdhms_seq(), folderPath, frontText, outputPath);
}

bool find_rear_video_y4_md_hms_fr(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(y4_md_hms_fr(), folderPath, frontText, outputPath);
}

bool find_rear_video_y4_md_hms_f(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(y4_md_hms_f(), folderPath, frontText, outputPath);
}

bool find_rear_video_ymd_hms_seq6(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(ymd_hms_seq6(), folderPath, frontText, outputPath);
}

bool find_rear_video_yy_hms_seq3(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(yy_hms_seq3(), folderPath, frontText, outputPath);
}

bool find_rear_video_y_m_d_hms_a(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(y_m_d_hms_a(), folderPath, frontText, outputPath);
}

bool find_rear_video_ymd_hms_seq4_a(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(ymd_hms_seq4_a(), folderPath, frontText, outputPath);
}

bool find_rear_video_yy_hms_seq6_a(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video(yy_hms_seq6_a(), folderPath, frontText, outputPath);
}
