#include "engine.h"

#include "effects.h"
#include "envelope.h"
#include "extended_effects.h"
#include "modulators.h"
#include "output_settings.h"
#include "periods.h"
#include "playback_profile.h"
#include "song_memory.h"
#include "song_position.h"
#include "voice_update.h"
#include "volume_column.h"

#include <algorithm>

namespace kavrin {

namespace {

std::int32_t ChannelsInUse(const Song& song) {
    return std::min<std::int32_t>(song.channelCount, MaxChannels);
}

// Notes 1..96; other values except KeyOff come only from damaged modules and are ignored.
bool IsNote(std::uint8_t note) {
    return note >= 1 && note <= KeymapNotes;
}

bool IsExtended(const NoteCell& cell, std::uint8_t command) {
    return cell.effect == EffectExtended && ExtendedCommandOf(cell.parameter) == command;
}

// ft2 also glides to the note with the volume column's Fx; the seed profile only aims there.
bool IsTonePortamento(const Song& song, const NoteCell& cell) {
    return cell.effect == EffectTonePortamento || cell.effect == EffectTonePortamentoVolumeSlide ||
           (PlaysFt2(song) && cell.volumeColumn >= format::xm::VolumeTonePortamento);
}

// ft2's EDx with x above 0 takes the cell at tick x instead of tick 0 (never when x is not below
// the speed).
std::int32_t NoteDelay(const Song& song, const NoteCell& cell) {
    if (!PlaysFt2(song) || !IsExtended(cell, format::xm::ExtendedNoteDelay))
        return 0;
    return cell.parameter & 0x0f;
}

// ft2's E5x plays the cell's note with the fine-tune (x - 8) x 16 instead of the sample's.
std::int32_t NoteFinetune(const Song& song, const NoteCell& cell, const Sample& sample) {
    if (PlaysFt2(song) && IsExtended(cell, format::xm::ExtendedFinetune))
        return (cell.parameter & 0x0f) * 16 - 128;
    return sample.finetune;
}

// ft2 starts the vibrato and tremolo waves of a new note from their beginning, unless E4 or E7
// asked to keep them, and counts the multi retrigger's ticks from it.
void RestartWaves(MusicChannel& channel) {
    constexpr std::uint8_t KeepPhase = 4;
    if (!(channel.vibWaveform & KeepPhase))
        channel.vibPosition = 0;
    if (!(channel.tremWaveform & KeepPhase))
        channel.tremPosition = 0;
    channel.retrigCounter = 0;
}

void StartNote(const Song& song, MusicChannel& channel, const NoteCell& cell, const Sample& sample,
               bool tonePortamento) {
    channel.realNote = static_cast<std::uint8_t>(cell.note - 1 + sample.relativeNote);
    channel.notePeriod = NotePeriod(song, channel.realNote, NoteFinetune(song, cell, sample));
    channel.updateFlags = StartSample;
    if (tonePortamento)
        return;
    channel.period = channel.notePeriod;
    if (PlaysFt2(song))
        RestartWaves(channel);
}

void StepEnvelopes(const Song& song, MusicChannel& channel, const Instrument& instrument) {
    EnvelopeShape volume = VolumeEnvelope(song, instrument);
    if (volume.type & EnvelopeOn) {
        if (!channel.volEnvDone)
            StepEnvelope(channel, volume, VolumeEnvelopeState(channel), VolumeChanged);
    } else if (channel.keyOff && !PlaysFt2(song)) {
        // Key-off without a volume envelope silences the note (ft2: its volume, at the key-off).
        channel.volEnvOutput = 0;
    }
    EnvelopeShape panning = PanningEnvelope(song, instrument);
    if ((panning.type & EnvelopeOn) && !channel.panEnvDone)
        StepEnvelope(channel, panning, PanningEnvelopeState(channel), PanningChanged);
}

void FadeOut(MusicChannel& channel, const Instrument& instrument) {
    if (!channel.keyOff)
        return;
    channel.fadeoutVolume = std::max(channel.fadeoutVolume - instrument.fadeout, 0);
    channel.updateFlags |= VolumeChanged;
}

// A cell whose only content is a tremor, or nothing: ft2's tremor silence holds through it.
bool IsTremorAlone(const NoteCell& cell) {
    return cell.note == 0 && cell.instrument == 0 && cell.volumeColumn == 0 &&
           (cell.effect == EffectTremor || (cell.effect == 0 && cell.parameter == 0));
}

// The seed profile lets go of the key at once for K with any parameter; ft2 only for K00 (the
// others at their tick, with the effect).
bool LetsGoOfKey(const Song& song, const NoteCell& cell) {
    return cell.note == KeyOff ||
           (cell.effect == EffectKeyOff && (!PlaysFt2(song) || cell.parameter == 0));
}

// The sample whose defaults an instrument number gives: in ft2, without a note, the one sounding.
const Sample& DefaultsFrom(const Song& song, const MusicChannel& channel, const NoteCell& cell,
                           const Sample& resolved) {
    if (PlaysFt2(song) && !IsNote(cell.note) && channel.voice->sample != nullptr)
        return *channel.voice->sample;
    return resolved;
}

// What the cell's note, instrument and volume column do to the channel: on tick 0, or at a note
// delay's tick.
ChannelInstrument TakeCell(Song& song, MusicChannel& channel, const NoteCell& cell) {
    bool tonePortamento = IsTonePortamento(song, cell);
    bool hasNote = IsNote(cell.note);
    if (cell.instrument != 0 && !tonePortamento)
        channel.instrumentIndex = cell.instrument - 1;
    if (hasNote && !tonePortamento)
        channel.keyIndex = cell.note - 1;
    ChannelInstrument played = ResolveInstrument(&song, channel);
    // In the seed profile the tremolo's last change stays once the effect ends.
    if (!PlaysFt2(song) && channel.lastEffect == EffectTremolo && cell.effect != EffectTremolo)
        channel.volume = std::clamp(channel.volume + channel.volumeOffset, 0, 64);
    channel.volumeOffset = 0;
    channel.updateFlags = 0;
    channel.lastEffect = cell.effect;
    if (!IsTremorAlone(cell))
        channel.tremorSilenced = 0;
    if (hasNote)
        StartNote(song, channel, cell, *played.sample, tonePortamento);
    channel.periodOffset = 0;
    channel.updateFlags |= FrequencyChanged | VolumeChanged;
    if (cell.instrument != 0)
        ResetInstrumentState(channel, DefaultsFrom(song, channel, cell, *played.sample), song);
    if (cell.volumeColumn != 0)
        ApplyVolumeColumn(channel, cell.volumeColumn, song);
    if (LetsGoOfKey(song, cell))
        ReleaseKey(song, channel, *played.instrument);
    return played;
}

// The rest of a channel's tick: envelopes, fade-out, the effect, auto-vibrato, the voice.
void FinishTick(Song& song, MusicChannel& channel, const ChannelInstrument& played,
                const auto& applyEffect) {
    StepEnvelopes(song, channel, *played.instrument);
    FadeOut(channel, *played.instrument);
    applyEffect();
    ApplyAutoVibrato(channel, *played.instrument, song);
    UpdateVoice(channel, *played.sample, song);
}

// A tick of a channel whose cell is not played (yet): it sounds on as it was.
void SoundOn(Song& song, MusicChannel& channel) {
    ChannelInstrument played = ResolveInstrument(&song, channel);
    channel.volumeOffset = 0;
    channel.periodOffset = 0;
    channel.updateFlags = 0;
    FinishTick(song, channel, played, [] {});
}

// Tick 0 of one channel.
void PlayCell(Song& song, MusicChannel& channel, const NoteCell& cell, bool& positionJumped) {
    if (NoteDelay(song, cell) > 0) {
        SoundOn(song, channel);
        return;
    }
    ChannelInstrument played = TakeCell(song, channel, cell);
    FinishTick(song, channel, played, [&] {
        ApplyRowEffect(song, channel, cell, *played.instrument, *played.sample, positionJumped);
    });
}

// Ticks 1 and later of one channel, and in ft2 the first ticks of a row played again.
void ContinueCell(Song& song, MusicChannel& channel, const NoteCell& cell) {
    if (std::int32_t delay = NoteDelay(song, cell); delay > 0 && song.tick == delay) {
        ChannelInstrument played = TakeCell(song, channel, cell);
        FinishTick(song, channel, played, [] {});
        return;
    }
    ChannelInstrument played = ResolveInstrument(&song, channel);
    channel.volumeOffset = 0;
    channel.periodOffset = 0;
    channel.updateFlags = 0;
    FinishTick(song, channel, played, [&] {
        ApplyVolumeColumnTick(channel, cell.volumeColumn, song);
        ApplyTickEffect(song, channel, cell, *played.instrument, *played.sample);
    });
}

// ft2 works out every voice's volume again after each tick, so that a change of the global
// volume reaches all channels at once.
void RefreshVolumes(Song& song) {
    if (!PlaysFt2(song))
        return;
    for (std::int32_t i = 0; i < ChannelsInUse(song); ++i)
        RefreshVoiceVolume(channels[i], song);
}

// Without a break or jump the next row follows; after the pattern's last row the next order
// entry, and after the last entry the restart position.
void AdvanceRow(Song& song) {
    song.nextRow = song.row + 1;
    if (song.nextRow < CurrentPatternRows(song))
        return;
    song.nextOrder = song.orderPosition + 1;
    if (song.nextOrder >= OrderCount(song))
        song.nextOrder = RestartOrder(song);
    song.nextRow = 0;
}

void StartRow(Song& song) {
    if (song.nextOrder >= 0)
        song.orderPosition = song.nextOrder;
    if (song.nextRow >= 0)
        song.row = song.nextRow;
    // A break to a row the pattern does not have starts the pattern from its first row.
    if (song.row >= CurrentPatternRows(song))
        song.row = 0;
    ProcessRow(&song);
    if (song.nextRow == -1)
        AdvanceRow(song);
}

} // namespace

void SongTick(Song* song) {
    if (song->tick != 0 || song->repeatingRow)
        ProcessTickEffects(song);
    else
        StartRow(*song);
    song->tick += 1;
    if (song->tick >= song->speed) {
        song->tick = 0;
        // A pattern delay plays the row again, without its notes, before the next one.
        song->repeatingRow = song->rowRepeats > 0;
        if (song->repeatingRow)
            song->rowRepeats -= 1;
    }
}

void SetTempo(Song* song, std::int32_t bpm) {
    // A BPM of 0 would divide by zero, and a tick of no frames would never end.
    song->bpm = std::max(bpm, 1);
    std::int64_t frames = std::int64_t{5} * outputRate / (2 * std::int64_t{song->bpm});
    song->samplesPerTick = static_cast<std::int32_t>(std::max<std::int64_t>(frames, 1));
}

void ProcessRow(Song* song) {
    song->nextRow = -1;
    song->nextOrder = -1;
    bool positionJumped = false;
    const NoteCell* cells = CurrentRowCells(*song);
    if (cells == nullptr)
        return;
    for (std::int32_t i = 0; i < ChannelsInUse(*song); ++i)
        PlayCell(*song, channels[i], cells[i], positionJumped);
    RefreshVolumes(*song);
}

void ProcessTickEffects(Song* song) {
    const NoteCell* cells = CurrentRowCells(*song);
    if (cells == nullptr)
        return;
    for (std::int32_t i = 0; i < ChannelsInUse(*song); ++i)
        ContinueCell(*song, channels[i], cells[i]);
    RefreshVolumes(*song);
}

ChannelInstrument ResolveInstrument(const Song* song, const MusicChannel& channel) {
    if (channel.instrumentIndex >= song->instrumentCount || song->instruments == nullptr)
        return {&EmptyInstrument, &EmptySample};
    const Instrument& instrument = song->instruments[channel.instrumentIndex];
    std::uint8_t slot = channel.keyIndex < KeymapNotes ? instrument.keymap[channel.keyIndex] : 0xff;
    Sample* sample = slot < MaxSamplesPerInstrument ? instrument.samples[slot] : nullptr;
    return {&instrument, sample != nullptr ? sample : &EmptySample};
}

} // namespace kavrin
