// intro-record: runs the intro headless on a virtual clock and writes the frames it presents and
// the music it plays.
#include "one_core.h"
#include "png_writer.h"
#include "record_options.h"
#include "stop_signals.h"
#include "video_encoder.h"
#include "y4m_writer.h"

#include "intro/show_cycle.h"
#include "platform/end_by_signal.h"
#include "platform/headless.h"
#include "shell/frame_pace.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

// The intro presents a frame every FrameInterval ms of its own time: frames per second as a
// fraction in lowest terms (500/13).
constexpr int FrameRateDivisor = std::gcd(1000, static_cast<int>(FrameInterval));
constexpr int FramesPerSecondNumerator = 1000 / FrameRateDivisor;
constexpr int FramesPerSecondDenominator = static_cast<int>(FrameInterval) / FrameRateDivisor;

enum ExitStatus { ExitDone = 0, ExitFailed = 1, ExitUsage = 2 };

class Recorder {
  public:
    explicit Recorder(const RecordOptions& options) : options(options) {}

    bool Open(std::string& error) {
        if (!options.pngFolder.empty() && !MakeFolder(options.pngFolder, error))
            return false;
        if (!options.videoPath.empty()) {
            if (!encoder.Start(options.videoPath, options.container, error))
                return false;
            video.Output().Adopt(encoder.TakeVideoDescriptor(), "the pipe to ffmpeg");
            return true;
        }
        return options.y4mPath.empty() || video.Output().Open(options.y4mPath, error);
    }

    // Where the sound device writes the music; empty: nowhere.
    std::string SoundPath() const {
        return options.videoPath.empty() ? options.wavPath : encoder.SoundPath();
    }

    void Take(const platform::Frame& frame) {
        if (!Ended()) {
            Write(frame);
            NoteCycle();
            lastFrame = frameIndex++;
            if (error.empty())
                error = platform::CaptureWaveProblem();
        }
        // Ends the intro as a viewer does, also when a file cannot be written or a signal came,
        // so that the run never goes on without a recording.
        if (Ended() && !endAsked) {
            platform::EndHeadlessRun();
            endAsked = true;
        }
    }

    // After the intro has ended: closes every output and says how the recording went.
    int Finish() {
        if (error.empty())
            error = platform::CaptureWaveProblem();
        if (error.empty() && StopSignal() == 0 && !ReachedEnd())
            error = "the intro ended after " + std::to_string(frameIndex) + " frames";
        if (error.empty() && !options.pngFolder.empty() && pngsWritten == 0)
            error = "--from " + std::to_string(options.from) + " is past the last frame, " +
                    std::to_string(lastFrame);
        CloseVideo();
        if (!error.empty())
            return Fail(error);
        if (StopSignal() != 0) {
            std::fprintf(stderr,
                         "intro-record: stopped by %s after frame %d; the files are complete\n",
                         StopSignalName(), lastFrame);
            return 128 + StopSignal();
        }
        return ExitDone;
    }

    static int Fail(const std::string& message) {
        std::fprintf(stderr, "intro-record: %s\n", message.c_str());
        return ExitFailed;
    }

  private:
    bool ReachedEnd() const { return options.cycle ? cycleEnded : frameIndex > options.frames; }
    bool Ended() const { return ReachedEnd() || !error.empty() || StopSignal() != 0; }

    // A cycle ends with the frame in which the last credit strip leaves and the scroller returns.
    void NoteCycle() {
        if (!ShowingScroller())
            stripsShown = true;
        else if (stripsShown)
            cycleEnded = true;
    }

    bool WantsPng() const {
        return !options.pngFolder.empty() && frameIndex >= options.from &&
               (frameIndex - options.from) % options.every == 0;
    }

    void Write(const platform::Frame& frame) {
        if (WantsPng()) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06d.png", frameIndex);
            if (png.Write((std::filesystem::path(options.pngFolder) / name).string(), frame, error))
                ++pngsWritten;
        }
        if (error.empty() && video.Output().IsOpen())
            video.WriteFrame(frame, error);
    }

    // A video that could not be finished is removed rather than left cut short.
    void CloseVideo() {
        std::string writeError;
        const bool written = video.Finish(writeError);
        if (error.empty() && !written)
            error = writeError;
        bool complete = error.empty() && video.Output().Close(error);
        if (!complete)
            video.Output().Discard();
        if (options.videoPath.empty())
            return;
        if (complete)
            encoder.Finish(error);
        else
            encoder.Abandon();
    }

    static bool MakeFolder(const std::string& folder, std::string& error) {
        std::error_code status;
        std::filesystem::create_directories(folder, status);
        if (std::filesystem::is_directory(folder))
            return true;
        error = "cannot make folder " + folder + (status ? ": " + status.message() : "");
        return false;
    }

    const RecordOptions& options;
    VideoEncoder encoder;
    PngWriter png;
    Y4mWriter video{FramesPerSecondNumerator, FramesPerSecondDenominator};
    int frameIndex = 0;
    int lastFrame = -1;
    int pngsWritten = 0;
    bool stripsShown = false;
    bool cycleEnded = false;
    bool endAsked = false;
    std::string error;
};

// Help and messages on standard output must arrive, or the program says it failed.
int PrintHelp() {
    std::fputs(RecordUsage, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return ExitDone;
    return Recorder::Fail(std::string("cannot write the help: ") + std::strerror(errno));
}

} // namespace

int main(int argc, char** argv) {
    RecordOptions options;
    std::string error;
    if (!ParseRecordOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "intro-record: %s\n", error.c_str());
        return ExitUsage;
    }
    if (options.help)
        return PrintHelp();
    CatchStopSignals();
    Recorder recorder(options);
    if (!recorder.Open(error))
        return Recorder::Fail(error);
    platform::HeadlessRun run;
    run.capture = [&recorder](const platform::Frame& frame) { recorder.Take(frame); };
    run.wavPath = recorder.SoundPath();
    KeepToThisCore();
    platform::RunWinMainHeadless(run);
    int status = recorder.Finish();
    platform::EndBySignal(StopSignal());
    return status;
}
