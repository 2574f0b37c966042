#!/bin/bash
# Uses the gallery's table window once on a real X display (Xvfb with the
# openbox window manager) with real mouse drags and keys from xdotool:
# sorts by a click and a Shift-click, moves a column, widens one by its
# edge, drags one out of the header, edits a cell (Tab, Enter), expands a
# row with its latch and drags a row; captures the screen; quits; and
# checks what the program reported.
#
#   tools/varnook-gallery/xvfb-table-check.sh [path/to/varnook-gallery] [screenshot.png]
#
# Needs xvfb-run, openbox, xdotool and ImageMagick's import.

set -u

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-$here/../../build/bin/varnook-gallery}
shot=${2:-/tmp/varnook-shots/xvfb-table.png}

if [ "${VARNOOK_XVFB_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run xdotool import openbox; do
		command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
	done
	[ -x "$gallery" ] || { echo "not built: $gallery" >&2; exit 2; }
	mkdir -p "$(dirname "$shot")"
	VARNOOK_XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
		bash "$0" "$gallery" "$shot"
fi

export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
out="$home/gallery-output.txt"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$home"' EXIT
sleep 1

HOME="$home" "$gallery" table >"$out" 2>"$home/gallery-errors.txt" &
pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Varnook Table$" | head -1)
if [ -z "$wid" ]; then
	echo "FAIL: the table window did not show"
	cat "$home/gallery-errors.txt"
	kill "$pid" 2>/dev/null
	exit 1
fi
echo "window $wid: $(xdotool getwindowgeometry "$wid" | tr '\n' ' ')"
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5

# Points in the window's content: the header runs along y = 19; the
# columns start at x = 12 (latch 15, Name 201, Kind 41, Items 61, Size 81,
# Modified 151, Shared 57 pixels wide); rows are 18 pixels from y = 29.
header=19
row() { echo $((29 + 18 * $1 + 9)); }

click() { # x y [modifier]
	xdotool mousemove --window "$wid" "$1" "$2"
	sleep 0.2
	if [ -n "${3:-}" ]; then xdotool keydown "$3"; fi
	xdotool click 1
	if [ -n "${3:-}" ]; then xdotool keyup "$3"; fi
	sleep 0.4
}
drag() { # x1 y1 x2 y2: press, move in steps as a hand does, release
	xdotool mousemove --window "$wid" "$1" "$2"
	sleep 0.2
	xdotool mousedown 1
	sleep 0.2
	for i in 1 2 3 4 5 6 7 8; do
		xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
		sleep 0.08
	done
	sleep 0.3
	xdotool mouseup 1
	sleep 0.5
}

# Sort by Size, then Items as a second key.
click 360 $header
click 290 $header shift
# Move Kind (232) to the right of Items.
drag 237 $header 300 $header
# Widen Modified by its right edge (x = 562).
drag 562 $header 600 $header
# Drag Shared out of the header, down into the rows.
drag 610 $header 612 200
# Edit the name of the second row: select, click again, type, Tab, Enter.
click 120 "$(row 1)"
sleep 0.7
click 120 "$(row 1)"
xdotool key ctrl+a
xdotool type --delay 40 "Renamed"
xdotool key Tab
sleep 0.3
xdotool key Return
sleep 0.3
# Expand the collapsed "Legacy material..." folder (row 17, one level in:
# its latch spans x = 24..34) by its latch.
click 29 "$(row 17)"
# Drag the first file row down by two rows.
click 120 "$(row 2)"
sleep 0.7
drag 120 "$(row 2)" 120 "$(row 4)"
sleep 0.5
import -window root "$shot"
echo "screenshot: $shot"
# The columns menu (the button above the vertical scroll bar) brings Shared back.
click 623 19
sleep 0.5
import -window root "${shot%.png}-menu.png"
# The menu opens below the button; Shared is its sixth item.
click 655 117


gid=$(xdotool search --name "^Varnook Gallery$" | head -1)
xdotool windowactivate --sync "$gid" 2>/dev/null
sleep 0.3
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
echo "--- errors"
cat "$home/gallery-errors.txt"
echo "---"
failed=0
check() { # pattern description
	if grep -qE "$1" "$out"; then echo "ok:   $2"; else echo "FAIL: $2"; failed=1; fi
}
check "^table sort size ascending$" "a click sorts by Size"
check "^table sort size ascending, count ascending$" "a Shift-click adds Items as a second key"
check "^table columns latch:15,name:[0-9]+,count:[0-9]+,icon:" "Kind moved right of Items"
check "^table columns .*modified:([0-9]+)" "Modified has a width"
check "^table columns .*shared\(hidden\)" "Shared was dragged out of the header"
check "^table columns .*shared:56$" "the columns menu showed Shared again"
check "^table edit uid=[0-9]+ column=name text=Renamed$" "the cell edit ended with the typed text"
check "^table reorder$" "a row was dragged to a new place"
check "^table rows Applications,Renamed,Installer Image.png,license agreement.rtf shown=39$" \
	"the latch showed the folder's seven files"
[ "$status" -eq 0 ] || failed=1
exit $failed
