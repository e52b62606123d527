#!/usr/bin/env python3
"""Check the game's art: every SVG keeps to what the game's rasteriser draws,
is up to date with its drawing, and every art file a scene names exists.

    python3 tools/art/check.py            # lint, freshness, scene references
    python3 tools/art/check.py --render   # also render each file with rsvg-convert

The game loads SVG through SDL2_image, whose parser ignores text, filters,
masks, CSS and references to other files without a word: a file using them
just draws wrong. This check turns that into an error naming the file.
"""

from __future__ import annotations

import argparse
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
ART = ROOT / "assets" / "art"
SCENES = ROOT / "assets" / "scenes"

NS = "{http://www.w3.org/2000/svg}"
ALLOWED = {
    "svg", "defs", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line",
    "linearGradient", "radialGradient", "stop",
}  # fmt: skip
BANNED_ATTRS = {"class", "style", "filter", "mask", "clip-path", "href", "{http://www.w3.org/1999/xlink}href"}
PAINT_ATTRS = ("fill", "stroke", "stop-color")
COLOUR = re.compile(r"^(none|#[0-9a-f]{6}|url\(#([\w-]+)\))$")
NUMBER = re.compile(r"^\d+(\.\d+)?$")


def lint(text: str) -> list[str]:
    """Problems of one SVG document, as short sentences; empty when fine."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as err:
        return [f"not well-formed XML ({err})"]
    problems = []
    if root.tag != NS + "svg":
        problems.append("root is not an <svg> in the SVG namespace")
    problems += _size_problems(root)
    ids = {el.get("id") for el in root.iter() if el.tag in (NS + "linearGradient", NS + "radialGradient")}
    for el in root.iter():
        tag = el.tag.removeprefix(NS)
        if tag not in ALLOWED:
            problems.append(f"<{tag}> is not drawn by the game")
        for attr in el.attrib:
            if attr in BANNED_ATTRS:
                problems.append(f"<{tag}> uses {attr.split('}')[-1]}")
        for attr in PAINT_ATTRS:
            value = el.get(attr)
            if value is None:
                continue
            match = COLOUR.match(value)
            if not match:
                problems.append(f"<{tag}> {attr}={value!r} is not none, #rrggbb or a gradient")
            elif match.group(2) and match.group(2) not in ids:
                problems.append(f"<{tag}> {attr} refers to missing gradient #{match.group(2)}")
    return problems


def _size_problems(root) -> list[str]:
    width, height, box = root.get("width"), root.get("height"), root.get("viewBox")
    if not (width and height and NUMBER.match(width) and NUMBER.match(height)):
        return ["width and height must be plain numbers"]
    try:
        x, y, vw, vh = (float(v) for v in (box or "").split())
    except ValueError:
        return ["viewBox must be four numbers"]
    if vw <= 0 or vh <= 0 or float(width) <= 0 or float(height) <= 0:
        return ["viewBox and size must be positive"]
    if abs(float(width) / float(height) - vw / vh) > 0.01 * vw / vh:
        return [f"size {width}x{height} and viewBox {vw:g}x{vh:g} differ in aspect"]
    return []


def stale_files() -> list[str]:
    """Files that differ from what the drawings produce, or that no drawing makes."""
    sys.path.insert(0, str(HERE))
    from build import render
    from catalog import CATALOG

    problems = []
    for name in sorted(CATALOG):
        path = ART / f"{name}.svg"
        if not path.exists():
            problems.append(f"{path.name}: missing; run tools/art/build.py")
        elif path.read_text() != render(name):
            problems.append(f"{path.name}: out of date with its drawing; run tools/art/build.py")
    for path in sorted(ART.glob("*.svg")):
        if path.stem not in CATALOG:
            problems.append(f"{path.name}: made by no drawing in tools/art")
    return problems


def scene_references(scene: dict) -> set[str]:
    """Every art file a scene document names: sprite art and button icons."""
    names = set()
    for obj in scene.get("objects", []):
        if obj.get("art"):
            names.add(obj["art"])
        icon = (obj.get("style") or {}).get("icon")
        if icon:
            names.add(icon)
    return names


def missing_scene_art() -> list[str]:
    problems = []
    for path in sorted(SCENES.glob("*.json")):
        try:
            scene = json.loads(path.read_text())
        except json.JSONDecodeError as err:
            problems.append(f"{path.name}: unreadable ({err})")
            continue
        for name in sorted(scene_references(scene)):
            if not (ART / name).exists():
                problems.append(f"{path.name}: names {name}, which assets/art lacks")
    return problems


def render_problems(path: pathlib.Path) -> list[str]:
    with tempfile.TemporaryDirectory() as tmp:
        png = pathlib.Path(tmp) / "x.png"
        run = subprocess.run(["rsvg-convert", "-w", "128", str(path), "-o", str(png)], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"does not render: {run.stderr.strip()}"]
        alpha = subprocess.run(
            ["convert", str(png), "-alpha", "extract", "-format", "%[fx:mean]", "info:"],
            capture_output=True,
            text=True,
        )
        if alpha.returncode == 0 and float(alpha.stdout or 0) == 0.0:
            return ["renders fully transparent"]
    return []


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--render", action="store_true", help="render every file with rsvg-convert too")
    args = ap.parse_args()
    problems = []
    files = sorted(ART.glob("*.svg"))
    for path in files:
        found = lint(path.read_text())
        if args.render and not found:
            found = render_problems(path)
        problems += [f"{path.name}: {p}" for p in found]
    problems += stale_files() + missing_scene_art()
    for p in problems:
        print(p, file=sys.stderr)
    print(f"{len(files)} art files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
