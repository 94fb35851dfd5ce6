// intro-record: runs the intro headless on a virtual clock and writes the frames it presents and
// the music it plays.
#include "one_core.h"
#include "output_file.h"
#include "png_writer.h"
#include "progress_line.h"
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
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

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
        bool opened = OpenFiles(error);
        if (!opened)
            error = UnderFinalNames(error);
        return opened;
    }

    // Where the sound device writes the music; empty: nowhere.
    std::string SoundPath() const {
        if (videoFile)
            return encoder.SoundPath();
        return wavFile ? wavFile->WritePath() : "";
    }

    void Take(const platform::Frame& frame) {
        if (!Ended()) {
            Write(frame);
            NoteCycle();
            lastFrame = frameIndex++;
            NoteSoundProblem();
            progress.Show(frameIndex, options.cycle ? 0 : options.frames + 1);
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
        progress.Clear();
        NoteSoundProblem();
        if (error.empty() && StopSignal() == 0 && !ReachedEnd())
            error = "the intro ended after " + std::to_string(frameIndex) + " frames";
        if (error.empty() && !options.pngFolder.empty() && pngsWritten == 0)
            error = "--from " + std::to_string(options.from) + " is past the last frame, " +
                    std::to_string(lastFrame);
        CloseVideo();
        // What was recorded takes its names only once every file is complete.
        for (auto* file : {&videoFile, &y4mFile, &wavFile}) {
            if (error.empty() && *file)
                error = (*file)->Commit();
        }
        if (!error.empty())
            return Fail(UnderFinalNames(error));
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
    bool OpenFiles(std::string& error) {
        if (!options.pngFolder.empty() && !MakeFolder(options.pngFolder, error))
            return false;
        if (!Prepare(options.videoPath, videoFile, error) ||
            !Prepare(options.y4mPath, y4mFile, error) || !Prepare(options.wavPath, wavFile, error))
            return false;
        if (videoFile) {
            if (!encoder.Start(videoFile->WritePath(), options.container, error))
                return false;
            video.Output().Adopt(encoder.TakeVideoDescriptor(), "the pipe to ffmpeg");
            return true;
        }
        return !y4mFile || video.Output().Open(y4mFile->WritePath(), error);
    }

    // Each file to write, checked and given a temporary name beside it; none for an empty path.
    bool Prepare(const std::string& path, std::optional<outputs::OutputFile>& file,
                 std::string& error) {
        if (path.empty())
            return true;
        auto prepared = outputs::OutputFile::Prepare(path, "", options.force);
        if (auto* problem = std::get_if<std::string>(&prepared)) {
            error = *problem;
            return false;
        }
        file.emplace(std::move(std::get<outputs::OutputFile>(prepared)));
        return true;
    }

    // A message about a file under its temporary name, with its final name instead.
    std::string UnderFinalNames(std::string message) const {
        for (const auto* file : {&videoFile, &y4mFile, &wavFile}) {
            if (!*file || !(*file)->Temporary())
                continue;
            const std::string& temporary = (*file)->WritePath();
            for (std::size_t at; (at = message.find(temporary)) != std::string::npos;)
                message.replace(at, temporary.size(), (*file)->FinalPath());
        }
        return message;
    }

    // Music that could not be written, or not played at all, fails a recording that has sound.
    void NoteSoundProblem() {
        if (!error.empty() || SoundPath().empty())
            return;
        error = platform::CaptureWaveProblem();
        if (error.empty() && !platform::RefusedThreadProblem().empty())
            error = "no music could be played: " + platform::RefusedThreadProblem();
    }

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
            std::string path = (std::filesystem::path(options.pngFolder) / name).string();
            std::error_code ignored;
            if (!options.force &&
                std::filesystem::exists(std::filesystem::symlink_status(path, ignored)))
                error = path + " already exists (--force writes over it)";
            else if (png.Write(path, frame, error))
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
    std::optional<outputs::OutputFile> videoFile;
    std::optional<outputs::OutputFile> y4mFile;
    std::optional<outputs::OutputFile> wavFile;
    ProgressLine progress;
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
int PrintOut(const char* text, const char* what) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return ExitDone;
    return Recorder::Fail(std::string("cannot write the ") + what + ": " + std::strerror(errno));
}

int Record(const RecordOptions& options) {
    std::string error;
    Recorder recorder(options);
    if (!recorder.Open(error))
        return Recorder::Fail(error);
    platform::HeadlessRun run;
    run.capture = [&recorder](const platform::Frame& frame) { recorder.Take(frame); };
    run.wavPath = recorder.SoundPath();
    KeepToThisCore();
    platform::RunWinMainHeadless(run);
    return recorder.Finish();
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
        return PrintOut(RecordUsage, "help");
    if (options.version)
        return PrintOut("intro-record " INTRO_RECORD_VERSION "\n", "version");
    CatchStopSignals();
    // A thread or memory refused on the way is one line; the files are removed as the recording
    // unwinds.
    int status = ExitFailed;
    try {
        status = Record(options);
    } catch (const std::system_error& refusal) {
        status = Recorder::Fail("the system refused a thread: " + refusal.code().message());
    } catch (const std::bad_alloc&) {
        status = Recorder::Fail("out of memory");
    }
    platform::EndBySignal(StopSignal());
    return status;
}
