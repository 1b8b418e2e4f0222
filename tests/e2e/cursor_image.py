#!/usr/bin/env python3
"""Prints the X server's current cursor image as "WIDTH HEIGHT XHOT YHOT" (XFixes).

    cursor_image.py

The display is $DISPLAY. Wine hands a window's cursor to X, so this is the cursor that the
program under test shows where the pointer is.
"""
import ctypes
import ctypes.util
import sys


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.c_void_p),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cursor_image.py: no display")
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit("cursor_image.py: no cursor image")
    c = image.contents
    print(c.width, c.height, c.xhot, c.yhot)


if __name__ == "__main__":
    main()
