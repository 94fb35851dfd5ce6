"""How alike three renders of one song are, pair by pair, the same way for every pair.

Each render is a 16-bit stereo WAV file at 44100 Hz. Two measures on the mono mix, after the
constant offset that aligns the pair best: the correlation of 20 ms loudness envelopes (when the
notes and the changes of level come) and the correlation of semitone spectrograms (which notes
sound). And the side of the stereo balance, over the whole song and per second.
"""

import numpy as np

RATE = 44100
ENVELOPE_FRAME = 882  # 20 ms
ALIGN_FRAME = 44  # 1 ms: the resolution of the offset
MAX_OFFSET_SECONDS = 1.0
SPECTRUM_WINDOW = 8192  # 5.4 Hz a bin: a semitone apart down to about 90 Hz
SPECTRUM_HOP = 4410  # 100 ms
LOWEST_NOTE, HIGHEST_NOTE = 40, 108  # MIDI numbers: E2 (82 Hz) to C8 (4186 Hz)
FLOOR_DB = 40  # this far below the loudest moment: ramp tails and interpolation images, not notes
BALANCE_DEAD_ZONE_DB = 0.1  # a song whose sides differ by less is centred
STRETCH_SECONDS = 1
STRETCH_DEAD_ZONE_DB = 1.0


