// The recorder's command line.
#pragma once

#include <string>

struct RecordOptions {
    int frames = 1500;      // frames to run the intro for
    std::string pngFolder;  // write PNG frames here (none when empty)
    int every = 1;          // write every n-th frame
    int from = 0;           // first frame to write
    std::string y4mPath;    // write a Y4M video stream here (none when empty)
    std::string wavPath;    // write the music as a WAV file here (silent when empty)
    bool help = false;
};

// Fills `options` from the arguments; returns false with a one-line `error` for an unknown
// option or a bad value.
bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error);

extern const char* const RecordUsage;
