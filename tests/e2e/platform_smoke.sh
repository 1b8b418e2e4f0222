#!/usr/bin/env bash
# Runs the Win32 desktop's smoke program (platform_smoke.cpp) under wine64 in Xvfb, drives it
# with xdotool, and checks what it prints and what the screen shows.
#   tests/e2e/platform_smoke.sh [BUILD_DIR]
# BUILD_DIR is an x86_64 Windows build that holds tests/e2e/platform_smoke.exe (default
# build/win64). Screenshots and the program's output stay in BUILD_DIR/e2e-smoke.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
exe=$build/tests/e2e/platform_smoke.exe
work=$build/e2e-smoke
[[ -f $exe ]] || { echo "no $exe: build the platform_smoke target first" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work"
out=$work/out.txt
failures=0

# shellcheck source=scripts/wine-session
source "$root/scripts/wine-session" "$build/wineprefix-smoke"
cleanup() {
  if [[ -n ${program:-} ]]; then kill "$program" 2>/dev/null || true; fi
  wine_session_end
}
trap cleanup EXIT

desktop_colour=406080

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

pass() { echo "ok: $*"; }

windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# Waits until the program has printed a line containing the text (the count-th such line).
wait_for() {
  local text=$1 count=${2:-1}
  for _ in $(seq 300); do
    if (($(grep -cF -- "$text" "$out" || true) >= count)); then return 0; fi
    if ! kill -0 "$program" 2>/dev/null; then break; fi
    sleep 0.1
  done
  shot "timeout"
  echo "--- program output:" >&2
  cat "$out" >&2
  echo "FAIL: no \"$text\" from the program (screenshot $work/timeout.png)" >&2
  exit 1
}

expect_line() {
  if grep -qxF -- "$1" "$out"; then pass "$1"; else fail "expected the line \"$1\""; fi
}

# A line matching the extended pattern; a failure shows the lines that start like it.
expect_match() {
  local pattern=$1 what=$2 start=${1%%:*}
  if grep -qE -- "$pattern" "$out"; then
    pass "$what"
  else
    fail "$what: $(grep -- "${start#^}:" "$out" | head -3)"
  fi
}

shot() { import -window root "$work/$1.png"; }

# The pixel at (x, y) of a screenshot as RRGGBB.
pixel() { convert "$work/$1.png" -depth 8 -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f'; }

expect_pixel() {
  local name=$1 x=$2 y=$3 want=$4 what=$5 got
  got=$(pixel "$name" "$x" "$y")
  if [[ $got == "$want" ]]; then pass "$what"; else fail "$what: pixel ($x, $y) of $name.png is $got, not $want"; fi
}

# Each channel within the tolerance.
expect_pixel_near() {
  local name=$1 x=$2 y=$3 want=$4 tolerance=$5 what=$6 got i
  got=$(pixel "$name" "$x" "$y")
  for i in 0 2 4; do
    local g=$((16#${got:i:2})) w=$((16#${want:i:2}))
    if ((g - w > tolerance || w - g > tolerance)); then
      fail "$what: pixel ($x, $y) of $name.png is $got, not near $want"
      return
    fi
  done
  pass "$what"
}

# Some pixel of the area (width x height at left, top) darker than mid-grey.
expect_ink() {
  local name=$1 geometry=$2 what=$3 mean
  mean=$(convert "$work/$name.png" -crop "$geometry" -colorspace gray -threshold 50% -format '%[fx:mean]' info:)
  if [[ $mean != 1 ]]; then pass "$what"; else fail "$what: no ink in $geometry of $name.png"; fi
}

click() { xdotool mousemove "$1" "$2" sleep 0.2 click "$3"; }

# Without a window manager Xvfb gives the keyboard to the window under the pointer: keys are
# pressed with the pointer on the window meant to get them.
keys_at() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove "$x" "$y" sleep 0.3 "$@"
}

convert -size 32x32 xc:red -size 32x32 xc:blue +append -quality 95 "$work/picture.jpg"
wwork=$(windows_path "$work")
# The program's lines end in CR LF.
"$WINE" "$exe" "$wwork" "$wwork\\picture.jpg" one "two words" > >(sed -u 's/\r$//' >"$out") 2>"$work/stderr.txt" &
program=$!

wait_for "ready: window"
# A plain desktop colour, so that the black backdrop can be told from the empty screen. Set
# while Wine is connected: Xvfb forgets it when its last client leaves.
convert -size 1280x1024 "xc:#$desktop_colour" "$work/desktop.png"
display -window root "$work/desktop.png" || true  # sets the background, then reports failure
sleep 1
shot window

# What needs no window.
expect_line "arguments: [$wwork] [$wwork\\picture.jpg] [one] [two words]"
expect_line "screen: 1280x1024"
expect_match '^folder desktop: C:\\.*\\Desktop$' "desktop folder"
expect_match '^folder programs: C:\\.*\\Programs$' "programs folder"
expect_line "shell open of a missing file: refused"
expect_match '^jpeg: 64x32 left .* ok$' "JPEG decoded"
expect_line "jpeg of other bytes: refused: Not a JPEG file, bitmap untouched"
expect_match '^text drawn: [1-9][0-9]* pixels inked, 0 beyond the clip$' "text drawn and clipped"
expect_line "mci open unknown extension: 281 (Cannot determine the device type from the given filename extension.)"
expect_line "mci open missing file: 275 (Cannot find the specified file. Make sure the path and filename are correct.)"
expect_line "files: written yes, read 4 right, read-only yes, kept while read-only yes, removed yes, folder yes"
expect_line "cursor: file loaded, other bytes refused"
expect_line "calls from a worker: 200 of 200 ran, 0 off the main thread, finished yes"
expect_line "window: 100 80 320 240, client 320x240, frame 0x0"
expect_line "mci status of no device: 257 (Invalid MCI device ID. Use the ID returned when opening the MCI device.) mode 0"
echo "MCI with a WAV file here:"
grep -E '^mci (open wav|play|status|stop|close)' "$out" | sed 's/^/  /'


# The presented image, the text panel and the text, where the window was put.
expect_pixel window 140 120 ff0000 "picture: red quarter"
expect_pixel window 380 120 0000ff "picture: blue quarter"
expect_pixel window 105 205 00ff00 "picture: green band"
expect_pixel window 300 262 ffff00 "panel: its background colour"
expect_ink window 118x12+121+211 "panel: its text"
expect_pixel window 50 50 "$desktop_colour" "desktop around the window"
expect_ink window 120x20+108+286 "text drawn into the picture"
expect_pixel_near window 366 300 ff0000 24 "decoded JPEG in the picture, red half"
expect_pixel_near window 398 300 0000ff 24 "decoded JPEG in the picture, blue half"

# Dragging with the left button moves the window by the mouse's way.
xdotool mousemove 150 130 sleep 0.2 mousedown 1 sleep 0.2 mousemove 180 150 sleep 0.2 mousemove 210 170 sleep 0.2 mouseup 1
wait_for "dragged:"
expect_line "dragged: 160 120"
sleep 0.5
shot dragged
expect_pixel dragged 200 160 ff0000 "dragged window shows at its new place"
expect_pixel dragged 140 110 "$desktop_colour" "dragged window left its old place"

# A right click opens the menu; a key picks an item, Esc dismisses it.
click 200 160 3
wait_for "menu: showing"
sleep 1
shot menu
xdotool key s
wait_for "menu: chose"
expect_line "menu: chose 2"
expect_line "menu: clock ticked while open"
click 200 160 3
wait_for "menu: showing" 2
sleep 0.5
xdotool key Escape
wait_for "menu: dismissed"

# Typing into the message panel.
click 330 300 1
keys_at 330 300 type --delay 50 "typed"

# Full screen: the card inside the black backdrop, at the same numbers.
click 200 160 2
wait_for "ready: fullscreen"
expect_line "fullscreen: card at 160 120, parent backdrop, backdrop visible"
sleep 1
shot fullscreen
expect_pixel fullscreen 5 5 000000 "full screen: backdrop black at the top left"
expect_pixel fullscreen 1270 1010 000000 "full screen: backdrop black at the bottom right"
expect_pixel fullscreen 200 160 ff0000 "full screen: card where it was"

click 200 160 2
wait_for "ready: windowed"
expect_line "windowed: card at 160 120, parent none, backdrop hidden"
sleep 1
shot windowed
expect_pixel windowed 5 5 "$desktop_colour" "windowed: backdrop gone"
expect_pixel windowed 200 160 ff0000 "windowed: card where it was"

# The modal window: caption, tooltip, click, Esc.
click 200 160 2
wait_for "ready: modal"
expect_match '^modal: activated at 200 200, client 300x150$' "modal window placed"
xdotool mousemove 350 300 sleep 0.1 mousemove 352 302
sleep 2
shot modal
expect_pixel modal 350 290 0080ff "modal window shows its picture"
click 352 302 1
wait_for "modal: click"
keys_at 352 302 key Escape
wait_for "modal: result"
expect_line "modal: result 2, visible afterwards no"

# The error box.
click 200 160 2
wait_for "ready: messagebox"
sleep 1
shot messagebox
keys_at 640 512 key Return
wait_for "messagebox: closed"
expect_line "messagebox: clock ticked while open"

# Save As: a typed name gets the default extension.
click 200 160 2
wait_for "ready: saveas"
sleep 2
shot saveas
keys_at 360 220 type --delay 50 "smoke-copy"
xdotool key Return
wait_for "save:"
# The dialog adds the default extension, or the chosen filter's as newer dialogs do.
expect_match '^save: C:\\.*\\Desktop\\smoke-copy\.(exe|EXE) \| filter 1$' "Save As answer"

# The end of the message loop.
click 200 160 2
wait_for "done"
expect_line "panel: First line of the message||Second linetyped"
expect_line "clock: ticked, 0 ticks off the main thread"
wait "$program" || fail "the program ended with status $?"
program=

echo "screenshots in $work"
if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "platform smoke test passed"
