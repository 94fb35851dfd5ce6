// The recorder's command line.
#pragma once

#include <string>

// Frame 0 of a recording is the black screen the intro shows before its first frame; frames 1
// to N are the first N frames of the show, one every 26 ms of intro time.
struct RecordOptions {
    int frames = 1500;     // frames of the show to record after frame 0
    bool cycle = false;    // record up to the end of the show's first cycle instead
    std::string pngFolder; // write PNG frames here (none when empty)
    int every = 1;         // write every n-th frame
    int from = 0;          // first frame to write
    std::string y4mPath;   // write a Y4M video stream here (none when empty; "-": standard output)
    std::string wavPath;   // write the music as a WAV file here (silent when empty)
    std::string videoPath; // encode video and sound with ffmpeg into this file (none when empty)
    std::string container; // of videoPath: "mp4" or "webm"
    bool force = false;    // write over existing files
    bool help = false;
    bool version = false;
};

// Fills `options` from the arguments; returns false with a one-line `error` for an unknown
// option, a bad value, or a command line that would write nothing.
bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error);

extern const char* const RecordUsage;
