#!/usr/bin/env bash
# --shuffle --loop-all plays every module once a round, each round in a new order: eight modules
# without titles (the heading names the file), a fifth of a second each, for two rounds.
# shuffle_rounds.sh XMPLAY MODULE
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

for i in 1 2 3 4 5 6 7 8; do
  cp "$module" "$work/m$i.xm"
  head -c 20 /dev/zero | dd of="$work/m$i.xm" bs=1 seek=17 conv=notrunc status=none
done
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" \
  "$xmplay" --shuffle --loop-all -t 0.2 "$work"/m?.xm 2>"$work/stderr" &
pid=$!
until (($(grep -c 'channels' "$work/stderr") >= 16)) || ! kill -0 "$pid" 2>/dev/null; do
  sleep 0.05
done
kill "$pid"
wait "$pid"
grep -o '^m[0-9]\.xm' "$work/stderr" | head -16 >"$work/played"
first=$(head -8 "$work/played" | tr '\n' ' ')
second=$(sed -n 9,16p "$work/played" | tr '\n' ' ')
[[ $(head -8 "$work/played" | sort -u | wc -l) == 8 ]] || fail "the first round: $first"
[[ $(sed -n 9,16p "$work/played" | sort -u | wc -l) == 8 ]] || fail "the second round: $second"
[[ $first != "$second" ]] || fail "both rounds in the same order: $first"

finish "every round in a new order"
