#!/usr/bin/env bash
# The player as a current Windows desktop expects it, under wine64 in Xvfb: the card window's
# title and keys (F11, Esc, Shift+F10, the menu key, Alt+F4).
#   tests/e2e/player_manners.sh NATIVE_BUILD WIN64_BUILD
# NATIVE_BUILD holds tools/vellumio-card and tools/vellumio-demo-assets, WIN64_BUILD
# app/vellumio.exe. Prints "ok:"/"FAIL:" lines; the status is non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
win64=$(cd "$2" && pwd)
tool=$native/tools/vellumio-card
work=$win64/e2e-manners
rm -rf "$work"
mkdir -p "$work/assets"
"$native/tools/vellumio-demo-assets" "$work/assets" >/dev/null

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

make_card() {  # make_card NAME MESSAGE
  cat >"$work/assets/$1.json" <<EOF
{ "picture": "picture.bmp", "message": "$2", "messageVisible": false, "fullScreen": false }
EOF
  "$tool" make "$work/assets/$1.json" -o "$work/$1.exe" --player "$win64/app/vellumio.exe" >/dev/null
}
make_card greeting 'Happy birthday, Ann!\r\nFrom all of us'
make_card untitled ''

# shellcheck source=scripts/wine-session
source "$root/scripts/wine-session" "$win64/wineprefix-manners"
program=
cleanup() {
  [[ -n $program ]] && kill "$program" 2>/dev/null
  wine_session_end
}
trap cleanup EXIT
desktop_colour=406080
convert -size 1280x1024 "xc:#$desktop_colour" "$work/desktop.png"
display -window root "$work/desktop.png" 2>/dev/null || true  # sets the background, then reports failure
screen_w=1280
screen_h=1024

start() {
  exe=$1.exe
  "$WINE" "$work/$exe" >"$work/$1.log" 2>&1 &
  program=$!
}
stop_program() {
  [[ -n $program ]] || return 0
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  program=
  "$(dirname "$WINE")/wineserver" -k 2>/dev/null
}
# The program's visible windows as lines "ID WIDTH HEIGHT X Y NAME".
windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname "^${exe//./\\.}\$" 2>/dev/null); do
    local X= Y= WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    [[ -n $WIDTH ]] || continue  # gone meanwhile
    echo "$id $WIDTH $HEIGHT $X $Y $(xdotool getwindowname "$id" 2>/dev/null)"
  done
}
wait_line() {  # wait_line AWK-CONDITION: the first window line that meets it, within 15 s
  local line
  for _ in $(seq 75); do
    line=$(windows | awk "$1" | head -1)
    [[ -n $line ]] && { echo "$line"; return 0; }
    sleep 0.2
  done
  return 1
}
wait_card() {  # sets card_id, card_w, card_h, card_x, card_y, card_title
  local line
  line=$(wait_line '$2 < 1280') || return 1
  read -r card_id card_w card_h card_x card_y card_title <<<"$line"
  sleep 1
}
full_screen() { wait_line "\$2 == $screen_w && \$3 == $screen_h" >/dev/null; }
windowed() {
  for _ in $(seq 75); do
    [[ -z $(windows | awk "\$2 == $screen_w && \$3 == $screen_h") ]] && return 0
    sleep 0.2
  done
  return 1
}
# Without a window manager the keyboard goes to the window under the pointer.
key_on_card() { xdotool mousemove $((card_x + 60)) $((card_y + 60)) sleep 0.3 key "$@"; }
# A menu: a window that is neither the card nor the backdrop; sets menu_x, menu_y.
menu_opens() {
  local line
  line=$(wait_line "!(\$2 == $card_w && \$3 == $card_h) && !(\$2 == $screen_w && \$3 == $screen_h)") || return 1
  read -r _ _ _ menu_x menu_y _ <<<"$line"
}
menu_at_card() {
  local inset want
  inset=$("$tool" inspect "$work/greeting.exe" |
    python3 -c 'import json, sys; c = json.load(sys.stdin)["card"]; print(c["pSize"] + sum(b["Width"] for b in c["pFrameEx"]))')
  want="$((card_x + inset)),$((card_y + inset))"
  [[ "$menu_x,$menu_y" == "$want" ]] || { echo "  the menu is at $menu_x,$menu_y, not $want"; return 1; }
}
dismiss_menu() {
  xdotool mousemove $((menu_x + 20)) $((menu_y + 5)) sleep 0.3 key Escape
  sleep 0.5
}

echo "== the card window's title"
start untitled
if wait_card; then
  check "without a message the title is the file name" test "$card_title" = "untitled.exe"
else
  fail "the card without a message shows its window"
fi
stop_program

echo "== keys"
start greeting
if wait_card; then
  check "the title is the message's first line" test "$card_title" = "Happy birthday, Ann!"
  key_on_card F11
  check "F11 goes full screen" full_screen
  xdotool mousemove 5 5 sleep 0.3 key F11  # on the backdrop: meant for the card
  check "F11 on the backdrop goes back to the window" windowed
  key_on_card F11
  full_screen
  xdotool mousemove 5 5 sleep 0.3 key Escape
  check "Esc leaves full screen" windowed
  sleep 0.5
  wait_card
  key_on_card shift+F10
  if menu_opens; then
    check "Shift+F10 opens the menu at the card" menu_at_card
    dismiss_menu
  else
    fail "Shift+F10 opens the menu"
  fi
  key_on_card Menu
  if menu_opens; then
    check "the menu key opens the menu at the card" menu_at_card
    dismiss_menu
  else
    fail "the menu key opens the menu"
  fi
  key_on_card alt+F4
  ended=no
  for _ in $(seq 50); do
    kill -0 "$program" 2>/dev/null || { ended=yes; break; }
    sleep 0.2
  done
  check "Alt+F4 ends the program" test $ended = yes
  [[ $ended == yes ]] && program=
else
  fail "the card shows its window"
fi
stop_program

echo "screenshots and logs in $work"
((failures == 0))
