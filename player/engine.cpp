#include "engine.h"

#include "effects.h"
#include "envelope.h"
#include "modulators.h"
#include "output_settings.h"
#include "periods.h"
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

bool IsTonePortamento(const NoteCell& cell) {
    return cell.effect == EffectTonePortamento || cell.effect == EffectTonePortamentoVolumeSlide;
}

void StartNote(const Song& song, MusicChannel& channel, const NoteCell& cell, const Sample& sample,
               bool tonePortamento) {
    channel.realNote = static_cast<std::uint8_t>(cell.note - 1 + sample.relativeNote);
    channel.notePeriod = NotePeriod(song, channel.realNote, sample.finetune);
    if (!tonePortamento)
        channel.period = channel.notePeriod;
    channel.updateFlags = StartSample;
}

void StepEnvelopes(MusicChannel& channel, const Instrument& instrument) {
    if (instrument.volumeType & EnvelopeOn) {
        if (!channel.volEnvDone)
            StepEnvelope(channel, VolumeEnvelope(instrument), VolumeEnvelopeState(channel),
                         VolumeChanged);
    } else if (channel.keyOff) {
        // Key-off without a volume envelope silences the note.
        channel.volEnvOutput = 0;
    }
    if ((instrument.panningType & EnvelopeOn) && !channel.panEnvDone)
        StepEnvelope(channel, PanningEnvelope(instrument), PanningEnvelopeState(channel),
                     PanningChanged);
}

void FadeOut(MusicChannel& channel, const Instrument& instrument) {
    if (!channel.keyOff)
        return;
    channel.fadeoutVolume = std::max(channel.fadeoutVolume - instrument.fadeout, 0);
    channel.updateFlags |= VolumeChanged;
}

// Tick 0 of one channel.
void PlayCell(Song& song, MusicChannel& channel, const NoteCell& cell, bool& positionJumped) {
    bool tonePortamento = IsTonePortamento(cell);
    bool hasNote = IsNote(cell.note);
    if (cell.instrument != 0 && !tonePortamento)
        channel.instrumentIndex = cell.instrument - 1;
    if (hasNote && !tonePortamento)
        channel.keyIndex = cell.note - 1;
    auto [instrument, sample] = ResolveInstrument(&song, channel);
    // The tremolo's last change stays once the effect ends.
    if (channel.lastEffect == EffectTremolo && cell.effect != EffectTremolo)
        channel.volume = std::clamp(channel.volume + channel.volumeOffset, 0, 64);
    channel.volumeOffset = 0;
    channel.updateFlags = 0;
    channel.lastEffect = cell.effect;
    if (hasNote)
        StartNote(song, channel, cell, *sample, tonePortamento);
    channel.periodOffset = 0;
    channel.updateFlags |= FrequencyChanged | VolumeChanged;
    if (cell.instrument != 0)
        ResetInstrumentState(channel, *sample);
    if (cell.volumeColumn != 0)
        ApplyVolumeColumn(channel, cell.volumeColumn);
    if (cell.note == KeyOff || cell.effect == EffectKeyOff)
        channel.keyOff = 1;
    StepEnvelopes(channel, *instrument);
    FadeOut(channel, *instrument);
    ApplyRowEffect(song, channel, cell, *instrument, *sample, positionJumped);
    ApplyAutoVibrato(channel, *instrument);
    UpdateVoice(channel, *sample, song);
}

// Ticks 1 and later of one channel.
void ContinueCell(Song& song, MusicChannel& channel, const NoteCell& cell) {
    auto [instrument, sample] = ResolveInstrument(&song, channel);
    channel.volumeOffset = 0;
    channel.periodOffset = 0;
    channel.updateFlags = 0;
    StepEnvelopes(channel, *instrument);
    FadeOut(channel, *instrument);
    ApplyVolumeColumnTick(channel, cell.volumeColumn);
    ApplyTickEffect(song, channel, cell, *sample);
    ApplyAutoVibrato(channel, *instrument);
    UpdateVoice(channel, *sample, song);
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
    if (song->tick != 0)
        ProcessTickEffects(song);
    else
        StartRow(*song);
    song->tick += 1;
    if (song->tick >= song->speed)
        song->tick = 0;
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
}

void ProcessTickEffects(Song* song) {
    const NoteCell* cells = CurrentRowCells(*song);
    if (cells == nullptr)
        return;
    for (std::int32_t i = 0; i < ChannelsInUse(*song); ++i)
        ContinueCell(*song, channels[i], cells[i]);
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
