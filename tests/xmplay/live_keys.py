#!/usr/bin/env python3
"""xmplay's keys during live play, on a pseudo-terminal, into SDL's "disk" audio driver, which
writes what the device plays to a file in real time: what each key changes in the display and in
the sound, the status line in terminals of 40, 80 and 200 columns, and the terminal given back as
it was after q and after SIGTERM.

live_keys.py XMPLAY CORPUS_DIR"""
import fcntl
import os
import pty
import re
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

XMPLAY, CORPUS = sys.argv[1], sys.argv[2]
MPH = os.path.join(CORPUS, "mph.xm")  # 8 channels, 14 orders of about 7 seconds
BLEEP = os.path.join(CORPUS, "bleep.xm")
WORK = tempfile.mkdtemp()
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Session:
    """xmplay on a terminal of its own, its output collected as it comes."""

    def __init__(self, args, columns=80):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        self.settings = self.stty()
        self.capture = os.path.join(WORK, "capture.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.capture)
        self.process = subprocess.Popen([XMPLAY, *args], stdin=self.slave, stdout=self.slave,
                                        stderr=self.slave, env=env)
        self.output = b""
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            try:
                data = os.read(self.master, 4096)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def stty(self):
        return subprocess.run(["stty", "-g"], stdin=self.slave, capture_output=True,
                              text=True).stdout

    def type(self, keys, settle=0.6):
        os.write(self.master, keys.encode())
        time.sleep(settle)

    def text(self):
        return self.output.decode(errors="replace").replace("\x1b[K", "")

    def status(self):
        """The status line drawn last."""
        pieces = re.split(r"[\r\n]", self.text())
        lines = [p for p in pieces if " / " in p and "order" in p]
        return lines[-1] if lines else ""

    def order(self):
        found = re.search(r"order (\d+)/", self.status())
        return int(found.group(1)) if found else -1

    def seconds(self):
        """The time shown, in seconds."""
        found = re.match(r"(?:paused )?(\d+):(\d\d) ", self.status())
        return int(found.group(1)) * 60 + int(found.group(2)) if found else -1

    def played_bytes(self):
        return os.path.getsize(self.capture) if os.path.exists(self.capture) else 0

    def sound_between(self, start, end):
        with open(self.capture, "rb") as capture:
            capture.seek(start)
            return any(capture.read(end - start))

    def finish(self, timeout=5):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = None
        restored = self.stty() == self.settings
        os.close(self.slave)
        self.reader.join(1)
        os.close(self.master)
        return status, restored


def widest(text):
    """The widest piece of text between line ends, SDL's own warnings left out."""
    pieces = [p for p in re.split(r"[\r\n]", text) if not p.startswith("CRITICAL")]
    return max((len(piece) for piece in pieces), default=0)


# Each key's effect on what is shown and heard.
s = Session([MPH])
time.sleep(1.0)
s.type("?")
check("space    pause" in s.text(), "? shows no key list")
s.type("zz")
check("zz" not in s.text(), "typed keys are echoed")

s.type(" ", 0.8)
paused = s.status()
time.sleep(1.0)
check(paused.startswith("paused") and s.status() == paused,
      f"pause does not stop the position: '{paused}' then '{s.status()}'")
s.type(" ")
check(not s.status().startswith("paused") and s.status() != paused, "space does not go on")

order = s.order()
s.type("\x1b[C")
check(s.order() == order + 1, f"right arrow: order {s.order()} after {order}")
s.type("\x1b[D")
check(s.order() == order, f"left arrow: order {s.order()}, not {order}")
# Keys repeated faster than the device answers: every jump counts. The time shown is where the
# song is: about seven seconds an order.
s.type("\x1b[C" * 4, 1.0)
check(s.order() == order + 4, f"four quick right arrows: order {s.order()} after {order}")
check(5 * (order + 4) <= s.seconds() <= 9 * (order + 5),
      f"order {s.order()} shown at {s.seconds()} s into the song")
s.type("\x1b[D" * 4, 1.0)
check(s.order() == order, f"four quick left arrows: order {s.order()}, not {order}")

s.type("1", 0.3)
check("channel 1 muted" in s.text(), "1 does not mute channel 1")
s.type("2345678", 0.8)
start = s.played_bytes()
time.sleep(0.5)
check(start > 0 and not s.sound_between(start, s.played_bytes()),
      "sound with all eight channels muted")
s.type("!", 0.8)
start = s.played_bytes()
time.sleep(0.5)
check(s.sound_between(start, s.played_bytes()), "no sound after ! unmuted every channel")

s.type("l", 0.2)
check("looping on" in s.text(), "l does not turn looping on")
s.type("q", 0)
status, restored = s.finish()
check(status == 0, f"q: exit status {status}")
check(restored, "the terminal is not given back as it was after q")

# A signal gives the terminal back too.
s = Session([MPH])
time.sleep(0.5)
s.process.send_signal(signal.SIGTERM)
status, restored = s.finish()
check(status == -signal.SIGTERM, f"SIGTERM: exit status {status}, not by the signal")
check(restored, "the terminal is not given back as it was after SIGTERM")

# The status line and the key list fit the terminal, the last column left free; -s starts at an
# order.
for columns in (40, 80, 200):
    s = Session(["-s", "5", "-t", "1", MPH], columns)
    for _ in range(100):  # the key once xmplay reads keys, so that it is not echoed
        if s.status():
            break
        time.sleep(0.05)
    s.type("?", 0)
    status, _ = s.finish()
    check(status == 0, f"{columns} columns: exit status {status}")
    check(widest(s.text()) < columns, f"{columns} columns: a line of {widest(s.text())}")
    check("this list" in s.text(), f"{columns} columns: ? shows no key list")
    check(s.order() == 5, f"-s 5 plays order {s.order()}")

# n and p move through the list; a file that fails is skipped and makes the exit status 1.
s = Session([BLEEP, MPH, os.path.join(CORPUS, "missing.xm")])
time.sleep(0.5)
s.type("n")
check("VoR Theme" in s.text(), "n does not play the next module")
s.type("p")
check(s.text().count("channels") == 3, "p does not play the previous module again")
s.type("n")
s.type("n")
status, restored = s.finish()
check(status == 1, f"a missing module in the list: exit status {status}")
check("missing.xm" in s.text(), "the missing module is not reported")

if failures:
    sys.exit(1)
print("every key does what it says")
