// Encodes a module description into the bytes of an XM file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace musicgen {

struct XmCell {
    uint8_t note = 0; // 1..96, 97 = key off
    uint8_t instrument = 0;
    uint8_t volume = 0; // volume column byte
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells; // rows * channel count, row after row
};

struct XmEnvelopePoint {
    uint16_t position = 0;
    uint16_t value = 0;
};

struct XmEnvelope {
    std::vector<XmEnvelopePoint> points; // empty: envelope off
    int sustainPoint = -1;               // -1: no sustain
    int loopStart = -1;                  // -1: no loop
    int loopEnd = -1;
};

enum class XmLoop { None, Forward, PingPong };

struct XmSample {
    std::string name;
    std::vector<int16_t> data; // always 16-bit here; `sixteenBit` says how it is stored
    bool sixteenBit = true;
    XmLoop loop = XmLoop::None;
    uint32_t loopStart = 0; // in frames
    uint32_t loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    std::array<uint8_t, 96> keymap{}; // sample slot per note
    XmEnvelope volumeEnvelope;
    XmEnvelope panningEnvelope;
    uint8_t vibratoType = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
    uint16_t fadeout = 0;
    std::vector<XmSample> samples;
};

struct XmModule {
    std::string name;
    std::string trackerName = "musicgen";
    int channelCount = 8;
    uint16_t restartPosition = 0;
    bool linearPeriods = true;
    uint16_t defaultSpeed = 6;
    uint16_t defaultBpm = 125;
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> EncodeXm(const XmModule& module);

} // namespace musicgen
