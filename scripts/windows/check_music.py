#!/usr/bin/env python3
"""Checks what a sound device played against a recording:
    check_music.py PLAYED.raw RECORDED.wav SECONDS

PLAYED is raw 16-bit stereo frames, RECORDED a WAV of the same format. A device without a clock
of its own (ALSA's file device) is drained faster than real time, and Wine fills the gaps it
leaves with silence: a silent frame played where the recording has sound is skipped. Every other
frame played must be the recording's next one, until SECONDS of the recording have been matched.
"""
import array
import sys
import wave

FRAME_BYTES = 4


def frames(data):
    """The stereo frames of 16-bit samples as one 32-bit word each: a frame is equal or not."""
    words = array.array("I")
    words.frombytes(data[:len(data) - len(data) % FRAME_BYTES])
    return words


def main():
    played_path, recorded_path, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    with wave.open(recorded_path) as recording:
        rate = recording.getframerate()
        wanted = int(seconds * rate)
        recorded = frames(recording.readframes(wanted))
    try:
        with open(played_path, "rb") as played_file:
            played = frames(played_file.read())
    except FileNotFoundError:
        sys.exit("music: nothing was played: the device never opened")

    matched = inserted = 0
    for i, frame in enumerate(played):
        if matched == wanted:
            break
        if frame == recorded[matched]:
            matched += 1
        elif frame == 0:
            inserted += 1
        else:
            sys.exit(f"music: the frame played at {i / rate:.3f} s is not the recording's frame at "
                     f"{matched / rate:.3f} s")
    if matched < wanted:
        sys.exit(f"music: only the first {matched / rate:.3f} s of the recording were played")
    print(f"music: the first {seconds:g} s played are the recording's, with "
          f"{1000 * inserted / rate:.0f} ms of silence inserted")


main()
