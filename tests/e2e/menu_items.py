#!/usr/bin/env python3
"""Reads the items of a popup menu from its screenshot.

    menu_items.py MENU.png

Prints one line per item with text, from top to bottom: "enabled" or "greyed", "checked" or
"unchecked", and the row of the item's middle. Enabled text is near black, greyed text (and a
greyed check mark) mid-grey; separators are lines across the whole menu.
"""
import subprocess
import sys

DARK = 0x50          # every channel below: enabled text
GREY = (0x60, 0xC8)  # every channel within, and nearly equal: greyed text
CHECK_MARGIN = 14    # columns left of the item texts, where check marks are drawn


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, [[raw[3 * (y * width + x):3 * (y * width + x) + 3] for x in range(width)] for y in range(height)]


def kind(rgb):
    if max(rgb) < DARK:
        return "dark"
    if GREY[0] <= min(rgb) and max(rgb) <= GREY[1] and max(rgb) - min(rgb) < 0x18:
        return "grey"
    return None


def main():
    width, height, image = pixels(sys.argv[1])
    inner = range(2, width - 2)  # inside the menu's border
    rows = []
    for y in range(2, height - 2):
        kinds = [kind(image[y][x]) for x in inner]
        inked = sum(k is not None for k in kinds)
        separator = inked > 0.8 * len(kinds)
        rows.append((y, None if separator or inked == 0 else kinds))
    items, current = [], []
    for y, kinds in rows + [(height, None)]:
        if kinds is not None:
            current.append((y, kinds))
        elif current:
            items.append(current)
            current = []
    for item in items:
        text = [k for _, kinds in item for k in kinds[CHECK_MARGIN:]]
        margin = [k for _, kinds in item for k in kinds[:CHECK_MARGIN]]
        state = "enabled" if "dark" in text else "greyed"
        check = "checked" if any(margin) else "unchecked"
        print(state, check, (item[0][0] + item[-1][0]) // 2)


main()
