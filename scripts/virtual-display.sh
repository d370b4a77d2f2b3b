#!/usr/bin/env bash
# Starts or stops the virtual X display that the window tests draw on, as a CTest fixture does:
#   virtual-display.sh start <folder>   starts Xvfb on a free display, writes its name (":N") to <folder>/display
#   virtual-display.sh stop <folder>    stops the Xvfb that start left in <folder>/pid
set -euo pipefail

action="${1:?start or stop}"
folder="${2:?state folder}"
mkdir -p "$folder"

stop() {
    if [ -f "$folder/pid" ]; then
        kill "$(cat "$folder/pid")" 2>/dev/null || true
        rm -f "$folder/pid" "$folder/display"
    fi
}

case "$action" in
    start)
        stop
        # -displayfd picks a free display and writes its number once the server accepts connections. The
        # server's output goes to a log, so the test that starts it does not wait for it to end. -noreset: a
        # server that resets when its last client goes refuses the next test's first clients meanwhile (on a
        # loaded machine openbox then found no display).
        rm -f "$folder/number"
        Xvfb -displayfd 3 -screen 0 2048x1280x24 -nolisten tcp -noreset 3>"$folder/number" </dev/null >"$folder/xvfb.log" 2>&1 &
        echo $! >"$folder/pid"
        for _ in $(seq 100); do
            if [ -s "$folder/number" ]; then
                echo ":$(tr -d '[:space:]' <"$folder/number")" >"$folder/display"
                echo "virtual display $(cat "$folder/display")"
                exit 0
            fi
            sleep 0.1
        done
        echo "Xvfb did not start; see $folder/xvfb.log" >&2
        stop
        exit 1
        ;;
    stop)
        stop
        ;;
    *)
        echo "usage: $0 start|stop <folder>" >&2
        exit 2
        ;;
esac
