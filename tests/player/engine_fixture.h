// A Song in memory ready to tick: one instrument with one looping sample, the output settings of
// an open 44100 Hz device, and the play state reset as at the start of playback.
#pragma once

#include "engine.h"
#include "mixer.h"
#include "music_channel.h"
#include "output_settings.h"
#include "song_builder.h"
#include "song_renderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kavrin;

class EngineTest : public ::testing::Test {
  protected:
    static constexpr int SampleFrames = 1024;

    void SetUp() override {
        outputRate = 44100;
        rampLength = 128;
        rampStep = 1.0f / 128;
        for (MixerVoice& voice : voices) {
            voice = MixerVoice{};
            voice.stepWhole = 1;
        }
    }

    // A linear-table Song whose instrument 1 plays a forward-looping sample on every note.
    void MakeSong(testsupport::SongSetup setup = {},
                  testsupport::SampleSetup sample = LoopedSample()) {
        song.reset(testsupport::NewSong(setup));
        song->flags = LinearFrequencies;
        song->tickCallback = SongTick;
        if (setup.instrumentCount > 0)
            testsupport::AddSample(song.get(), song->instruments[0], sample);
    }

    static testsupport::SampleSetup LoopedSample() {
        testsupport::SampleSetup sample;
        sample.frames.assign(SampleFrames, 1000);
        sample.loopMode = ForwardLoop;
        sample.loopLength = SampleFrames;
        return sample;
    }

    NoteCell& Cell(int row, int channel, int pattern = 0) {
        return testsupport::CellAt(*song, pattern, row, channel);
    }

    Instrument& FirstInstrument() { return song->instruments[0]; }
    Sample& FirstSample() { return *song->instruments[0].samples[0]; }

    void Start() { SongResetPlayState(song.get()); }

    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i)
            SongTick(song.get());
    }

    // Plays count ticks and returns what read gives after each of them.
    template <typename Read> auto TickAndRead(int count, Read read) {
        std::vector<decltype(read())> values;
        for (int i = 0; i < count; ++i) {
            Tick();
            values.push_back(read());
        }
        return values;
    }

    testsupport::OwnedSong song;
};
