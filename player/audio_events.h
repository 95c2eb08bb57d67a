#pragma once
// Audio events across the loaded videos: the analysis under a progress dialog, the recount at
// the threshold, and the graph window's part in both.

// Pauses playback, analyses the sound of the enabled videos not analysed yet, recounts the
// events and redraws the speed graph; playback resumes when it ran before.
void find_audio_events();
// Recounts the events of every enabled, analysed video at the threshold setting, shows the
// total in the graph window and returns it.
int sum_audio_events();
