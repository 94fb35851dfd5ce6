// The command line: every form of every option, and one clear message for each mistake.
#include "options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace xmplay;
using ::testing::HasSubstr;

// Prepends the program name as argv[0], as a real command line has, so the parser sees the test's
// arguments from index 1 on.
std::variant<Options, UsageError> Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "xmplay");
    return ParseOptions(static_cast<int>(arguments.size()), arguments.data());
}

// On a parse failure this records the usage message as a test failure and returns default Options,
// so the caller's own checks still run instead of std::get throwing.
Options Parsed(std::vector<const char*> arguments) {
    auto result = Parse(std::move(arguments));
    EXPECT_TRUE(std::holds_alternative<Options>(result)) << std::get<UsageError>(result).message;
    return std::holds_alternative<Options>(result) ? std::get<Options>(result) : Options{};
}

// Given only a module path: no output file, no time limit, 44100 Hz, and every switch off.
TEST(XmplayOptions, DefaultsPlayTheModuleOnceAt44100) {
    Options options = Parsed({"song.xm"});
    EXPECT_EQ(options.modulePaths, std::vector<std::string>{"song.xm"});
    EXPECT_EQ(options.outputPath, "");
    EXPECT_FALSE(options.seconds);
    EXPECT_EQ(options.rate, 44100);
    EXPECT_FALSE(options.loop || options.quiet || options.info || options.help);
}

// All four spellings must give the same values: the value as the next argument, attached to the
// short letter, after '=' on the long name, and options after the module path.
TEST(XmplayOptions, ValuesAttachedSeparateOrAfterEquals) {
    for (auto arguments : std::vector<std::vector<const char*>>{
             {"-t", "2.5", "-o", "out.wav", "-r", "22050", "song.xm"},
             {"-t2.5", "-oout.wav", "-r22050", "song.xm"},
             {"--time=2.5", "--output=out.wav", "--rate=22050", "song.xm"},
             {"song.xm", "--time", "2.5", "--output", "out.wav", "--rate", "22050"}}) {
        Options options = Parsed(arguments);
        EXPECT_EQ(options.modulePaths, std::vector<std::string>{"song.xm"});
        EXPECT_EQ(options.outputPath, "out.wav");
        EXPECT_EQ(options.seconds, 2.5);
        EXPECT_EQ(options.rate, 22050);
    }
}

// Short switches combine, as -qfi shows. A value-taking letter inside a group takes the rest of
// the argument, so -qt2 is quiet plus 2 seconds. After --, an argument starting with '-' is a
// module path.
TEST(XmplayOptions, Switches) {
    Options options = Parsed({"--loop", "-q", "-i", "song.xm"});
    EXPECT_TRUE(options.loop && options.quiet && options.info);
    EXPECT_TRUE(Parsed({"--quiet", "--info", "song.xm"}).quiet);
    EXPECT_TRUE(Parsed({"-h"}).help);
    EXPECT_TRUE(Parsed({"--help"}).help);
    EXPECT_TRUE(Parsed({"-f", "song.xm"}).force);
    EXPECT_TRUE(Parsed({"--force", "song.xm"}).force);
    EXPECT_TRUE(Parsed({"-V"}).version);
    EXPECT_TRUE(Parsed({"--version"}).version);
    Options combined = Parsed({"-qfi", "song.xm"});
    EXPECT_TRUE(combined.quiet && combined.force && combined.info);
    EXPECT_EQ(Parsed({"-qt2", "song.xm"}).seconds, 2.0);
    EXPECT_EQ(Parsed({"--", "-odd name.xm"}).modulePaths, std::vector<std::string>{"-odd name.xm"});
}

