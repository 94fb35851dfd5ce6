/*
 * Builds the whole module. Arrangement lists fifteen sections, and each section becomes one 64-row
 * pattern: the parts are written first and the song-wide effects after them. Patterns equal cell
 * for cell are stored once, so the order table can name a pattern more than once. Orders follow
 * the arrangement, and both restartPosition and the final position jump lead back to the third
 * entry.
 */
#include "song.h"

#include <algorithm>
#include <vector>

#include "instruments.h"
#include "parts.h"

namespace musicgen {
namespace {

constexpr std::array<std::string_view, 4> VerseChords = {"Am", "F", "C", "G"};
constexpr std::array<std::string_view, 4> ChorusChords = {"F", "G", "Em", "Am"};
constexpr std::array<std::string_view, 4> TurnChords = {"Dm", "F", "E", "E"};
constexpr std::array<std::string_view, 4> BreakChords = {"Dm", "Am", "F", "E"};
constexpr std::array<std::string_view, 4> BuildChords = {"F", "G", "", ""};
constexpr std::array<std::string_view, 4> OutroChords = {"Am", "F", "C", "E"};

// Each phrase here has four bars of 16 rows between its | marks, 64 rows in all; the first bar is
// 4+2+2+4+2+2.
constexpr std::string_view VerseTune =
    "E-5:4 D-5:2 C-5:2 D-5:4 E-5:2 G-5:2 | A-5:6v G-5:2 F-5:4 E-5:2 C-5:2 |"
    "E-5:6v D-5:2 C-5:4 D-5:2 E-5:2 | D-5:8v B-4:4 G-4:2 ---:2";
constexpr std::string_view VerseAnswer =
    "E-5:4 D-5:2 C-5:2 D-5:4 E-5:2 A-5:2 | C-6:6v B-5:2 A-5:4 G-5:2 A-5:2 |"
    "G-5:4 E-5:2 C-5:2 E-5:4 G-5:2 E-5:2 | E-5:2 D-5:2 B-4:2 D-5:2 E-5:8svf";
constexpr std::string_view VerseTuneLater =
    "E-5:4x D-5:2 C-5:2 D-5:4x E-5:2 G-5:2 | A-5:6v G-5:2 F-5:4x E-5:2 C-5:2 |"
    "E-5:6v D-5:2 C-5:4x D-5:2 E-5:2 | D-5:8v B-4:4 G-4:2 ---:2";
constexpr std::string_view VerseAnswerLater =
    "E-5:4x D-5:2 C-5:2 D-5:4 E-5:2 A-5:2 | C-6:6v B-5:2 A-5:4 G-5:2 A-5:2 |"
    "G-5:4x E-5:2 C-5:2 E-5:4 G-5:2 A-5:2 | B-5:2 A-5:2 G-5:2 B-5:2 C-6:8svf";
constexpr std::string_view ChorusTune = "C-6:6v A-5:2 F-5:4 A-5:4 | B-5:6v G-5:2 D-5:4 G-5:4 |"
                                        "B-5:4 G-5:4 E-5:8v | A-5:12vf ---:4";
constexpr std::string_view TurnTune = "D-6:6v C-6:2 A-5:4 F-5:4 | A-5:6 C-6:2 F-6:8v |"
                                      "E-6:4 D-6:4 B-5:4 G#5:4 | E-5:2 G#5:2 B-5:2 D-6:2 E-6:8vf";
constexpr std::string_view BreakBells =
    "D-6:4 A-5:4 F-5:8 | E-6:4 C-6:4 A-5:8 | C-6:4 A-5:4 F-5:4 A-5:4 | B-5:8 G#5:8";
constexpr std::string_view BreakTune = "F-5:16t | E-5:16t | C-5:16t | B-4:8t G#4:6t ---:2";
constexpr std::string_view OutroTune =
    "A-5:8v G-5:4 E-5:4 | F-5:8v E-5:4 C-5:4 | E-5:6 D-5:2 C-5:4 E-5:4 | B-4:8v G#4:4 B-4:4";

// Index 2 is the verse in the list Arrangement returns (intro, intro beat, verse). SongEffectsAt,
// restartPosition and the closing jump all use it, so moving the first sections means changing it.
constexpr int LoopOrder = 2; // the song loops to the first verse, after the intro

// A minor at 120 BPM, four bars per section: an intro that fades in and gathers a beat, verse and
// answer, chorus and turnaround, the verse on bells, a break and a build, the return with varied
// melodies, and an outro that turns back to the first verse.
std::vector<Section> Arrangement() {
    const Section intro{
        .chords = VerseChords, .pads = PadStyle::Enter, .arp = ArpStyle::ChipArpeggio};
    const Section introBeat{.chords = VerseChords,
                            .drums = DrumStyle::Intro,
                            .bass = BassStyle::Glide,
                            .pads = PadStyle::Continue,
                            .arp = ArpStyle::ChipArpeggio,
                            .bell = BellStyle::Riser};
    const Section verse{.chords = VerseChords,
                        .drums = DrumStyle::Full,
                        .bass = BassStyle::Driving,
                        .pads = PadStyle::Continue,
                        .bell = BellStyle::Drop,
                        .lead = VerseTune};
    const Section verseAnswer{.chords = VerseChords,
                              .drums = DrumStyle::Full,
                              .bass = BassStyle::Driving,
                              .pads = PadStyle::Continue,
                              .arp = ArpStyle::Plucks,
                              .bell = BellStyle::Counter,
                              .lead = VerseAnswer};
    const Section chorus{.chords = ChorusChords,
                         .drums = DrumStyle::Full,
                         .bass = BassStyle::Rolling,
                         .pads = PadStyle::Continue,
                         .arp = ArpStyle::Gate,
                         .lead = ChorusTune};
    const Section turn{.chords = TurnChords,
                       .drums = DrumStyle::Full,
                       .bass = BassStyle::Rolling,
                       .pads = PadStyle::Continue,
                       .arp = ArpStyle::Gate,
                       .lead = TurnTune,
                       .fill = true};
    const Section bellVerse{.chords = VerseChords,
                            .drums = DrumStyle::Full,
                            .bass = BassStyle::Driving,
                            .pads = PadStyle::Continue,
                            .arp = ArpStyle::Plucks,
                            .bell = BellStyle::Melody,
                            .bellPhrase = VerseTune,
                            .fill = true};
    const Section breakBells{.chords = BreakChords,
                             .bass = BassStyle::Held,
                             .pads = PadStyle::Continue,
                             .arp = ArpStyle::ChipArpeggio,
                             .bell = BellStyle::Melody,
                             .bellPhrase = BreakBells};
    const Section breakLead{.chords = BreakChords,
                            .drums = DrumStyle::Hats,
                            .bass = BassStyle::Held,
                            .pads = PadStyle::Tremolo,
                            .lead = BreakTune};
    const Section build{.chords = BuildChords,
                        .drums = DrumStyle::Build,
                        .bass = BassStyle::Build,
                        .bell = BellStyle::Riser,
                        .rows = 32};
    // These copies keep every field of the original except the ones reassigned below, so the
    // return shares chords, drums and bass with the first pass.
    Section verseReturn = verse;
    verseReturn.pads = PadStyle::Enter;
    verseReturn.arp = ArpStyle::Plucks;
    verseReturn.lead = VerseTuneLater;
    Section answerReturn = verseAnswer;
    answerReturn.lead = VerseAnswerLater;
    Section chorusReturn = chorus;
    chorusReturn.bell = BellStyle::Counter;
    const Section outro{.chords = OutroChords,
                        .drums = DrumStyle::Full,
                        .bass = BassStyle::Driving,
                        .pads = PadStyle::Continue,
                        .arp = ArpStyle::Plucks,
                        .bell = BellStyle::Counter,
                        .lead = OutroTune,
                        .fill = true};
    // turn plays at orders 5 and 13. Neither is the first, loop or last order, so both get the
    // same song effects, and StorePattern keeps one pattern if their cells come out equal.
    return {intro,       introBeat,    verse,        verseAnswer, chorus,
            turn,        bellVerse,    breakBells,   breakLead,   build,
            verseReturn, answerReturn, chorusReturn, turn,        outro};
}

// A song-wide effect waiting for its row; PatternBuilder::SongEffect chooses the channel when it
// is placed.
struct SongEffectAt {
    int row;
    uint8_t effect;
    uint8_t parameter;
};

// Speed, tempo and a global fade-in at the very start; full global volume where the loop lands;
// the jump back on the last row.
std::vector<SongEffectAt> SongEffectsAt(size_t order, size_t orderCount, int speed, int bpm) {
    std::vector<SongEffectAt> effects;
    // Row 0 of the first pattern gets four song effects (speed, bpm, global volume and the first
    // slide), each in a different channel. That row therefore needs four free effect slots, or
    // SongEffect throws. Speed and bpm both use EffectSetSpeed.
    if (order == 0) {
        effects = {{0, EffectSetSpeed, static_cast<uint8_t>(speed)},
                   {0, EffectSetSpeed, static_cast<uint8_t>(bpm)},
                   {0, EffectSetGlobalVolume, 0x18}};
        // Eight slides, on rows 0, 4, ..., 28.
        for (int row = 0; row < 32; row += 4)
            effects.push_back({row, EffectGlobalVolumeSlide, 0x10});
    }
    if (order == LoopOrder)
        effects.push_back({0, EffectSetGlobalVolume, 0x40});
    // Only the last order (14 of 15) gets the jump, on row 63, the last row of a 64-row pattern.
    if (order + 1 == orderCount)
        effects.push_back({63, EffectPositionJump, LoopOrder});
    return effects;
}

XmPattern WriteSection(const Section& section, const std::vector<SongEffectAt>& songEffects) {
    // Every pattern has 64 rows; a shorter section is cut with a pattern break rather than given a
    // smaller pattern.
    PatternBuilder pattern(ChannelCount, 64);
    // Effect throws on a taken slot, so the parts claim their slots first and the song effects
    // take what is left.
    WriteDrums(pattern, section);
    WriteBass(pattern, section);
    WritePads(pattern, section);
    WriteArp(pattern, section);
    WriteBell(pattern, section);
    WriteLead(pattern, section);
    // For build, rows 32 puts the break on row 31, and the section plays half a pattern. It is
    // placed before the song effects, so it takes the first free slot on that row.
    if (section.rows < pattern.Rows())
        pattern.SongEffect(section.rows - 1, EffectPatternBreak, 0);
    for (const SongEffectAt& effect : songEffects)
        pattern.SongEffect(effect.row, effect.effect, effect.parameter);
    return pattern.Take();
}

// Equal means the same row count and all five fields equal in every cell. std::equal over both
// ranges also rejects differing cell counts.
bool SameCells(const XmPattern& a, const XmPattern& b) {
    auto same = [](const xmwriter::XmCell& x, const xmwriter::XmCell& y) {
        return x.note == y.note && x.instrument == y.instrument && x.volume == y.volume &&
               x.effect == y.effect && x.parameter == y.parameter;
    };
    return a.rows == b.rows &&
           std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(), same);
}

// The pattern number for `pattern`: an equal one already stored is played again.
uint8_t StorePattern(XmModule& module, XmPattern pattern) {
    // Searches every stored pattern in turn; the first match's index is reused as the order entry.
    for (size_t number = 0; number < module.patterns.size(); ++number)
        if (SameCells(module.patterns[number], pattern))
            return static_cast<uint8_t>(number);
    module.patterns.push_back(std::move(pattern));
    return static_cast<uint8_t>(module.patterns.size() - 1);
}

} // namespace

XmModule ComposeSong() {
    XmModule module;
    module.name = "zorbel";
    module.tracker = "musicgen";
    module.channelCount = ChannelCount;
    module.defaultSpeed = 6;
    module.defaultBpm = 120;
    module.restartPosition = LoopOrder;
    const std::vector<Section> sections = Arrangement();
    // Each section adds exactly one entry, so order i plays section i.
    module.orders.clear();
    for (size_t order = 0; order < sections.size(); ++order) {
        // SongEffectsAt takes the order index, so one section can give different patterns at
        // different places: the verse at order 2 carries the full-volume effect.
        module.orders.push_back(StorePattern(
            module,
            WriteSection(sections[order], SongEffectsAt(order, sections.size(), module.defaultSpeed,
                                                        module.defaultBpm))));
    }
    module.instruments = BuildInstruments();
    return module;
}

} // namespace musicgen
