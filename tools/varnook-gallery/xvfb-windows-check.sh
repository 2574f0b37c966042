#!/bin/bash
# Opens and closes the gallery's dialog, alert and open panel many times in
# every way a person does (their buttons, Escape, Enter, Alt+F4, the window
# manager's close button), on a real X display (Xvfb) with a window manager
# (openbox), and goes through the menus by keyboard and mouse. A window that
# is not closable must refuse Alt+F4 and the close button. With
# VARNOOK_VALGRIND=1 the gallery runs under valgrind and the check fails on
# any invalid memory access it reports.
#
#   tools/varnook-gallery/xvfb-windows-check.sh [path/to/varnook-gallery] [rounds]
#
# Needs xvfb-run, openbox, xdotool, xwininfo and xprop (x11-utils) and, for the
# valgrind run, valgrind.

set -u

here=$(cd "$(dirname "$0")" && pwd)
gallery=${1:-$here/../../build/bin/varnook-gallery}
rounds=${2:-3}

if [ "${VARNOOK_XVFB_INSIDE:-}" != 1 ]; then
	for tool in xvfb-run openbox xdotool xwininfo xprop; do
		command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
	done
	[ -x "$gallery" ] || { echo "not built: $gallery" >&2; exit 2; }
	VARNOOK_XVFB_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" \
		bash "$0" "$gallery" "$rounds"
fi

export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Valgrind makes everything some times slower; so are the waits.
slow=1
runner=()
if [ "${VARNOOK_VALGRIND:-}" = 1 ]; then
	slow=5
	runner=(valgrind --error-limit=no --leak-check=no --num-callers=30
		"--log-file=$home/valgrind.txt")
fi
nap() { sleep "$(awk "BEGIN { print $1 * $slow }")"; }
report() { echo "$(date +%T) $*"; }
failed=0
fail() { report "FAIL: $*"; failed=1; }

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
HOME="$home" "${runner[@]}" "$gallery" >"$home/output.txt" 2>"$home/errors.txt" &
pid=$!

# The visible window whose title matches the pattern (case counts). xdotool
# gives up when a window goes while it searches, so the search is repeated.
find1() {
	local w n
	for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
		n=$(xdotool getwindowname "$w" 2>/dev/null)
		[[ "$n" =~ $1 ]] && { echo "$w"; return 0; }
	done
	return 1
}
waitwin() { for _ in $(seq $((80 * slow))); do find1 "$1" && return 0; sleep 0.25; done; return 1; }
gone() { for _ in $(seq $((40 * slow))); do find1 "$1" >/dev/null || return 0; sleep 0.25; done; return 1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; nap 0.4; }
# A key typed into a window as a person does: activated, pressed, released.
# The key goes only to that window (Alt+F4 to the wrong one would close it).
keyto() {
	for _ in $(seq $((20 * slow))); do
		xdotool windowactivate "$1" >/dev/null 2>&1
		sleep 0.25
		if [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; then
			xdotool key "$2"
			nap 0.3
			return 0
		fi
	done
	fail "could not activate window $1 for $2"
	return 1
}
# The window manager's close button, at the right end of the title bar above the window.
closebutton() {
	local x y w
	x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print $4 }')
	y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $4 }')
	w=$(xwininfo -id "$1" | awk '/Width:/ { print $2 }')
	xdotool mousemove $((x + w - 9)) $((y - 10)) click 1
	nap 0.5
}

wid=$(waitwin "^Varnook Gallery$")
if [ -z "$wid" ]; then
	echo "FAIL: the gallery window did not show"
	cat "$home/errors.txt"
	kill "$pid" "$wm" 2>/dev/null
	exit 1
fi
nap 1

# Points in the gallery window's content (see xvfb-check.sh).
dialogButton="155 139"
alertButton="55 168"
advance="55 139"
fileTitle="20 10"
# The dialog's buttons (320 x 140, two 80-pixel buttons in the strip).
dialogOk="226 115"
dialogCancel="106 115"

