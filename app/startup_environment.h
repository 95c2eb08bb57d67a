#pragma once
// Settings of the libraries that Qt reads from the environment, made by the program before
// they are read. A value the user has set stands.

// The GStreamer plugins the players pick from. The "bad" set holds the MPEG transport-stream
// demuxer that ".TS" cameras need, and also kmssink, a video sink for a bare console whose
// probe for a display device costs more than a second for every player made. The players
// never draw through it: it gets the rank NONE (GST_PLUGIN_FEATURE_RANK=kmssink:NONE).
// Called before the first player starts GStreamer.
void rank_out_console_video_sink();
