#pragma once
// Questions about the screens and the processor, answered the Linux way.

// Largest device-pixel ratio of the screens, at least 1.0. Needs a QGuiApplication.
float max_screen_scale_factor();
// The program was built for 64-bit ARM.
bool is_arm64_build();
// Whether the program runs under binary translation: never on Linux, so 0.
int is_translated_process();
