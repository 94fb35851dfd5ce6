// intro-record: runs the intro headless on a virtual clock and writes the frames it presents.
#include "png_writer.h"
#include "record_options.h"
#include "y4m_writer.h"

#include "platform/headless.h"
#include "platform/win32.h"
#include "shell/shell_globals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The intro presents a frame every 26 ms of its own time.
constexpr int FramesPerSecondNumerator = 500;
constexpr int FramesPerSecondDenominator = 13;

class Recorder {
  public:
    explicit Recorder(const RecordOptions& options) : options(options) {}

    bool Open(std::string& error) {
        if (!options.pngFolder.empty() && !MakeFolder(options.pngFolder, error))
            return false;
        if (!options.wavPath.empty() && !CanWrite(options.wavPath, error))
            return false;
        return options.y4mPath.empty() ||
               video.Open(options.y4mPath, FramesPerSecondNumerator, FramesPerSecondDenominator,
                          error);
    }

    void Take(const platform::Frame& frame) {
        if (Ended())
            return;
        if (WantsPng() || !options.y4mPath.empty())
            Write(RgbFromRgb565(frame.pixels, frame.width, frame.height, frame.pitch));
        ++frameIndex;
        // Ends the intro as a viewer does, also when a file cannot be written, so that the
        // run never goes on without a recording.
        if (Ended())
            PostMessageA(introWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    }

    bool Finish(std::string& finishError) {
        if (error.empty())
            video.Close(error);
        if (error.empty() && frameIndex < options.frames)
            error = "the intro ended after " + std::to_string(frameIndex) + " frames";
        finishError = error;
        return error.empty();
    }

  private:
    bool Ended() const { return frameIndex >= options.frames || !error.empty(); }

    bool WantsPng() const {
        return !options.pngFolder.empty() && frameIndex >= options.from &&
               (frameIndex - options.from) % options.every == 0;
    }

    void Write(const RgbImage& image) {
        if (WantsPng()) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06d.png", frameIndex);
            WritePng((std::filesystem::path(options.pngFolder) / name).string(), image, error);
        }
        if (error.empty() && !options.y4mPath.empty())
            video.WriteFrame(image, error);
    }

    // The sound device writes the file only once the intro runs; find out before.
    static bool CanWrite(const std::string& path, std::string& error) {
        if (std::ofstream(path, std::ios::binary))
            return true;
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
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
    Y4mWriter video;
    int frameIndex = 0;
    std::string error;
};

} // namespace

int main(int argc, char** argv) {
    RecordOptions options;
    std::string error;
    if (!ParseRecordOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "intro-record: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(RecordUsage, stdout);
        return 0;
    }
    Recorder recorder(options);
    if (!recorder.Open(error)) {
        std::fprintf(stderr, "intro-record: %s\n", error.c_str());
        return 1;
    }
    platform::HeadlessRun run;
    run.capture = [&recorder](const platform::Frame& frame) { recorder.Take(frame); };
    run.wavPath = options.wavPath;
    platform::RunWinMainHeadless(run);
    if (!recorder.Finish(error)) {
        std::fprintf(stderr, "intro-record: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
