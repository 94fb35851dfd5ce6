// The mixer runs on the time-critical fill thread and must not allocate. This program replaces the
// global allocation functions with counting ones and mixes every kind of voice.
#include "player/mixer.h"
#include "tests/support/mixer_voices.h"
#include "tests/support/song_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
} // namespace

// The replacements below pair new with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

// The sanitizers bring their own malloc; elsewhere the C allocation functions are counted too.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++allocations;
    return __libc_realloc(block, size);
}
}
#endif

namespace {

using namespace testsupport;

TEST(MixerAllocation, MixingAndConversionAllocateNothing) {
    OwnedSample forward{NewSample({.frames = std::vector<std::int16_t>(64, 1000),
                                   .loopMode = ForwardLoop,
                                   .loopLength = 64})};
    OwnedSample pingPong{NewSample({.frames = std::vector<std::int16_t>(64, -1000),
                                    .loopMode = PingPongLoop,
                                    .loopStart = 0,
                                    .loopLength = 64})};
    OwnedSample once{NewSample({.frames = std::vector<std::int16_t>(500, 2000)})};
    std::vector<float> mix(2 * 1024);
    std::vector<std::int16_t> pcm(2 * 1024);
    ResetVoices();
    SetRampLength(128);
    for (int i = 0; i < MixedVoiceCount; ++i) {
        Sample* samples[] = {forward.get(), pingPong.get(), once.get(), &EmptySample};
        MixerVoice& voice = PlayVoice(i, samples[i % 4], 0.5 + 0.37 * i, 0, 0);
        voice.leftVolume = static_cast<std::uint8_t>(4 * i);
        voice.rightVolume = static_cast<std::uint8_t>(127 - 4 * i);
    }

    void* volatile probe = ::operator new(16); // proves the counter sees allocations
    ::operator delete(probe);
    ASSERT_GT(allocations, 0);

    const long before = allocations;
    for (int block = 0; block < 8; ++block) {
        MixVoices(mix.data(), 1024);
        ClipToPcm16(pcm.data(), mix.data(), 1024);
    }
    const long after = allocations;
    EXPECT_EQ(after, before);
    EXPECT_EQ(voices[2].sample, nullptr); // the voice without loop has ended
    ResetVoices();
}

} // namespace
