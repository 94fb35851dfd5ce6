/*
 * Turns one Section into notes and effects in a PatternBuilder, one part at a time. Each public
 * Write function switches on the section's style for its part and hands the section to a helper.
 * The helper writes onto that part's channels from the Channel enum. Rows are counted in bars of
 * RowsPerBar, and chord names are looked up bar by bar, so rows must stay below four bars. When
 * bass, pads, arp, bell or lead rest, they put a key-off on row 0 to release what the previous
 * section left sounding; resting drums write nothing.
 */
#include "parts.h"

#include "chords.h"
#include "instruments.h"
#include "phrase.h"

namespace musicgen {
namespace {

const uint8_t DrumNote = NoteNumber("C-4");
// Hats is the only drum that changes note, and this note lies in the range Hats maps to the open
// sample.
const uint8_t OpenHatNote = NoteNumber("C-5");
// The starting notes of the zap drop and the riser, which portamento then moves away from.
const uint8_t ZapNote = NoteNumber("C-4");
const uint8_t RiserNote = NoteNumber("C-3");

// row / RowsPerBar picks the bar, so row 37 is in bar 2. chords has four entries, so row must be
// under 64.
Chord ChordAt(const Section& section, int row) {
    return ChordNamed(section.chords[row / RowsPerBar]);
}

int Bars(const Section& section) {
    // Rounds up so that a short last bar still counts: 56 rows give 4 bars, 48 give 3.
    return (section.rows + RowsPerBar - 1) / RowsPerBar;
}

// A part that rests releases whatever its channel still holds from the previous section.
void Release(PatternBuilder& pattern, int channel) {
    // Instrument 0 keeps the channel's instrument, so only the key-off is sent.
    pattern.Note(0, channel, KeyOffNote, 0);
}

// --- drums ---

void Kick(PatternBuilder& pattern, int row, int volume) {
    pattern.Note(row, KickChannel, DrumNote, KickInstrument, VolumeSet(volume));
}

void Snare(PatternBuilder& pattern, int row, int volume) {
    pattern.Note(row, SnareChannel, DrumNote, SnareInstrument, VolumeSet(volume));
}

void ClosedHat(PatternBuilder& pattern, int row, int volume) {
    pattern.Note(row, HatChannel, DrumNote, HatsInstrument);
    pattern.Effect(row, HatChannel, EffectSetVolume, volume);
}

void OpenHat(PatternBuilder& pattern, int row, int volume) {
    pattern.Note(row, HatChannel, OpenHatNote, HatsInstrument, VolumeSet(volume));
}

void EighthHats(PatternBuilder& pattern, int from, int to) {
    // Every other row: on-beats (row % 4 == 0) get 0x1A and off-beat eighths 0x10.
    for (int row = from; row < to; row += 2)
        ClosedHat(pattern, row, row % 4 == 0 ? 0x1A : 0x10);
}

void GrooveHats(PatternBuilder& pattern, int from, int to) {
    // Every row gets a hat: open on the off-beat eighth, an accented closed hat on the beat and a
    // soft one between. Each open hat is cut by the closed hat on the next row, because both play
    // on HatChannel.
    for (int row = from; row < to; ++row) {
        if (row % 4 == 2)
            OpenHat(pattern, row, 0x22);
        else
            ClosedHat(pattern, row, row % 4 == 0 ? 0x1C : 0x0C);
    }
}

// Snare hits that retrigger twice per row, each retrigger a little louder.
void SnareRoll(PatternBuilder& pattern, int from, int to, int volume) {
    for (int row = from; row < to; ++row) {
        // The volume climbs by 3 per row: starting at 0x2A, four rows give 0x2A, 0x2D, 0x30 and
        // 0x33.
        Snare(pattern, row, volume + 3 * (row - from));
        // Only the first row sets the retrigger parameter; 0x00 on later rows keeps the effect
        // going with the parameter last set.
        pattern.Effect(row, SnareChannel, EffectMultiRetrig, row == from ? 0x93 : 0x00);
    }
}

void FourOnTheFloor(PatternBuilder& pattern, int from, int to) {
    for (int row = from; row < to; row += 4)
        Kick(pattern, row, 0x40);
}

void FullKit(PatternBuilder& pattern, const Section& section) {
    // With a fill the groove stops eight rows early: at 64 rows the hats and backbeat snares end
    // before row 56, while the kick runs to the end.
    const int fillFrom = section.fill ? section.rows - 8 : section.rows;
    FourOnTheFloor(pattern, 0, section.rows);
    GrooveHats(pattern, 0, fillFrom);
    for (int row = 4; row < fillFrom; row += 8)
        Snare(pattern, row, 0x40);
    if (section.fill) {
        // The fill at 64 rows has a full snare on 56, a lone closed hat on 58, a soft snare on 59
        // and a roll over 60 to 63.
        Snare(pattern, fillFrom, 0x40);
        Snare(pattern, fillFrom + 3, 0x18);
        SnareRoll(pattern, fillFrom + 4, section.rows, 0x2A);
        ClosedHat(pattern, fillFrom + 2, 0x10);
    }
}

// Two bars: kick in quarters then eighths, snare thickening into a roll, hats rising.
void BuildKit(PatternBuilder& pattern, const Section& section) {
    // For 32 rows, half is 16. Quarter kicks fall on 0–12 and eighth kicks on 16–30, with snares
    // at 4 and 12. Rising eighth snares on 16–22 go from 0x20 to 0x26, a roll covers 24–31, and
    // hats on every row climb from 0x08 to 0x17.
    const int half = section.rows / 2;
    FourOnTheFloor(pattern, 0, half);
    for (int row = half; row < section.rows; row += 2)
        Kick(pattern, row, 0x3C);
    Snare(pattern, 4, 0x24);
    Snare(pattern, 12, 0x24);
    for (int row = half; row < half + 8; row += 2)
        Snare(pattern, row, 0x20 + row - half);
    SnareRoll(pattern, half + 8, section.rows, 0x24);
    for (int row = 0; row < section.rows; ++row)
        ClosedHat(pattern, row, 0x08 + row / 2);
}

// --- bass ---

void BassNote(PatternBuilder& pattern, int row, uint8_t note, int volume) {
    pattern.Note(row, BassChannel, note, BassInstrument, VolumeSet(volume));
}

// One note per bar that glides into the next chord's root.
void GlidingBass(PatternBuilder& pattern, const Section& section) {
    // The first bar's root is struck on row 0; later roots are never struck, only reached by
    // gliding.
    BassNote(pattern, 0, ChordAt(section, 0).bass, 0x30);
    for (int bar = 0; bar + 1 < Bars(section); ++bar) {
        // On row 12 of each bar but the last, the next bar's root goes in with instrument 0 as the
        // tone-portamento target, so the sounding note slides there instead of restarting.
        const int glide = bar * RowsPerBar + 12;
        pattern.Note(glide, BassChannel, ChordNamed(section.chords[bar + 1]).bass, 0);
        pattern.Effect(glide, BassChannel, EffectTonePortamento, 0x08);
        // Rows 13 to 15 keep the slide going from the volume column; a zero speed reuses the speed
        // set on row 12.
        for (int row = glide + 1; row < glide + 4; ++row)
            pattern.At(row, BassChannel).volume = VolumeColumn(VolumeTonePortamento, 0);
    }
}

struct BassStep {
    int row; // within the bar
    // Adds 12 semitones to the chord's bass note.
    bool octave;
    int volume;
};

// Eighths alternating root and octave.
constexpr BassStep DrivingBar[] = {{0, false, 0x32},  {2, true, 0x28},  {4, false, 0x32},
                                   {6, true, 0x28},   {8, false, 0x32}, {10, true, 0x28},
                                   {12, false, 0x32}, {14, true, 0x28}};
// Syncopated: octave on the off-beat, root on the sixteenth after it.
constexpr BassStep RollingBar[] = {{0, false, 0x32},  {2, true, 0x2C},  {3, false, 0x24},
                                   {6, true, 0x2C},   {7, false, 0x24}, {10, true, 0x2C},
                                   {11, false, 0x24}, {14, true, 0x28}};

// One rhythm in every bar; the last note of a bar is a darker ghost note started further into
// the sample, and a fill ends the section with a dive.
template <size_t N>
void RhythmBass(PatternBuilder& pattern, const Section& section, const BassStep (&bar)[N]) {
    // With a fill, the last four rows are the dive, so at 64 rows the bar rhythm stops before row
    // 60.
    const int diveFrom = section.fill ? section.rows - 4 : section.rows;
    for (int start = 0; start < diveFrom; start += RowsPerBar) {
        for (const BassStep& step : bar) {
            const int row = start + step.row;
            // Steps from the dive onward, or past a short section's end, are dropped; break is
            // enough because the steps are listed in row order.
            if (row >= diveFrom)
                break;
            BassNote(pattern, row, ChordAt(section, row).bass + (step.octave ? 12 : 0),
                     step.volume);
            // The step on row 14 starts 0x10 into the sample, 4096 frames on the XM offset scale
            // of 256. By that frame Bass's filter has already fallen from about 3020 Hz to about
            // 510 Hz.
            if (step.row == RowsPerBar - 2)
                pattern.Effect(row, BassChannel, EffectSampleOffset, 0x10);
        }
    }
    if (!section.fill)
        return;
    // The dive starts an octave above the chord's bass and slides down over the last four rows;
    // 0x00 continues the first row's speed.
    BassNote(pattern, diveFrom, ChordAt(section, diveFrom).bass + 12, 0x30);
    for (int row = diveFrom; row < section.rows; ++row)
        pattern.Effect(row, BassChannel, EffectPortamentoDown, row == diveFrom ? 0x10 : 0x00);
}

// Long notes released before the bar ends.
void HeldBass(PatternBuilder& pattern, const Section& section) {
    for (int bar = 0; bar < Bars(section); ++bar) {
        // Each bar's root is struck on its first row and cut by a key-off effect on row 12, which
        // leaves four rows for its release.
        BassNote(pattern, bar * RowsPerBar, ChordAt(section, bar * RowsPerBar).bass, 0x2C);
        pattern.Effect(bar * RowsPerBar + 12, BassChannel, EffectKeyOff, 0);
    }
}

void BuildBass(PatternBuilder& pattern, const Section& section) {
    // Eighth notes of each row's chord root, with the volume rising by one per eighth: 0x20 at row
    // 0 to 0x2F at row 30 in a 32-row section.
    for (int row = 0; row < section.rows; row += 2)
        BassNote(pattern, row, ChordAt(section, row).bass, 0x20 + row / 2);
}

// --- pads ---

// Each chord note on its own channel. A voice whose note stays from one chord to the next is
// held, not struck again; a struck voice after the first chord skips the swell by moving its
// envelope, so that chord changes do not dip.
void PadChords(PatternBuilder& pattern, const Section& section, bool swellIn) {
    for (int bar = 0; bar < Bars(section); ++bar) {
        const int row = bar * RowsPerBar;
        const Chord chord = ChordAt(section, row);
        for (int voice = 0; voice < 3; ++voice) {
            // Bar 0 has no earlier chord, so all three voices are struck there; later bars compare
            // each voice with the chord on the row before.
            if (bar > 0 && ChordAt(section, row - 1).pad[voice] == chord.pad[voice])
                continue;
            pattern.Note(row, PadChannel + voice, chord.pad[voice], PadInstrument, VolumeSet(0x16));
            // Position 0x30 is tick 48, where the Pad's volume envelope has passed its swell and
            // begins its loop. With swellIn, the first chord starts at 0 and swells in.
            if (bar > 0 || !swellIn)
                pattern.Effect(row, PadChannel + voice, EffectEnvelopePosition, 0x30);
        }
    }
}

// Tremolo on the held chords, a fade over the last bar and a release on the last row.
void TremoloPads(PatternBuilder& pattern, const Section& section) {
    PadChords(pattern, section, false);
    const int last = section.rows - 1;
    for (int voice = 0; voice < 3; ++voice) {
        const int channel = PadChannel + voice;
        for (int row = 1; row < last; ++row) {
            // Rows with a struck chord are skipped, so they keep the envelope-position effect that
            // PadChords put there.
            if (pattern.At(row, channel).note != 0)
                continue;
            // Row 1 sets the tremolo, and 0x00 afterwards keeps it going with the same setting.
            pattern.Effect(row, channel, EffectTremolo, row == 1 ? 0x43 : 0x00);
            // In the last bar every other row slides the volume down by 1: for 64 rows that is
            // even rows 48 to 62, eight slides.
            if (row >= last - RowsPerBar && row % 2 == 0)
                pattern.At(row, channel).volume = VolumeColumn(VolumeSlideDown, 1);
        }
        // The key-off on the last row starts the fade-out, which is the Pad's release.
        pattern.Effect(last, channel, EffectKeyOff, 0);
    }
}

// --- arpeggio channel ---

// Plucked chord roots with the tracker arpeggio running through the chord.
void ChipArpeggio(PatternBuilder& pattern, const Section& section) {
    for (int row = 0; row < section.rows; ++row) {
        const Chord chord = ChordAt(section, row);
        // A new pluck on each beat; between beats the arpeggio keeps cycling that same note.
        if (row % 4 == 0)
            pattern.Note(row, ArpChannel, chord.arp[0], PluckInstrument, VolumeSet(0x18));
        if (row % 4 == 1)
            pattern.At(row, ArpChannel).volume =
                VolumeColumn(VolumeSetPanning, row % 8 == 1 ? 4 : 11);
        // The arpeggio adds 3 and 7 semitones over a minor chord and 4 and 7 over a major one; it
        // is written on every row so it never stops.
        pattern.Effect(row, ArpChannel, EffectArpeggio, chord.minor ? 0x37 : 0x47);
    }
}

// Eighth-note plucks up and down the chord, sweeping from left to right over each bar.
void Plucks(PatternBuilder& pattern, const Section& section) {
    static const int Order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int row = 0; row < section.rows; row += 2) {
        // Row 10 of a bar is step 5, which plays arp[1] at pan 8 and volume 0x10; the pan runs
        // from 3 to 10 across the bar.
        const int step = (row % RowsPerBar) / 2;
        const Chord chord = ChordAt(section, row);
        pattern.Note(row, ArpChannel, chord.arp[Order[step]], PluckInstrument,
                     VolumeColumn(VolumeSetPanning, 3 + step));
        pattern.Effect(row, ArpChannel, EffectSetVolume, step % 2 == 0 ? 0x16 : 0x10);
    }
}

// One gated pad note per bar, drifting across the stereo field.
void GatedPad(PatternBuilder& pattern, const Section& section) {
    for (int bar = 0; bar < Bars(section); ++bar) {
        const int row = bar * RowsPerBar;
        pattern.Note(row, ArpChannel, ChordAt(section, row).arp[0], GateInstrument,
                     VolumeSet(0x1C));
        // Rows 1–15 slide the pan right in even bars and left in odd ones, so the note drifts
        // across and back over two bars.
        for (int slide = row + 1; slide < row + RowsPerBar; ++slide)
            pattern.Effect(slide, ArpChannel, EffectPanningSlide, bar % 2 == 0 ? 0x10 : 0x01);
    }
}

// --- bell channel: bells, sub drops and risers ---

void CounterBells(PatternBuilder& pattern, const Section& section) {
    for (int bar = 0; bar < Bars(section); ++bar) {
        const int row = bar * RowsPerBar;
        const Chord chord = ChordAt(section, row);
        // In each bar, arp[3] sounds on row 6 panned left of centre and arp[2] on row 14 panned
        // right, the second one softer.
        pattern.Note(row + 6, BellChannel, chord.arp[3], BellInstrument, VolumeSet(0x16));
        pattern.Effect(row + 6, BellChannel, EffectSetPanning, 0x60);
        pattern.Note(row + 14, BellChannel, chord.arp[2], BellInstrument, VolumeSet(0x12));
        pattern.Effect(row + 14, BellChannel, EffectSetPanning, 0xA0);
    }
}

void BellMelody(PatternBuilder& pattern, const Section& section) {
    // Rests in the phrase are skipped rather than keyed off, so each bell rings until the next.
    for (const PhraseNote& note : ParsePhrase(section.bellPhrase))
        if (note.note != 0)
            pattern.Note(note.row, BellChannel, note.note, BellInstrument, VolumeSet(0x22));
}

// A sine dropping into the sub range and fading.
void SubDrop(PatternBuilder& pattern) {
    // Ignores the section: one drop at row 0, portamento down over rows 0 to 5, then a volume
    // slide over rows 6 to 11.
    pattern.Note(0, BellChannel, ZapNote, ZapInstrument, VolumeSet(0x28));
    for (int row = 0; row < 6; ++row)
        pattern.Effect(row, BellChannel, EffectPortamentoDown, row == 0 ? 0x10 : 0x00);
    for (int row = 6; row < 12; ++row)
        pattern.Effect(row, BellChannel, EffectVolumeSlide, 0x02);
}

// A sine rising and swelling over the last bar of the section.
void Riser(PatternBuilder& pattern, const Section& section) {
    // Starts at the last bar, rows 48 to 63 in a 64-row section.
    const int from = section.rows - RowsPerBar;
    pattern.Note(from, BellChannel, RiserNote, ZapInstrument, VolumeSet(0x08));
    for (int row = from; row < section.rows; ++row) {
        pattern.Effect(row, BellChannel, EffectPortamentoUp, row == from ? 0x06 : 0x00);
        // The volume slides up by one on every even row after the first, seven times over a 16-row
        // bar starting from 0x08.
        if (row > from && row % 2 == 0)
            pattern.At(row, BellChannel).volume = VolumeColumn(VolumeSlideUp, 1);
    }
}

// --- lead ---

constexpr int LeadVolume = 0x36;

void LeadArticulation(PatternBuilder& pattern, const PhraseNote& note) {
    // Effects cover the note's rows from note.row up to end; WriteLead calls this right after
    // writing the note.
    const int end = note.row + note.length;
    const Articulation& marks = note.marks;
    if (marks.slide) {
        pattern.Effect(note.row, LeadChannel, EffectTonePortamento, 0x10);
        // A slide longer than two rows keeps sliding on its second row while also sliding the
        // volume.
        if (note.length > 2)
            pattern.Effect(note.row + 1, LeadChannel, EffectTonePortamentoVolumeSlide, 0x10);
    }
    if (marks.bend) {
        // An extra-fine portamento goes down on the first row and the same amount back up on the
        // second, so the bend returns to the written pitch.
        pattern.Effect(note.row, LeadChannel, EffectExtraFinePortamento, 0x2F);
        pattern.Effect(note.row + 1, LeadChannel, EffectExtraFinePortamento, 0x1F);
    }
    // With fade, the last two rows slide the volume while keeping the vibrato, and the depth rows
    // stop before them: a 6-row note on row 8 fades on rows 12 and 13.
    const int fadeFrom = marks.fade ? end - 2 : end;
    if (marks.vibrato) {
        // The vibrato builds over three rows: speed in the volume column on the second row, the
        // vibrato effect on the third, then depth from the fourth row until the fade.
        pattern.At(note.row + 1, LeadChannel).volume = VolumeColumn(VolumeVibratoSpeed, 5);
        pattern.Effect(note.row + 2, LeadChannel, EffectVibrato, 0x53);
        for (int row = note.row + 3; row < fadeFrom; ++row)
            pattern.At(row, LeadChannel).volume = VolumeColumn(VolumeVibratoDepth, 3);
    }
    for (int row = fadeFrom; row < end; ++row)
        pattern.Effect(row, LeadChannel, EffectVibratoVolumeSlide, 0x03);
    if (marks.stutter)
        for (int row = note.row; row < end; ++row)
            pattern.Effect(row, LeadChannel, EffectTremor, row == note.row ? 0x22 : 0x00);
}

} // namespace

