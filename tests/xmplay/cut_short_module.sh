#!/usr/bin/env bash
# A module whose file is cut short loads and plays as far as it goes, and xmplay says once where
# the file ends (and how many bytes of sample data are missing), whether it describes or renders
# it. A whole module gets no such word.
# cut_short_module.sh XMPLAY MODULE (one instrument, whose last 100 bytes are sample data, and
# one pattern that holds byte 400)
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# Cut inside its header, its pattern, and its sample data.
for cut in 200 400 -100; do
  head -c "$cut" "$module" >"$work/cut.xm"
  case $cut in
  200) where="inside its header" ;;
  400) where="inside pattern 0" ;;
  -100) where="inside the sample data of instrument 1: 100 bytes are missing and play as silence" ;;
  esac
  warning="xmplay: $work/cut.xm: the file is cut short $where"
  for options in -i "-q -f -o $work/cut.wav"; do
    # shellcheck disable=SC2086 # the options are words
    "$xmplay" $options "$work/cut.xm" >/dev/null 2>"$work/stderr" || fail "$cut, $options: exit status $?"
    [[ $(cat "$work/stderr") == "$warning" ]] || fail "$cut, $options: said '$(cat "$work/stderr")'"
  done
done
[[ $(stat -c %s "$work/cut.wav") -gt 44 ]] || fail "the cut-short module was not rendered"

"$xmplay" -i "$module" >/dev/null 2>"$work/stderr"
[[ ! -s $work/stderr ]] || fail "a whole module: said '$(cat "$work/stderr")'"

finish "a module cut short is played and named once"
