// intro-record run as a program: the files it writes, that they are the same on every run, and
// how it refuses bad command lines and paths it cannot write.
#include "format/little_endian.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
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

// What one run left behind: the exit status (or -1 when the program did not exit normally), plus
// everything it wrote to standard output and standard error.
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
    // The folder is named by process id and test name, so parallel runs and separate tests never
    // share files. Leftovers from an earlier run are removed first.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("intro_record_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs intro-record with `arguments`, which may go on into a pipeline or redirections, under
    // bash with pipefail; `environment` goes before the program, as "NAME=value ". A run that
    // hangs is stopped.
    Result Record(const std::string& arguments, const std::string& environment = "") {
        // The arguments are not quoted, so the shell splits them and acts on any pipes and
        // redirections they contain. The braces send the whole pipeline's output to the two files,
        // and pipefail makes a failing intro-record fail the pipeline even when a later command
        // succeeds. $wait holds the full path of timeout, found before any PATH in environment
        // applies. timeout sends TERM after 120 seconds and KILL 5 seconds later.
        std::ofstream(folder / "run.sh")
            << "set -o pipefail\ncd '" << folder.string() << "'\nwait=$(command -v timeout)\n{ "
            << environment << "\"$wait\" -k 5 120 '" INTRO_RECORD "' " << arguments
            << "; } >stdout.txt 2>stderr.txt\n";
        // system returns a wait status, which the macros below decode.
        int status = std::system(("bash '" + (folder / "run.sh").string() + "'").c_str());
        Result result = {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         ReadFile(folder / "stdout.txt"), ReadFile(folder / "stderr.txt")};
        // Removed so the folder keeps only run.sh and what the program itself wrote.
        fs::remove(folder / "stdout.txt");
        fs::remove(folder / "stderr.txt");
        return result;
    }

    // The size of the file in the folder whose name starts with prefix; 0 while there is none.
    std::uintmax_t BytesWritten(const std::string& prefix) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            // rfind from position 0 is a prefix test. The error_code forms keep a folder or file
            // that is missing, or that goes away mid-scan, from throwing.
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                return entry.file_size(error);
        }
        return 0;
    }

    // The file names in a folder, sorted.
    std::vector<std::string> Names(const fs::path& in) {
        std::vector<std::string> names;
        // Throws if the folder is missing, which fails the test. Directory order is unspecified,
        // hence the sort.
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
    // Room for 640x480 at four bytes a pixel, more than the 480*(1+640*3) bytes of RGB rows
    // expected. 0 comes back when the first chunk after the header is not IDAT, or when it does
    // not inflate into that room.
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
    // Big-endian, as PNG stores numbers. The header chunk's data starts after the 8-byte
    // signature, its 4-byte length and its 4-byte type, so the width is at 16 and the height at
    // 20.
    auto bigEndian = [&](std::size_t at) {
        return static_cast<unsigned char>(png[at]) << 24 |
               static_cast<unsigned char>(png[at + 1]) << 16 |
               static_cast<unsigned char>(png[at + 2]) << 8 |
               static_cast<unsigned char>(png[at + 3]);
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST_F(IntroRecordTest, WritesEveryHundredthOfThreeThousandFramesTheSameOnEveryRun) {
    // The second run spells the options with '=' and must produce the same files byte for byte.
    ASSERT_EQ(Record("--frames 3000 --png first --every 100").exitCode, 0);
    ASSERT_EQ(Record("--frames=3000 --png=second --every=100").exitCode, 0);

    // Frame 0 is the screen before the show; frames 1 to 3000 are the show.
    std::vector<std::string> expected;
    // Every 100th frame from 0 to 3000 gives 31 files, each named by its six-digit frame number.
    for (int frame = 0; frame <= 3000; frame += 100) {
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
    // With 10 frames, --from 7 --every 2 writes only frames 7 and 9. They must equal the same
    // frames of the full run, so starting later does not change what a frame shows.
    ASSERT_EQ(Record("--frames 10 --png late --from 7 --every 2").exitCode, 0);
    EXPECT_THAT(Names(folder / "late"), ElementsAreArray({"frame-000007.png", "frame-000009.png"}));
    for (const std::string& name : Names(folder / "late"))
        EXPECT_EQ(ReadFile(folder / "late" / name), ReadFile(folder / "all" / name)) << name;
}

TEST_F(IntroRecordTest, WritesAVideoStreamOfEveryFrame) {
    // Frame 0, the screen before the show, and 4 frames of the show.
    ASSERT_EQ(Record("--frames 4 --y4m show.y4m").exitCode, 0);
    // F500:13 is 500/13 frames a second, or 26 ms a frame. Each C420jpeg frame holds a full luma
    // plane and two quarter-size chroma planes: 640*480*3/2 = 460800 bytes.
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
        int exitCode;
        std::string says;
    };
    // a-file is a plain file, so no folder can be made under it. A folder named frame-000000.png
    // stands where the first frame file must go, so even --force cannot write it.
    std::ofstream(folder / "a-file") << "";
    fs::create_directories(folder / "taken" / "frame-000000.png");
    // Exit code 2 marks a command line refused before anything runs; 1 marks a failure while
    // creating or writing output.
    const Case cases[] = {
        {"--colour red --wav a.wav", 2, "unknown option '--colour'"},
        {"-x --wav a.wav", 2, "unknown option '-x'"},
        {"--wav a.wav --frames", 2, "option '--frames' needs a value"},
        {"--cycle=1 --wav a.wav", 2, "unknown option '--cycle=1' (see --help)"},
        {"--wav a.wav --frames 0", 2, "at least 1, not '0'"},
        {"--wav a.wav --seconds 0", 2, "above 0, not '0'"},
        {"--png p --every -2", 2, "at least 1, not '-2'"},
        {"--png p --from 12abc", 2, "at least 0, not '12abc'"},
        {"--wav a.wav stray", 2, "unexpected argument 'stray'"},
        // Command lines that would run the intro and write nothing.
        {"--frames 10", 2, "nothing to write"},
        {"--every 2 --y4m v.y4m", 2, "--every and --from apply to --png frames only"},
        {"--frames 10 --png p --from 11", 2, "--from 11 is past the last frame, 10"},
        {"--cycle --frames 3 --wav a.wav", 2, "only one of --frames, --seconds and --cycle"},
        {"--mp4 a.mp4 --webm a.webm", 2, "only one of --mp4 and --webm"},
        {"--mp4 a.mp4 --wav a.wav", 2, "cannot be combined with --y4m or --wav"},
        {"--y4m - --wav -", 2, "only one of --y4m and --wav can write to standard output"},
        {"--frames 5 --y4m no/such/folder/show.y4m", 1, "cannot create no/such/folder/show.y4m"},
        {"--frames 5 --wav no/such/folder/a.wav", 1, "cannot create no/such/folder/a.wav"},
        {"--png a-file/frames", 1, "cannot make folder a-file/frames"},
        // A frame file that cannot be written ends the run instead of leaving it running.
        {"--frames 5 --png taken --force", 1, "cannot write taken/frame-000000.png"},
        {"--help >/dev/full", 1, "cannot write the help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result result = Record(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_THAT(result.err, StartsWith("intro-record: "));
        EXPECT_THAT(result.err, HasSubstr(c.says));
        // Each refusal is exactly one line on standard error, and nothing goes to standard output.
        // a.wav is never created, even when the command line names it, so every check happens
        // before any file is made.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(folder / "a.wav"));
    }
}

// The 32-bit number at `at`.
std::uint32_t Long(const std::string& bytes, std::size_t at) {
    return format::LoadU32(reinterpret_cast<const std::uint8_t*>(&bytes.at(at)));
}

// The header line is 45 characters including its newline. A frame is the 6 bytes of FRAME plus
// newline and 460800 bytes of planes, 460806 in all.
constexpr std::size_t Y4mHeaderBytes = 45;                   // "YUV4MPEG2 W640 ... C420jpeg\n"
constexpr std::size_t Y4mFrameBytes = 6 + 640 * 480 * 3 / 2; // "FRAME\n" and the planes

TEST_F(IntroRecordTest, LengthsCountFramesOfTheShowAfterFrameZero) {
    struct Case {
        std::string arguments;
        std::size_t frames; // in the video, frame 0 included
    };
    // Frames last 26 ms. 0.1 s is 100/26 = 3.85 frames, rounded up to 4, and frame 0 makes 5. 1 s
    // is 38.5 frames, rounded up to 39, and frame 0 makes 40.
    const Case cases[] = {
        {"--frames 4", 5},
        {"--seconds 0.1", 5}, // 100 ms: four frames of 26 ms, the last one begun
        {"--seconds 1", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Record(c.arguments + " --y4m v.y4m --force").exitCode, 0);
        EXPECT_EQ(fs::file_size(folder / "v.y4m"), Y4mHeaderBytes + c.frames * Y4mFrameBytes);
    }
}

// One cycle ends with the frame in which the last credit strip has left and the scroller is back.
TEST_F(IntroRecordTest, CycleEndsWhereTheShowStartsOver) {
    // Starting at 3900 means only the few frames before the cycle's end are written. The last file
    // is the cycle's final frame.
    ASSERT_EQ(Record("--cycle --png last --from 3900").exitCode, 0);
    EXPECT_EQ(Names(folder / "last").back(), "frame-003991.png");
}

TEST_F(IntroRecordTest, StreamsToPipesAndStandardOutput) {
    ASSERT_EQ(Record("--frames 20 --wav file.wav --y4m file.y4m").exitCode, 0);
    std::string wav = ReadFile(folder / "file.wav");
    ASSERT_GT(wav.size(), 44u);
    // A 44-byte header precedes the data. Once the header is finished in a seekable file, the data
    // chunk size at 40 counts every byte after it.
    EXPECT_EQ(Long(wav, 40), wav.size() - 44);

    // With pipefail, this fails if intro-record fails, not only if cat does.
    ASSERT_EQ(Record("--frames 20 --y4m - | cat >piped.y4m").exitCode, 0);
    EXPECT_EQ(ReadFile(folder / "piped.y4m"), ReadFile(folder / "file.y4m"));

    // A stream's header cannot be finished afterwards: its sizes say "to the end".
    ASSERT_EQ(Record("--frames 20 --wav - --y4m x.y4m | cat >piped.wav").exitCode, 0);
    std::string piped = ReadFile(folder / "piped.wav");
    // Both the RIFF size at 4 and the data size at 40 hold the all-ones value. The format fields
    // between them and the samples after them match the file written by name.
    EXPECT_EQ(Long(piped, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Long(piped, 40), 0xFFFFFFFFu);
    EXPECT_EQ(piped.substr(44), wav.substr(44));
    EXPECT_EQ(piped.substr(8, 32), wav.substr(8, 32));

    // The shell opens descriptor 3 on fd.wav, a regular file the program can seek in. So the
    // program finishes its header, and the result equals file.wav.
    ASSERT_EQ(Record("--frames 20 --wav /dev/fd/3 --png p --every 20 3>fd.wav").exitCode, 0);
    EXPECT_EQ(ReadFile(folder / "fd.wav"), wav);
}

TEST_F(IntroRecordTest, FailedOutputsEndTheRunInOneLineAndLeaveNoFalseFile) {
    struct Case {
        std::string arguments;
        std::string says;
        std::string leftover; // must not exist afterwards ("" when nothing to check)
    };
    // Mounting a 256 KiB tmpfs needs privileges the test may lack. Without it, only /dev/full
    // stands in for a full disk.
    const bool smallDisk = std::system(("mkdir -p '" + (folder / "small").string() +
                                        "' && mount -t tmpfs -o size=256k tmpfs '" +
                                        (folder / "small").string() + "' 2>/dev/null")
                                           .c_str()) == 0;
    std::vector<Case> cases = {
        {"--seconds 2 --wav /dev/full", "cannot write /dev/full: No space left on device", ""},
        {"--seconds 2 --y4m /dev/full", "cannot write /dev/full: No space left on device", ""},
        {"--seconds 2 --y4m - | head -c 1000 >/dev/null", "cannot write -: Broken pipe", ""},
        {"--seconds 2 --wav - --png p --every 100 | head -c 100 >/dev/null",
         "cannot write -: Broken pipe", ""},
    };
    if (smallDisk) {
        cases.push_back(
            {"--seconds 5 --wav small/a.wav", "No space left on device", "small/a.wav"});
        cases.push_back(
            {"--seconds 5 --y4m small/v.y4m", "No space left on device", "small/v.y4m"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Result result = Record(c.arguments);
        // In the pipe cases, head exits after 1000 or 100 bytes and the program's next write meets
        // a broken pipe. Exit code 1 is expected, not death by SIGPIPE, and pipefail passes it on
        // because head itself exits 0.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, StartsWith("intro-record: "));
        EXPECT_THAT(result.err, HasSubstr(c.says));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        // Output that failed on the small disk must not stay behind under its name.
        if (!c.leftover.empty()) {
            EXPECT_FALSE(fs::exists(folder / c.leftover));
        }
    }
    // Unmounted before TearDown removes the folder.
    if (smallDisk)
        std::system(("umount '" + (folder / "small").string() + "'").c_str());
    else
        std::puts(
            "(no small tmpfs could be mounted here: a full disk was tried as /dev/full only)");
}

TEST_F(IntroRecordTest, StopSignalsEndTheRunAfterAFrameWithCompleteFiles) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(folder / "v.y4m");
        fs::remove(folder / "a.wav");
        // exec makes sh become intro-record, so the child's pid is the recorder and the signal
        // reaches it directly.
        std::string command = "cd '" + folder.string() +
                              "' && exec '" INTRO_RECORD
                              "' --cycle --y4m v.y4m --wav a.wav 2>stderr.txt";
        pid_t recorder = fork();
        if (recorder == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // 127 is the shell's code for a command that could not be run. _exit keeps the child
            // from running the parent's exit handlers and flushing its buffers.
            _exit(127);
        }
        // Some frames in, well before the cycle's end: the video is written under a temporary
        // name until it is complete.
        for (int wait = 0; wait < 1000 && BytesWritten(".v.y4m.") <= 20 * Y4mFrameBytes; ++wait)
            usleep(10000);
        // The wait lasts up to 1000 × 10 ms = 10 s for the temporary file to pass 20 frames. The
        // signal is sent even if it never does.
        kill(recorder, signal);
        int status = 0;
        waitpid(recorder, &status, 0);
        // Ended by the signal, as the shell expects of a program it stopped.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        std::string err = ReadFile(folder / "stderr.txt");
        EXPECT_THAT(err, StartsWith("intro-record: stopped by SIG"));
        EXPECT_THAT(err, HasSubstr("the files are complete"));

        std::size_t videoBytes = fs::file_size(folder / "v.y4m");
        // Only whole frames may follow the 45-byte header, and fewer than 3000 of them, so the run
        // ended early rather than at the cycle's end.
        EXPECT_EQ((videoBytes - Y4mHeaderBytes) % Y4mFrameBytes, 0u);
        EXPECT_LT(videoBytes, Y4mHeaderBytes + 3000 * Y4mFrameBytes);
        std::string wav = ReadFile(folder / "a.wav");
        ASSERT_GT(wav.size(), 44u);
        // The sound's header is finished too: the data size equals file size - 44, and the RIFF
        // size equals file size - 8.
        EXPECT_EQ(Long(wav, 40), wav.size() - 44);
        EXPECT_EQ(Long(wav, 4), wav.size() - 8);
    }
}

// Past the file size limit a write fails as any other does: SIGXFSZ does not end the program.
TEST_F(IntroRecordTest, AFileBeyondTheSizeLimitIsAFailedWrite) {
    for (const char* output : {"a.wav", "v.y4m"}) {
        SCOPED_TRACE(output);
        std::string option = fs::path(output).extension() == ".wav" ? "--wav " : "--y4m ";
        // bash's ulimit -f counts 1024-byte blocks, so files stop at 64 KiB, far less than 5
        // seconds of either output. The ulimit command runs before the program, and the limit
        // passes on to it.
        Result result = Record("--seconds 5 " + option + output, "ulimit -f 64; ");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, StartsWith("intro-record: "));
        EXPECT_THAT(result.err, HasSubstr("File too large"));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        // Nothing may stay behind under the output's name.
        EXPECT_FALSE(fs::exists(folder / output));
    }
}

TEST_F(IntroRecordTest, EncodesVideoAndSoundWithFfmpeg) {
    // The PATH assignment reaches only timeout and what it starts. timeout itself was already
    // found by its full path, so only ffmpeg goes missing.
    Result missing = Record("--seconds 1 --mp4 a.mp4", "PATH=/nonexistent ");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("--mp4 needs ffmpeg, which is not installed"));
    EXPECT_FALSE(fs::exists(folder / "a.mp4"));

    // ffprobe stands in for the whole ffmpeg install; without it the encoding part is skipped.
    if (std::system("command -v ffprobe >/dev/null") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(Record("--seconds 2 --mp4 a.mp4").exitCode, 0);
    std::system(("ffprobe -v error -show_entries stream=codec_type:format=duration -of csv=p=0 '" +
                 (folder / "a.mp4").string() + "' >'" + (folder / "probe.txt").string() + "'")
                    .c_str());
    std::string probe = ReadFile(folder / "probe.txt");
    EXPECT_THAT(probe, HasSubstr("video"));
    EXPECT_THAT(probe, HasSubstr("audio"));
    // The csv output ends with the format's duration line. Searching back from just before the
    // trailing newline finds the start of that last line.
    double duration = std::atof(probe.substr(probe.rfind("\n", probe.size() - 2) + 1).c_str());
    // 2 s is 76.9 frames of 26 ms, rounded up to 77, and frame 0 makes 78: 78 * 0.026 = 2.028 s.
    EXPECT_NEAR(duration, 78 * 0.026, 0.1); // frame 0 and 77 frames of the show
}

TEST_F(IntroRecordTest, HelpDescribesTheOptionsAndSucceeds) {
    Result result = Record("--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, StartsWith("Usage: intro-record"));
    for (const char* option :
         {"--frames", "--png", "--every", "--from", "--y4m", "--force", "--version"})
        EXPECT_THAT(result.out, HasSubstr(option));
    EXPECT_EQ(result.err, "");

    Result version = Record("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, ::testing::MatchesRegex("intro-record [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    // A version string that cannot be written must fail the run.
    EXPECT_EQ(Record("--version >/dev/full").exitCode, 1);
}

} // namespace
