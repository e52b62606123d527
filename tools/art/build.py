#!/usr/bin/env python3
"""Write every SVG of assets/art from the drawings in this folder.

    python3 tools/art/build.py            # write all files
    python3 tools/art/build.py chicken    # write only the named ones

Each entry names its drawing, its design box and the size it is shown at on the
540x960 canvas (world sprites: 96 canvas pixels per world unit).
"""

from __future__ import annotations

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from catalog import CATALOG  # noqa: E402
from svgkit import Art  # noqa: E402

ART_DIR = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"


def render(name: str) -> str:
    draw, design, shown = CATALOG[name]
    art = Art(design[0], design[1], shown[0], shown[1])
    draw(art)
    return art.svg()


def main(names: list[str]) -> int:
    unknown = [n for n in names if n not in CATALOG]
    if unknown:
        print("unknown art:", ", ".join(unknown), file=sys.stderr)
        return 1
    ART_DIR.mkdir(parents=True, exist_ok=True)
    for name in names or sorted(CATALOG):
        (ART_DIR / f"{name}.svg").write_text(render(name))
    print(f"wrote {len(names or CATALOG)} files to {ART_DIR}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
