#!/usr/bin/env bash
# A module whose file ends inside its sample data loads and plays as far as it goes, and xmplay
# says once how many bytes are missing, whether it describes or renders it. A whole module gets
# no such word.
# cut_short_module.sh XMPLAY MODULE (one that ends with at least 100 bytes of sample data)
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

head -c -100 "$module" >"$work/cut.xm"
warning="xmplay: $work/cut.xm is cut short: 100 bytes of sample data are missing and play as silence"
for options in -i "-q -o $work/cut.wav"; do
  # shellcheck disable=SC2086 # the options are words
  "$xmplay" $options "$work/cut.xm" >/dev/null 2>"$work/stderr" || fail "$options: exit status $?"
  [[ $(cat "$work/stderr") == "$warning" ]] || fail "$options: said '$(cat "$work/stderr")'"
done
[[ $(stat -c %s "$work/cut.wav") -gt 44 ]] || fail "the cut-short module was not rendered"

"$xmplay" -i "$module" >/dev/null 2>"$work/stderr"
[[ ! -s $work/stderr ]] || fail "a whole module: said '$(cat "$work/stderr")'"

finish "a module cut short is played and named once"
