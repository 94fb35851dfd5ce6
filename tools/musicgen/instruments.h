// The module's instruments, each with its synthesised samples.
#pragma once

#include <vector>

#include "xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmInstrument;

// Instrument numbers as the patterns use them (1-based).
enum InstrumentNumber : uint8_t {
    kKick = 1,
    kSnare,
    kHats, // closed below C-5, open from C-5 up
    kBass,
    kPad,
    kLead,
    kBell,
    kPluck,
    kZap,
    kGate,
};

std::vector<XmInstrument> BuildInstruments();

} // namespace musicgen
