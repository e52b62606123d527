"""The moon: its eggs, the hen in a space helmet, the base's props and the moon icons.

Props are drawn in a box the size they are shown (96 canvas px per world unit),
standing on the bottom of their box; the space station floats, so it fills its box.
"""

import characters
import things as t
from props import fit
from svgkit import (
    CYAN,
    CYAN_DARK,
    GOLD,
    GOLD_DARK,
    GREEN,
    MOON,
    MOON_DARK,
    ORANGE,
    OUTLINE,
    RED,
    SPACE,
    STEEL,
    STEEL_DARK,
    SUIT,
    WHITE,
    Art,
    sparkle_d,
)

U = 96  # canvas pixels per world unit
CYAN_LIGHT = "#b8f5ee"
LAMP = "#ffe9a8"
URANIUM = "#8fe36b"
URANIUM_DARK = "#5bb83e"
PANEL = "#3d5fa8"  # solar cells
PANEL_DARK = "#2c4680"


# -- eggs --------------------------------------------------------------------------------------


def moon_egg(a: Art) -> None:
    """A moon egg, 100x125: moon grey with craters."""
    t.egg(a, MOON, MOON_DARK, WHITE)
    for x, y, r in ((62, 48, 9), (36, 86, 7), (66, 94, 5)):
        a.add(a.circle(x, y, r, MOON_DARK, line=0.6))


def pure_egg(a: Art) -> None:
    """A pure egg, 100x125: glowing cyan with a twinkle."""
    t.egg(a, CYAN, CYAN_DARK, CYAN_LIGHT)
    a.add(a.path(sparkle_d(78, 22, 16), WHITE, line=0.6))


# -- the hen in a space helmet -----------------------------------------------------------------

HELMET = (90, 43, 34)  # centre and radius round the hen's head, in the hen's 128 box


def moon_chicken(a: Art) -> None:
    cx, cy, r = HELMET
    # The air pack on her back, behind the tail.
    a.add(a.rect(14, 40, 24, 40, STEEL, rx=6))
    a.add(a.rect(28, 42, 8, 36, STEEL_DARK, line=0, rx=3))
    a.add(a.circle(26, 50, 3.5, CYAN, line=0.5))
    characters.hen(a)
    # The helmet: a glass bubble over the head and a collar where it meets the body.
    a.add(a.circle(cx, cy, r, CYAN, line=0, opacity=0.22))
    a.add(a.path(f"M{cx - 20},{cy - 20} A{r - 6},{r - 6} 0 0 1 {cx + 8},{cy - 27}", line=0.9, color=WHITE))
    a.add(a.circle(cx, cy, r))
    a.add(a.path(f"M{cx - 26},{cy + 24} C{cx - 12},{cy + 36} {cx + 12},{cy + 36} {cx + 26},{cy + 24}"
                 f" L{cx + 24},{cy + 32} C{cx + 10},{cy + 44} {cx - 10},{cy + 44} {cx - 24},{cy + 32} Z", STEEL))
    a.add(*a.tube(f"M38,58 C44,70 52,76 {cx - 18},{cy + 32}", STEEL_DARK, 3))


# -- props of the moon base --------------------------------------------------------------------


def _shadow(a: Art, frac=0.8) -> None:
    a.add(a.shadow(a.w / 2, a.h - a.sw * 1.2, a.w * frac / 2, a.sw * 1.4, opacity=0.3))


def antenna1(a: Art) -> None:
    """A dish on a lattice mast, 60x100 local."""
    _shadow(a, 0.6)
    with fit(a, 60, 100):
        a.add(a.poly([(22, 100), (38, 100), (33, 40), (27, 40)], STEEL))
        a.add(a.path("M24,92 L35,80 L25,68 L34,56 L28,46", line=0.5))
        a.add(a.rect(18, 96, 24, 4, STEEL_DARK))
        # The dish, tilted to the sky, with its feed arm.
        a.add(a.path("M6,30 C10,52 40,58 56,40 Z", WHITE))
        a.add(a.path("M14,38 C22,48 38,50 50,40", line=0.5, color=STEEL_DARK))
        a.add(a.path("M31,44 L38,14", line=0.8))
        a.add(a.circle(38, 12, 4, RED, line=0.7))
        a.add(a.circle(30, 44, 4, STEEL_DARK, line=0.7))


def _rack(a: Art, leds) -> None:
    """A server cabinet, 56x90 local, with rows of lights."""
    _shadow(a, 0.9)
    with fit(a, 56, 90):
        a.add(a.rect(2, 2, 52, 86, SUIT, rx=4))
        a.add(a.rect(40, 4, 12, 82, SPACE, line=0, rx=2))
        for row, colours in enumerate(leds):
            y = 10 + row * 15
            a.add(a.rect(8, y, 40, 10, "#454c63", line=0.5, rx=2))
            for i, colour in enumerate(colours):
                a.add(a.circle(14 + i * 8, y + 5, 2.4, colour, line=0))
        a.add(a.rect(2, 2, 52, 86, rx=4))


