#!/bin/bash
# Checks once, on a real X display (Xvfb), that mouse and keyboard input
# reaches the gallery: clicks the check box, a radio button and the Advance
# button, types into the text control, presses the dialog's OK button,
# captures the screen and quits with Ctrl+Q; then compares what the
# program printed with what those actions must produce.
#
#   tools/varnook-gallery/xvfb-check.sh [path/to/varnook-gallery] [screenshot.png]
#
# Needs xvfb-run, xdotool and ImageMagick's import (Debian: xvfb xdotool
# x11-apps imagemagick) and the libraries of Qt's xcb platform plugin.

set -u

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-$here/../../build/bin/varnook-gallery}
shot=${2:-/tmp/varnook-shots/xvfb-gallery.png}

if [ "${VARNOOK_XVFB_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run xdotool import; do
		command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
	done
	[ -x "$gallery" ] || { echo "not built: $gallery" >&2; exit 2; }
	mkdir -p "$(dirname "$shot")"
	# Runs this script again inside a fresh X server.
	VARNOOK_XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
		bash "$0" "$gallery" "$shot"
fi

export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
out="$home/gallery-output.txt"
trap 'rm -rf "$home"' EXIT

HOME="$home" "$gallery" >"$out" 2>"$home/gallery-errors.txt" &
pid=$!

# Points in the gallery window's content (menu bar 19 pixels high).
checkbox="28 55"
radio2="28 101"
advance="55 139"
textcontrol="330 37"
dialogButton="155 139"
# The dialog's OK button (320 x 140, two 80-pixel buttons in the strip).
dialogOk="226 115"

click() { # window x y
	xdotool mousemove --window "$1" "$2" "$3" click 1
	sleep 0.3
}

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Varnook Gallery$" | head -1)
if [ -z "$wid" ]; then
	echo "FAIL: the gallery window did not show"
	cat "$home/gallery-errors.txt"
	kill "$pid" 2>/dev/null
	exit 1
fi
echo "window $wid: $(xdotool getwindowgeometry "$wid" | tr '\n' ' ')"
sleep 0.5

click "$wid" $checkbox
click "$wid" $radio2
click "$wid" $advance
click "$wid" $advance
click "$wid" $textcontrol
xdotool type --delay 50 "hello"
xdotool key Return
sleep 0.3

click "$wid" $dialogButton
did=$(timeout 10 xdotool search --sync --onlyvisible --name "^Gallery Dialog$" | head -1)
# The screen shows the gallery with its input and the dialog over it.
sleep 0.5
import -window root "$shot"
echo "screenshot: $shot"
if [ -n "$did" ]; then
	click "$did" $dialogOk
fi

xdotool mousemove --window "$wid" 300 200
xdotool key ctrl+q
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
for line in "checkbox value=1" "radiobutton Full Installer value=1" \
	"button Advance statusbar=10" "button Advance statusbar=20" \
	"textcontrol text=hello" "dialog opened" "dialog OK" "menu Quit"; do
	if grep -qxF "$line" "$out"; then
		echo "ok:   $line"
	else
		echo "FAIL: $line"
		failed=1
	fi
done
[ "$status" -eq 0 ] || failed=1
exit $failed
