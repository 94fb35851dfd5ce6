#!/usr/bin/env bash
# The man page and --help document the same long options, and the man page is installed.
# help_and_man_page.sh XMPLAY MAN_PAGE BUILD_DIR
set -uo pipefail
xmplay=$1
man_page=$2
build=$3
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# --help: "  -o, --output FILE  ..." or "      --loop  ..."; the man page: a tagged paragraph whose
# tag starts with the option, as ".BR \-o \", \" \-\-output =FILE" or ".B \-\-loop".
"$xmplay" --help | sed -nE 's/^  (-[a-zA-Z], |    )--([a-z-]+).*/\2/p' | sort >"$work/help"
awk '/^\.TP/ { getline; print }' "$man_page" | sed -nE 's/^\.B[IR]? .*\\-\\-([a-z-]+).*/\1/p' |
  sort >"$work/man"
[[ -s $work/help ]] || fail "no long options found in --help"
diff "$work/help" "$work/man" >"$work/diff" ||
  fail "--help (<) and the man page (>) differ: $(grep '^[<>]' "$work/diff" | tr '\n' ' ')"

cmake --install "$build" --component xmplay --prefix "$work/prefix" >/dev/null ||
  fail "cmake --install failed"
cmp -s "$man_page" "$work/prefix/share/man/man1/xmplay.1" || fail "the man page is not installed"

finish "--help and the man page match; the man page is installed"