def server1(a: Art) -> None:
    _rack(a, [(GREEN, CYAN, GREEN), (CYAN, GREEN, GOLD), (GREEN, GREEN, CYAN), (GOLD, CYAN, GREEN),
              (CYAN, GREEN, GREEN)])


def server2(a: Art) -> None:
    _rack(a, [(CYAN, GOLD, GREEN), (GREEN, CYAN, CYAN), (GOLD, GREEN, CYAN), (GREEN, CYAN, GOLD),
              (GREEN, GOLD, CYAN)])


def reactor(a: Art) -> None:
    """A squat reactor with a glowing core window and a cooling fin, 130x120 local."""
    _shadow(a, 0.9)
    with fit(a, 130, 120):
        a.add(a.rect(100, 40, 22, 70, STEEL_DARK, rx=4))
        for y in (50, 64, 78, 92):
            a.add(a.path(f"M104,{y} L118,{y}", line=0.5))
        body = "M10,110 L10,52 C10,22 100,22 100,52 L100,110 Z"
        a.add(a.path(body, STEEL, line=0))
        a.add(a.path("M74,28 C92,34 100,42 100,52 L100,110 L82,110 L82,48 C82,40 80,34 74,28 Z", STEEL_DARK, line=0))
        a.add(a.path(body))
        a.add(a.ellipse(55, 70, 30, 26, a.radial(55, 70, 30, [(0, WHITE), (0.4, CYAN_LIGHT), (1, CYAN)])))
        a.add(a.ellipse(55, 70, 18, 15, CYAN_LIGHT, line=0, opacity=0.8))
        a.add(a.path(sparkle_d(55, 70, 10), WHITE, line=0))
        a.add(a.rect(4, 104, 102, 8, STEEL_DARK))
        # The warning stripes on the base.
        for x in range(14, 96, 16):
            a.add(a.poly([(x, 104), (x + 8, 104), (x + 4, 112), (x - 4, 112)], GOLD, line=0))


def fuel1(a: Art) -> None:
    """A tall fuel tank with its hazard band, 64x96 local."""
    _shadow(a, 0.8)
    with fit(a, 64, 96):
        a.add(a.rect(8, 88, 48, 8, STEEL_DARK))
        a.add(a.rect(10, 10, 44, 80, WHITE, rx=14))
        a.add(a.rect(38, 12, 14, 76, "#dde2ea", line=0, rx=7))
        a.add(a.rect(10, 42, 44, 20, GOLD, line=0.7))
        for x in range(12, 54, 10):
            a.add(a.poly([(x, 62), (x + 5, 62), (x + 10, 42), (x + 5, 42)], OUTLINE, line=0))
        a.add(a.rect(10, 10, 44, 80, rx=14))
        a.add(a.rect(24, 2, 16, 10, STEEL, rx=3))
        a.add(a.circle(32, 28, 7, CYAN, line=0.7))


def uranium(a: Art) -> None:
    """Glowing crystals in a lead tray, 80x56 local."""
    _shadow(a, 0.9)
    with fit(a, 80, 56):
        a.add(a.ellipse(40, 30, 40, 22, URANIUM, line=0, opacity=0.25))
        crystals = [(20, 44, 10, 34, -14), (38, 46, 12, 44, 0), (56, 44, 10, 30, 16), (30, 46, 7, 22, -4)]
        for x, base, half, height, lean in crystals:
            top = (x + lean * 0.5, base - height)
            a.add(a.poly([(x - half, base), top, (x + half, base)], URANIUM))
            a.add(a.poly([top, (x + half, base), (x + 2, base)], URANIUM_DARK, line=0))
            a.add(a.poly([(x - half, base), top, (x + half, base)]))
        a.add(a.path("M4,44 L76,44 L70,56 L10,56 Z", STEEL_DARK))
        a.add(a.path(sparkle_d(44, 10, 6), WHITE, line=0))


def light1(a: Art) -> None:
    """A simple lamp post with a warm round lamp, 40x120 local."""
    _shadow(a, 0.9)
    with fit(a, 40, 120):
        a.add(a.circle(20, 18, 18, LAMP, line=0, opacity=0.35))
        a.add(a.rect(17, 30, 6, 84, STEEL))
        a.add(a.rect(10, 112, 20, 6, STEEL_DARK))
        a.add(a.path("M8,30 L32,30 L28,24 L12,24 Z", STEEL_DARK))
        a.add(a.circle(20, 16, 9, LAMP))
        a.add(a.path("M10,12 C12,2 28,2 30,12 Z", STEEL_DARK))