// --mono is --stereo 0; the last of them counts. Both ends of each range are taken.
TEST(XmplayOptions, StereoSeparationAndGain) {
    // Unset, separation is the full 100 percent and gain is 0 dB.
    Options defaults = Parsed({"a.xm"});
    EXPECT_EQ(defaults.stereoPercent, 100.0);
    EXPECT_EQ(defaults.gainDb, 0.0);
    EXPECT_EQ(Parsed({"--mono", "a.xm"}).stereoPercent, 0.0);
    EXPECT_EQ(Parsed({"--mono", "--stereo=40", "a.xm"}).stereoPercent, 40.0);
    // A negative number after --gain is consumed as its value, not read as an option; -60 and 24
    // are the gain's ends.
    EXPECT_EQ(Parsed({"--stereo", "0", "--gain", "-60", "a.xm"}).gainDb, -60.0);
    EXPECT_EQ(Parsed({"--gain=24", "a.xm"}).gainDb, 24.0);
    EXPECT_EQ(Parsed({"--gain=-1.5", "a.xm"}).gainDb, -1.5);
}

// Module paths keep their command-line order, with options mixed in between.
TEST(XmplayOptions, SeveralModulesInTheirOrder) {
    EXPECT_EQ(Parsed({"b.xm", "-q", "a.xm", "c.xm"}).modulePaths,
              (std::vector<std::string>{"b.xm", "a.xm", "c.xm"}));
    // -s sets the order to start from; 255 is accepted, and 256 is refused below.
    Options list = Parsed({"--shuffle", "--loop-all", "-s", "3", "a.xm", "b.xm"});
    EXPECT_TRUE(list.shuffle && list.loopAll);
    EXPECT_EQ(list.startOrder, 3);
    EXPECT_EQ(Parsed({"--start=255", "a.xm"}).startOrder, 255);
}

// Each case must fail with a message containing the given text. Values just past each limit are
// refused: 0 and 86401 seconds, rates 7999 and 192001, start orders -1 and 256, stereo -1 and
// 100.1, gain -61 and 25. Units, nan and a value on a switch are refused too.
TEST(XmplayOptions, MistakesAreNamed) {
    struct Case {
        std::vector<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no module given"},
        {{"-q"}, "no module given"},
        {{"-x", "a.xm"}, "unknown option '-x'"},
        {{"--looping", "a.xm"}, "unknown option '--looping'"},
        {{"--loop=1", "a.xm"}, "unknown option '--loop=1'"},
        {{"-qx", "a.xm"}, "unknown option '-x'"},
        {{"a.xm", "-t"}, "option '-t' needs a value"},
        {{"a.xm", "--output"}, "option '--output' needs a value"},
        {{"-t", "0", "a.xm"}, "bad time '0'"},
        {{"-t", "-3", "a.xm"}, "bad time '-3'"},
        {{"-t", "ten", "a.xm"}, "bad time 'ten'"},
        {{"-t", "10s", "a.xm"}, "bad time '10s'"},
        {{"-t", "nan", "a.xm"}, "bad time 'nan'"},
        {{"-t", "86401", "a.xm"}, "bad time '86401'"},
        {{"-r", "7999", "a.xm"}, "bad rate '7999'"},
        {{"-r", "192001", "a.xm"}, "bad rate '192001'"},
        {{"-r", "44100.5", "a.xm"}, "bad rate '44100.5'"},
        {{"--rate=", "a.xm"}, "bad rate ''"},
        {{"--output=", "a.xm"}, "empty output file name"},
        {{"-s", "256", "a.xm"}, "bad start order '256'"},
        {{"--start=-1", "a.xm"}, "bad start order '-1'"},
        {{"--loop-all", "-o", "out/", "a.xm"}, "--loop-all is for playing"},
        {{"--stereo", "-1", "a.xm"}, "bad stereo separation '-1'"},
        {{"--stereo=100.1", "a.xm"}, "bad stereo separation '100.1'"},
        {{"--stereo=nan", "a.xm"}, "bad stereo separation 'nan'"},
        {{"--gain", "-61", "a.xm"}, "bad gain '-61'"},
        {{"--gain=25", "a.xm"}, "bad gain '25'"},
        {{"--gain=6dB", "a.xm"}, "bad gain '6dB'"},
        {{"--mono=1", "a.xm"}, "unknown option '--mono=1'"},
    };
    for (const Case& c : cases) {
        auto result = Parse(c.arguments);
        // ASSERT stops at the first case that parses, because std::get<UsageError> on the next
        // line would throw on Options.
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << c.message;
        EXPECT_THAT(std::get<UsageError>(result).message, HasSubstr(c.message));
    }
}

} // namespace
