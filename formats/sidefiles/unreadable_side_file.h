#pragma once
// A GPS side file found for a video that gives the video nothing is named at the end of the
// load, never passed over in silence: one that cannot be opened, and one that holds bytes but
// not one record its reader knows (a damaged or cut file, a file of another kind). An empty
// file is what a camera leaves when it had nothing to log: it is not named. A file that serves
// several videos is named for each of them; the end of the load names it once.

class QFile;
struct MovieBlock;

// Once the reader is done with the video's side file: file is still open, or was never opened
// because it could not be; records is how many records of its kind the reader found in it,
// stored or not (0 when the file was found damaged and nothing of it is kept). Sets the
// block's unreadableSideFile to the file's path when it counts as unreadable, else clears it.
void note_side_file_outcome(MovieBlock &block, const QFile &file, int records);
