#!/usr/bin/env bash
# xmplay when its output cannot be written, and the file each signal leaves: the exit status, the
# one line it says, and a valid WAV file or none - never a header that claims what is not there.
# And no file a user had is ever lost to a render.
# outputs_and_signals.sh XMPLAY MODULE
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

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
WAV beyond the file size limit|ulimit -f 64; "$xmplay" -q -o "$work/cut.wav" "$module"|1|^xmplay: cannot write .*: File too large$|$work/cut.wav
--info into /dev/full|"$xmplay" -i "$module" >/dev/full|1|^xmplay: cannot write to standard output: No space left on device$|-
--help into /dev/full|"$xmplay" --help >/dev/full|1|^xmplay: cannot write to standard output: No space left on device$|-
TABLE

# Starts an hour's render into $1 in the background ($pid) and returns once its samples reach the
# file, long before the hour is rendered.
start_long_render() {
  "$xmplay" -q --loop -t 3600 -r 96000 -o "$1" "$module" &
  pid=$!
  until [[ -n $(find "$(dirname "$1")" -name ".$(basename "$1").*.part" -size +0) ]]; do
    kill -0 "$pid" 2>/dev/null || { fail "$1: the render ended before writing"; return; }
    sleep 0.01
  done
}

# Each signal that ends a program finishes the file as Ctrl-C does.
for signal in INT TERM HUP QUIT PIPE USR1 ALRM; do
  wav=$work/$signal.wav
  start_long_render "$wav"
  kill -"$signal" "$pid"
  wait "$pid"
  got=$?
  expected=$((128 + $(kill -l "$signal")))
  [[ $got == "$expected" ]] || fail "SIG$signal: exit status $got, not $expected"
  valid_wav "$wav" || fail "SIG$signal: $wav is no valid WAV file"
done

# FLAC and bare samples hold more than a WAV file: a render longer than a WAV file's room starts,
# and Ctrl-C finishes it.
for name in long.flac long.raw; do
  "$xmplay" -q --loop -t 30000 -o "$work/$name" "$module" 2>"$work/stderr" &
  pid=$!
  until [[ -n $(find "$work" -name ".$name.*.part" -size +0) ]] || ! kill -0 "$pid" 2>/dev/null; do
    sleep 0.01
  done
  kill -INT "$pid"
  wait "$pid"
  got=$?
  [[ $got == 130 ]] || fail "$name for 30000 s: exit status $got, not 130: $(cat "$work/stderr")"
  [[ -s $work/$name ]] || fail "$name for 30000 s: no file"
done

# A signal while the song's end is looked for, after the temporary file is made and before any
# sample is rendered, leaves no file. The module makes the search last a second or two: 4
# channels of one row, each cell a note and a volume slide, speed and tempo 65535.
python3 - "$work/slow.xm" <<'PY'
import struct, sys
channels, rows = 4, 1
header = struct.pack("<HHHHHHHH", 1, 0, channels, 1, 0, 1, 65535, 65535) + bytes(256)
cells = bytes([49, 0, 0, 0x0A, 0x01]) * (channels * rows)
pattern = struct.pack("<IBHH", 9, 0, rows, len(cells)) + cells
with open(sys.argv[1], "wb") as module:
    module.write(b"Extended Module: " + b"slow".ljust(20) + b"\x1a" + b"gen".ljust(20) +
                 struct.pack("<HI", 0x0104, 20 + len(header)) + header + pattern)
PY
"$xmplay" -o "$work/slow.wav" "$work/slow.xm" 2>/dev/null &
pid=$!
until [[ -n $(find "$work" -name '.slow.wav.*.part') ]] || ! kill -0 "$pid" 2>/dev/null; do
  sleep 0.01
done
kill -TERM "$pid"
wait "$pid"
got=$?
[[ $got == 143 ]] || fail "SIGTERM while the song's end was looked for: exit status $got, not 143"
[[ -z $(find "$work" -name '.slow.wav.*.part') ]] ||
  fail "SIGTERM while the song's end was looked for left $(find "$work" -name '.slow.wav.*.part')"
rm -f "$work/slow.wav"

