#pragma once
// The settings keys of the windows' places and of the values each window or dialog keeps for
// itself, outside the preference record (configuration.h). Users' settings files hold these
// texts: they never change. A companion window's group is its title (geometry_group_name), the
// map's mapGroupName; the keys marked "configuration" live in kConfigurationGroup.

#include <QLatin1String>
#include <QString>

inline constexpr char kSizeKey[] = "size"; // a window's place, in the window's group
inline constexpr char kPosKey[] = "pos";
inline constexpr char kScreenGroup[] = "screen"; // the primary screen's size at the save, in a companion's group
inline constexpr char kScreenWidthKey[] = "width";
inline constexpr char kScreenHeightKey[] = "height";
inline constexpr char kMainWindowGroup[] = "mainWindow";
inline constexpr char kPipGroup[] = "pip"; // the rear picture inside the main window
inline constexpr char kPreferencesWindowGroup[] = "prefsWindow";
inline constexpr char kGraphVisibleKey[] = "graphVis"; // open at the end of the last run, in the window's group
inline constexpr char kMapVisibleKey[] = "mapVis";
inline constexpr char kDashboardVisibleKey[] = "dataVis";
inline constexpr char kControlCenterVisibleKey[] = "controlCenterVis";
inline constexpr char kMapShowRouteKey[] = "showRoute"; // the map's check boxes, in the map's group
inline constexpr char kMapShowMarkersKey[] = "showMarkers";
inline constexpr char kMapFollowKey[] = "follow";
inline constexpr char kMapLastPositionGroup[] = "mapWindow"; // the map's marker at the end of the last run
inline constexpr char kMapLastLatKey[] = "lastLat";
inline constexpr char kMapLastLonKey[] = "lastLon";
inline constexpr char kStartupCountKey[] = "startupCount";     // configuration; counted up at each start
inline constexpr char kSyncWindowsKey[] = "sync_windows";      // configuration
inline constexpr char kVehicleImageKey[] = "compassPointer";   // configuration; the dashboard's vehicle picture
inline constexpr char kMovieDirectoryKey[] = "movieDirectory"; // the folder of videos last loaded
inline constexpr char kImageExportDirectoryKey[] = "imageExportDirectory";
inline constexpr char kMovieExportDirectoryKey[] = "movieExportDirectory";
inline constexpr char kPipSizeKey[] = "pipSizePercentage"; // the clip export's picture-in-picture size
inline constexpr char kDataBrowserGroup[] = "Data Browser";
inline constexpr char kGpxVersionKey[] = "gpxVersion1"; // in kDataBrowserGroup

// The key "group/key", for one value of a group without opening the group.
inline QString group_key(const QString &group, const char *key)
{
    return group + QLatin1Char('/') + QLatin1String(key);
}
inline QString group_key(const char *group, const char *key)
{
    return group_key(QLatin1String(group), key);
}
