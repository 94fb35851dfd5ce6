#!/usr/bin/env python3
"""xmplay with its fill thread stopped for 600 ms (ptrace), as a loaded machine may hold it up,
into SDL's "disk" driver, which takes the sound in real time: the song still ends when its last
sound has been heard, -t still stops after that much song, and the status line never shows a
block that was not written. Only upper bounds on the time: the fault it catches costs about ten
seconds. Exits 77 (skipped) where the system does not let it stop a thread.

fill_thread_stall.py XMPLAY CORPUS_DIR"""
import ctypes
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time

XMPLAY, CORPUS = sys.argv[1], sys.argv[2]
WORK = tempfile.mkdtemp()
STALL = 0.6
SLACK = 3.0  # start-up, the replay of the buffer after the stall, a loaded machine
SKIPPED = 77
PTRACE_DETACH, PTRACE_SEIZE, PTRACE_INTERRUPT = 17, 0x4206, 0x4207
libc = ctypes.CDLL(None, use_errno=True)
libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def fill_thread(pid):
    """The one thread of xmplay's own besides the main one: SDL names its threads."""
    threads = [int(tid) for tid in os.listdir(f"/proc/{pid}/task") if int(tid) != pid and
               open(f"/proc/{pid}/task/{tid}/comm").read().strip() == "xmplay"]
    return threads[0] if len(threads) == 1 else None


def stall(thread):
    """Stops the thread for STALL seconds; False when the system does not allow it."""
    if libc.ptrace(PTRACE_SEIZE, thread, None, None) != 0:
        return False
    libc.ptrace(PTRACE_INTERRUPT, thread, None, None)
    os.waitpid(thread, 0x40000000)  # __WALL: a thread, not a child process
    time.sleep(STALL)
    libc.ptrace(PTRACE_DETACH, thread, None, None)
    return True


def play(module, *options):
    """Plays the module, stalls the fill thread a second in; the seconds it took, the status
    lines, and whether the stall could be made."""
    master, secondary = pty.openpty()
    env = dict(os.environ, SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=os.path.join(WORK, "played.raw"))
    start = time.monotonic()
    player = subprocess.Popen([XMPLAY, *options, os.path.join(CORPUS, module)], stdin=secondary,
                              stdout=secondary, stderr=secondary, env=env)
    output = []

    def read():
        while True:
            try:
                data = os.read(master, 4096)
            except OSError:
                return
            if not data:
                return
            output.append(data)

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    time.sleep(1.0)
    thread = fill_thread(player.pid)
    stalled = thread is not None and stall(thread)
    try:
        player.wait(60)
    except subprocess.TimeoutExpired:
        player.kill()
        player.wait()
    took = time.monotonic() - start
    os.close(secondary)
    reader.join(1)
    os.close(master)
    text = b"".join(output).decode(errors="replace").replace("\x1b[K", "")
    return took, [line for line in re.split(r"[\r\n]", text) if " / " in line], stalled


# bleep.xm ends after 2.4 s; mph.xm plays 97 s, stopped after 5.
for module, options, heard in (("bleep.xm", [], 2.4), ("mph.xm", ["-t", "5"], 5.0)):
    took, lines, stalled = play(module, *options)
    if not stalled:
        print("the system does not let this test stop a thread: skipped")
        sys.exit(SKIPPED)
    what = f"{module} {' '.join(options)}"
    check(took < heard + STALL + SLACK, f"{what}: ended after {took:.1f} s")
    unwritten = [line for line in lines if "bpm 0" in line]
    check(lines and not unwritten,
          f"{what}: {len(unwritten)} status lines of blocks never written: {unwritten[:1]}")
    final = re.match(r"(\d+):(\d\d) ", lines[-1]) if lines else None
    shown = int(final.group(1)) * 60 + int(final.group(2)) if final else -1
    check(shown == int(heard) or shown == int(heard) - 1, f"{what}: ended showing {lines[-1:]}")

if failures:
    sys.exit(1)
print("a stalled fill thread costs the time of the stall, no more")
