#!/usr/bin/env python3
"""The programs under a shell on a pseudo-terminal, as people run them: Ctrl-C in a `for` loop
ends the loop (xmplay playing, xmplay rendering, intro-record recording); Ctrl-Z, `fg`, then `q`
quits xmplay; SIGUSR1 ends xmplay with the terminal as it was. Sound goes to SDL's "disk" driver.
Every wait is for something to show, with a generous limit, never a fixed time.

shell_signals.py XMPLAY INTRO_RECORD CORPUS_DIR"""
import os
import pty
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import time

XMPLAY, INTRO_RECORD, CORPUS = sys.argv[1], sys.argv[2], sys.argv[3]
MPH = shlex.quote(os.path.join(CORPUS, "mph.xm"))
WORK = tempfile.mkdtemp()
LIMIT = 30  # seconds for anything to show, on a loaded machine
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Shell:
    """A shell on a terminal of its own, its output collected."""

    def __init__(self, *arguments):
        env = dict(os.environ, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(WORK, "played.raw"), PS1="ready$ ",
                   TERM="dumb")
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execvpe("bash", ["bash", "--norc", "--noprofile", *arguments], env)
        self.output = b""
        self.status = None

    def text(self):
        return self.output.decode(errors="replace")

    def read(self, timeout):
        """What arrives within timeout seconds; False once the shell has ended."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                data = os.read(self.master, 4096)
            except OSError:
                data = b""
            if not data:
                return False
            self.output += data
        return True

    def wait_for(self, condition):
        """Reads until condition() holds; whether it did within the limit."""
        deadline = time.monotonic() + LIMIT
        while not condition() and time.monotonic() < deadline:
            if not self.read(0.05):
                break
        return condition()

    def shows(self, text, after=0):
        return self.wait_for(lambda: text in self.text()[after:])

    def type(self, keys):
        os.write(self.master, keys.encode())

    def ended(self):
        """Waits for the shell to end; its wait status, or None when it did not."""
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            self.read(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                return status
        return None

    def close(self):
        if self.status is None:
            os.killpg(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)


def exists(pattern_start):
    return any(name.startswith(pattern_start) for name in os.listdir(WORK))


# Ctrl-C in a loop: the program stops cleanly and ends by the signal, so the shell ends the loop
# (and itself, having no job control) by it too.
loops = [
    ("xmplay playing", f"{XMPLAY} {MPH}", lambda shell: shell.shows(" / ")),
    ("xmplay rendering", f"{XMPLAY} -q --loop -t 3600 -o {WORK}/render$i.wav {MPH}",
     lambda shell: shell.wait_for(lambda: exists(".render1.wav"))),
    ("intro-record", f"{INTRO_RECORD} --seconds 3600 --wav {WORK}/record$i.wav",
     lambda shell: shell.wait_for(lambda: exists(".record1.wav"))),
]
for what, command, started in loops:
    shell = Shell("-c", f"for i in 1 2; do {command}; echo after-$i; done; echo loop-done")
    check(started(shell), f"{what}: did not start")
    shell.type("\x03")
    status = shell.ended()
    check(status is not None and os.WIFSIGNALED(status) and
          os.WTERMSIG(status) == signal.SIGINT,
          f"{what}: Ctrl-C did not end the loop (the shell's wait status {status})")
    check("after-1" not in shell.text(), f"{what}: the loop went on after Ctrl-C")
    shell.close()

# Ctrl-Z and fg: the shell gets the terminal back while xmplay is stopped; xmplay takes it again
# and answers its keys after fg.
shell = Shell("-i")
check(shell.shows("ready$ "), "the interactive shell gives no prompt")
mark = len(shell.text())
shell.type(f"{XMPLAY} {MPH}\n")
check(shell.shows(" / ", mark), "xmplay shows no status line")
shell.type("\x1a")
check(shell.shows("Stopped", mark), "Ctrl-Z does not stop xmplay")
mark = len(shell.text())
shell.type("fg\n")
check(shell.shows(" / ", mark), "xmplay shows no status line after fg")
shell.type("q")
mark = len(shell.text())
check(shell.shows("ready$ ", mark), "q does not quit after Ctrl-Z and fg")
shell.type("echo status=$?\n")
check(shell.shows("status=0", mark), "xmplay's exit status after q is not 0")
shell.type("exit\n")
shell.ended()
shell.close()

# A signal xmplay has no use for still gives the terminal back as it was.
main, secondary = pty.openpty()
settings = subprocess.run(["stty", "-g"], stdin=secondary, capture_output=True).stdout
env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(WORK, "usr1.raw"))
player = subprocess.Popen([XMPLAY, os.path.join(CORPUS, "mph.xm")], stdin=secondary,
                          stdout=secondary, stderr=secondary, env=env)
seen = b""
deadline = time.monotonic() + LIMIT
while b" / " not in seen and time.monotonic() < deadline:
    seen += os.read(main, 4096)
player.send_signal(signal.SIGUSR1)
try:
    returncode = player.wait(LIMIT)
except subprocess.TimeoutExpired:
    player.kill()
    returncode = None
check(returncode == -signal.SIGUSR1, f"SIGUSR1: xmplay's exit {returncode}, not by the signal")
check(subprocess.run(["stty", "-g"], stdin=secondary, capture_output=True).stdout == settings,
      "SIGUSR1 leaves the terminal changed")
os.close(secondary)
os.close(main)

if failures:
    sys.exit(1)
print("the shell sees every signal, and gets its terminal back")
