#!/usr/bin/env bash
# scripts/lib/lines.bash, as scripts/windows uses it: a stopped capture is
# gone (its socat has exited and taken its link along) before the next one
# starts, so the next one's link is never removed under it; what was written
# to its line just before the stop is all in its file, and nothing else, not
# even the last capture's bytes; wait_for fails once its time is up; and
# pty_behind hands out nothing but a pseudo-terminal.
# Usage: lines_check.sh SOURCE_DIR
set -euo pipefail
line_dir=$(mktemp -d)
source "$1/scripts/lib/lines.bash"
trap 'stop_helpers; rm -rf "$line_dir"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

wait_for -d "$line_dir" || fail "wait_for failed although its condition held"
if wait_for -e "$line_dir/never"; then
    fail "wait_for succeeded although its condition never held"
fi

touch "$line_dir/plain"
ln -s "$line_dir/plain" "$line_dir/to-plain"
ln -s "$line_dir/gone" "$line_dir/dangling"
for link in to-plain dangling; do
    if (pty_behind "$line_dir/$link" >/dev/null 2>&1); then
        fail "pty_behind took $link, which is no pseudo-terminal"
    fi
done

for round in $(seq 25); do
    start_capture "$line_dir/bytes"
    [[ -c "$capture_pty" ]] || fail "round $round: $capture_pty is no character device"
    # As a program that writes and ends: the stop comes at once.
    printf 'round %d' "$round" >"$capture_pty"
    stop_capture || fail "round $round: the capture did not end"
    if kill -0 "$capture_pid" 2>/dev/null; then
        fail "round $round: socat still runs after stop_capture"
    fi
    if [[ -e "$line_dir/cap" || -L "$line_dir/cap" ]]; then
        fail "round $round: the capture's link outlived stop_capture"
    fi
    [[ $(cat "$line_dir/bytes") == "round $round" ]] ||
        fail "round $round: captured '$(cat "$line_dir/bytes")' instead of 'round $round'"
done
echo "25 captures, each gone before the next began"
