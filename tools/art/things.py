"""The farm's things, each drawn in its own local box.

Icons and farm props are built from these, so the hay on the shop button is the
hay on the meadow. Every drawer takes the Art and draws in a local frame whose
size is given in its docstring; place it with `with a.local(x, y, scale):`.
"""

import math

from svgkit import (
    BLUE,
    CREAM,
    CREAM_DARK,
    GOLD,
    GOLD_DARK,
    GOLD_LIGHT,
    HAY,
    HAY_DARK,
    LEAF,
    LEAF_DARK,
    ORANGE,
    PINK,
    PURPLE,
    RED,
    RED_DARK,
    STEEL,
    STEEL_DARK,
    WHITE,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    Art,
    egg_d,
    sparkle_d,
    star_points,
)


def egg(a: Art, base=CREAM, shade=CREAM_DARK, light=WHITE, line=1.0) -> None:
    """An egg in a 100x125 box; a thinner line for eggs drawn very small."""
    a.add(a.path(egg_d(50, 62.5, 88, 116), shade, line=0))
    a.add(a.path(egg_d(46, 58, 76, 102), base, line=0))
    a.add(a.ellipse(32, 40, 8, 14, light, line=0, transform="rotate(20 32 40)"))
    a.add(a.path(egg_d(50, 62.5, 88, 116), line=line))


def golden_egg(a: Art) -> None:
    """A golden egg with its twinkle, 100x125."""
    egg(a, GOLD, GOLD_DARK, GOLD_LIGHT)
    a.add(a.path(sparkle_d(78, 22, 16), WHITE, line=0.6))


EGG_STYLES = {
    # name: (band colour, dot colour, band shape)
    "zigzag": (PINK, BLUE, "zigzag"),
    "stripes": (PURPLE, GOLD, "stripes"),
    "waves": (BLUE, PINK, "waves"),
    "gold": (GOLD, RED, "zigzag"),
    "leaf": (LEAF, PURPLE, "stripes"),
}


def decorated_egg(a: Art, style: str = "zigzag") -> None:
    """An Easter-style painted egg, 100x125, in one of EGG_STYLES."""
    band, dots, shape = EGG_STYLES[style]
    egg(a)
    if shape == "zigzag":
        zig = "M8,66 L22,56 L36,66 L50,56 L64,66 L78,56 L92,66 L90,78 L78,68 L64,78 L50,68 L36,78 L22,68 L10,78 Z"
        a.add(a.path(zig, band, line=0.6))
    elif shape == "stripes":
        a.add(a.path("M10,50 C36,58 64,58 90,50 L93,62 C64,70 36,70 7,62 Z", band, line=0.6))
        a.add(a.path("M8,82 C36,90 64,90 92,82 L88,94 C62,102 38,102 12,94 Z", band, line=0.6))
    else:
        a.add(a.path("M6,64 C20,52 32,76 50,64 C68,52 80,76 94,64 L92,78 C78,90 68,66 50,78 C32,90 20,66 8,78 Z",
                     band, line=0.6))
    for x, y in ((30, 38), (50, 28), (70, 38), (34, 100), (66, 100)):
        a.add(a.circle(x, y, 5.5, dots, line=0.5))
    a.add(a.path(egg_d(50, 62.5, 88, 116)))


def hay_bale(a: Art) -> None:
    """A square hay bale, 100x64."""
    a.add(a.rect(2, 2, 96, 60, HAY_DARK, line=0, rx=10))
    a.add(a.rect(2, 2, 96, 50, HAY, line=0, rx=10))
    for x in (16, 30, 52, 70, 86):
        a.add(a.path(f"M{x},10 l-4,12 M{x + 4},30 l-3,10", line=0.45, color=HAY_DARK))
    for x in (26, 74):
        a.add(a.rect(x - 4, 2, 8, 60, WOOD, line=0.6))
    a.add(a.rect(2, 2, 96, 60, rx=10))


