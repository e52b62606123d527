"""Small SVG writer for the game's art.

Everything here emits the plain subset the game's SVG rasteriser understands:
path, rect, circle, ellipse, polygon, line, groups with transforms and linear or
radial gradients. No text, filters, masks, CSS or external references.

Each drawing is made in its own design box (the viewBox) and declared at the
size it is shown on the 540x960 canvas (width/height). The outline width is
given in shown pixels and converted into design units, so every file has the
same visible line weight whatever its design box.
"""

from __future__ import annotations

from contextlib import contextmanager

# Palette shared by every file. Farm and moon colours are the design brief's;
# the rest are the few supporting tones the drawings need.
OUTLINE = "#3b2a20"  # warm near-black for every outline
INK = "#2b2b2b"
SKY = "#8fd3ff"
SKY_LIGHT = "#d4f0ff"
MEADOW = "#7cc36e"
MEADOW_DARK = "#5fa653"
HILL = "#9ad48a"
HILL_DARK = "#6fb760"
BARN = "#c8553d"
BARN_DARK = "#a2412e"
WOOD = "#8a5a3c"
WOOD_DARK = "#6c4430"
WOOD_LIGHT = "#b07a52"
CREAM = "#fff6e0"
CREAM_DARK = "#ecdcb8"
WHITE = "#ffffff"
FEATHER = "#fffdf7"
FEATHER_SHADE = "#e8ddc8"
GOLD = "#f4c430"
GOLD_DARK = "#d69e1a"
GOLD_LIGHT = "#fde68a"
RED = "#e0413a"
RED_DARK = "#b8302b"
ORANGE = "#f39c34"
ORANGE_DARK = "#d27a1c"
HAY = "#f2cf5b"
HAY_DARK = "#d6a93a"
STEEL = "#b9c2cc"
STEEL_DARK = "#8b96a3"
GREEN = "#4caf50"
GREEN_DARK = "#37873b"
LEAF = "#6cbf4a"
LEAF_DARK = "#4a9634"
BLUE = "#3d8fd6"
BLUE_DARK = "#2c6ea8"
PINK = "#f28bb0"
PURPLE = "#8e6cc8"
SPACE = "#1b1f3b"
VIOLET = "#5b4b8a"
MOON = "#c9c9d6"
MOON_DARK = "#a3a3b8"
CYAN = "#4fd1c5"
CYAN_DARK = "#2fa89d"
SUIT = "#2f3546"
SUIT_DARK = "#1f2431"
SHADOW = "#000000"  # only ever used with a low opacity

OUTLINE_PX = 3.5  # visible outline width at the shown size

_TAGS = ("path", "rect", "circle", "ellipse", "polygon", "line", "g")


def _num(v: float) -> str:
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _attrs(attrs: dict) -> str:
    out = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = _num(value)
        out.append(f'{name}="{value}"')
    return " ".join(out)


def pts(points) -> str:
    return " ".join(f"{_num(x)},{_num(y)}" for x, y in points)


