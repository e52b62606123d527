"""Farm props shown as the farm grows. Each is drawn in a box the size it is
shown (96 canvas px per world unit), standing on the bottom of its box."""

import characters
import things as t
from svgkit import (
    BARN,
    BARN_DARK,
    FEATHER,
    GOLD,
    GOLD_DARK,
    GOLD_LIGHT,
    HAY,
    HAY_DARK,
    ORANGE,
    OUTLINE,
    RED,
    RED_DARK,
    WHITE,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    Art,
    sparkle_d,
)

U = 96  # canvas pixels per world unit


def fit(a: Art, w, h, margin=None):
    """A frame placing a thing of local size w x h centred on the box's
    bottom, as large as fits inside the outline margin."""
    m = a.sw if margin is None else margin
    s = min((a.w - 2 * m) / w, (a.h - 2 * m) / h)
    return a.local((a.w - w * s) / 2, a.h - m - h * s, s)


def _ground_shadow(a: Art, width_frac=0.8) -> None:
    a.add(a.shadow(a.w / 2, a.h - a.sw * 1.2, a.w * width_frac / 2, a.sw * 1.4))


def hay1(a: Art) -> None:
    _ground_shadow(a)
    with fit(a, 100, 64):
        t.hay_bale(a)
    a.add(a.path(f"M{a.w * 0.15},{a.h - 4} l-6,-5 M{a.w * 0.85},{a.h - 4} l6,-6", line=0.5, color=HAY_DARK))


def hay2(a: Art) -> None:
    _ground_shadow(a)
    with fit(a, 120, 80):
        t.round_bale(a)


def shovel1(a: Art) -> None:
    with fit(a, 50, 140):
        t.shovel(a)


def shovel2(a: Art) -> None:
    with fit(a, 50, 140):
        t.spade(a)


def broom1(a: Art) -> None:
    with fit(a, 44, 150):
        t.broom(a)


def barrel1(a: Art) -> None:
    _ground_shadow(a, 0.9)
    with fit(a, 80, 100):
        t.barrel(a)


def _egg_pile(a: Art, styles) -> None:
    """Painted eggs resting in a nest of straw, in a 80x60 box."""
    with fit(a, 80, 60, margin=0):
        a.add(a.path("M4,44 C10,30 70,30 76,44 C78,54 66,58 40,58 C14,58 2,54 4,44 Z", HAY))
        spots = [(10, 8, 0.3), (40, 6, 0.3), (25, 14, 0.3)][: len(styles)]
        for (x, y, s), style in zip(spots, styles):
            with a.local(x, y, s):
                t.decorated_egg(a, style)
        a.add(a.path("M6,46 C20,56 60,56 74,46 C70,54 60,58 40,58 C20,58 10,54 6,46 Z", HAY_DARK))
        a.add(a.path("M14,50 l8,-4 M30,54 l8,-5 M50,54 l8,-4 M64,50 l6,-4", line=0.45, color=WOOD))


def eggdec1(a: Art) -> None:
    _egg_pile(a, ["zigzag", "waves"])


def eggdec2(a: Art) -> None:
    _egg_pile(a, ["stripes", "leaf", "zigzag"])


def eggdec3(a: Art) -> None:
    _egg_pile(a, ["waves", "gold", "stripes"])


def _frame(a: Art) -> None:
    """The white door frame, drawn just inside the box edge."""
    m = a.sw / 2
    a.add(a.rect(m, m, a.w - 2 * m, a.h - 2 * m, line=1.0))


def doors_closed(a: Art) -> None:
    """The barn's double doors, shut; fills the door opening."""
    w, h, m = a.w, a.h, a.sw
    a.add(a.rect(0, 0, w, h, WHITE, line=0))
    leaf_w = (w - 3 * m) / 2
    for x in (1.5 * m, 1.5 * m + leaf_w):
        a.add(a.rect(x, 1.5 * m, leaf_w, h - 3 * m, BARN, line=0.7))
        a.add(a.rect(x + leaf_w * 0.62, 1.5 * m, leaf_w * 0.38, h - 3 * m, BARN_DARK, line=0))
        a.add(a.path(f"M{x},{1.5 * m} L{x + leaf_w},{h - 1.5 * m} M{x + leaf_w},{1.5 * m} L{x},{h - 1.5 * m}",
                     line=0.7, color=WHITE))
        a.add(a.rect(x, 1.5 * m, leaf_w, h - 3 * m, line=0.7))
    a.add(a.circle(w / 2 - m, h * 0.55, m * 0.6, OUTLINE, line=0))
    a.add(a.circle(w / 2 + m, h * 0.55, m * 0.6, OUTLINE, line=0))
    _frame(a)


def doors_open(a: Art) -> None:
    """The doors swung open: a warm golden glow and a nest of golden eggs inside."""
    w, h, m = a.w, a.h, a.sw
    a.add(a.rect(0, 0, w, h, WOOD_DARK, line=0))
    a.add(a.rect(0, 0, w, h, a.radial(w / 2, h * 0.7, h * 0.7, [(0, GOLD_LIGHT, 0.95), (1, GOLD, 0)]), line=0))
    a.add(a.path(f"M0,{h * 0.78} L{w},{h * 0.78} L{w},{h} L0,{h} Z", HAY, line=0))
    a.add(a.path(f"M{w * 0.2},{h * 0.86} l10,-4 M{w * 0.6},{h * 0.9} l10,-5", line=0.45, color=HAY_DARK))
    for x, y in ((0.34, 0.64), (0.56, 0.6), (0.46, 0.7)):
        with a.local(w * x - 9, h * y - 2, 0.2):
            t.egg(a, GOLD, GOLD_DARK, GOLD_LIGHT, line=0.6)
    a.add(a.path(sparkle_d(w * 0.72, h * 0.42, 8), WHITE, line=0.5))
    a.add(a.path(sparkle_d(w * 0.26, h * 0.3, 6), WHITE, line=0.5))
    # The open leaves, seen edge-on against the frame.
    leaf = w * 0.16
    a.add(a.path(f"M{m},{m} L{leaf},{h * 0.1} L{leaf},{h * 0.92} L{m},{h - m} Z", BARN_DARK, line=0.7))
    a.add(a.path(f"M{w - m},{m} L{w - leaf},{h * 0.1} L{w - leaf},{h * 0.92} L{w - m},{h - m} Z", BARN_DARK,
                 line=0.7))
    a.add(a.rect(0, 0, w, 1.2 * m, WHITE, line=0))
    _frame(a)


