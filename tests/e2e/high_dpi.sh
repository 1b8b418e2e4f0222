#!/usr/bin/env bash
# The player on a screen of 192 pixels per inch (200 %), under wine64 in Xvfb: the card at twice
# its size, each of its pixels a crisp 2 × 2 block, and the mouse, the menu and full screen in
# step with it.
#   tests/e2e/high_dpi.sh NATIVE_BUILD WIN64_BUILD
# NATIVE_BUILD holds tools/vellumio-card and tools/vellumio-demo-assets, WIN64_BUILD
# app/vellumio.exe. Prints "ok:"/"FAIL:" lines; the status is non-zero on any failure.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
win64=$(cd "$2" && pwd)
tool=$native/tools/vellumio-card
work=$win64/e2e-dpi
rm -rf "$work"
mkdir -p "$work/assets"
"$native/tools/vellumio-demo-assets" "$work/assets" >/dev/null
scale=2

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

cat >"$work/assets/card.json" <<EOF
{
  "picture": "picture.bmp",
  "about": "about.jpg",
  "message": "Twice as large\r\non a sharp screen",
  "link": "https://example.org/",
  "linkColor": 16777215,
  "bands": [{"inner": 16777215, "outer": 12632256, "width": 4}, {"inner": 6464738, "outer": 2768762, "width": 3}],
  "messageVisible": true,
  "fullScreen": false
}
EOF
"$tool" make "$work/assets/card.json" -o "$work/card.exe" --player "$win64/app/vellumio.exe" >/dev/null
"$tool" render "$work/card.exe" -o "$work/reference.png" >/dev/null
read -r card_w card_h < <(identify -format '%w %h\n' "$work/reference.png")
inset=$("$tool" inspect "$work/card.exe" |
  python3 -c 'import json, sys; c = json.load(sys.stdin)["card"]; print(c["pSize"] + sum(b["Width"] for b in c["pFrameEx"]))')
# The renderer's fonts are not the system's: the labels (where hovering changes the drawing)
# and the message panel are left out of the comparison, in screen pixels.
masks=""
for label in web menu; do
  "$tool" render "$work/card.exe" -o "$work/hover-$label.png" --hover "$label" >/dev/null
  box=$(convert "$work/reference.png" "$work/hover-$label.png" -compose difference -composite -threshold 0 \
    -format '%@' info:)
  IFS='x+' read -r w h x y <<<"$box"
  masks+="rectangle $(((x - 3) * scale)),$(((y - 3) * scale)) $(((x + w + 3) * scale - 1)),$(((y + h + 3) * scale - 1)) "
done
panel_height=51
panel="rectangle $((inset * scale)),$(((card_h - inset - panel_height) * scale)) $(((card_w - inset) * scale - 1)),$(((card_h - inset) * scale - 1))"
masks+=$panel

# shellcheck source=scripts/wine-session
source "$root/scripts/wine-session" "$win64/wineprefix-dpi"
program=
cleanup() {
  [[ -n $program ]] && kill "$program" 2>/dev/null
  wine_session_end
}
trap cleanup EXIT
screen_w=1280
screen_h=1024
# Wine takes the screen's pixels per inch from the user's desktop settings.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
"$(dirname "$WINE")/wineserver" -w

exe=card.exe
"$WINE" "$work/$exe" >"$work/card.log" 2>&1 &
program=$!

# The program's visible windows as lines "ID WIDTH HEIGHT X Y".
windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname "^${exe//./\\.}\$" 2>/dev/null); do
    local X='' Y='' WIDTH='' HEIGHT=''
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    [[ -n $WIDTH ]] || continue  # gone meanwhile
    echo "$id $WIDTH $HEIGHT $X $Y"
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
big_w=$((card_w * scale))
big_h=$((card_h * scale))
wait_card() {  # sets card_x, card_y
  local line
  line=$(wait_line "\$2 == $big_w && \$3 == $big_h") || return 1
  read -r _ _ _ card_x card_y <<<"$line"
}
shot() {
  xdotool mousemove 0 0
  sleep 0.5
  import -window root "$work/$1.png"
  convert "$work/$1.png" -crop "${big_w}x${big_h}+${card_x}+${card_y}" +repage "$work/$1-card.png"
}
# The card as shown equals the renderer's picture with each pixel made a block, outside the texts.
matches_scaled_reference() {
  local differing
  convert "$work/reference.png" -scale "$((scale * 100))%" -fill black -draw "$masks" "$work/want-masked.png"
  convert "$work/$1-card.png" -fill black -draw "$masks" "$work/got-masked.png"
  differing=$(compare -metric AE "$work/got-masked.png" "$work/want-masked.png" "$work/$1-diff.png" 2>&1)
  [[ $differing == 0 ]] || { echo "  $differing pixels differ ($1-diff.png)"; return 1; }
}
# Every pixel of the card, labels included, is one of scale × scale equal pixels; the message
# panel is the system's control, drawn at the screen's own resolution.
in_blocks() {
  local differing
  convert "$work/$1-card.png" -fill black -draw "$panel" "$work/blocks.png"
  convert "$work/blocks.png" -sample "$((10000 / (scale * 100)))%" -scale "$((scale * 100))%" "$work/blocks-want.png"
  differing=$(compare -metric AE "$work/blocks.png" "$work/blocks-want.png" null: 2>&1)
  [[ $differing == 0 ]] || { echo "  $differing pixels are not in $scale x $scale blocks"; return 1; }
}

