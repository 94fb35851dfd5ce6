#!/usr/bin/env bash
# What --stereo, --mono and --gain do to the samples rendered: mono has both sides equal,
# --stereo 0 is --mono, half the separation halves what differs between the sides, -6 dB halves
# the level, and a gain that drives the mix past full scale saturates it rather than wrapping.
# The defaults leave the render as it was.
# mix_options.sh XMPLAY MODULE (one whose sides differ)
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

render() { # name, options...
  local name=$1
  shift
  "$xmplay" -q -r 22050 -t 4 "$@" -o "$work/$name.raw" "$module" || fail "$name: did not render"
}

# One line "left right" per frame.
frames() {
  od -An -v -td2 -w4 "$work/$1.raw"
}

render default
render defaults-named --stereo 100 --gain 0
render mono --mono
render stereo-0 --stereo 0
render stereo-50 --stereo=50
render gain-6 --gain -6
render gain+24 --gain=24

cmp -s "$work/default.raw" "$work/defaults-named.raw" || fail "--stereo 100 --gain 0 changed the render"
cmp -s "$work/mono.raw" "$work/stereo-0.raw" || fail "--stereo 0 is not --mono"

# The module's sides differ, or the checks below show nothing.
frames default | awk '$1 != $2 { differ = 1 } END { exit !differ }' || fail "the module plays mono"
frames mono | awk '$1 != $2 { exit 1 }' || fail "--mono: left and right differ"

# Sums of |left - right| and of |value|, over the whole render, compared with the default's.
sums() {
  frames "$1" | awk '{ d = $1 - $2; side += d < 0 ? -d : d; level += ($1 < 0 ? -$1 : $1) + ($2 < 0 ? -$2 : $2) }
                     END { print side, level }'
}
read -r side level <<<"$(sums default)"
read -r half_side _ <<<"$(sums stereo-50)"
read -r _ half_level <<<"$(sums gain-6)"
awk -v a="$half_side" -v b="$side" 'BEGIN { r = a / b; exit !(r > 0.49 && r < 0.51) }' ||
  fail "--stereo 50: the difference between the sides is $half_side, not half of $side"
awk -v a="$half_level" -v b="$level" 'BEGIN { r = a / b; exit !(r > 0.49 && r < 0.51) }' ||
  fail "--gain -6: the level is $half_level, not half of $level"

# 24 dB is nearly 16 times: loud parts reach full scale and stay there, each value keeps its sign.
paste <(frames default) <(frames gain+24) | awk '
  { for (i = 1; i <= 2; ++i) { d = $i; g = $(i + 2)
      if (d * g < 0 || (d > 2100 && g != 32767) || (d < -2100 && g != -32768)) bad = 1
      if (g == 32767 || g == -32768) full = 1 } }
  END { exit bad || !full }' || fail "--gain 24: the loud parts are not held at full scale"

finish "every mixing option does what it says"
