#!/bin/bash
# Uses the project window once on a real X display (Xvfb) with a window
# manager (openbox) and real input (xdotool), as a person would: types the
# About details, switches topics, fills in Options and Completion, adds a
# file through the open panel, saves with Ctrl+S into a new file, closes
# the project (Varnook ends with its last window), starts Varnook again,
# opens the file from the File menu and checks that everything came back.
#
#   scripts/xvfb-project-check.sh [path/to/varnook] [screenshot folder]
#
# Needs Xvfb, openbox, xdotool and ImageMagick's import.

set -u

here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../build/bin/varnook}
shots=${2:-/tmp/varnook-shots}
msg=$(dirname "$app")/varnook-msg

for tool in Xvfb openbox xdotool import; do
	command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
[ -x "$app" ] || { echo "not built: $app" >&2; exit 2; }
mkdir -p "$shots"

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
cleanup() {
	kill "$wm" "$xvfb" 2>/dev/null
	rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$work/home
mkdir -p "$HOME"
echo "quill data" >"$HOME/quill.txt"
document=$HOME/Quillmate-2.4

start() {
	"$app" >>"$work/varnook.log" 2>&1 &
	pid=$!
	wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Varnook$" | head -1)
	[ -n "$wid" ] || { echo "FAIL: no project window"; cat "$work/varnook.log"; exit 1; }
	xdotool windowactivate --sync "$wid" 2>/dev/null
	sleep 0.5
}
# Window content coordinates (menu bar 19 pixels high).
click() {
	xdotool mousemove --window "$wid" "$1" "$2" click 1
	sleep 0.4
}
topic() { # row of the topic list, 0 = About
	click 50 $((43 + 15 * $1))
}
type_tab() {
	xdotool type --delay 30 "$1"
	xdotool key Tab
	sleep 0.2
}
# Types a path into the file dialog that is showing and confirms it.
panel_path() {
	timeout 10 xdotool search --sync --onlyvisible --name "^(Open|Save)$" >/dev/null
	sleep 0.5
	xdotool key ctrl+a
	xdotool type --delay 20 "$1"
	xdotool key Return
	sleep 1.5
	xdotool windowactivate --sync "$wid" 2>/dev/null
	sleep 0.3
}

start
click 280 57
type_tab "Quillmate"
type_tab "2.4"
type_tab "21 December 2026"
type_tab "Fenwick"
type_tab "help@fenwick.example"
import -window root "$shots/xvfb-project-about.png"
topic 3
click 260 147
type_tab "Quillmate"
click 125 77
topic 6
click 240 120
xdotool type --delay 30 "Thank you for installing Quillmate."
click 125 236
topic 2
click 551 71
panel_path "$HOME/quill.txt"
import -window root "$shots/xvfb-project-installation.png"
topic 2
xdotool key ctrl+s
sleep 1
import -window root "$shots/xvfb-project-saving.png"
panel_path "$document"
[ -s "$document" ] || { echo "FAIL: Ctrl+S wrote no document"; exit 1; }
xdotool key ctrl+w
for _ in $(seq 50); do
	kill -0 "$pid" 2>/dev/null || break
	sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "FAIL: Varnook still runs after closing its project"; exit 1; }

start
xdotool key ctrl+o
panel_path "$document"
title=$(xdotool getwindowname "$(xdotool search --onlyvisible --name "Quillmate-2.4" | head -1)" 2>/dev/null)
topic 6
import -window root "$shots/xvfb-project-reopened.png"
# What the reopened window shows, saved under a second name, must be the project.
click 41 8
click 72 91
panel_path "$HOME/Again"
xdotool key ctrl+q
wait "$pid"
[ -s "$HOME/Again" ] || { echo "FAIL: Save As wrote nothing"; exit 1; }

failed=0
[ "$title" = "Quillmate-2.4" ] && echo "ok:   reopened as $title" || { echo "FAIL: title '$title'"; failed=1; }
listing=$("$msg" "$HOME/Again")
for field in 'app_name = string("Quillmate"' 'version = string("2.4"' \
	'release_date = string("21 December 2026"' 'company = string("Fenwick"' \
	'support_email = string("help@fenwick.example"' 'opt_created_folder = string("Quillmate"' \
	'opt_create_startup = bool(true)' 'complete_restart = bool(true)' \
	'complete_comments = string("Thank you for installing Quillmate."' \
	"file_name = string(\"$HOME/quill.txt\""; do
	if grep -qF "$field" <<<"$listing"; then
		echo "ok:   $field"
	else
		echo "FAIL: $field"
		failed=1
	fi
done
echo "screenshots: $shots/xvfb-project-*.png"
exit $failed
