#pragma once
// Preferences: every control edits the live configuration at once and the whole record is
// saved after each change; there is no OK or Cancel, and closing applies once more. The
// Advanced tab also holds the addresses and keys of the web services.

#include "my_dialog.h"

#include <QString>

#include <functional>

class QCloseEvent;
class QLineEdit;
class QSpinBox;
class Ui_preferencesDialog;

// The object name of the page last made current in any Preferences window of this run
// (empty at start): the next window opens on it, whichever graph tabs it has.
extern QString lastPreferencesPage;

class preferencesDialog : public myDialog
{
    Q_OBJECT

public:
    explicit preferencesDialog(QWidget *parent = nullptr);
    ~preferencesDialog() override;

    void fill_preferences_widgets();
    // Moves the graph pages behind "Advanced" under the graph window's names and drops the
    // altitude, HDOP and satellite pages without data.
    void add_graph_tabs(bool hasAlt, bool hasHdop, bool hasSats);
    void show_system_language();
    // Makes current the first tab of that title: the untranslated title ("Advanced") or the
    // one shown. No match leaves the current tab.
    void select_tab(const QString &title);
    // Reads every control back into config, refreshes the windows and saves.
    void apply_preferences();
    // Stores the service addresses and the keys that were changed.
    void apply_services();

    // The information boxes and the question before clearing the cache; replaced in tests.
    struct Prompts {
        std::function<void(const QString &text)> inform;
        std::function<bool(const QString &text)> askYesNo;
    };
    Prompts prompts;

    Ui_preferencesDialog *ui = nullptr;
    QString languageAtOpen;

public slots:
    void reset_time_bias_button_clicked_slot();
    void tab_changed_slot(int tab);
    void outKm_button_clicked_slot();
    void outMiles_button_clicked_slot();
    void meters_button_clicked_slot();
    void feet_button_clicked_slot();
    void degC_button_clicked_slot();
    void degF_button_clicked_slot();
    void by_date_slot();
    void by_name_slot();
    void jpg_button_clicked_slot();
    void png_button_clicked_slot();
    void dark_mode_button_clicked_slot();
    void aspect_maintain_slot();
    void aspect_fill_slot();
    void twelveHour_button_clicked_slot();
    void twentyFourHour_button_clicked_slot();
    void update_preferences_slot();
    void update_max_speed_slot(const QString &text);
    void distance_ticks_slot(int value);
    void bearing_ticks_slot(int value);
    void speedDashcam_ticks_slot(int value);
    void alt_ticks_slot(int value);
    void hdop_ticks_slot(int value);
    void sats_ticks_slot(int value);
    void proxy_slot();
    void ignore_gps_slot();
    void click_to_go_graphs_slot();
    void invert_mouse_zoom_slot();
    void check_for_new_version_on_startup_slot();
    void auto_scale_route_clicked_slot();
    void fixed_scale_route_clicked_slot();
    void levels_combo_changed_slot(const QString &text);
    void markers_combo_changed_slot(int index);
    void markers_size_combo_changed_slot(int index);
    void language_combo_changed_slot(int index);
    void autoload_slot();
    void use_current_dir_slot();
    void windows_stay_on_top_slot();
    void geotag_address_slot();
    void cache_enabled_slot();
    void cache_reveal_slot();
    void cache_clear_slot();
    void auto_speedo_button_clicked_slot();
    void manual_speedo_button_clicked_slot();

    // The size that shows every page whole: the scrolling pages at their full height and
    // every tab's title, within the screen's free area.
    QSize content_size() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    // After the kept geometry is put back: never smaller than the content needs.
    void showEvent(QShowEvent *event) override;

private:
    void read_window_settings();
    // The lower-bound field, upper-bound field and tick box of a graph kind; null for the
    // G-force kind, which has none.
    QLineEdit *graph_min_field(int kind) const;
    QLineEdit *graph_max_field(int kind) const;
    QSpinBox *graph_ticks_box(int kind) const;
    void set_unit_labels();
    void show_route_speed();
    void show_scale_image(int index);
    void fill_services();

    // The fixed route speed as it was last shown: an unedited field is not read back, so
    // the rounding to whole units never moves the stored km/h value.
    QString shownVmaxText;
    // The service keys as filled, so that only a changed key reaches the credential store.
    QString shownKeys[4];
};
