#pragma once
// The control center: videos, trips and geotags.

#include "my_dialog.h"

class QListWidget;

class controlCenterDialog : public myDialog
{
    Q_OBJECT

public:
    explicit controlCenterDialog(QWidget *parent = nullptr);

    // Enables or disables the buttons that need loaded videos, all together.
    void set_controls_disabled(bool disabled);
    // Marks the video's row, giving the previously marked row its normal look again.
    void highlight_movie_row(int block);
    void build_video_list();
    // Groups the videos into trips; each row of tripsListWidget carries, as Qt::UserRole
    // data, a text list whose first two entries are its first video and its video count.
    void build_trip_list();
    void show_trips_tab();

    QListWidget *tripsListWidget = nullptr;

    // Per playback tick: distances from the position to every geotag; block and point -1
    // (kNoSample) when no sample was found.
    void update_geotag_distances(bool hasAlt, int block, int point, double latitude,
                                 double longitude, double altitude);
};
