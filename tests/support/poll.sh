# shellcheck shell=bash
# Shared by the window tests: waiting on what a window shows rather than on the clock. A
# loaded machine may run a program many times slower than an idle one, so a wait ends when
# its condition holds, and only a generous deadline makes it fail.
# Usage: source poll.sh; poll COMMAND ARGS...

POLL_DEADLINE_SECONDS=60

# Runs COMMAND every quarter of a second until it succeeds (0) or the deadline has passed (1).
poll() {
  local deadline=$((SECONDS + POLL_DEADLINE_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.25
  done
}