for round in $(seq "$rounds"); do
	for way in ok escape altf4 closebutton; do
		click "$wid" $dialogButton
		did=$(waitwin "^Gallery Dialog$") || { fail "round $round: no dialog"; continue; }
		nap 0.5
		if [ "$round" = 1 ] && [ $way = ok ]; then
			# What the window manager is told: a dialog of the gallery that
			# may only be moved (Motif functions: move only).
			xprop -id "$did" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$wid")" \
				|| fail "the dialog is not transient for the gallery"
			xprop -id "$did" _MOTIF_WM_HINTS | grep -q "= 0x3, 0x4," \
				|| fail "the dialog's Motif hints offer more than moving: $(xprop -id "$did" _MOTIF_WM_HINTS)"
		fi
		case $way in
			ok) click "$did" $dialogOk ;;
			escape) keyto "$did" Escape ;;
			altf4 | closebutton)
				if [ $way = altf4 ]; then keyto "$did" alt+F4; else closebutton "$did"; fi
				nap 0.5
				find1 "^Gallery Dialog$" >/dev/null || fail "the dialog (not closable) closed on $way"
				click "$did" $dialogCancel ;;
		esac
		gone "^Gallery Dialog$" && report "round $round: dialog closed ($way)" \
			|| fail "round $round: dialog still open ($way)"
	done
	for way in enter escape altf4; do
		click "$wid" $alertButton
		aid=$(waitwin "^Varnook-gallery$") || { fail "round $round: no alert"; continue; }
		nap 0.5
		case $way in
			enter) keyto "$aid" Return ;;
			escape) keyto "$aid" Escape ;;
			altf4) keyto "$aid" alt+F4; nap 0.5
				find1 "^Varnook-gallery$" >/dev/null || fail "the alert closed on Alt+F4"
				keyto "$aid" Escape ;;
		esac
		gone "^Varnook-gallery$" && report "round $round: alert closed ($way)" \
			|| fail "round $round: alert still open ($way)"
	done
	for way in escape cancel closebutton altf4; do
		keyto "$wid" ctrl+o
		panel=$(waitwin "^Open$") || { fail "round $round: no open panel"; continue; }
		nap 1
		case $way in
			escape) keyto "$panel" Escape ;;
			cancel)
				w=$(xwininfo -id "$panel" | awk '/Width:/ { print $2 }')
				h=$(xwininfo -id "$panel" | awk '/Height:/ { print $2 }')
				click "$panel" $((w - 45)) $((h - 22)) ;;
			closebutton) closebutton "$panel" ;;
			altf4) keyto "$panel" alt+F4 ;;
		esac
		gone "^Open$" && report "round $round: panel closed ($way)" \
			|| fail "round $round: panel still open ($way)"
	done
	# Menus: F10, Right to the next menu, Escape; a click on a title opens a
	# menu, a click beside it only closes it.
	keyto "$wid" F10
	xdotool key Right
	nap 0.4
	xdotool key Escape
	nap 0.4
	click "$wid" $fileTitle
	nap 1
	click "$wid" $advance
	nap 1
	keyto "$wid" Escape
done

keyto "$wid" ctrl+q
for _ in $(seq $((100 * slow))); do
	kill -0 "$pid" 2>/dev/null || break
	sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
	fail "still running after Ctrl+Q"
	kill "$pid"
fi
wait "$pid"
status=$?
kill "$wm" 2>/dev/null
[ "$status" -eq 0 ] || fail "exit status $status"

echo "--- output of varnook-gallery"
cat "$home/output.txt"
for line in "dialog OK" "dialog Cancel" "alert closed" "panel cancelled" "menu Quit"; do
	grep -qxF "$line" "$home/output.txt" || fail "no \"$line\""
done
# The click beside the open menu closed it without pressing the button under it.
grep -q "^button Advance" "$home/output.txt" && fail "a click that closed a menu pressed a button"
if [ "${VARNOOK_VALGRIND:-}" = 1 ]; then
	echo "--- valgrind"
	grep -E "ERROR SUMMARY|Invalid (read|write|free)" "$home/valgrind.txt"
	if grep -qE "Invalid (read|write|free)|Mismatched free" "$home/valgrind.txt"; then
		grep -A30 -E "Invalid (read|write|free)" "$home/valgrind.txt" | head -120
		fail "valgrind reports invalid accesses"
	fi
fi
exit $failed
