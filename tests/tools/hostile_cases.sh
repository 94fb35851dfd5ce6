#!/usr/bin/env bash
# xmplay and intro-record used as a hostile tester would: a module that makes the song-length
# search as costly as it can be, a system that refuses threads, outputs that cannot seek, two
# outputs that are one file, and other programs racing for the output's name.
# hostile_cases.sh XMPLAY INTRO_RECORD WRITE_BUSY_MODULE MODULE CPU_LIMIT
# CPU_LIMIT: the most CPU seconds the busy module's -i may take ("none": not measured).
set -uo pipefail
xmplay=$1
recorder=$2
module=$4
cpu_limit=$5
# shellcheck source=../xmplay/checks.sh
source "$(dirname "$0")/../xmplay/checks.sh"
chmod 777 "$work" # for the runs as another user below
busy=$work/busy.xm
"$3" "$busy" || fail "the busy module was not written"
cd "$work" || exit 1

# A refused thread is easiest to bring about with a process limit, which holds for a normal user
# only: root runs the program as nobody.
as_limited_user=(prlimit)
((EUID == 0)) && as_limited_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups prlimit)
limits_work=yes
"${as_limited_user[@]}" --nproc=1 true 2>/dev/null || limits_work=no

# The CPU seconds a command takes, with its output and exit status dropped.
cpu_seconds() {
  local TIMEFORMAT='%U %S' times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk '{ print $1 + $2 }' <<<"$times"
}

# Starts a command in the background ($pid), sends SIGINT after a moment and fails unless the
# command has ended within half a second of it, with status 130.
ends_on_ctrl_c() {
  local what=$1 start waited status
  shift
  # With job control, as from a terminal: a background command would otherwise ignore SIGINT.
  set -m
  "$@" >/dev/null 2>&1 &
  pid=$!
  set +m
  sleep 0.2
  start=${EPOCHREALTIME/./}
  kill -INT "$pid"
  wait "$pid"
  status=$?
  waited=$(((${EPOCHREALTIME/./} - start) / 1000))
  ((waited <= 500)) || fail "$what: ended ${waited} ms after SIGINT"
  [[ $status == 130 ]] || fail "$what: exit status $status after SIGINT, not 130"
}

# The song-length search is bounded in work, and Ctrl-C ends it at once, in every mode.
if [[ $cpu_limit != none ]]; then
  seconds=$(cpu_seconds "$xmplay" -i "$busy")
  awk -v s="$seconds" -v limit="$cpu_limit" 'BEGIN { exit !(s < limit) }' ||
    fail "-i on the busy module took $seconds s of CPU"
fi
ends_on_ctrl_c "live play" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/live.raw" \
  "$xmplay" "$busy"
ends_on_ctrl_c "-i" "$xmplay" -i "$busy"
mkdir "$work/render"
ends_on_ctrl_c "-o" "$xmplay" -o "$work/render/busy.wav" "$busy"

# Each case: what | shell command | exit status | standard error, one line | a file it must not
# leave ("-": none to check).
mkfifo "$work/fifo"
echo "a user's file" >"$work/taken"
cp "$work/taken" "$work/taken.kept"
ln -s "$work/nowhere" "$work/dangling.wav"
while IFS='|' read -r what command status says absent; do
  [[ $what == *"thread"* && $limits_work == no ]] && {
    echo "($what: skipped, no process limit can be set here)"
    continue
  }
  bash -c "$command" >/dev/null 2>"$work/stderr"
  got=$?
  [[ $got == "$status" ]] || fail "$what: exit status $got, not $status"
  grep -Eq "$says" "$work/stderr" || fail "$what: said '$(cat "$work/stderr")'"
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "$what: not one line: '$(cat "$work/stderr")'"
  [[ $absent == - || ! -e $work/$absent ]] || fail "$what: left $absent"
  [[ -z $(find "$work" -maxdepth 1 -name '.*.part') ]] || fail "$what: left a temporary file"