def round_bale(a: Art) -> None:
    """A round hay bale lying on its side, 120x80 (face on the left)."""
    a.add(a.path("M40,4 L96,4 C122,4 122,76 96,76 L40,76 Z", HAY))
    a.add(a.path("M40,60 L96,60 C108,60 114,52 116,44 C116,64 108,76 96,76 L40,76 Z", HAY_DARK, line=0))
    a.add(a.path("M40,4 L96,4 C122,4 122,76 96,76 L40,76 Z"))
    for x in (62, 86):
        a.add(a.path(f"M{x},6 L{x},74", line=0.6, color=WOOD))
    a.add(a.circle(40, 40, 36, HAY))
    spiral = "M40,40 C46,40 46,48 40,48 C32,48 30,38 36,32 C42,26 54,30 56,40 C58,52 46,60 36,58 C24,56 18,44 22,32"
    a.add(a.path(spiral, line=0.55, color=HAY_DARK))


def shovel(a: Art) -> None:
    """A shovel standing upright, 50x140 (blade down)."""
    a.add(*a.tube("M25,20 L25,84", WOOD, 8))
    a.add(*a.tube("M12,8 L38,8", WOOD_DARK, 8))
    a.add(a.path("M3,90 L47,90 L47,108 C47,124 34,134 25,138 C16,134 3,124 3,108 Z", STEEL))
    a.add(a.path("M25,96 L25,126", line=0.5, color=STEEL_DARK))
    a.add(a.rect(18, 80, 14, 12, STEEL_DARK, rx=2))


def spade(a: Art) -> None:
    """A garden spade with a D grip and a square blade, 50x140."""
    a.add(*a.tube("M25,24 L25,88", WOOD_LIGHT, 8))
    a.add(*a.tube("M13,6 L37,6 L37,12 C37,20 30,24 25,24 C20,24 13,20 13,12 Z", WOOD_DARK, 5))
    a.add(a.path("M5,92 L45,92 L45,134 C36,138 14,138 5,134 Z", STEEL_DARK))
    a.add(a.path("M11,98 L11,130 M39,98 L39,130", line=0.45))
    a.add(a.rect(5, 88, 40, 8, STEEL, rx=2))


def broom(a: Art) -> None:
    """A tall broom standing upright, 44x150 (bristles down)."""
    a.add(*a.tube("M22,5 L22,100", WOOD, 7))
    a.add(a.path("M10,104 L34,104 L42,146 L2,146 Z", HAY))
    a.add(a.path("M25,108 L33,108 L40,144 L30,144 Z", HAY_DARK, line=0))
    a.add(a.path("M10,104 L34,104 L42,146 L2,146 Z"))
    a.add(a.path("M16,112 L10,142 M22,112 L22,142", line=0.5, color=HAY_DARK))
    a.add(a.rect(9, 96, 26, 11, RED, rx=4))