echo "== the card at 200 %"
if wait_card; then
  pass "the window is the card's size times two"
  sleep 1.5  # the first paints
  shot card
  check "the card is the renderer's picture, each pixel a 2 x 2 block" matches_scaled_reference card
  check "labels and frame are drawn in 2 x 2 blocks as well" in_blocks card

  # A right click opens the menu where the mouse is, to the card pixel.
  click_x=$((card_x + (inset + 101) * scale + 1))
  click_y=$((card_y + (inset + 41) * scale + 1))
  xdotool mousemove "$click_x" "$click_y" sleep 0.3 click 3
  if line=$(wait_line "!(\$2 == $big_w && \$3 == $big_h)"); then
    read -r _ menu_w menu_h menu_x menu_y <<<"$line"
    check "the menu opens at the mouse" test "$menu_x,$menu_y" = "$((click_x - 1)),$((click_y - 1))"
    # Its fifth item is About...: the about window is scaled as well.
    sleep 0.5
    import -window root -crop "${menu_w}x${menu_h}+${menu_x}+${menu_y}" +repage "$work/menu.png"
    about_row=$(python3 "$root/tests/e2e/menu_items.py" "$work/menu.png" | sed -n 5p | awk '{print $3}')
    xdotool mousemove $((menu_x + 40)) $((menu_y + ${about_row:-0})) sleep 0.3 click 1
    read -r about_w about_h < <(identify -format '%w %h\n' "$work/assets/about.jpg")
    # The window unrolls from the top: its full height comes last.
    if line=$(wait_line "\$2 >= $((about_w * scale)) && \$3 >= $((about_h * scale)) && \$2 != $big_w"); then
      read -r _ w h x y <<<"$line"
      # Wine draws the caption and the border inside the window.
      about_at_scale() {
        ((w - about_w * scale <= 8 && h - about_h * scale >= 0 && h - about_h * scale <= 80)) ||
          { echo "  the about window is $w x $h for a picture of $about_w x $about_h"; return 1; }
      }
      check "the about window holds its picture at twice its size" about_at_scale
      xdotool mousemove $((x + w / 2)) $((y + 10)) sleep 0.3 key alt+F4
      # The about window rolls up before it goes: the card takes the mouse only after that.
      for _ in $(seq 75); do
        (($(windows | wc -l) == 1)) && break
        sleep 0.2
      done
    else
      fail "About... opens the about window at twice its picture's size"
    fi
  else
    fail "a right click opens the menu"
  fi

  # Dragging moves the window as far as the mouse went.
  xdotool mousemove "$click_x" "$click_y" sleep 0.3 mousedown 1 sleep 0.2 \
    mousemove $((click_x + 20)) $((click_y + 10)) sleep 0.2 \
    mousemove $((click_x + 40)) $((click_y + 30)) sleep 0.2 mouseup 1
  old_x=$card_x old_y=$card_y
  if line=$(wait_line "\$2 == $big_w && \$3 == $big_h && \$4 == $((old_x + 40)) && \$5 == $((old_y + 30))"); then
    pass "dragging moves the card with the mouse"
  else
    fail "dragging moves the card with the mouse (windows: $(windows | tr '\n' ';'))"
  fi
  wait_card

  # Full screen covers the screen and keeps the card in its blocks, where it was.
  xdotool mousemove $((card_x + 20)) $((card_y + 20)) sleep 0.3 key F11
  if wait_line "\$2 == $screen_w && \$3 == $screen_h" >/dev/null; then
    pass "full screen covers the screen"
    sleep 1
    shot fullscreen
    check "in full screen the card stays where it was, in 2 x 2 blocks" matches_scaled_reference fullscreen
  else
    fail "F11 goes full screen"
  fi
else
  fail "the card shows its window at twice its size ($big_w x $big_h); windows: $(windows | tr '\n' ';')"
fi

echo "screenshots and logs in $work"
((failures == 0))