done <<TABLE
writer thread refused|${as_limited_user[*]} --nproc=1 "$recorder" --seconds 5 --y4m v.y4m|1|^intro-record: the system refused a thread: |v.y4m
music thread refused|${as_limited_user[*]} --nproc=2 "$recorder" --seconds 5 --wav a.wav|1|^intro-record: no music could be played: the system refused a thread: |a.wav
--y4m and --wav one name|"$recorder" --frames 5 --y4m same --wav same|2|^intro-record: --y4m and --wav name the same file|same
--y4m and --wav one file|"$recorder" --frames 5 --y4m /dev/stdout --wav -|2|^intro-record: --y4m and --wav name the same file|-
--mp4 to standard output|"$recorder" --frames 5 --mp4 -|2|^intro-record: --mp4 writes a file .* cannot go to standard output|-
an existing file without --force|"$recorder" --frames 5 --wav taken|1|^intro-record: taken already exists \(--force writes over it\)$|-
a dangling link without --force|"$xmplay" -q -o dangling.wav "$module"|1|^xmplay: dangling.wav already exists \(--force writes over it\)$|nowhere
TABLE
cmp -s "$work/taken" "$work/taken.kept" || fail "intro-record wrote over an existing file"

# A file that cannot seek gets a WAV stream whose header says "to the end", which readers read
# to the end.
wav_frames() {
  python3 -c 'import sys, wave
w = wave.open(sys.argv[1] if len(sys.argv) > 1 else sys.stdin.buffer)
print(len(w.readframes(1 << 30)) // 4)' "$@"
}
"$xmplay" -q -o "$work/file.wav" "$module"
expected=$(wav_frames "$work/file.wav")
"$xmplay" -q -o "$work/fifo" "$module" &
got=$(wav_frames "$work/fifo")
wait $! || fail "-o FIFO: xmplay failed"
[[ $got == "$expected" && $got -gt 0 ]] || fail "-o FIFO: $got frames read, not $expected"
got=$("$xmplay" -q -o /dev/stdout "$module" | wav_frames)
[[ $got == "$expected" ]] || fail "-o /dev/stdout: $got frames read, not $expected"

# A file made under the output's name while a render goes on is kept; the render fails.
"$xmplay" -q --loop -t 1800 -r 96000 -o "$work/race.wav" "$module" 2>"$work/stderr" &
pid=$!
until [[ -n $(find "$work" -name '.race.wav.*.part' -size +0) ]]; do sleep 0.01; done
echo "made meanwhile" >"$work/race.wav"
wait "$pid"
[[ $? == 1 ]] || fail "race: xmplay did not fail"
[[ $(cat "$work/race.wav") == "made meanwhile" ]] || fail "race: the file made meanwhile was replaced"
grep -q "race.wav was created while it was written" "$work/stderr" || fail "race: said $(cat "$work/stderr")"

# A temporary file whose writer was killed is removed by the next run that writes the name; one
# whose writer lives is not.
"$recorder" --cycle --wav killed.wav --y4m killed.y4m 2>/dev/null &
pid=$!
until [[ -n $(find "$work" -name '.killed.y4m.*.part' -size +1M) ]]; do sleep 0.01; done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[[ ! -e $work/killed.wav && ! -e $work/killed.y4m ]] || fail "SIGKILL: a file took its final name"
touch "$work/.killed.wav.$$-0.part"
"$recorder" --frames 5 --wav killed.wav --y4m killed.y4m || fail "the run after SIGKILL failed"
stale=$(find . -name '.killed.*.part' | sort | tr '\n' ' ')
[[ $stale == "./.killed.wav.$$-0.part " ]] || fail "temporary files after the next run: $stale"
rm "$work/.killed.wav.$$-0.part"

# The same recording, the same bytes, in a WebM video too.
if command -v ffmpeg >/dev/null; then
  "$recorder" --seconds 1 --webm a.webm && "$recorder" --seconds 1 --webm b.webm
  cmp -s "$work/a.webm" "$work/b.webm" || fail "two --webm recordings differ"
else
  echo "(ffmpeg is not installed: --webm not tried)"
fi

finish "hostile cases: all held"
