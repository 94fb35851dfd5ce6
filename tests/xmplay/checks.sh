# Sourced by xmplay's program tests: a work folder removed on exit, fail to note a failure and go
# on, and finish to end with what held (exit status 0) or with status 1 after any failure.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  ((failures == 0)) && echo "$1"
  exit $((failures > 0))
}
