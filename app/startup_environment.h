#pragma once
// Settings of the libraries that Qt reads from the environment, made by the program before
// they are read. A value the user has set stands.

// How the windows and the map page are drawn. Through OpenGL, the program would load the
// system's GL driver (with Mesa's software rasteriser, all of LLVM) and keep a shared context
// for the web engine: a third of its memory at start-up, for pictures that the processor
// draws as well. So the program draws without OpenGL: Qt Quick's software scene graph (the
// web engine then composes the map page without the GPU) and no GL for the X11 windows
// (QT_QUICK_BACKEND=software, QT_XCB_GL_INTEGRATION=none). Called before the QApplication
// exists.
void prefer_software_rendering();

// The GStreamer plugins the players pick from. The "bad" set holds the MPEG transport-stream
// demuxer that ".TS" cameras need, and also kmssink, a video sink for a bare console whose
// probe for a display device costs more than a second for every player made. The players
// never draw through it: it gets the rank NONE (GST_PLUGIN_FEATURE_RANK=kmssink:NONE).
// Called before the first player starts GStreamer.
void rank_out_console_video_sink();
