#!/usr/bin/env python3
"""Lay a scene's world sprites over its backdrop into one PNG, to check that
the art lines up (props on the ground lines, doors on the door opening).

    python3 tools/art/compose.py assets/scenes/farm.json OUT.png [--all] [--scale 1]

Only world-layer sprites with art are drawn, in file order. By default hidden
objects stay hidden, as at a new game; --all shows every one of them.
Needs rsvg-convert and ImageMagick's convert.
"""

from __future__ import annotations

import argparse
import json
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
PX = 96  # canvas pixels per world unit at ortho size 5
VIEW_W, VIEW_H = 540, 960


def world_sprites(scene: dict, show_all: bool):
    for obj in scene.get("objects", []):
        if obj.get("layer") != "world" or not obj.get("art") or obj.get("kind") == "template":
            continue
        if obj.get("active", True) is False and not show_all:
            continue
        yield obj


def compose(scene_path: pathlib.Path, out: pathlib.Path, show_all: bool, scale: float) -> None:
    scene = json.loads(scene_path.read_text())
    w, h = int(VIEW_W * scale), int(VIEW_H * scale)
    with tempfile.TemporaryDirectory() as tmp:
        cmd = ["convert", "-size", f"{w}x{h}", "xc:#808080"]
        for i, obj in enumerate(world_sprites(scene, show_all)):
            sw, sh = obj["w"] * PX * scale, obj["h"] * PX * scale
            png = pathlib.Path(tmp) / f"{i}.png"
            subprocess.run(
                ["rsvg-convert", "-w", str(round(sw)), "-h", str(round(sh)), str(ART / obj["art"]), "-o", str(png)],
                check=True,
            )
            left = (obj["x"] * PX + VIEW_W / 2) * scale - sw / 2
            top = (VIEW_H / 2 - obj["y"] * PX) * scale - sh / 2
            cmd += [str(png), "-geometry", f"+{round(left)}+{round(top)}", "-composite"]
        subprocess.run(cmd + [str(out)], check=True)


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("scene", type=pathlib.Path)
    ap.add_argument("out", type=pathlib.Path)
    ap.add_argument("--all", action="store_true", help="show hidden props too")
    ap.add_argument("--scale", type=float, default=1.0)
    args = ap.parse_args()
    compose(args.scene, args.out, args.all, args.scale)
    print(args.out)


if __name__ == "__main__":
    main()
