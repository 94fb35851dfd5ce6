// Writes frames as a YUV4MPEG2 stream (4:2:0, BT.601 limited range) that video encoders read.
// A frame is written on a thread of its own while the next one is made.
#pragma once

#include "background_writer.h"
#include "platform/frame.h"
#include "platform/output_file.h"
#include "yuv_planes.h"

#include <array>
#include <cstdint>
#include <string>

class Y4mWriter {
  public:
    // The frame rate as a fraction (the intro shows a frame every 26 ms: 500/13).
    Y4mWriter(int rateNumerator, int rateDenominator)
        : rateNumerator(rateNumerator), rateDenominator(rateDenominator) {}

    // Where the stream goes: opened or handed a pipe before the first frame. The stream header
    // is written with the first frame.
    platform::OutputFile& Output() { return file; }
    // Hands the frame to the writer; false, with `error`, once an earlier frame could not be
    // written. Finish reports the last frames' writes.
    bool WriteFrame(const platform::Frame& frame, std::string& error);
    // Waits until every frame is written, as it must be before the output is closed; false, with
    // `error`, if one could not be.
    bool Finish(std::string& error);

  private:
    // Planes being written, and the turn under which they were handed to the writer.
    struct Slot {
        YuvPlanes planes;
        std::uint64_t turn = 0;
    };

    platform::OutputFile file;
    int rateNumerator;
    int rateDenominator;
    std::string header; // the stream's, made with the first frame
    // Frames take turns in two slots: one is written while the next frame is converted into the
    // other. Each slot keeps the frame before last, from which only what changed is converted.
    std::array<Slot, 2> slots;
    int nextSlot = 0;
    // Its thread starts with the recorder, before the frame loop's threads are kept to one core,
    // and ends before `file` goes.
    BackgroundWriter writer{file};
};
