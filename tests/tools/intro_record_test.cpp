// intro-record run as a program: the files it writes, that they are the same on every run, and
// how it refuses bad command lines and paths it cannot write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class IntroRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("intro_record_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs intro-record with `arguments` (a shell word list); a run that hangs is stopped.
    Result Record(const std::string& arguments) {
        std::string command = "cd '" + folder.string() + "' && timeout 120 '" INTRO_RECORD "' " +
                              arguments + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        Result result = {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         ReadFile(folder / "stdout.txt"), ReadFile(folder / "stderr.txt")};
        fs::remove(folder / "stdout.txt");
        fs::remove(folder / "stderr.txt");
        return result;
    }

    // The file names in a folder, sorted.
    std::vector<std::string> Names(const fs::path& in) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(in))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// The bytes of a PNG file's image data, inflated: each row is a filter byte and its pixels.
std::size_t InflatedPngSize(const std::string& png) {
    // One IDAT chunk follows the 8-byte signature and the 25-byte header chunk.
    std::size_t length =
        static_cast<unsigned char>(png[33]) << 24 | static_cast<unsigned char>(png[34]) << 16 |
        static_cast<unsigned char>(png[35]) << 8 | static_cast<unsigned char>(png[36]);
    std::vector<unsigned char> rows(640 * 480 * 4);
    uLongf size = rows.size();
    if (png.compare(37, 4, "IDAT") != 0 ||
        uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(png.data() + 41),
                   static_cast<uLong>(length)) != Z_OK)
        return 0;
    return size;
}

// The width and height of a PNG file, from its header chunk.
std::pair<int, int> PngSize(const std::string& png) {
    auto bigEndian = [&](std::size_t at) {
        return static_cast<unsigned char>(png[at]) << 24 |
               static_cast<unsigned char>(png[at + 1]) << 16 |
               static_cast<unsigned char>(png[at + 2]) << 8 |
               static_cast<unsigned char>(png[at + 3]);
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST_F(IntroRecordTest, WritesEveryHundredthOfThreeThousandFramesTheSameOnEveryRun) {
    ASSERT_EQ(Record("--frames 3000 --png first --every 100").exitCode, 0);
    ASSERT_EQ(Record("--frames 3000 --png second --every 100").exitCode, 0);

    std::vector<std::string> expected;
    for (int frame = 0; frame < 3000; frame += 100) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        expected.push_back(name);
    }
    EXPECT_THAT(Names(folder / "first"), ElementsAreArray(expected));
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        std::string png = ReadFile(folder / "first" / name);
        EXPECT_THAT(png, StartsWith("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(PngSize(png), std::make_pair(640, 480));
        EXPECT_EQ(InflatedPngSize(png), 480u * (1 + 640 * 3));
        EXPECT_EQ(png, ReadFile(folder / "second" / name));
    }
}

TEST_F(IntroRecordTest, FromStartsTheFramesWrittenWithoutChangingThem) {
    ASSERT_EQ(Record("--frames 10 --png all").exitCode, 0);
    ASSERT_EQ(Record("--frames 10 --png late --from 7 --every 2").exitCode, 0);
    EXPECT_THAT(Names(folder / "late"), ElementsAreArray({"frame-000007.png", "frame-000009.png"}));
    for (const std::string& name : Names(folder / "late"))
        EXPECT_EQ(ReadFile(folder / "late" / name), ReadFile(folder / "all" / name)) << name;
}

TEST_F(IntroRecordTest, WritesAVideoStreamOfEveryFrame) {
    ASSERT_EQ(Record("--frames 5 --y4m show.y4m").exitCode, 0);
    const std::string header = "YUV4MPEG2 W640 H480 F500:13 Ip A1:1 C420jpeg\n";
    const std::string frameHeader = "FRAME\n";
    const std::size_t frameBytes = 640 * 480 * 3 / 2;
    std::string video = ReadFile(folder / "show.y4m");
    ASSERT_EQ(video.size(), header.size() + 5 * (frameHeader.size() + frameBytes));
    EXPECT_EQ(video.substr(0, header.size()), header);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(video.substr(header.size() + frame * (frameHeader.size() + frameBytes),
                               frameHeader.size()),
                  frameHeader);
}

TEST_F(IntroRecordTest, RefusesBadCommandLinesAndUnwritablePathsInOneLine) {
    struct Case {
        std::string arguments;
        std::string says;
    };
    std::ofstream(folder / "a-file") << "";
    fs::create_directories(folder / "taken" / "frame-000000.png");
    const Case cases[] = {
        {"--colour red", "unknown option '--colour'"},
        {"--frames", "--frames needs a value"},
        {"--frames 0", "at least 1, not '0'"},
        {"--every -2", "at least 1, not '-2'"},
        {"--from 12abc", "at least 0, not '12abc'"},
        {"--y4m no/such/folder/show.y4m", "cannot write no/such/folder/show.y4m"},
        {"--png a-file/frames", "cannot make folder a-file/frames"},
        // A frame file that cannot be written ends the run instead of leaving it running.
        {"--frames 5 --png taken", "cannot write taken/frame-000000.png"},
        {"--frames 5 --y4m /dev/full", "cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result result = Record(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_THAT(result.err, StartsWith("intro-record: "));
        EXPECT_THAT(result.err, HasSubstr(c.says));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(IntroRecordTest, HelpDescribesTheOptionsAndSucceeds) {
    Result result = Record("--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, StartsWith("usage: intro-record"));
    for (const char* option : {"--frames", "--png", "--every", "--from", "--y4m"})
        EXPECT_THAT(result.out, HasSubstr(option));
    EXPECT_EQ(result.err, "");
}

} // namespace
