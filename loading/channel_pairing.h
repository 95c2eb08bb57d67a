#pragma once
// Turning the chosen video files into movie blocks: one block per front (first-channel)
// video, in list order, each given its rear (second-channel) video when one is on disk.
// A rear video the user picked gets no block of its own; it is found again for its front
// by the camera's naming scheme (name rules) or by the sibling folders some cameras use
// for the two channels (folder rules). Names are looked up whatever their letter case.

#include <QDir>
#include <QFileInfoList>
#include <QString>

// The file name (no folder) is that of a rear video, by its channel letters before the
// extension ("...R.MP4", "...B.MOV", "...CAM2_0001.MP4").
bool is_rear_video_name(const QString &fileName);

// The first front's file name carries a channel marker ("F.MP4", "_CAM1_", "A.MOV", ...):
// the load comes from a dual-channel camera and the name rules are tried.
bool is_dual_channel_name(const QString &fileName);

// The rear video of the front named frontName in folderPath by the first name rule whose
// pattern fits the name; "" when no rule fits or the deciding rule finds no file.
QString rear_by_name_rules(const QString &folderPath, const QString &frontName);

// The sibling-folder rule that the load folder's path selects ("HD2_F/", ".../Movie_Front",
// ".../Video_A_Front", ".../Protect_A_Front", ".../F", ".../FRONT").
struct FolderRule {
    enum Kind { None, Hd2, Movie, VideoProtect, F, Front };
    Kind kind = None;
    QString rearFolder; // the folder the rear videos lie in, as on disk; "" when there is none
};
FolderRule folder_rule_for(const QDir &loadFolder);
// The rear video of the front named frontName under the rule; "" when no candidate exists.
QString rear_by_folder_rule(const FolderRule &rule, const QString &frontName);

// Fills movieFile and movieFile2 of blocks 0 .. n-1 (the caller has reset them) from the
// list and returns n: at most kMaxBlocks fronts; later entries are ignored.
int pair_channels(const QFileInfoList &files, const QDir &loadFolder);
// How many front videos of the list pairing leaves out for the limit of kMaxBlocks.
int fronts_beyond_limit(const QFileInfoList &files);
