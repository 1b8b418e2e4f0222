"""Puts the designer's style, script and card-making module into its template: the result is
the designer shell, with the card page's shell and the player still open for `vellumio-card
designer` to fill. The module travels gzip-compressed and base64-encoded, as the card page's
engine does.

usage: assemble_designer.py TEMPLATE STYLE.css SCRIPT.js MODULE.js MODULE.wasm OUTPUT
"""
import os
import sys

# The module is packed exactly as the card page's engine, which the page's loader unpacks.
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "page"))
from assemble_page import packed  # noqa: E402


def text(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def main(template, style, script, module, wasm, output):
    page = text(template)
    parts = (("@DESIGNER_STYLE@", text(style)), ("@DESIGNER_SCRIPT@", packed(module)),
             ("@DESIGNER_WASM@", packed(wasm)), ("@DESIGNER_PAGE_SCRIPT@", text(script)))
    for name, value in parts:
        if page.count(name) != 1:
            sys.exit(f"{template}: needs exactly one {name}")
        if "</script" in value.lower():
            sys.exit(f"{name} may not hold </script")
        page = page.replace(name, value)
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
