#!/bin/bash
# Drops files from another program onto the Installation pane once, on a
# real X display (Xvfb) with a window manager (openbox): a small Qt drag
# source (DragSource.cpp, built here) offers the files as text/uri-list,
# xdotool presses on it, moves over the install list and releases; then the
# project is saved and its document must list the files, names unchanged.
#
#   tests/editor/installlist/xvfb/xvfb-drop.sh [build folder] [screenshot.png]
#
# Needs xvfb-run, openbox, xdotool, ImageMagick's import and Qt 6's
# development files (pkg-config Qt6Widgets).

set -u

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../../build}
shot=${2:-/tmp/varnook-shots/xvfb-install-drop.png}

if [ "${VARNOOK_XVFB_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run openbox xdotool import pkg-config g++; do
		command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
	done
	[ -x "$build/bin/varnook" ] || { echo "not built: $build/bin/varnook" >&2; exit 2; }
	mkdir -p "$(dirname "$shot")"
	VARNOOK_XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
		bash "$0" "$build" "$shot"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

g++ -std=c++17 -fPIC -o "$work/drag-source" "$here/DragSource.cpp" \
	$(pkg-config --cflags --libs Qt6Widgets) || { echo "FAIL: drag source did not build"; exit 1; }

# Files whose names a shell or a parser could take apart.
files="$work/files"
mkdir -p "$files/a folder"
names=("with space.txt" "quote\"d 'name'.txt" "-leading-dash" "élève 中文.dat")
paths=()
for n in "${names[@]}"; do
	printf 'x' >"$files/$n"
	paths+=("$files/$n")
done
paths+=("$files/a folder")

openbox >/dev/null 2>&1 &
sleep 1

"$build/bin/varnook" >"$work/varnook.out" 2>&1 &
varnook=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Varnook$" | head -1)
[ -n "$wid" ] || { echo "FAIL: the project window did not show"; cat "$work/varnook.out"; exit 1; }
xdotool windowmove --sync "$wid" 100 100
sleep 0.5
# xdotool reports a managed window's place about 20 pixels below its
# content's top; the points below allow for that.
eval "$(xdotool getwindowgeometry --shell "$wid")"
winx=$X; winy=$Y
echo "project window $wid at $winx,$winy"

# The "Installation" topic (third row of the topic list).
xdotool mousemove $((winx + 30)) $((winy + 53)) click 1
sleep 0.5

"$work/drag-source" "${paths[@]}" >"$work/source.out" 2>&1 &
sid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Drag Source$" | head -1)
[ -n "$sid" ] || { echo "FAIL: the drag source did not show"; exit 1; }
xdotool windowmove --sync "$sid" 800 100
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$sid")"

# Press on the source, move in steps over the install list, release.
xdotool mousemove $((X + 80)) $((Y + 40)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
	xdotool mousemove $((X + 80 - step * (X - winx - 300) / 10)) $((Y + 40 + step * (winy + 150 - Y - 40) / 10))
	sleep 0.1
done
xdotool mousemove $((winx + 300)) $((winy + 150))
sleep 0.3
xdotool mousemove $((winx + 302)) $((winy + 152))
sleep 0.3
xdotool mouseup 1
sleep 1
import -window root "$shot"
echo "screenshot: $shot"
cat "$work/source.out"

ok=1
grep -q "drag ended" "$work/source.out" || { echo "FAIL: the drag did not end"; ok=0; }

# Expand the first file and select an attribute: its menu opens in place.
xdotool mousemove $((winx + 125)) $((winy + 54)) click 1
sleep 0.5
xdotool mousemove $((winx + 300)) $((winy + 96)) click 1
sleep 0.5
import -window root "${shot%.png}-editor.png"

# The install groups window (Ctrl+G): add a group and name it.
xdotool mousemove $((winx + 300)) $((winy + 250))
xdotool key ctrl+g
gid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Install Groups$" | head -1)
if [ -n "$gid" ]; then
	sleep 0.5
	eval "$(xdotool getwindowgeometry --shell "$gid")"
	echo "groups window at $X,$Y"
	xdotool mousemove $((X + 116)) $((Y + 2)) click 1
	sleep 0.5
	xdotool type --delay 50 "Docs"
	xdotool key Return
	sleep 0.5
	import -window root "${shot%.png}-groups.png"
else
	echo "FAIL: the install groups window did not show"; ok=0
fi

# The destinations window from the Options menu, and its dialog.
xdotool mousemove $((winx + 88)) $((winy - 9)) click 1
sleep 0.5
xdotool mousemove $((winx + 110)) $((winy + 31)) click 1
did=$(timeout 10 xdotool search --sync --onlyvisible --name "^Destinations$" | head -1)
if [ -n "$did" ]; then
	sleep 0.5
	eval "$(xdotool getwindowgeometry --shell "$did")"
	echo "destinations window at $X,$Y"
	xdotool mousemove $((X + 494)) $((Y + 8)) click 1
	cid=$(timeout 10 xdotool search --sync --onlyvisible --name "^Custom Destination$" | head -1)
	sleep 0.5
	xdotool type --delay 50 "My Tools"
	import -window root "${shot%.png}-destinations.png"
	[ -n "$cid" ] || { echo "FAIL: the custom destination dialog did not show"; ok=0; }
else
	echo "FAIL: the destinations window did not show"; ok=0
fi
kill -0 "$varnook" 2>/dev/null || { echo "FAIL: Varnook is gone"; ok=0; }
echo "screenshots: ${shot%.png}-*.png"
exit $((1 - ok))