def _bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u**3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t**3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def x_at(curve, y):
    """The x of a cubic curve (monotonic in y) at height y, found by bisection."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if _bezier(*curve, mid)[1] < y:
            lo = mid
        else:
            hi = mid
    return _bezier(*curve, lo)[0]


def barrel(a: Art, water: bool = True) -> None:
    """A wooden water barrel, 80x100."""
    left = ((12, 8), (0, 34), (0, 66), (12, 92))
    body = "M12,8 C0,34 0,66 12,92 L68,92 C80,66 80,34 68,8 Z"
    a.add(a.path(body, WOOD, line=0))
    a.add(a.path("M52,8 C60,36 60,64 52,92 L68,92 C80,66 80,34 68,8 Z", WOOD_DARK, line=0))
    for x in (26, 40, 54):
        bow = (x - 40) * 0.25
        a.add(a.path(f"M{x},10 C{x + bow},40 {x + bow},60 {x},90", line=0.45))
    for y in (22, 70):
        x0, x1 = x_at(left, y), x_at(left, y + 8)
        hoop = (
            f"M{x0:.2f},{y} C30,{y + 3} 50,{y + 3} {80 - x0:.2f},{y}"
            f" L{80 - x1:.2f},{y + 8} C50,{y + 11} 30,{y + 11} {x1:.2f},{y + 8} Z"
        )
        a.add(a.path(hoop, STEEL_DARK, line=0.6))
    a.add(a.path(body))
    if water:
        a.add(a.ellipse(40, 8, 28, 6, BLUE))
        a.add(a.path("M26,8 C32,5 44,5 50,7", line=0.4, color=WHITE))


# Crown blobs (cx, cy, r) and golden-egg spots of the tree's four stages, in
# its 120x160 box; stage 1 is a sapling, stage 4 fills the box.
TREE_STAGES = {
    2: dict(trunk=(124, 5), crown=[(60, 104, 26)], eggs=[(50, 100), (70, 108)]),
    3: dict(
        trunk=(110, 7),
        crown=[(60, 84, 34), (30, 98, 22), (90, 98, 22)],
        eggs=[(46, 78), (72, 70), (30, 100), (88, 102)],
    ),
    4: dict(
        trunk=(98, 9),
        crown=[(60, 62, 42), (28, 80, 26), (92, 80, 26), (60, 32, 28)],
        eggs=[(44, 56), (74, 48), (58, 84), (26, 82), (94, 84), (60, 26), (82, 72)],
    ),
}


def golden_tree(a: Art, stage: int) -> None:
    """The golden-egg tree, 120x160: a green crown bearing golden eggs."""
    a.add(a.ellipse(60, 154, 30, 6, WOOD, line=0.8))
    if stage == 1:
        a.add(*a.tube("M60,152 C60,140 58,132 60,118", WOOD, 4))
        a.add(a.path("M60,130 C48,132 40,124 38,114 C50,112 58,120 60,130 Z", LEAF))
        a.add(a.path("M60,124 C70,126 80,118 82,106 C70,106 62,114 60,124 Z", LEAF))
        with a.local(52, 102, 0.16):
            egg(a, GOLD, GOLD_DARK, GOLD_LIGHT, line=0.6)
        return
    shape = TREE_STAGES[stage]
    top, half = shape["trunk"]
    a.add(
        a.path(
            f"M{60 - half - 5},154 C{60 - half},140 {60 - half},{top + 10} {60 - half + 1},{top}"
            f" L{60 + half - 1},{top} C{60 + half},{top + 10} {60 + half},140 {60 + half + 5},154 Z",
            WOOD,
        )
    )
    a.add(*a.union([("circle", dict(cx=x, cy=y, r=r)) for x, y, r in shape["crown"]], LEAF))
    cx, cy, r = shape["crown"][0]
    a.add(a.path(f"M{cx - r * 0.7:.1f},{cy + r * 0.55:.1f} Q{cx:.1f},{cy + r * 0.85:.1f} {cx + r * 0.7:.1f},{cy + r * 0.55:.1f}",
                 line=0.5, color=LEAF_DARK))
    size = 0.16 + 0.02 * stage
    for x, y in shape["eggs"]:
        with a.local(x - 50 * size, y - 62 * size, size):
            egg(a, GOLD, GOLD_DARK, GOLD_LIGHT, line=0.6)
    sx, sy = shape["eggs"][1]
    a.add(a.path(sparkle_d(sx + 10, sy - 12, 6 + stage), WHITE, line=0.5))


SACK_COLOURS = [(CREAM, CREAM_DARK), ("#d3e6f7", "#a9c8e4"), ("#dcefc8", "#b5d69a"), ("#f6d7c3", "#e0b398")]


def fertilizer_sack(a: Art, colour: int = 0) -> None:
    """A sack of fertilizer with a leaf on it, 90x110."""
    base, shade = SACK_COLOURS[colour]
    body = "M14,24 C6,50 4,86 12,104 L78,104 C86,86 84,50 76,24 Z"
    a.add(a.path(body, shade, line=0))
    a.add(a.path("M16,24 C10,50 10,80 16,96 L70,96 C78,80 78,50 70,24 Z", base, line=0))
    a.add(a.path(body))
    a.add(a.path("M14,26 L76,26 L70,8 L20,8 Z", shade))
    a.add(a.path("M40,8 L36,0 M50,8 L54,0", line=0.8))
    a.add(a.path("M30,80 C28,56 46,44 66,46 C66,68 52,82 30,80 Z", LEAF))
    a.add(a.path("M32,78 C42,68 50,60 60,52", line=0.6, color=LEAF_DARK))


def lantern(a: Art, glow: bool = True) -> None:
    """A hanging farm lantern, 70x110."""
    if glow:
        a.add(a.circle(35, 64, 34, a.radial(35, 64, 34, [(0, GOLD_LIGHT, 0.9), (1, GOLD_LIGHT, 0)]), line=0))
    a.add(a.path("M22,14 C22,0 48,0 48,14", line=1.1))
    a.add(a.path("M14,22 L56,22 L50,14 L20,14 Z", WOOD_DARK))
    a.add(a.rect(16, 22, 38, 60, GOLD_LIGHT, rx=8))
    a.add(a.path("M35,40 C28,50 28,62 35,66 C42,62 42,50 35,40 Z", ORANGE, line=0.6))
    a.add(a.path("M35,50 C32,55 32,61 35,63 C38,61 38,55 35,50 Z", GOLD, line=0))
    a.add(a.path("M26,24 L26,80 M44,24 L44,80", line=0.6))
    a.add(a.path("M10,82 L60,82 L54,92 L16,92 Z", WOOD_DARK))


def feed_trough(a: Art) -> None:
    """A long feed trough heaped with grain, 160x60."""
    a.add(a.path("M14,28 C30,8 130,8 146,28 Z", HAY))
    for i in range(16):
        x = 24 + (i * 53) % 112
        y = 24 - (i * 7) % 12
        a.add(a.ellipse(x, y, 3.2, 2, HAY_DARK, line=0))
    a.add(a.path("M4,26 L156,26 L142,50 L18,50 Z", WOOD))
    a.add(a.path("M110,28 L152,28 L140,48 L110,48 Z", WOOD_DARK, line=0))
    a.add(a.path("M4,26 L156,26 L142,50 L18,50 Z"))
    a.add(a.path("M14,38 L146,38", line=0.5))
    a.add(a.rect(26, 50, 10, 8, WOOD_DARK, line=0.7))
    a.add(a.rect(124, 50, 10, 8, WOOD_DARK, line=0.7))


def gift(a: Art) -> None:
    """A present, 90x90."""
    a.add(a.rect(10, 38, 70, 48, RED, rx=4))
    a.add(a.rect(48, 40, 30, 44, RED_DARK, line=0))
    a.add(a.rect(10, 38, 70, 48, rx=4))
    a.add(a.rect(4, 26, 82, 18, RED, rx=4))
    a.add(a.rect(37, 26, 16, 60, GOLD))
    a.add(a.path("M45,26 C30,6 14,14 22,24 C26,28 38,28 45,26 Z", GOLD))
    a.add(a.path("M45,26 C60,6 76,14 68,24 C64,28 52,28 45,26 Z", GOLD))


def gear_d(cx, cy, r_out, r_in, hole, teeth=8) -> str:
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = i * step
        for da, r in ((-0.28, r_in), (-0.18, r_out), (0.18, r_out), (0.28, r_in)):
            pts.append((cx + r * math.cos(a0 + da * step * 1.6), cy + r * math.sin(a0 + da * step * 1.6)))
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
    # Hole as a second sub-path; evenodd fill leaves it open.
    d += (
        f" M{cx + hole:.2f},{cy:.2f} A{hole:.2f},{hole:.2f} 0 1 0 {cx - hole:.2f},{cy:.2f}"
        f" A{hole:.2f},{hole:.2f} 0 1 0 {cx + hole:.2f},{cy:.2f} Z"
    )
    return d


def star(a: Art, cx, cy, r, fill=GOLD, line=1.0) -> str:
    return a.poly(star_points(cx, cy, r, r * 0.48), fill, line=line)
