#!/usr/bin/env bash
# xmplay's status line in a terminal of each width, and on a file: on a terminal no line it draws
# is wider than the terminal, even after the window is narrowed; on a file there are no updates
# in place, only the song's heading and its final state.
# status_line_width.sh XMPLAY MODULE
set -uo pipefail
xmplay=$1
module=$2
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# The widest piece of text between carriage returns and line ends, control sequences left out.
widest() {
  tr '\r' '\n' <"$1" | sed 's/\x1b\[K//g' | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }'
}

# A render long enough for a few updates, on a terminal of the given columns; "then" narrows the
# window to 40 columns while it runs.
render_on_terminal() {
  local columns=$1 then=${2:-}
  local command="stty cols $columns rows 24; '$xmplay' -f --loop -t 600 -o '$work/out.wav' '$module'"
  [[ -n $then ]] && command="stty cols $columns rows 24; '$xmplay' -f --loop -t 900 -o '$work/out.wav' '$module' & sleep 0.3; stty cols 40; wait"
  script -qec "$command" /dev/null >"$work/terminal" 2>&1
}

for columns in 40 80 200; do
  render_on_terminal "$columns"
  grep -q $'\r' "$work/terminal" || fail "$columns columns: no updates in place"
  grep -q 'rendering 10:00 / 10:00' "$work/terminal" || fail "$columns columns: no final state"
  # The last column stays free.
  (($(widest "$work/terminal") < columns)) || fail "$columns columns: a line of $(widest "$work/terminal")"
done

render_on_terminal 200 narrowed
# The last line drawn: on a fast machine the lines before the narrowing may still be in view.
tail -c 200 "$work/terminal" | tr '\r' '\n' | grep 'rendering' | tail -n 1 | sed 's/\x1b\[K//g' >"$work/last"
[[ -s $work/last ]] && (($(widest "$work/last") < 40)) ||
  fail "narrowed to 40 columns: the final state is '$(cat "$work/last")'"

"$xmplay" -f --loop -t 600 -o "$work/out.wav" "$module" 2>"$work/stderr"
grep -q $'\r' "$work/stderr" && fail "standard error on a file: updates in place"
[[ $(wc -l <"$work/stderr") == 2 ]] || fail "standard error on a file: '$(cat "$work/stderr")'"
grep -q '^rendering 10:00 / 10:00 .*\[#*\]$' "$work/stderr" || fail "no final state on a file"

finish "the status line fits every terminal"
