// The module's instruments, each with its synthesised samples.
#pragma once

#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmInstrument;

// Instrument numbers as the patterns use them (1-based).
enum InstrumentNumber : uint8_t {
    KickInstrument = 1,
    SnareInstrument,
    HatsInstrument, // closed below C-5, open from C-5 up
    BassInstrument,
    PadInstrument,
    LeadInstrument,
    BellInstrument,
    PluckInstrument,
    ZapInstrument,
    GateInstrument,
};

std::vector<XmInstrument> BuildInstruments();

} // namespace musicgen
