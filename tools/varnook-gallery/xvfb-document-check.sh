#!/bin/bash
# Uses the gallery's Document window once on a real X display (Xvfb) under a
# window manager (openbox), with real input: opens it with Shift+Ctrl+D,
# types into its text (which enables Save), saves with the toolbar button,
# opens the application-icon menu and chooses System... and About..., looks
# at the tabs of the system window, captures the screen and quits with
# Ctrl+Q; then compares what the program printed with what those actions
# must produce.
#
#   tools/varnook-gallery/xvfb-document-check.sh [path/to/varnook-gallery] [shot-prefix]
#
# Needs xvfb-run, openbox, xdotool and ImageMagick's import (Debian: xvfb
# openbox xdotool imagemagick) and the libraries of Qt's xcb platform plugin.

set -u

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-$here/../../build/bin/varnook-gallery}
shots=${2:-/tmp/varnook-shots/xvfb-document}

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

# Points in the Document window's content: the menu bar is 18 pixels high,
# the toolbar under it 29; its third button (Save) starts at x = 57.
iconMenu="10 9"
text="200 120"
saveButton="69 34"
# Items of the application-icon menu, below the icon (rows about 17 high).
aboutItem="40 28"
systemItem="40 62"

click() { # window x y
	xdotool mousemove --window "$1" "$2" "$3" click 1
	sleep 0.5
}
key() {
	xdotool key --delay 80 "$@"
	sleep 0.4
}
find_window() { # title
	timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}

gal=$(find_window "Varnook Gallery")
if [ -z "$gal" ]; then
	echo "FAIL: the gallery window did not show"
	cat "$home/gallery-errors.txt"
	kill "$pid" 2>/dev/null
	exit 1
fi
xdotool windowactivate --sync "$gal" 2>/dev/null
sleep 0.5
key shift+ctrl+d
wid=$(find_window "Gallery Document")
if [ -z "$wid" ]; then
	echo "FAIL: the Document window did not show"
	kill "$pid" 2>/dev/null
	exit 1
fi
echo "window $wid: $(xdotool getwindowgeometry "$wid" | tr '\n' ' ')"
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5

click "$wid" $text
xdotool type --delay 60 "Typed "
sleep 0.5
import -window root "$shots-changed.png"
click "$wid" $saveButton

click "$wid" $iconMenu
import -window root "$shots-app-menu.png"
click "$wid" $systemItem
sys=$(find_window "About BeOS System")
if [ -n "$sys" ]; then
	import -window root "$shots-system.png"
	# The Screen tab, then the CPU tab.
	click "$sys" 160 22
	import -window root "$shots-system-screen.png"
	click "$sys" 260 22
	import -window root "$shots-system-cpu.png"
	xdotool windowclose "$sys" 2>/dev/null || xdotool windowkill "$sys"
	sleep 0.4
fi

xdotool windowactivate --sync "$wid" 2>/dev/null
click "$wid" $iconMenu
click "$wid" $aboutItem
about=$(find_window "About Varnook Gallery")
[ -n "$about" ] && import -window root "$shots-about.png"
echo "screenshots: $shots-*.png"

xdotool windowactivate --sync "$wid" 2>/dev/null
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
for line in "document changed" "document Save" "document System" "document About"; do
	if grep -qxF "$line" "$out"; then
		echo "ok:   $line"
	else
		echo "FAIL: $line"
		failed=1
	fi
done
[ -n "$sys" ] && echo "ok:   the system window showed" || { echo "FAIL: no system window"; failed=1; }
[ -n "$about" ] && echo "ok:   the about window showed" || { echo "FAIL: no about window"; failed=1; }
[ "$status" -eq 0 ] || failed=1
exit $failed
