#!/usr/bin/env bash
# xmplay when its output cannot be written, and the file each signal leaves: the exit status, the
# one line it says, and a valid WAV file or none - never a header that claims what is not there.
# outputs_and_signals.sh XMPLAY MODULE
set -uo pipefail
xmplay=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A WAV file whose header's sizes are those of what it holds, in whole 16-bit stereo frames.
valid_wav() {
  local size riff data
  size=$(stat -c %s "$1")
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  [[ $size -gt 44 && $riff == $((size - 8)) && $data == $((size - 44)) && $((data % 4)) == 0 ]]
}

# what | shell command | exit status | what standard error says | the file left: none or -
while IFS='|' read -r what command status says file; do
  bash -c "$command" >/dev/null 2>"$work/stderr"
  got=$?
  [[ $got == "$status" ]] || fail "$what: exit status $got, not $status"
  grep -Eq "$says" "$work/stderr" || fail "$what: said '$(cat "$work/stderr")'"
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "$what: more than one line"
  [[ $file == - || ! -e $file ]] || fail "$what: left $file"
done <<TABLE
WAV to /dev/full|"$xmplay" -q -o /dev/full "$module"|1|^xmplay: cannot write /dev/full: No space left on device$|-
WAV beyond the file size limit|ulimit -f 64; trap '' XFSZ; "$xmplay" -q -o "$work/cut.wav" "$module"|1|^xmplay: cannot write .*: File too large$|$work/cut.wav
--info into /dev/full|"$xmplay" -i "$module" >/dev/full|1|^xmplay: cannot write to standard output: No space left on device$|-
--help into /dev/full|"$xmplay" --help >/dev/full|1|^xmplay: cannot write to standard output: No space left on device$|-
TABLE

# Each signal that ends a program finishes the file as Ctrl-C does.
for signal in INT TERM HUP QUIT PIPE; do
  wav=$work/$signal.wav
  "$xmplay" -q --loop -t 3600 -o "$wav" "$module" &
  pid=$!
  sleep 0.5
  kill -"$signal" "$pid"
  wait "$pid"
  got=$?
  expected=$((128 + $(kill -l "$signal")))
  [[ $got == "$expected" ]] || fail "SIG$signal: exit status $got, not $expected"
  valid_wav "$wav" || fail "SIG$signal: $wav is no valid WAV file"
done

((failures == 0)) && echo "every output and signal handled"
exit $((failures > 0))
