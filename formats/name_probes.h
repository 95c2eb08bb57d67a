#pragma once
// Probes that start from the name of the probe video (the first-channel video of block
// probe_index): the file-name patterns of cameras that record MPEG transport streams (some
// then confirm with a text at the start of the file) and a ".info" file beside the video. The
// patterns are case-sensitive and may match anywhere in the text; their "." stands for any
// character.

class MainWindow;

// "\d{14}_\d{6}.TS" in the absolute path (VIOFO_A119G_V3_TS).
bool probe_ts_viofo();
// "\d{4}_\d{4}_\d{6}_F.TS" in the absolute path and "INNOVV5" near the start (INNOVV_K5_TS).
bool probe_ts_innovv_k5(MainWindow *window);
// "\d{8}_\d{6}_FK?.TS" in the absolute path and "INNOVV" near the start (INNOVV_K3_TS).
bool probe_ts_innovv_k3(MainWindow *window);
// "\d{8}_\d{6}_F.TS" in the absolute path and "NOVATEK" near the start (INNOVV_K2_TS).
bool probe_ts_innovv_k2(MainWindow *window);
// "\d{14}_\d{6}A.TS" in the file name (BLUESKYSEA_B4K_TS).
bool probe_ts_blueskysea();
// The video's name with ".info" in place of its extension (in any letter case) names a file
// that can be read.
bool probe_info_sidecar();
