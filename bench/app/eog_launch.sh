#!/bin/bash
# Launch to the first shown image, from outside the process, of the 24-megapixel JPEG that
# app_window_bench opens first: eog (the peer of BM_LaunchToFirstFilteredPaint) and the real lumora
# binary, alternately, under one Xvfb of the benchmark's size, each in a private home. eog is a peer
# measured here only: nothing builds or tests with it, and without it this only says so.
#   bench/app/eog_launch.sh BUILD_DIR [RUNS]
# "Shown" is the first screen grab in which most of a row across the middle of the program's window
# has the photo's colours (green and blue stand a fixed step above red all over it); the grabs are
# some 30 to 60 ms apart, which bounds the figures' resolution.
set -eu

build=$(realpath "${1:?usage: $0 BUILD_DIR [RUNS]}")
runs=${2:-3}
if ! command -v eog >/dev/null; then
    echo "eog is not installed: nothing measured"
    exit 0
fi
if [ -z "${EOG_LAUNCH_DISPLAY:-}" ]; then
    EOG_LAUNCH_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state XDG_CACHE_HOME=$home/cache
export XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
photo=$home/photos/first.jpg
"$build/bench/app/app_window_bench" --write-photo "$photo"

now() { date +%s.%N; }

# True when at least a quarter of the row across the window's middle shows the photo.
shows_photo() {
    local window=$1 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || return 1
    import -window root -crop "${WIDTH}x1+${X}+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
        awk -v width="$WIDTH" -F'[(),]' '
            NR > 1 { red = $3; green = $4; blue = $5
                     if (green - red >= 20 && green - red <= 40 && blue - red >= 48 && blue - red <= 70) ++photo }
            END { exit !(photo * 4 >= width) }'
}

# Seconds from the start of the command to the first grab that shows the photo.
measure() {
    local start window="" elapsed="" pid
    start=$(now)
    "$@" "$photo" >/dev/null 2>&1 &
    pid=$!
    local deadline=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        [ -n "$window" ] || window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
        if [ -n "$window" ] && shows_photo "$window"; then
            elapsed=$(awk -v start="$start" -v end="$(now)" 'BEGIN { printf "%.2f", end - start }')
            break
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "${elapsed:-never}"
}

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
    echo "run $run: eog $(measure eog) s, lumora $(measure "$build/app/lumora") s"
done
