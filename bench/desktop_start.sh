#!/usr/bin/env bash
# Timed runs of the desktop game: time from process start to the first frame on screen, frame
# work while the title plays, and peak memory, as `escape play --stats` reports them.
#   bench/desktop_start.sh BUILD/escape [RUNS]
# Without a display it starts a virtual one (Xvfb). Benchmarks (bench/).
set -euo pipefail
escape=${1:?usage: desktop_start.sh BUILD/escape [RUNS]}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    for n in $(seq 90 120); do [[ -e /tmp/.X11-unix/X$n ]] || break; done
    Xvfb ":$n" -screen 0 1000x1400x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
fi

printf 'wait 3\nquit\n' >"$work/script"
for i in $(seq "$runs"); do
    "$escape" play --size 720x1280 --data-dir "$work/data" --script "$work/script" --stats 2>&1 | grep '^escape stats'
done