def read_wav(path):
    """The frames of a 16-bit PCM WAV file, shape (frames, channels), as they are stored: floats
    of the whole song would cost more in fresh memory than the measures do."""
    with open(path, "rb") as wav:
        if wav.read(12)[8:] != b"WAVE":
            raise ValueError(f"{path}: not a WAV file")
        channels = None
        while header := wav.read(8):
            kind, size = header[:4], int.from_bytes(header[4:8], "little")
            if kind == b"data" and channels:
                frames = np.fromfile(wav, "<i2", count=size // 2)
                return frames[: len(frames) // channels * channels].reshape(-1, channels)
            body = wav.read(size + (size & 1))
            if kind == b"fmt ":
                channels = int.from_bytes(body[2:4], "little")
                if int.from_bytes(body[14:16], "little") != 16:
                    raise ValueError(f"{path}: not 16-bit samples")
    raise ValueError(f"{path}: no sound data")


def mono_mix(stereo):
    """The mean of the two sides, scaled to 1.0 for full scale."""
    return stereo.sum(axis=1, dtype=np.float32) * np.float32(0.5 / 32768)


def frame_power(signal, frame):
    """Mean power of consecutive frames of a mono signal."""
    count = len(signal) // frame
    frames = signal[: count * frame].reshape(count, frame)
    return np.einsum("ij,ij->i", frames, frames).astype(np.float64) / frame


def decibels(power):
    """Power in dB, floored FLOOR_DB below its loudest value so that silence compares as equal."""
    level = 10 * np.log10(power + 1e-20)
    return np.maximum(level, level.max() - FLOOR_DB)


def best_offset(a, b):
    """Samples by which b lags a, from the 1 ms loudness envelopes' cross-correlation."""
    ea, eb = (decibels(frame_power(x, ALIGN_FRAME)) for x in (a, b))
    ea, eb = ea - ea.mean(), eb - eb.mean()
    size = 1 << int(np.ceil(np.log2(len(ea) + len(eb))))
    correlation = np.fft.irfft(np.fft.rfft(eb, size) * np.conj(np.fft.rfft(ea, size)), size)
    limit = int(MAX_OFFSET_SECONDS * RATE / ALIGN_FRAME)
    lags = np.concatenate([np.arange(0, limit + 1), np.arange(-limit, 0)])
    return int(lags[np.argmax(correlation[lags])]) * ALIGN_FRAME


def aligned(a, b):
    """a and b shifted by their best offset and padded with silence to the same length: a song
    that ends early differs from one that plays on."""
    offset = best_offset(a, b)
    if offset > 0:
        b = b[offset:]
    else:
        a = a[-offset:]
    length = max(len(a), len(b))
    return np.pad(a, (0, length - len(a))), np.pad(b, (0, length - len(b))), offset


def semitone_bins():
    """The semitone of each FFT bin (-1 outside the range measured)."""
    frequencies = np.fft.rfftfreq(SPECTRUM_WINDOW, 1 / RATE)
    with np.errstate(divide="ignore"):
        notes = np.round(69 + 12 * np.log2(frequencies / 440))
    inside = (notes >= LOWEST_NOTE) & (notes <= HIGHEST_NOTE)
    return np.where(inside, notes - LOWEST_NOTE, -1).astype(int)


SEMITONE_OF_BIN = semitone_bins()


def semitone_spectrogram(signal):
    """Power per semitone per 100 ms, in dB, floored like the envelopes."""
    window = np.hanning(SPECTRUM_WINDOW)
    signal = np.pad(signal, (0, max(SPECTRUM_WINDOW - len(signal), 0)))  # a song under a window
    starts = range(0, len(signal) - SPECTRUM_WINDOW + 1, SPECTRUM_HOP)
    inside = SEMITONE_OF_BIN >= 0
    notes = HIGHEST_NOTE - LOWEST_NOTE + 1
    rows = []
    for start in starts:
        spectrum = np.abs(np.fft.rfft(signal[start : start + SPECTRUM_WINDOW] * window)) ** 2
        rows.append(np.bincount(SEMITONE_OF_BIN[inside], spectrum[inside], minlength=notes))
    return decibels(np.array(rows))


def correlation(x, y):
    x, y = np.ravel(x), np.ravel(y)
    x, y = x - x.mean(), y - y.mean()
    scale = np.sqrt((x * x).sum() * (y * y).sum())
    return float((x * y).sum() / scale) if scale > 0 else 1.0


def similarity(a, b):
    """The two measures for one pair of mono mixes, and the offset that aligned them."""
    a, b, offset = aligned(a, b)
    envelope = correlation(*(decibels(frame_power(x, ENVELOPE_FRAME)) for x in (a, b)))
    spectrum = correlation(*(semitone_spectrogram(x) for x in (a, b)))
    return {"envelope": envelope, "spectrum": spectrum, "offset_ms": offset * 1000 / RATE}


def side_powers(stereo):
    """The power of each side in each stretch, shape (stretches, 2)."""
    frame = STRETCH_SECONDS * RATE
    count = len(stereo) // frame
    powers = np.empty((count, 2))
    for i in range(count):
        stretch = stereo[i * frame : (i + 1) * frame].astype(np.float32)
        powers[i] = np.einsum("ij,ij->j", stretch, stretch)
    return powers


def balance_db(left, right):
    """Left's power over right's, in dB."""
    return float(10 * np.log10((left + 1e-20) / (right + 1e-20)))


def side(db, dead_zone):
    return "L" if db > dead_zone else "R" if db < -dead_zone else "C"


def stretch_agreement(a, b):
    """Of the seconds where both renders lean to a side, the share where it is the same side;
    None when there are none."""
    leaning = [(x, y) for x, y in zip(a, b) if x != "C" and y != "C"]
    if not leaning:
        return None
    return sum(x == y for x, y in leaning) / len(leaning)


def measure(renders):
    """Every figure for one song's renders, given as {name: WAV path}: each pair's measures,
    each render's length, balance and side, and each pair's share of seconds leaning alike."""
    stereo = {name: read_wav(path) for name, path in renders.items()}
    mono = {name: mono_mix(frames) for name, frames in stereo.items()}
    powers = {name: side_powers(frames) for name, frames in stereo.items()}
    sides = {
        name: [side(balance_db(*stretch), STRETCH_DEAD_ZONE_DB) for stretch in stretches]
        for name, stretches in powers.items()
    }
    balance = {name: balance_db(*stretches.sum(axis=0)) for name, stretches in powers.items()}
    names = list(renders)
    pairs = [(first, second) for i, first in enumerate(names) for second in names[i + 1 :]]
    return {
        "seconds": {name: len(frames) / RATE for name, frames in stereo.items()},
        "pairs": {f"{a}-{b}": similarity(mono[a], mono[b]) for a, b in pairs},
        "balance_db": balance,
        "side": {name: side(db, BALANCE_DEAD_ZONE_DB) for name, db in balance.items()},
        "stretch_agreement": {f"{a}-{b}": stretch_agreement(sides[a], sides[b]) for a, b in pairs},
    }
