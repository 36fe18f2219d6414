# shellcheck shell=bash source-path=SCRIPTDIR
# Shared by the window tests, sourced after `probe=$1`: a work folder removed on exit, the
# probe ($pid) and a window manager ($wm) ended on exit, fail, waiting for the probe's window,
# a clean stop of the probe, and poll (tests/support/poll.sh) to wait on what the screen shows.
# Usage: source probe_common.sh NAME
# shellcheck source=../support/poll.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/poll.sh"
work=$(mktemp -d "/tmp/kit-$1-XXXXXX")
pid=""
wm=""
cleanup() {
  for p in "$pid" "$wm"; do
    if [ -n "$p" ]; then
      kill -KILL "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/probe.err" ] && sed 's/^/probe: /' "$work/probe.err" >&2
  exit 1
}

# Sets window to the probe's window once it is visible.
find_window() {
  kill -0 "$pid" 2>/dev/null || fail "the probe ended before its window appeared"
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'
}
wait_for_window() {
  window=""
  poll find_window || fail "no visible window of the probe"
}

# The probe must end by itself when told to, with exit code 0.
probe_ended() { ! kill -0 "$pid" 2>/dev/null; }
stop_probe() {
  kill -TERM "$pid"
  poll probe_ended || fail "the probe did not end when told to"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the probe exited with $status"
}
