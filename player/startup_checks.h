#pragma once

// True when ffmpeg was found; otherwise tells the user where it was looked for and ends
// the program.
bool require_ffmpeg();
