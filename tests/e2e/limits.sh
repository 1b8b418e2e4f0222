#!/usr/bin/env bash
# The Windows player under wine64 with a card at the format's limits: a frame of pSize 75 and
# 40 bands of 255 pixels round a 100 x 60 picture asks for a window of 20650 x 20610 pixels,
# more than the player draws. The player must stay up with the blank card it started with,
# open its menu and end through Exit. The i686 player must be large-address-aware, so that it
# gets 4 GB of address space on 64-bit Windows.
#   tests/e2e/limits.sh NATIVE_BUILD WIN64_BUILD WIN32_BUILD
# Screenshots and the card stay in WIN64_BUILD/e2e-limits.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
win64=$(cd "$2" && pwd)
win32=$(cd "$3" && pwd)
tool=$native/tools/vellumio-card
player=$win64/app/vellumio.exe
work=$win64/e2e-limits
rm -rf "$work"
mkdir -p "$work"
failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

headers=$(i686-w64-mingw32-objdump -p "$win32/app/vellumio.exe" || true)
if grep -q '^[[:space:]]*large address aware$' <<<"$headers"; then
  pass "the i686 player is large-address-aware"
else
  fail "the i686 player is not large-address-aware"
fi

"$root/fuzz/make_limit_cards" "$tool" "$work" widest_frame
cat "$player" "$work/widest_frame" >"$work/widest.exe"

# shellcheck source=scripts/wine-session
source "$root/scripts/wine-session" "$win64/wineprefix-limits"
program=
cleanup() {
  if [[ -n $program ]]; then kill "$program" 2>/dev/null || true; fi
  wine_session_end
}
trap cleanup EXIT

"$WINE" "$work/widest.exe" >"$work/player.log" 2>&1 &
program=$!

# The program's visible windows as lines "ID WIDTH HEIGHT X Y".
windows() {
  local id X Y WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --classname '^widest\.exe$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')" || continue
    echo "$id $WIDTH $HEIGHT $X $Y"
  done
}
# The blank card: its white 330 x 330 picture in the "Default" frame, the message panel below.
wait_window() {  # wait_window card|other: the first such window, within 60 seconds
  local line
  for _ in $(seq 300); do
    line=$(windows | awk -v card="$([[ $1 == card ]] && echo 1 || echo 0)" '(card == 1) == ($2 == 430 && $3 == 481)' | head -1)
    if [[ -n $line ]]; then
      echo "$line"
      return 0
    fi
    kill -0 "$program" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
pixel() { convert "$work/$1.png" -depth 8 -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f'; }

if ! card=$(wait_window card); then
  fail "the player shows the blank card's 430 x 481 window (windows: $(windows | tr '\n' ';'))"
  exit 1
fi
pass "the player shows the blank card's window"
read -r _ _ _ card_x card_y <<<"$card"
sleep 3  # animation frames and paints
import -window root "$work/card.png"
got=$(pixel card $((card_x + 215)) $((card_y + 215)))
if [[ $got == ffffff ]]; then pass "the window keeps the blank picture"; else fail "picture centre is $got, not ffffff"; fi
if kill -0 "$program" 2>/dev/null; then pass "the player is still running"; else fail "the player ended"; fi

# The menu opens on a right click; Exit is its last item.
xdotool mousemove $((card_x + 200)) $((card_y + 200)) sleep 0.3 click 3
if menu=$(wait_window other); then
  pass "the menu opens"
  read -r _ width height menu_x menu_y <<<"$menu"
  sleep 0.5
  import -window root "$work/menu.png"
  convert "$work/menu.png" -crop "${width}x${height}+${menu_x}+${menu_y}" +repage "$work/menu-items.png"
  mapfile -t items < <(python3 "$root/tests/e2e/menu_items.py" "$work/menu-items.png")
  row=${items[7]##* }
  xdotool mousemove $((menu_x + 40)) $((menu_y + row)) sleep 0.3 click 1
  for _ in $(seq 75); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$program" 2>/dev/null; then
    fail "Exit ends the program"
  else
    status=0
    wait "$program" || status=$?
    program=
    if ((status == 0)); then pass "Exit ends the program"; else fail "Exit ended the program with status $status"; fi
  fi
else
  fail "the menu opens"
fi

echo "screenshots in $work"
((failures == 0))
