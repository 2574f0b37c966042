#!/bin/bash
# Uses the gallery's Widgets window once on a real X display (Xvfb) under a
# window manager (openbox), with real input: types into the edit fields and
# walks them with Tab and Shift-Tab, steps a menu button with the arrow
# keys, picks a unit from the units arrow, adds a row, switches tabs, hovers
# a picture button until its tip shows, captures the screen and quits with
# Ctrl+Q; then compares what the program printed with what those actions
# must produce.
#
#   tools/varnook-gallery/xvfb-widgets-check.sh [path/to/varnook-gallery] [shot-prefix]
#
# Needs xvfb-run, openbox, xdotool and ImageMagick's import (Debian: xvfb
# openbox xdotool imagemagick) and the libraries of Qt's xcb platform plugin.

set -u

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-$here/../../build/bin/varnook-gallery}
shots=${2:-/tmp/varnook-shots/xvfb-widgets}

if [ "${VARNOOK_XVFB_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run openbox xdotool import; do
		command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
	done
	[ -x "$gallery" ] || { echo "not built: $gallery" >&2; exit 2; }
	mkdir -p "$(dirname "$shots")"
	VARNOOK_XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
		bash "$0" "$gallery" "$shots"
fi

export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
out="$home/gallery-output.txt"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$home"' EXIT
sleep 1

HOME="$home" "$gallery" >"$out" 2>"$home/gallery-errors.txt" &
pid=$!

# Points in the Widgets window's content.
product="200 20"
diskspace="150 160"
unitsArrow="231 158"
# The "MB" item of the units menu that the arrow opens.
megabytes="252 213"
addRow="390 397"
notesTab="495 45"
saveButton="392 17"

click() { # window x y
	xdotool mousemove --window "$1" "$2" "$3" click 1
	sleep 0.4
}
key() {
	xdotool key --delay 80 "$@"
	sleep 0.3
}

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Widgets$" | head -1)
if [ -z "$wid" ]; then
	echo "FAIL: the Widgets window did not show"
	cat "$home/gallery-errors.txt"
	kill "$pid" 2>/dev/null
	exit 1
fi
echo "window $wid: $(xdotool getwindowgeometry "$wid" | tr '\n' ' ')"
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5

click "$wid" $product
xdotool type --delay 60 "my product"
key Tab
xdotool type --delay 60 "ab-c"
key shift+Tab
xdotool type --delay 60 " two"
key Tab

click "$wid" $diskspace
key Tab
key Down
key Down

click "$wid" $unitsArrow
import -window root "$shots-units-menu.png"
click "$wid" $megabytes

click "$wid" $addRow
click "$wid" $notesTab

xdotool mousemove --window "$wid" $saveButton
sleep 1.5
import -window root "$shots.png"
echo "screenshots: $shots.png $shots-units-menu.png"

xdotool mousemove --window "$wid" 300 300
key ctrl+q
for _ in $(seq 50); do
	kill -0 "$pid" 2>/dev/null || break
	sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
	echo "FAIL: still running after Ctrl+Q"
	kill "$pid"
fi
wait "$pid"
status=$?

echo "--- output of varnook-gallery (exit status $status)"
cat "$out"
echo "---"
failed=0
for line in "edit product text=My Product" "edit code text=ABC" \
	"edit product text=My Product Two" "menu compression item=Best" \
	"menu compression item=None" "edit size value=2097152" "rows count=5" \
	"tab index=1"; do
	if grep -qxF "$line" "$out"; then
		echo "ok:   $line"
	else
		echo "FAIL: $line"
		failed=1
	fi
done
[ "$status" -eq 0 ] || failed=1
exit $failed
