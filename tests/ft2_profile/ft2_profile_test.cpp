// What the ft2 profile plays, case by case: one tiny module per feature, rendered by our player
// and by Debian's openmpt123, compared tick by tick (onsets, level, pitch, balance of each side).
// Channel 1 of a case is panned hard left (800) and channel 2 hard right (8FF) where both play,
// so that each side shows one channel. FT2_CASES_KEEP=DIR also writes each case's module to DIR,
// to listen to or to render with other players.
#include "feature_module.h"
#include "peer_comparison.h"
#include "renders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ft2cases {
namespace {

// A steady note measures to 2e-6 in both renders; ours plays whole Hz (the sample rate is
// truncated: 1.2e-4 at C-4's 8363 Hz). The smallest pitch step an effect makes, one period unit
// (1/64 semitone), is 9e-4.
constexpr double PitchTolerance = 0.0003;

struct FeatureCase {
    const char* name;
    FeatureModule module;
    double pitchTolerance = PitchTolerance;
};

XmCell Note(std::uint8_t note, std::uint8_t instrument = Sine, std::uint8_t effect = 0,
            std::uint8_t parameter = 0) {
    return {.note = note, .instrument = instrument, .effect = effect, .parameter = parameter};
}

XmCell Fx(std::uint8_t effect, std::uint8_t parameter) {
    return {.effect = effect, .parameter = parameter};
}

XmCell Ex(int command, int nibble) {
    return Fx(EffectExtended, static_cast<std::uint8_t>(command << 4 | nibble));
}

XmCell VolumeOnly(std::uint8_t volume) {
    return {.volume = volume};
}

XmCell WithVolume(XmCell cell, std::uint8_t volume) {
    cell.volume = volume;
    return cell;
}

// A note on each channel, hard left and hard right.
std::vector<PlacedCell> TwoSides() {
    return {{0, 0, Note(C4, Sine, EffectSetPanning, 0x00)},
            {0, 1, Note(G4, Sine, EffectSetPanning, 0xFF)}};
}

std::vector<PlacedCell> Plus(std::vector<PlacedCell> cells, std::vector<PlacedCell> more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

void SustainedVolumeEnvelope(XmInstrument& instrument) {
    instrument.volumeEnvelope = {.points = {{0, 64}, {16, 64}},
                                 .sustainPoint = 0,
                                 .type = format::xm::EnvelopeOn | format::xm::EnvelopeSustain};
}

const FeatureCase Cases[] = {
    // The harness on plain things.
    {"PlainNote", {.rows = 4, .cells = {{0, 0, Note(C4)}}}},
    {"VolumeSlide",
     {.cells = {{0, 0, Note(C4)},
                {1, 0, Fx(EffectVolumeSlide, 0x04)},
                {2, 0, Fx(EffectVolumeSlide, 0x00)},
                {4, 0, Fx(EffectVolumeSlide, 0x20)}}}},
    {"Portamento",
     {.cells = {{0, 0, Note(C4)},
                {1, 0, Fx(EffectPortamentoUp, 0x08)},
                {2, 0, Fx(EffectPortamentoDown, 0x04)},
                {4, 0, Note(G4, 0, EffectTonePortamento, 0x10)},
                {5, 0, Fx(EffectTonePortamento, 0x00)}}}},
    {"Vibrato",
     {.cells = {{0, 0, Note(C4, Sine, EffectVibrato, 0x48)},
                {1, 0, Fx(EffectVibrato, 0x00)},
                {2, 0, Fx(EffectVibrato, 0x00)}}}},
    // Panning 0 is on the left.
    {"Panning",
     {.cells = {{0, 0, Note(C4, Sine, EffectSetPanning, 0x00)},
                {2, 0, Fx(EffectSetPanning, 0xFF)},
                {4, 0, Fx(EffectSetPanning, 0x40)},
                {6, 0, Fx(EffectSetPanning, 0xC0)}}}},

    // Where FT2 differs from the older dialect.
    // The note is picked by (speed - tick) mod 3: tick 1 plays +7, tick 2 +4.
    {"ArpeggioOrder",
     {.rows = 2,
      .cells = {{0, 0, Note(C4, Sine, EffectArpeggio, 0x47)}, {1, 0, Fx(EffectArpeggio, 0x47)}}}},
    // Without a volume envelope a key-off silences the note, on tick 3 of row 1.
    {"KeyOffAtTick", {.rows = 4, .cells = {{0, 0, Note(C4)}, {1, 0, Fx(EffectKeyOff, 3)}}}},
    // K at or beyond the speed never comes.
    {"KeyOffBeyondSpeed",
     {.rows = 4,
      .cells = {{0, 0, Note(C4)}, {1, 0, Fx(EffectKeyOff, 6)}, {2, 0, Fx(EffectKeyOff, 9)}}}},
    // G in channel 2 lowers channel 1 on the same tick.
    {"GlobalVolumeAtOnce",
     {.rows = 4, .cells = Plus(TwoSides(), {{2, 1, Fx(EffectSetGlobalVolume, 0x10)}})}},
    // Each channel keeps its own H memory: channel 2's H00 repeats its own slide, not channel 1's.
    {"GlobalSlideMemory",
     {.cells = Plus(TwoSides(), {{1, 0, Fx(EffectGlobalVolumeSlide, 0x02)},
                                 {2, 1, Fx(EffectGlobalVolumeSlide, 0x10)},
                                 {3, 0, Fx(EffectGlobalVolumeSlide, 0x00)},
                                 {4, 1, Fx(EffectGlobalVolumeSlide, 0x00)}})}},
    // With the volume envelope's sustain on, L also moves the panning envelope.
    {"EnvelopePositionMovesPanning",
     {.cells = {{0, 0, Note(C4)}, {2, 0, Fx(EffectEnvelopePosition, 0x20)}},
      .shapeSine =
          [](XmInstrument& instrument) {
              SustainedVolumeEnvelope(instrument);
              instrument.panningEnvelope = {.points = {{0, 0}, {64, 64}},
                                            .type = format::xm::EnvelopeOn};
          }}},
    // R's counter runs across rows and restarts with a note; each nibble keeps its own memory.
    {"MultiRetrigCounter",
     {.rows = 6,
      .cells = {{0, 0, Note(C4, QuietStart, EffectMultiRetrig, 0x04)},
                {1, 0, Fx(EffectMultiRetrig, 0x00)},
                {2, 0, Note(C4, QuietStart, EffectMultiRetrig, 0x00)},
                {3, 0, Fx(EffectMultiRetrig, 0x30)},
                {4, 0, Fx(EffectMultiRetrig, 0x00)}}}},
    // 9xx without a note does nothing: neither silences the note (06 lies at the sample's end)
    // nor waits for the next note, which starts at the sample's beginning. With a note, 04 plays
    // from inside the loop, and 06 (the sample's end) and 02 (between the loop's end and the
    // sample's) play nothing. xmp plays 02 from the offset; openmpt123 is followed.
    {"SampleOffset",
     {.cells = {{0, 0, Note(C4, QuietStart, EffectSampleOffset, 0x04)},
                {2, 0, Fx(EffectSampleOffset, 0x06)},
                {3, 0, Fx(EffectSampleOffset, 0x02)},
                {4, 0, Note(C4, QuietStart)},
                {6, 0, Note(C4, QuietStart, EffectSampleOffset, 0x06)},
                {7, 0, Note(C4, QuietStart, EffectSampleOffset, 0x02)}}}},
    // F00 is ignored: the song goes on at speed 6.
    {"SpeedZeroIgnored",
     {.rows = 4, .cells = {{0, 0, Note(C4)}, {1, 0, Fx(EffectSetSpeed, 0x00)}}}},
    // The volume column's 6x/7x slide on ticks 1-5 only.
    {"VolumeColumnSlides",
     {.cells = {{0, 0, Note(C4)},
                {1, 0, VolumeOnly(VolumeColumn(6, 4))},
                {3, 0, VolumeOnly(VolumeColumn(7, 2))}}}},
    // The volume column's Dx/Ex slide the panning on ticks 1-5 only, and stop at 0 and 255.
    {"VolumeColumnPanningSlides",
     {.cells = {{0, 0, Note(C4, Sine, EffectSetPanning, 0xC0)},
                {1, 0, VolumeOnly(VolumeColumn(0xE, 4))},
                {2, 0, VolumeOnly(VolumeColumn(0xE, 0xF))},
                {3, 0, VolumeOnly(VolumeColumn(0xD, 8))},
                {4, 0, Fx(EffectSetPanning, 0x10)},
                {5, 0, VolumeOnly(VolumeColumn(0xD, 0xF))}}}},
    // The volume column's Fx glides to the note.
    {"VolumeColumnTonePorta",
     {.cells = {{0, 0, Note(C4)},
                {2, 0, WithVolume(Note(G4, 0), VolumeColumn(0xF, 4))},
                {3, 0, VolumeOnly(VolumeColumn(0xF, 0))}}}},
    // A volume envelope of one point stays on: half volume, and a key-off fades instead of
    // cutting.
    {"OnePointVolumeEnvelope",
     {.cells = {{0, 0, Note(C4)}, {3, 0, Note(KeyOff, 0)}},
      .shapeSine =
          [](XmInstrument& instrument) {
              instrument.volumeEnvelope = {.points = {{0, 32}}, .type = format::xm::EnvelopeOn};
              instrument.fadeout = 0x800;
          }}},
    // Key-off without a volume envelope sets the volume to 0; a later volume makes it heard.
    {"KeyOffThenVolume",
     {.cells = {{0, 0, Note(C4)},
                {1, 0, Note(KeyOff, 0)},
                {3, 0, Fx(EffectSetVolume, 0x20)},
                {5, 0, VolumeOnly(Volume(64))}}}},
    // An instrument number without a note keeps the sounding sample where it is (QuietStart's
    // quiet frames are not heard) and takes that sample's defaults, volume 64 and panning in the
    // middle, not SoftSine's.
    {"InstrumentWithoutNote",
     {.cells = {{0, 0, WithVolume(Note(C4), Volume(16))},
                {2, 0, {.instrument = QuietStart}},
                {4, 0, {.instrument = SoftSine}},
                {6, 0, {.instrument = Sine}}}}},
    // A new note restarts the vibrato's phase, unless the waveform says not to (E44).
    {"VibratoPhaseOnNote",
     {.cells = {{0, 0, Note(C4, Sine, EffectVibrato, 0x4C)},
                {1, 0, Note(C4, 0, EffectVibrato, 0x00)},
                {2, 0, Ex(4, 4)},
                {3, 0, Note(C4, 0, EffectVibrato, 0x00)},
                {4, 0, Note(C4, 0, EffectVibrato, 0x00)}}}},
    {"TremoloPhaseOnNote",
     {.cells = {{0, 0, Note(C4, Sine, EffectTremolo, 0x4C)},
                {1, 0, Note(C4, 0, EffectTremolo, 0x00)},
                {2, 0, Ex(7, 4)},
                {3, 0, Note(C4, 0, EffectTremolo, 0x00)},
                {4, 0, Note(C4, 0, EffectTremolo, 0x00)}}}},
    // Vibrato depth 1..3 moves the pitch (not rounded to a multiple of 4), with FT2's sine.
    {"VibratoSmallDepth",
     {.cells = {{0, 0, Note(C4, Sine, EffectVibrato, 0x81)},
                {1, 0, Fx(EffectVibrato, 0x82)},
                {2, 0, Fx(EffectVibrato, 0x83)},
                {3, 0, Fx(EffectVibrato, 0x00)}}}},
    // With the Amiga table, vibrato and auto-vibrato start upwards as with the linear one.
    {"AmigaVibratoDirection",
     {.rows = 3,
      .cells = {{0, 0, Note(C4, Sine, EffectVibrato, 0x4F)}, {1, 0, Fx(EffectVibrato, 0x00)}},
      .amigaTable = true}},
    {"AmigaAutoVibratoDirection",
     {.rows = 3,
      .cells = {{0, 0, Note(C4)}},
      .amigaTable = true,
      .shapeSine =
          [](XmInstrument& instrument) {
              instrument.vibratoDepth = 15;
              instrument.vibratoRate = 16;
          }}},
    {"AutoVibrato",
     {.rows = 3,
      .cells = {{0, 0, Note(C4)}},
      .shapeSine =
          [](XmInstrument& instrument) {
              instrument.vibratoDepth = 15;
              instrument.vibratoRate = 16;
          }}},
    // Panning 0x78 with the envelope at its top: 120 + 3.75 * 32 = 240, not 120 + 3 * 32.
    {"PanningEnvelopeScale",
     {.rows = 3,
      .cells = {{0, 0, Note(C4, Sine, EffectSetPanning, 0x78)}},
      .shapeSine =
          [](XmInstrument& instrument) {
              instrument.panningEnvelope = {.points = {{0, 64}}, .type = format::xm::EnvelopeOn};
          }}},
    // With the Amiga table, C-4 (period 1712) plays at 8363 * 1712 / 1712 = 8363 Hz; the clock
    // 14317056 would give 8362 Hz, 1.2e-4 lower, which the tolerance shows on a steady note.
    {"AmigaClock", {.rows = 3, .cells = {{0, 0, Note(C4)}}, .amigaTable = true}, 0.00002},

    // The E commands.
    {"E1FinePortaUp",
     {.cells = {{0, 0, Note(C4)}, {1, 0, Ex(1, 8)}, {2, 0, Ex(1, 0)}, {3, 0, Ex(1, 0xF)}}}},
    {"E2FinePortaDown",
     {.cells = {{0, 0, Note(C4)}, {1, 0, Ex(2, 8)}, {2, 0, Ex(2, 0)}, {3, 0, Ex(2, 0xF)}}}},
    // Glissando: the tone portamento moves in whole semitones, reaching G-4 in row 4. What is
    // heard when a glide stops between two notes is left out: openmpt123 keeps the semitone, xmp
    // plays the glide's own period.
    {"E3Glissando",
     {.cells = {{0, 0, Note(C4)},
                {1, 0, Ex(3, 1)},
                {2, 0, Note(G4, 0, EffectTonePortamento, 0x08)},
                {3, 0, Fx(EffectTonePortamento, 0x00)},
                {4, 0, Fx(EffectTonePortamento, 0x00)}}}},
    // Vibrato waveforms: ramp down, square.
    {"E4VibratoWaveform",
     {.cells = {{0, 0, Ex(4, 1)},
                {1, 0, Note(C4, Sine, EffectVibrato, 0x8C)},
                {2, 0, Fx(EffectVibrato, 0x00)},
                {3, 0, Ex(4, 2)},
                {4, 0, Note(C4, Sine, EffectVibrato, 0x8C)},
                {5, 0, Fx(EffectVibrato, 0x00)}}}},
    // Fine-tune for the note on the same row.
    {"E5FineTune",
     {.cells = {{0, 0, Note(C4, Sine, EffectExtended, 0x5C)},
                {2, 0, Note(C4, Sine, EffectExtended, 0x54)},
                {4, 0, Note(C4)}}}},
    // Rows 1-2 play three times; the slide shows which pass is heard.
    {"E6PatternLoop",
     {.rows = 4,
      .cells = {{0, 0, Note(C4)},
                {1, 0, Ex(6, 0)},
                {2, 0, Ex(6, 2)},
                {1, 1, Fx(EffectVolumeSlide, 0x04)}}}},
    {"E7TremoloWaveform",
     {.cells = {{0, 0, Ex(7, 1)},
                {1, 0, Note(C4, Sine, EffectTremolo, 0x8C)},
                {2, 0, Fx(EffectTremolo, 0x00)},
                {3, 0, Ex(7, 2)},
                {4, 0, Note(C4, Sine, EffectTremolo, 0x8C)},
                {5, 0, Fx(EffectTremolo, 0x00)}}}},
    // Retrigger every 2 ticks: the quiet start comes back each time.
    {"E9Retrigger",
     {.rows = 4, .cells = {{0, 0, Note(C4, QuietStart, EffectExtended, 0x92)}, {2, 0, Ex(9, 4)}}}},
    // EA and EB on tick 0 only, each with its own memory.
    {"EAFineVolumeUp",
     {.cells = {{0, 0, WithVolume(Note(C4), Volume(32))},
                {1, 0, Ex(0xA, 8)},
                {2, 0, Ex(0xA, 0)},
                {3, 0, Ex(0xB, 2)},
                {4, 0, Ex(0xA, 0)}}}},
    {"EBFineVolumeDown",
     {.cells = {{0, 0, WithVolume(Note(C4), Volume(48))},
                {1, 0, Ex(0xB, 8)},
                {2, 0, Ex(0xB, 0)},
                {3, 0, Ex(0xA, 2)},
                {4, 0, Ex(0xB, 0)}}}},
    // Cut on tick 3, and on tick 0.
    {"ECNoteCut",
     {.rows = 4,
      .cells = {{0, 0, Note(C4, Sine, EffectExtended, 0xC3)},
                {2, 0, Note(C4, Sine, EffectExtended, 0xC0)}}}},
    // The note starts on tick 3 of its row.
    {"EDNoteDelay",
     {.rows = 4,
      .cells = {{0, 0, Note(C4, Sine, EffectExtended, 0xD3)},
                {2, 0, Note(G4, Sine, EffectExtended, 0xD1)}}}},
    // Row 1 lasts three rows, its slide running on through them.
    {"EEPatternDelay",
     {.rows = 3,
      .cells = {{0, 0, Note(C4)}, {1, 0, Ex(0xE, 2)}, {1, 1, Fx(EffectVolumeSlide, 0x02)}}}},
};

void PrintTo(const FeatureCase& feature, std::ostream* out) {
    *out << feature.name;
}

class Ft2Profile : public testing::TestWithParam<FeatureCase> {};

// Renders a plain note with both renderers to match their levels.
const Calibration* SharedCalibration(std::string* error) {
    static Calibration calibration{};
    static bool done = false;
    static std::string failure;
    if (!done) {
        done = true;
        std::vector<std::uint8_t> module =
            WriteFeatureModule({.rows = 4, .cells = {{0, 0, Note(C4)}}});
        std::optional<StereoRender> peer = RenderPeer(module, &failure);
        if (peer)
            calibration = Calibrate(RenderOurs(module), *peer);
    }
    *error = failure;
    return failure.empty() ? &calibration : nullptr;
}

TEST_P(Ft2Profile, SoundsAsOpenmpt) {
    const FeatureCase& feature = GetParam();
    std::string error;
    const Calibration* calibration = SharedCalibration(&error);
    ASSERT_NE(calibration, nullptr)
        << error << "\n(needs Debian's openmpt123: scripts/setup "
        << "installs it; the comparison runs " << PeerCommandLine() << ")";
    std::vector<std::uint8_t> module = WriteFeatureModule(feature.module);
    std::optional<StereoRender> peer = RenderPeer(module, &error);
    ASSERT_TRUE(peer) << error;
    if (const char* dir = std::getenv("FT2_CASES_KEEP"))
        std::ofstream(std::string(dir) + "/" + feature.name + ".xm", std::ios::binary)
            .write(reinterpret_cast<const char*>(module.data()), module.size());
    std::vector<std::string> differences =
        CompareRenders(RenderOurs(module), *peer, *calibration, feature.pitchTolerance);
    std::string report;
    for (const std::string& difference : differences)
        report += "\n  " + difference;
    EXPECT_TRUE(differences.empty()) << feature.name << ", ours differs from openmpt123:" << report;
}

INSTANTIATE_TEST_SUITE_P(Features, Ft2Profile, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<FeatureCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace ft2cases