def adlight1(a: Art) -> None:
    """A floodlight tower: a lattice mast with a bank of four lamps, 70x160 local."""
    _shadow(a, 0.8)
    with fit(a, 70, 160):
        a.add(a.path("M35,30 L10,78 L60,78 Z", LAMP, line=0, opacity=0.3))
        a.add(a.poly([(24, 158), (46, 158), (39, 36), (31, 36)], STEEL))
        a.add(a.path("M27,146 L43,126 L29,106 L41,86 L31,66 L39,48", line=0.5))
        a.add(a.rect(6, 6, 58, 32, SUIT, rx=4))
        for i, x in enumerate((10, 24, 38, 52)):
            a.add(a.rect(x + 0.5, 11, 10, 22, LAMP if i % 3 else WHITE, line=0.6, rx=2))
        a.add(a.rect(20, 152, 30, 6, STEEL_DARK))


def station(a: Art) -> None:
    """The space station in orbit: a core module, a ring and two solar wings, 200x100 local."""
    with fit(a, 200, 100, margin=a.sw):
        for x0 in (4, 128):
            a.add(a.rect(x0, 30, 68, 40, PANEL))
            for i in range(1, 4):
                a.add(a.path(f"M{x0 + 17 * i},30 L{x0 + 17 * i},70", line=0.5, color=PANEL_DARK))
            a.add(a.path(f"M{x0},50 L{x0 + 68},50", line=0.5, color=PANEL_DARK))
        a.add(a.rect(72, 46, 56, 8, STEEL_DARK))
        a.add(a.ellipse(100, 50, 34, 14, "none", line=2.2, color=OUTLINE))
        a.add(a.ellipse(100, 50, 34, 14, "none", line=1.2, color=MOON))
        a.add(a.rect(84, 24, 32, 52, WHITE, rx=12))
        a.add(a.rect(100, 26, 14, 48, "#dde2ea", line=0, rx=7))
        a.add(a.rect(84, 24, 32, 52, rx=12))
        a.add(a.circle(100, 40, 6, CYAN, line=0.7))
        a.add(a.circle(100, 60, 4, GOLD, line=0.6))
        a.add(a.path("M100,24 L100,8", line=0.8))
        a.add(a.circle(100, 6, 3.5, RED, line=0.6))


PROPS = {
    "antenna1": (antenna1, (0.9, 1.5)),
    "server1": (server1, (0.55, 0.9)),
    "server2": (server2, (0.55, 0.9)),
    "reactor1": (reactor, (1.3, 1.2)),
    "fuel1": (fuel1, (0.64, 0.96)),
    "uranium1": (uranium, (0.8, 0.56)),
    "light1": (light1, (0.4, 1.2)),
    "adlight1": (adlight1, (0.7, 1.6)),
    "station1": (station, (2.0, 1.0)),
}


# -- icons, 96 box shown at 48 px ---------------------------------------------------------------


def icon_moon_chicken(a: Art) -> None:
    with a.local(0, 6, 0.75):
        a.add(a.circle(64, 64, 50, CYAN, line=0, opacity=0.25))
    comb = [("circle", dict(cx=cx, cy=cy, r=r)) for cx, cy, r in ((38, 28, 7), (48, 23, 8), (58, 28, 7))]
    a.add(*a.union(comb, RED))
    a.add(a.circle(48, 54, 24, "#fffdf7"))
    a.add(a.poly([(68, 50), (82, 56), (68, 62)], ORANGE))
    a.add(a.circle(58, 48, 4, OUTLINE, line=0))
    a.add(a.circle(48, 52, 38))
    a.add(a.path("M24,34 A30,30 0 0 1 44,18", line=0.8, color=WHITE))
    a.add(a.path("M18,74 C30,88 66,88 78,74 L76,84 C64,94 32,94 20,84 Z", STEEL))


def icon_crack(a: Art) -> None:
    """An egg cracking open with a shine of light."""
    with a.local(20, 12, 0.56):
        t.egg(a, MOON, MOON_DARK, WHITE)
    a.add(a.path("M22,50 L34,44 L40,54 L50,42 L58,52 L66,44 L74,50", line=1.0))
    for x1, y1, x2, y2 in ((48, 30, 48, 8), (30, 34, 18, 18), (66, 34, 78, 18)):
        a.add(a.line(x1, y1, x2, y2, line=0.8, color=GOLD_DARK))


def icon_pure_egg(a: Art) -> None:
    with a.local(18, 8, 0.64):
        pure_egg(a)


class Art_shim:  # noqa: N801 - a view of an Art whose box is a prop's, for drawing a prop as an icon
    def __init__(self, art: Art, w: float, h: float):
        self._art, self.w, self.h = art, w, h

    def __getattr__(self, name):
        return getattr(self._art, name)


