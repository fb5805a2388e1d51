# The script's background helpers and the pseudo-terminals that socat makes
# for it, sourced by scripts/windows (and its test). Needs $line_dir, a
# folder of the caller's for the links.

# Background helpers (socat, Xvfb): each one that is stopped is waited for,
# so that none outlives the step that needed it. A socat that exits late
# removes its link, which may by then be the next helper's.
helpers=()
stop_helper() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
stop_helpers() {
    local pid
    for pid in "${helpers[@]}"; do stop_helper "$pid"; done
    helpers=()
}

# wait_for TEST...: up to 5 s until `test TEST...` holds; fails after that.
wait_for() {
    for _ in $(seq 100); do
        test "$@" && return
        sleep 0.05
    done
    test "$@"
}

# pty_behind LINK: the pseudo-terminal that socat's LINK names, once it is
# there. Anything but a character device (a link left dangling by an older
# socat) stops the script: opening it would create a plain file.
pty_behind() {
    local pty
    wait_for -L "$1" || { echo "socat made no $1" >&2; return 1; }
    pty=$(readlink -f "$1")
    if [[ ! -c "$pty" ]]; then
        echo "$1 names $pty, which is no pseudo-terminal" >&2
        return 1
    fi
    echo "$pty"
}

# start_capture FILE: a pseudo-terminal whose every byte goes to FILE; sets
# $capture_pty. stop_capture ends it, and only then may the next one start.
# FILE goes first: socat makes its link before it opens FILE, so an older
# FILE could pass for what this capture has taken.
start_capture() {
    rm -f "$line_dir/cap" "$1"
    capture_file_now=$1
    socat -u PTY,rawer,link="$line_dir/cap" OPEN:"$1",creat,trunc &
    capture_pid=$!
    helpers+=($capture_pid)
    capture_pty=$(pty_behind "$line_dir/cap")
    exec {hold_capture}<>"$capture_pty"
}

# stop_capture: ends the capture once FILE holds every byte written to its
# line. socat, which keeps the line open itself, never sees its end; a mark
# written behind the bytes reaches FILE after all of them, and is cut off
# again. Up to a minute; fails after that.
capture_mark=TONVALE-CAPTURE-ENDS-HERE
stop_capture() {
    local arrived=false
    printf '%s' "$capture_mark" >&"$hold_capture"
    for _ in $(seq 600); do
        if cmp -s <(tail -c "${#capture_mark}" "$capture_file_now") <(printf '%s' "$capture_mark"); then
            arrived=true
            break
        fi
        sleep 0.1
    done
    stop_helper "$capture_pid"
    exec {hold_capture}>&-
    if [[ $arrived == false ]]; then
        echo "the capture in $capture_file_now never took its last bytes" >&2
        return 1
    fi
    truncate -s "-${#capture_mark}" "$capture_file_now"
}
