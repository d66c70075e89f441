# Starts the virtual display (Xvfb) the window tests play on, sourced by them after they make $work.
# Tests (tests/desktop). Xvfb picks a free display number itself (-displayfd), so window tests that
# run at once never share a screen. Sets $xvfb (its process, for the test's cleanup) and DISPLAY.
# `start_virtual_display 1920x1080` gives the screen that size (default 1000x1400).
start_virtual_display() {
    # Emptied first: a test that starts one display after another must not read the last one's number.
    : >"$work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "${1:-1000x1400}x24" -nolisten tcp 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do [[ -s "$work/xvfb.display" ]] && break; sleep 0.05; done
    local n
    n=$(head -n 1 "$work/xvfb.display")
    [[ -n $n ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY
    export SDL_AUDIODRIVER=dummy  # sound runs, silently
    # In sanitizer builds the window's GL driver and D-Bus keep memory until exit that no one can
    # free (the driver is unloaded before the leak check can name it). Address and undefined-
    # behaviour checks stay on; leaks are checked by the unit tests, which draw without GL.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