ICON_LINE = 0.5  # a prop drawn as an icon keeps half its outline, or the outline swallows it


def _prop_icon(draw, w, h):
    def icon(a: Art) -> None:
        s = min(80 / w, 80 / h)
        with a.local((96 - w * s) / 2, (96 - h * s) / 2, s):
            a.sw *= ICON_LINE
            draw(Art_shim(a, w, h))

    return icon


def icon_light(a: Art) -> None:
    """A lamp globe shining on the top of its post."""
    import math

    a.add(a.circle(48, 38, 30, LAMP, line=0, opacity=0.4))
    for k in range(7):
        ang = math.radians(200 + k * 23.3)
        x1, y1 = 48 + 26 * math.cos(ang), 38 + 26 * math.sin(ang)
        x2, y2 = 48 + 38 * math.cos(ang), 38 + 38 * math.sin(ang)
        a.add(a.line(x1, y1, x2, y2, line=0.9, color=GOLD_DARK))
    a.add(a.rect(42, 58, 12, 32, STEEL))
    a.add(a.rect(32, 54, 32, 8, STEEL_DARK, rx=3))
    a.add(a.circle(48, 38, 18, LAMP))
    a.add(a.path("M39,32 C41,26 47,24 51,26", line=0.7, color=WHITE))


def icon_adlight(a: Art) -> None:
    """The floodlight's bank of four lamps on the top of its tower."""
    a.add(a.path("M48,56 L14,92 L82,92 Z", LAMP, line=0, opacity=0.45))
    a.add(a.poly([(40, 92), (56, 92), (52, 54), (44, 54)], STEEL))
    a.add(a.rect(10, 14, 76, 42, SUIT, rx=6))
    for i, x in enumerate((16, 34, 52, 70)):
        a.add(a.rect(x - 0.5, 21, 12, 28, LAMP if i % 3 else WHITE, line=0.7, rx=3))


def icon_antenna(a: Art) -> None:
    """The dish, big, with its feed and signal."""
    a.add(a.poly([(40, 90), (56, 90), (52, 56), (44, 56)], STEEL))
    a.add(a.path("M8,30 C12,64 60,74 84,44 Z", WHITE))
    a.add(a.path("M20,42 C30,56 56,60 74,48", line=0.6, color=STEEL_DARK))
    a.add(a.path("M46,58 L58,20", line=1.0))
    a.add(a.circle(58, 18, 6, RED, line=0.8))
    for r in (12, 22):
        a.add(a.path(f"M{58 + r * 0.7},{18 - r * 0.7} A{r},{r} 0 0 1 {58 + r},{18}", line=0.8, color=CYAN_DARK))


def icon_ship(a: Art) -> None:
    import backdrops

    with a.local(25, 4, 0.44):
        a.sw *= ICON_LINE
        backdrops.rocket(Art_shim(a, 120, 200))


def _arrow(a: Art, d: str, head) -> None:
    a.add(*a.tube(d, GOLD, 7, line=0.7))
    a.add(a.poly(head, GOLD, line=0.7))


def icon_exchange(a: Art) -> None:
    """A pure egg turning into moon eggs: two eggs and the arrows between them."""
    with a.local(4, 26, 0.38):
        pure_egg(a)
    with a.local(54, 26, 0.38):
        moon_egg(a)
    _arrow(a, "M22,22 C32,8 56,6 66,16", [(60, 6), (76, 20), (58, 24)])
    _arrow(a, "M74,80 C64,92 40,92 30,82", [(36, 92), (20, 78), (38, 74)])


def icon_rebirth(a: Art) -> None:
    """Two arrows chasing round a star: start again, stronger."""
    a.add(*a.tube("M20,52 C18,32 34,16 54,18", CYAN, 8, line=0.7))
    a.add(a.poly([(50, 6), (68, 20), (50, 30)], CYAN, line=0.7))
    a.add(*a.tube("M76,44 C78,64 62,80 42,78", CYAN, 8, line=0.7))
    a.add(a.poly([(46, 90), (28, 76), (46, 66)], CYAN, line=0.7))
    a.add(t.star(a, 48, 48, 16, GOLD, line=0.8))


ICONS = {
    "moonchicken": icon_moon_chicken,
    "crack": icon_crack,
    "pureegg": icon_pure_egg,
    "reactor": _prop_icon(reactor, 130, 120),
    "ship": icon_ship,
    "light": icon_light,
    "adlight": icon_adlight,
    "antenna": icon_antenna,
    "server": _prop_icon(server1, 56, 90),
    "fuel": _prop_icon(fuel1, 64, 96),
    "station": _prop_icon(station, 200, 100),
    "exchange": icon_exchange,
    "rebirth": icon_rebirth,
}
