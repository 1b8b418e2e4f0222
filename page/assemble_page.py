"""Puts the engine into the page template: the result is the page shell every card page is made
from, with the card's placeholders still open. The engine's script and WebAssembly travel
gzip-compressed and base64-encoded; the page's loader unpacks them with the browser's own
DecompressionStream.

usage: assemble_page.py TEMPLATE ENGINE.js ENGINE.wasm OUTPUT
"""
import base64
import gzip
import sys


def packed(path):
    with open(path, "rb") as file:
        return base64.b64encode(gzip.compress(file.read(), 9, mtime=0)).decode("ascii")


def main(template, script, wasm, output):
    with open(template, encoding="utf-8") as file:
        page = file.read()
    for name, value in (("@ENGINE_SCRIPT@", packed(script)), ("@ENGINE_WASM@", packed(wasm))):
        if page.count(name) != 1:
            sys.exit(f"{template}: needs exactly one {name}")
        page = page.replace(name, value)
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