def _tree(stage: int):
    def draw(a: Art) -> None:
        with fit(a, 120, 160):
            t.golden_tree(a, stage)

    return draw


def _fertilizer(colour: int):
    def draw(a: Art) -> None:
        _ground_shadow(a, 0.9)
        with fit(a, 90, 110):
            t.fertilizer_sack(a, colour)

    return draw


def lantern1(a: Art) -> None:
    """The lantern on a bracket out of the barn wall, which runs down the
    box's left edge just under the eaves."""
    arm = a.h * 0.2
    a.add(*a.tube(f"M0,{arm} L{a.w * 0.62},{arm}", WOOD_DARK, a.sw * 1.1))
    a.add(*a.tube(f"M0,{arm + a.sw * 3.5} L{a.w * 0.28},{arm}", WOOD_DARK, a.sw * 0.9))
    s = (a.h - arm - a.sw * 2) / 110
    with a.local(a.w * 0.58 - 35 * s, arm + a.sw * 0.6, s):
        t.lantern(a)


def feed(a: Art) -> None:
    _ground_shadow(a, 0.9)
    with fit(a, 160, 60):
        t.feed_trough(a)


def buy_upgrade(a: Art) -> None:
    """The big henhouse: two storeys, a ramp and hens at the windows."""
    with fit(a, 160, 160):
        a.add(a.shadow(80, 156, 74, 5))
        for x in (30, 130):
            a.add(a.rect(x - 4, 128, 8, 28, WOOD_DARK, line=0.8))
        a.add(a.rect(14, 54, 132, 78, WOOD))
        a.add(a.rect(104, 56, 40, 74, WOOD_DARK, line=0))
        for y in (72, 90, 108):
            a.add(a.path(f"M16,{y} L144,{y}", line=0.45))
        a.add(a.rect(14, 54, 132, 78))
        a.add(a.path("M2,60 L80,10 L158,60 Z", RED))
        a.add(a.path("M112,40 L158,60 L120,60 Z", RED_DARK, line=0))
        a.add(a.path("M2,60 L80,10 L158,60 Z"))
        a.add(a.path("M60,38 L100,38 L80,26 Z", WHITE, line=0.7))
        for cx in (44, 116):
            a.add(a.rect(cx - 20, 70, 40, 34, OUTLINE, rx=4, line=0))
            a.add(a.rect(cx - 17, 73, 34, 30, HAY, rx=3, line=0))
            _hen_head(a, cx, 88)
            a.add(a.rect(cx - 20, 70, 40, 34, rx=4))
        a.add(a.rect(66, 108, 28, 24, OUTLINE, line=0))
        a.add(*a.tube("M60,156 L90,126", WOOD_LIGHT, 7))
        a.add(a.path("M66,150 l6,4 M74,142 l6,4 M82,134 l6,4", line=0.5))
        with a.local(98, 100, 0.46):
            _little_hen(a)


def _hen_head(a: Art, cx, cy) -> None:
    a.add(*a.union([("circle", dict(cx=cx - 4, cy=cy - 12, r=4)), ("circle", dict(cx=cx + 3, cy=cy - 13, r=4.5))], RED,
                   line=0.7))
    a.add(a.circle(cx, cy, 11, FEATHER, line=0.8))
    a.add(a.poly([(cx + 9, cy - 2), (cx + 17, cy + 1), (cx + 9, cy + 5)], ORANGE, line=0.6))
    a.add(a.circle(cx + 4, cy - 3, 2, OUTLINE, line=0))


def _little_hen(a: Art) -> None:
    """A small hen in a 128x128 box, for scenes with several."""
    characters.hen(a)


PROPS = {
    "hay1": (hay1, (0.95, 0.75)),
    "hay2": (hay2, (0.95, 0.75)),
    "shovel1": (shovel1, (0.4, 1.1)),
    "shovel2": (shovel2, (0.4, 1.1)),
    "broom1": (broom1, (0.4, 1.2)),
    "barrel1": (barrel1, (0.6, 0.8)),
    "eggdec1": (eggdec1, (0.8, 0.6)),
    "eggdec2": (eggdec2, (0.8, 0.6)),
    "eggdec3": (eggdec3, (0.8, 0.6)),
    "doors_closed": (doors_closed, (0.9, 1.1)),
    "doors_open": (doors_open, (0.9, 1.1)),
    "feed": (feed, (1.2, 0.45)),
    "lantern1": (lantern1, (0.45, 0.75)),
    "buy_upgrade": (buy_upgrade, (1.4, 1.4)),
}
for _stage in range(1, 5):
    PROPS[f"tree{_stage}"] = (_tree(_stage), (1.6, 2.2))
for _i in range(4):
    PROPS[f"fertilizer{_i + 1}"] = (_fertilizer(_i), (0.45, 0.6))

