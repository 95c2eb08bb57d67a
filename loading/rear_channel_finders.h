#pragma once
// Finding the rear (second-channel) video that a dual-channel camera wrote beside a front
// video. One finder per camera naming scheme; the pairing step of a load calls the one whose
// front-name rule the file name fits.
//
// Every finder takes the absolute path of the front video's folder (no trailing separator)
// and the front video's file name (any text containing it, such as the whole path, works as
// well: the name pattern is searched anywhere in it). It returns true when a rear video
// exists, in any letter case; *outputPath is then its full path as the folder spells it.
// On false *outputPath holds the last path tried (or the front text when none was) and
// means nothing to the caller.
//
// The rear file may carry a time up to six seconds away from the front's and, in schemes with
// a sequence number, a number up to four away; the date-time is local time of this computer.

#include <QString>

// The naming schemes; each finder below is one of them.
enum class RearNaming {
    Y4MdHmsSeq,
    YmdHmsSuffix,
    Y4MdHmsFk,
    YmdHmsSeq,
    YmdhmsSeq,
    Y4MdHmsFr,
    Y4MdHmsF,
    YmdHmsSeq6,
    YyHmsSeq3,
    YMDHmsA,
    YmdHmsSeq4A,
    YyHmsSeq6A,
    Count
};

bool find_rear_video_named(RearNaming naming, const QString &folderPath, const QString &frontText,
                           QString *outputPath);

template <RearNaming naming>
bool find_rear_video_of(const QString &folderPath, const QString &frontText, QString *outputPath)
{
    return find_rear_video_named(naming, folderPath, frontText, outputPath);
}

using RearVideoFinder = bool (*)(const QString &, const QString &, QString *);

// Front 2021_0315_142530_0012A.MP4 -> rear 2021_0315_142530_0013B.MP4.
constexpr RearVideoFinder find_rear_video_y4_md_hms_seq = find_rear_video_of<RearNaming::Y4MdHmsSeq>;
// Front 20210315_142530_EVT_F.TS -> rear 20210315_142530_EVT_R.TS.
constexpr RearVideoFinder find_rear_video_ymd_hms_suffix = find_rear_video_of<RearNaming::YmdHmsSuffix>;
// Front 2021_0315_142530_FK.ts -> rear 2021_0315_142530_RK.ts.
constexpr RearVideoFinder find_rear_video_y4_md_hms_fk = find_rear_video_of<RearNaming::Y4MdHmsFk>;
// Front 20210315_142530_0012F.MP4 -> rear 20210315_142530_00013R.MP4.
constexpr RearVideoFinder find_rear_video_ymd_hms_seq = find_rear_video_of<RearNaming::YmdHmsSeq>;
// Front 20210315142530_000012_PA.MP4 -> rear 20210315142530_000013_PB.MP4.
constexpr RearVideoFinder find_rear_video_ymdhms_seq = find_rear_video_of<RearNaming::YmdhmsSeq>;
// Front 2021_0315_142530_FR.MP4 -> rear 2021_0315_142530_RE.MP4.
constexpr RearVideoFinder find_rear_video_y4_md_hms_fr = find_rear_video_of<RearNaming::Y4MdHmsFr>;
// Front 2021_0315_142530F.MP4 -> rear 2021_0315_142530R.MP4.
constexpr RearVideoFinder find_rear_video_y4_md_hms_f = find_rear_video_of<RearNaming::Y4MdHmsF>;
// Front 20210315_142530_000123_FK.TS -> rear 20210315_142530_000123_RK.TS.
constexpr RearVideoFinder find_rear_video_ymd_hms_seq6 = find_rear_video_of<RearNaming::YmdHmsSeq6>;
// Front 210315_142530_012_FH.MOV -> rear 210315_142530_012_RH.MOV.
constexpr RearVideoFinder find_rear_video_yy_hms_seq3 = find_rear_video_of<RearNaming::YyHmsSeq3>;
// Front 2021_03_15_142530_N_A.MP4 -> rear 2021_03_15_142530_N_B.MP4.
constexpr RearVideoFinder find_rear_video_y_m_d_hms_a = find_rear_video_of<RearNaming::YMDHmsA>;
// Front 20210315_142530_0042_E_A.MP4 -> rear 20210315_142530_0042_E_B.MP4.
constexpr RearVideoFinder find_rear_video_ymd_hms_seq4_a = find_rear_video_of<RearNaming::YmdHmsSeq4A>;
// Front 031521_142530_000123A.MP4 -> rear 031521_142530_000123B.MP4.
constexpr RearVideoFinder find_rear_video_yy_hms_seq6_a = find_rear_video_of<RearNaming::YyHmsSeq6A>;