class Art:
    """One SVG file: a design box, the shown size and the drawing."""

    def __init__(self, design_w: float, design_h: float, shown_w: float, shown_h: float):
        if abs(design_w / design_h - shown_w / shown_h) > 0.01:
            raise ValueError("design box and shown size differ in aspect")
        self.w, self.h = design_w, design_h
        self.shown = (shown_w, shown_h)
        # One shown pixel in design units, and the outline in design units.
        self.px = design_w / shown_w
        self.sw = OUTLINE_PX * self.px
        self._defs: list[str] = []
        self._body: list[str] = []
        self._ids = 0

    # -- output -----------------------------------------------------------
    def add(self, *elements: str) -> None:
        self._body.extend(e for e in elements if e)

    def svg(self) -> str:
        w, h = self.shown
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{_num(w)}" height="{_num(h)}" '
            f'viewBox="0 0 {_num(self.w)} {_num(self.h)}">'
        )
        parts = [head]
        if self._defs:
            parts.append("<defs>")
            parts.extend("  " + d for d in self._defs)
            parts.append("</defs>")
        parts.extend(self._body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"

    @contextmanager
    def local(self, x: float, y: float, s: float = 1.0, rot: float = 0.0):
        """Draw in a moved, scaled and turned frame, keeping the outline width."""
        saved_body, saved_sw = self._body, self.sw
        self._body, self.sw = [], saved_sw / s
        try:
            yield
        finally:
            inner, self._body, self.sw = self._body, saved_body, saved_sw
            turn = f" rotate({_num(rot)})" if rot else ""
            self._body.append(
                f'<g transform="translate({_num(x)},{_num(y)}){turn} scale({_num(s)})">' + "".join(inner) + "</g>"
            )

    # -- paint --------------------------------------------------------------
    def _grad_id(self) -> str:
        self._ids += 1
        return f"g{self._ids}"

    def linear(self, x1, y1, x2, y2, stops) -> str:
        """A gradient in design units; stops are (offset, colour[, opacity])."""
        gid = self._grad_id()
        self._defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f"{_attrs(dict(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2)))}>"
            + "".join(_stop(s) for s in stops)
            + "</linearGradient>"
        )
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops) -> str:
        gid = self._grad_id()
        self._defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" '
            f"{_attrs(dict(cx=float(cx), cy=float(cy), r=float(r)))}>"
            + "".join(_stop(s) for s in stops)
            + "</radialGradient>"
        )
        return f"url(#{gid})"

    # -- elements -------------------------------------------------------------
    def _stroke(self, line: float, color: str = OUTLINE) -> dict:
        if not line:
            return {}
        return dict(
            stroke=color,
            stroke_width=float(self.sw * line),
            stroke_linejoin="round",
            stroke_linecap="round",
        )

    def el(self, tag: str, fill="none", line: float = 1.0, color: str = OUTLINE, opacity=None, **geo) -> str:
        assert tag in _TAGS
        attrs = {k: (float(v) if isinstance(v, (int, float)) else v) for k, v in geo.items()}
        attrs["fill"] = fill
        if opacity is not None:
            attrs["opacity"] = float(opacity)
        attrs.update(self._stroke(line, color))
        return f"<{tag} {_attrs(attrs)}/>"

    def path(self, d: str, fill="none", line=1.0, **kw) -> str:
        return self.el("path", fill, line, d=d, **kw)

    def rect(self, x, y, w, h, fill="none", line=1.0, rx=0, **kw) -> str:
        return self.el("rect", fill, line, x=x, y=y, width=w, height=h, rx=rx or None, **kw)

    def circle(self, cx, cy, r, fill="none", line=1.0, **kw) -> str:
        return self.el("circle", fill, line, cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, fill="none", line=1.0, **kw) -> str:
        return self.el("ellipse", fill, line, cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def poly(self, points, fill="none", line=1.0, **kw) -> str:
        return self.el("polygon", fill, line, points=pts(points), **kw)

    def line(self, x1, y1, x2, y2, line=1.0, color=OUTLINE, **kw) -> str:
        return self.el("line", "none", line, color, x1=x1, y1=y1, x2=x2, y2=y2, **kw)

    def group(self, transform: str, *children: str, opacity=None) -> str:
        attrs = _attrs(dict(transform=transform, opacity=None if opacity is None else float(opacity)))
        return f"<g {attrs}>" + "".join(children) + "</g>"

    def tube(self, d: str, color: str, width: float, line=1.0) -> list[str]:
        """A stroked stick (a leg, a handle) with an outline on both sides."""
        wide = dict(stroke_linejoin="round", stroke_linecap="round", fill="none")
        return [
            f'<path {_attrs(dict(d=d, stroke=OUTLINE, stroke_width=float(width + 2 * self.sw * line), **wide))}/>',
            f'<path {_attrs(dict(d=d, stroke=color, stroke_width=float(width), **wide))}/>',
        ]

    def shadow(self, cx, cy, rx, ry, opacity=0.18) -> str:
        """The soft ground shadow under things that stand on the meadow."""
        return self.ellipse(cx, cy, rx, ry, SHADOW, line=0, opacity=opacity)

    def union(self, shapes, fill, line=1.0) -> list[str]:
        """Overlapping shapes outlined as one silhouette.

        Each shape is (tag, geometry dict[, own fill]). First every shape is stroked twice
        as wide in the outline colour, then every shape is filled without a
        stroke: the fills hide the inner half of the strokes and the seams
        between the shapes, leaving one outline around the union.
        """
        shapes = [s if len(s) == 3 else (s[0], s[1], fill) for s in shapes]
        outer = [self.el(tag, OUTLINE, 2 * line, **geo) for tag, geo, _ in shapes]
        inner = [self.el(tag, own, 0, **geo) for tag, geo, own in shapes]
        return outer + inner


def _stop(stop) -> str:
    offset, color, *rest = stop
    opacity = f' stop-opacity="{_num(rest[0])}"' if rest else ""
    return f'<stop offset="{_num(offset)}" stop-color="{color}"{opacity}/>'


# -- shapes used by several drawings ----------------------------------------------


def egg_d(cx, cy, w, h) -> str:
    """An egg outline: narrow top, round bottom, widest just below the middle."""
    t, b = cy - h / 2, cy + h / 2
    m = cy + 0.12 * h
    r, l = cx + w / 2, cx - w / 2
    return (
        f"M{_num(cx)},{_num(t)}"
        f" C{_num(cx + 0.3 * w)},{_num(t)} {_num(r)},{_num(cy - 0.2 * h)} {_num(r)},{_num(m)}"
        f" C{_num(r)},{_num(cy + 0.37 * h)} {_num(cx + 0.27 * w)},{_num(b)} {_num(cx)},{_num(b)}"
        f" C{_num(cx - 0.27 * w)},{_num(b)} {_num(l)},{_num(cy + 0.37 * h)} {_num(l)},{_num(m)}"
        f" C{_num(l)},{_num(cy - 0.2 * h)} {_num(cx - 0.3 * w)},{_num(t)} {_num(cx)},{_num(t)} Z"
    )


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    import math

    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle_d(cx, cy, r) -> str:
    """A four-pointed twinkle."""
    k = 0.22 * r
    return (
        f"M{_num(cx)},{_num(cy - r)} Q{_num(cx + k)},{_num(cy - k)} {_num(cx + r)},{_num(cy)}"
        f" Q{_num(cx + k)},{_num(cy + k)} {_num(cx)},{_num(cy + r)}"
        f" Q{_num(cx - k)},{_num(cy + k)} {_num(cx - r)},{_num(cy)}"
        f" Q{_num(cx - k)},{_num(cy - k)} {_num(cx)},{_num(cy - r)} Z"
    )


num = _num
