/*
 * Checks the song generator. What it composes, written as XM, must equal the committed module byte
 * for byte. Played from the start of the orders, the song must reach its jump back after 90 to 180
 * seconds, using at least eight channels and a restart position inside the order list.
 */
#include "song.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// XM effect numbers: B jumps to an order, D breaks to the next pattern, and F sets the speed below
// 32 or the tempo in BPM from 32 up.
constexpr uint8_t EffectPatternBreak = 13;
constexpr uint8_t EffectPositionJump = 11;
constexpr uint8_t EffectSetSpeed = 15;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seconds from the start until the song first jumps back, following speed and tempo changes
// and pattern breaks; -1 if it never jumps back.
double SecondsUntilLoop(const xmwriter::XmModule& module) {
    int speed = module.defaultSpeed;
    int bpm = module.defaultBpm;
    double seconds = 0;
    for (uint8_t order : module.orders) {
        const xmwriter::XmPattern& pattern = module.patterns.at(order);
        for (int row = 0; row < pattern.rows; ++row) {
            bool leave = false;
            bool loop = false;
            for (int channel = 0; channel < module.channelCount; ++channel) {
                const xmwriter::XmCell& cell =
                    pattern.cells.at(row * module.channelCount + channel);
                // All channels of a row are read before its time is added, so a speed or tempo
                // change counts from its own row.
                if (cell.effect == EffectSetSpeed && cell.parameter < 32)
                    speed = cell.parameter;
                if (cell.effect == EffectSetSpeed && cell.parameter >= 32)
                    bpm = cell.parameter;
                leave =
                    leave || cell.effect == EffectPatternBreak || cell.effect == EffectPositionJump;
                loop = loop || cell.effect == EffectPositionJump;
            }
            // A tick lasts 2.5/bpm seconds and a row lasts speed ticks. At speed 6 and 125 BPM, a
            // row is 6*2.5/125 = 0.12 s.
            seconds += speed * 2.5 / bpm;
            // Any position jump is taken as the jump back, whatever order it names. Its own row is
            // counted before returning.
            if (loop)
                return seconds;
            // A break moves on to the next order, starting from its first row.
            if (leave)
                break;
        }
    }
    return -1;
}

TEST(MusicGenerator, ReproducesTheCommittedModule) {
    const std::vector<uint8_t> generated = xmwriter::WriteXm(musicgen::ComposeSong());
    const std::vector<uint8_t> committed = ReadFile(COMMITTED_MODULE);
    // A missing committed file would read as empty; this check makes that failure plain.
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(generated == committed) << "run musicgen to regenerate " COMMITTED_MODULE;
}

TEST(MusicGenerator, PlaysOneAndAHalfToThreeMinutesThenLoopsPastTheIntro) {
    const xmwriter::XmModule module = musicgen::ComposeSong();
    EXPECT_GE(module.channelCount, 8);
    EXPECT_LT(module.restartPosition, module.orders.size());
    const double seconds = SecondsUntilLoop(module);
    EXPECT_GE(seconds, 90);
    EXPECT_LE(seconds, 180);
}

} // namespace
