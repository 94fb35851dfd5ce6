#include "video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Descriptors that stay clear of 0 to 3, where the child wants its pipes, and of the child.
int KeepAbove3(int descriptor) {
    int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
    close(descriptor);
    return moved;
}

bool MakePipe(int& readEnd, int& writeEnd) {
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    readEnd = KeepAbove3(ends[0]);
    writeEnd = KeepAbove3(ends[1]);
    return readEnd >= 0 && writeEnd >= 0;
}

std::vector<std::string> FfmpegArguments(const std::string& path, const std::string& container) {
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
        // Both streams say all about themselves in their headers: ffmpeg need not read ahead
        // in one while the other waits. Each input is then read on its own thread, and the
        // queues let one run ahead of the other.
        "-probesize", "32", "-analyzeduration", "0", "-thread_queue_size", "1024", "-f",
        "yuv4mpegpipe", "-i", "pipe:0", "-probesize", "32", "-analyzeduration", "0",
        "-thread_queue_size", "1024", "-f", "wav", "-i", "pipe:3"};
    const std::vector<std::string> codecs =
        container == "mp4"
            ? std::vector<std::string>{"-c:v",      "libx264",    "-preset",  "veryfast",
                                       "-crf",      "18",         "-pix_fmt", "yuv420p",
                                       "-c:a",      "aac",        "-b:a",     "192k",
                                       "-movflags", "+faststart", "-f",       "mp4"}
            : std::vector<std::string>{"-c:v",    "libvpx-vp9", "-b:v",     "0",         "-crf",
                                       "32",      "-deadline",  "realtime", "-cpu-used", "8",
                                       "-row-mt", "1",          "-c:a",     "libopus",   "-b:a",
                                       "128k",    "-ar",        "48000",    "-f",        "webm"};
    arguments.insert(arguments.end(), codecs.begin(), codecs.end());
    // No version strings, random ids or dates in the file: the same recording, the same bytes.
    for (const char* flags : {"-fflags", "-flags:v", "-flags:a"})
        arguments.insert(arguments.end(), {flags, "+bitexact"});
    // "file:" keeps a name with a colon or a leading dash from being read as something else.
    arguments.push_back("file:" + path);
    return arguments;
}

} // namespace

VideoEncoder::~VideoEncoder() {
    Abandon();
}

bool VideoEncoder::Start(const std::string& path, const std::string& container,
                         std::string& error) {
    this->path = path;
    int videoRead = -1, soundRead = -1;
    if (!MakePipe(videoRead, videoDescriptor) || !MakePipe(soundRead, soundDescriptor)) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, videoRead, 0);
    posix_spawn_file_actions_adddup2(&actions, soundRead, 3);
    // Its own process group: Ctrl+C stops the recording, which then ends ffmpeg's input cleanly.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> arguments = FfmpegArguments(path, container);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int spawned = posix_spawnp(&child, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(videoRead);
    close(soundRead);
    if (spawned == 0)
        return StartRelay(error);
    child = -1;
    error = spawned == ENOENT ? "--" + container +
                                    " needs ffmpeg, which is not installed (apt-get install ffmpeg)"
                              : "cannot start ffmpeg: " + std::string(std::strerror(spawned));
    Abandon();
    return false;
}

// The frames pass through a relay that holds up to this many bytes (some 70 frames) for ffmpeg.
bool VideoEncoder::StartRelay(std::string& error) {
    constexpr std::size_t RelayCapacity = 32 << 20;
    int relayRead = -1, relayWrite = -1;
    if (!MakePipe(relayRead, relayWrite)) {
        error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        Abandon();
        return false;
    }
    relay.Start(relayRead, videoDescriptor, RelayCapacity);
    videoDescriptor = relayWrite;
    return true;
}

int VideoEncoder::TakeVideoDescriptor() {
    int descriptor = videoDescriptor;
    videoDescriptor = -1;
    return descriptor;
}

std::string VideoEncoder::SoundPath() const {
    return "/dev/fd/" + std::to_string(soundDescriptor);
}

void VideoEncoder::ClosePipes() {
    if (soundDescriptor >= 0)
        close(soundDescriptor);
    soundDescriptor = -1;
    if (videoDescriptor >= 0)
        close(videoDescriptor);
    videoDescriptor = -1;
}

bool VideoEncoder::Finish(std::string& error) {
    ClosePipes();
    relay.Join();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    error = "ffmpeg could not make " + path +
            (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                               : " (stopped by signal " + std::to_string(WTERMSIG(status)) + ")");
    unlink(path.c_str());
    return false;
}

void VideoEncoder::Abandon() {
    ClosePipes();
    if (child < 0)
        return;
    kill(child, SIGTERM);
    relay.Join();
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    unlink(path.c_str());
}