# Files already there: the module itself, under its own name or another (a hard link, a symbolic
# link), even with --force, and any other file without --force. Each is refused and kept as it was.
cp "$module" "$work/input.xm"
ln "$work/input.xm" "$work/hard-link.wav"
ln -s "$work/input.xm" "$work/symbolic-link.wav"
echo "a user's file" >"$work/existing.wav"
cp "$work/existing.wav" "$work/existing.kept"
while IFS='|' read -r what output options says kept; do
  "$xmplay" -q $options -o "$output" "$work/input.xm" 2>"$work/stderr"
  got=$?
  [[ $got == 1 ]] || fail "$what: exit status $got, not 1"
  grep -Eq "$says" "$work/stderr" || fail "$what: said '$(cat "$work/stderr")'"
  cmp -s "$output" "$kept" || fail "$what: $output was changed"
done <<TABLE
output is the input|$work/input.xm||^xmplay: refusing to write .*input.xm: it is the module being read$|$module
a hard link to the input, forced|$work/hard-link.wav|--force|^xmplay: refusing to write |$module
a symbolic link to the input, forced|$work/symbolic-link.wav|-f|^xmplay: refusing to write |$module
an existing file|$work/existing.wav||^xmplay: .*existing.wav already exists \(--force writes over it\)$|$work/existing.kept
TABLE
"$xmplay" -q --force -o "$work/existing.wav" "$work/input.xm" || fail "--force: did not render"
valid_wav "$work/existing.wav" || fail "--force: no valid WAV file written over the old one"
[[ -z $(find "$work" -name '*.part') ]] || fail "temporary files left behind: $(find "$work" -name '*.part')"

# A render killed outright leaves nothing under the name it was to have.
start_long_render "$work/killed.wav"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[[ ! -e $work/killed.wav ]] || fail "SIGKILL: a file was left under the final name"

# A WAV stream into a pipe: a reader takes its header, which claims the most a WAV file holds, and
# the same samples as the file render.
"$xmplay" -q -o - "$module" | {
  head -c 44 >"$work/stream.header"
  cat >"$work/stream.samples"
}
got=("${PIPESTATUS[@]}")
[[ ${got[*]} == "0 0" ]] || fail "-o - into a pipe: exit statuses ${got[*]}"
[[ $(head -c 4 "$work/stream.header") == RIFF && $(tail -c +9 "$work/stream.header" | head -c 4) == WAVE &&
  $(tail -c +37 "$work/stream.header" | head -c 4) == data ]] || fail "-o -: no WAV header"
[[ $(od -An -tu4 -j40 -N4 "$work/stream.header" | tr -d ' ') -ge 4000000000 ]] ||
  fail "-o -: the header's data size is not the streaming one"
"$xmplay" -q -o "$work/file.wav" "$module"
tail -c +45 "$work/file.wav" | cmp -s - "$work/stream.samples" || fail "-o -: other samples than the file"

# Raw samples: the WAV file's, without its header.
"$xmplay" -q -o "$work/file.raw" "$module" && cmp -s "$work/file.raw" "$work/stream.samples" ||
  fail ".raw: other bytes than the WAV file's samples"

# FLAC: decoded, the WAV file's samples, at the rate of the render.
"$xmplay" -q -r 22050 -o "$work/file.flac" "$module" && "$xmplay" -q -r 22050 -o "$work/22050.wav" "$module" ||
  fail ".flac: did not render"
[[ $(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$work/file.flac") == flac,22050,2 ]] ||
  fail ".flac: not a 22050 Hz stereo FLAC file"
ffmpeg -v error -i "$work/file.flac" -f s16le - | cmp -s - <(tail -c +45 "$work/22050.wav") ||
  fail ".flac: decoded, other samples than the WAV file's"

# Several modules into a folder, one of them missing: it is named and skipped, the others are
# rendered, and the exit status says something failed.
mkdir "$work/folder"
"$xmplay" -q -o "$work/folder/" "$module" "$work/missing.xm" "$work/input.xm" 2>"$work/stderr"
got=$?
[[ $got == 1 ]] || fail "several modules, one missing: exit status $got, not 1"
grep -Eq '^xmplay: cannot read .*missing.xm: No such file or directory$' "$work/stderr" &&
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "several modules: said '$(cat "$work/stderr")'"
for name in "$(basename "$module" .xm)" input; do
  valid_wav "$work/folder/$name.wav" || fail "several modules: no $name.wav in the folder"
done

finish "every output and signal handled"