void WriteDrums(PatternBuilder& pattern, const Section& section) {
    switch (section.drums) {
    case DrumStyle::None:
        // No key-off is sent: the drum samples have no loop and end by themselves.
        break;
    case DrumStyle::Hats:
        EighthHats(pattern, 0, section.rows);
        break;
    case DrumStyle::Intro:
        // At 64 rows the hats cover rows 0–55, kicks fall on 32–52 and a soft roll fills 56–63.
        EighthHats(pattern, 0, section.rows - 8);
        FourOnTheFloor(pattern, section.rows / 2, section.rows - 8);
        SnareRoll(pattern, section.rows - 8, section.rows, 0x10);
        break;
    case DrumStyle::Full:
        FullKit(pattern, section);
        break;
    case DrumStyle::Build:
        BuildKit(pattern, section);
        break;
    }
}

void WriteBass(PatternBuilder& pattern, const Section& section) {
    switch (section.bass) {
    case BassStyle::None:
        Release(pattern, BassChannel);
        break;
    case BassStyle::Glide:
        GlidingBass(pattern, section);
        break;
    case BassStyle::Driving:
        RhythmBass(pattern, section, DrivingBar);
        break;
    case BassStyle::Rolling:
        RhythmBass(pattern, section, RollingBar);
        break;
    case BassStyle::Held:
        HeldBass(pattern, section);
        break;
    case BassStyle::Build:
        BuildBass(pattern, section);
        break;
    }
}

