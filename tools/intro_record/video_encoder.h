// Encodes the recording into an MP4 or WebM file with Debian's ffmpeg, fed through two pipes: the
// frames as a Y4M stream on its standard input and the music as a WAV stream on descriptor 3.
// Nothing is written to disk but the video itself.
#pragma once

#include "pipe_relay.h"

#include <string>
#include <sys/types.h>

class VideoEncoder {
  public:
    VideoEncoder() = default;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    ~VideoEncoder();

    // Starts ffmpeg writing `path` as `container` ("mp4" or "webm"). On success the frames go to
    // TakeVideoDescriptor and the sound to SoundPath.
    bool Start(const std::string& path, const std::string& container, std::string& error);
    // The write end of the frames' pipe; the caller closes it.
    int TakeVideoDescriptor();
    // A path that opens the write end of the sound's pipe.
    std::string SoundPath() const;

    // Once the frames' pipe is closed and the sound device has closed its end: closes ours and
    // waits for ffmpeg. False with `error` when it did not make the video, which is then removed.
    bool Finish(std::string& error);
    // Stops ffmpeg and removes what it wrote.
    void Abandon();

  private:
    bool StartRelay(std::string& error);
    void ClosePipes();

    std::string path;
    pid_t child = -1;
    int videoDescriptor = -1;
    int soundDescriptor = -1;
    PipeRelay relay;
};