void WritePads(PatternBuilder& pattern, const Section& section) {
    switch (section.pads) {
    case PadStyle::None:
        // One release for each of the three pad channels.
        for (int voice = 0; voice < 3; ++voice)
            Release(pattern, PadChannel + voice);
        break;
    case PadStyle::Enter:
        PadChords(pattern, section, true);
        break;
    case PadStyle::Continue:
        PadChords(pattern, section, false);
        break;
    case PadStyle::Tremolo:
        TremoloPads(pattern, section);
        break;
    }
}

void WriteArp(PatternBuilder& pattern, const Section& section) {
    switch (section.arp) {
    case ArpStyle::None:
        Release(pattern, ArpChannel);
        break;
    case ArpStyle::ChipArpeggio:
        ChipArpeggio(pattern, section);
        break;
    case ArpStyle::Plucks:
        Plucks(pattern, section);
        break;
    case ArpStyle::Gate:
        GatedPad(pattern, section);
        break;
    }
}

void WriteBell(PatternBuilder& pattern, const Section& section) {
    switch (section.bell) {
    case BellStyle::None:
        Release(pattern, BellChannel);
        break;
    case BellStyle::Counter:
        CounterBells(pattern, section);
        break;
    case BellStyle::Melody:
        BellMelody(pattern, section);
        break;
    case BellStyle::Drop:
        SubDrop(pattern);
        break;
    case BellStyle::Riser:
        Riser(pattern, section);
        break;
    }
}

void WriteLead(PatternBuilder& pattern, const Section& section) {
    if (section.lead.empty()) {
        Release(pattern, LeadChannel);
        return;
    }
    // sounding records whether the last entry was a note, so a run of rests sends one key-off
    // rather than one per rest.
    bool sounding = false;
    for (const PhraseNote& note : ParsePhrase(section.lead)) {
        if (note.note == 0) {
            if (sounding)
                pattern.Note(note.row, LeadChannel, KeyOffNote, 0);
            sounding = false;
            continue;
        }
        // A slide note uses instrument 0, so the lead's instrument is not retriggered and the tone
        // portamento from LeadArticulation slides the playing note to the new pitch.
        const uint8_t instrument = note.marks.slide ? 0 : LeadInstrument;
        pattern.Note(note.row, LeadChannel, note.note, instrument, VolumeSet(LeadVolume));
        LeadArticulation(pattern, note);
        sounding = true;
    }
}

} // namespace musicgen
