"""Full-screen backdrops (540x960, they fill the world) and the rocket."""

import random

from svgkit import (
    BARN,
    BARN_DARK,
    CREAM,
    CYAN,
    GOLD,
    GREEN,
    HILL,
    HILL_DARK,
    MEADOW,
    MEADOW_DARK,
    MOON,
    MOON_DARK,
    RED,
    RED_DARK,
    SKY,
    SKY_LIGHT,
    SPACE,
    STEEL,
    STEEL_DARK,
    VIOLET,
    WHITE,
    WOOD,
    WOOD_DARK,
    WOOD_LIGHT,
    BLUE,
    Art,
    sparkle_d,
)

W, H = 540, 960
U = 96  # canvas pixels per world unit; the world's centre is the image's


def px_x(x: float) -> float:
    return (x + W / U / 2) * U


def px_y(y: float) -> float:
    return (H / U / 2 - y) * U


# The farm's layout in world units, shared with the scene: the props stand on
# these lines (the door sprites fill the barn's door opening exactly).
HORIZON = px_y(1.2)
GROUND = px_y(0.9)  # the barn's and the golden tree's ground line
BARN_X = (px_x(-2.5), px_x(-0.5))
RIDGE = px_y(3.1)
EAVES = px_y(2.55)  # under it, at the right corner, hangs the lantern
DOOR_X = (px_x(-1.95), px_x(-1.05))
DOOR_TOP = px_y(2.0)
FENCE = (px_y(1.1), px_y(0.6))


def _cloud(a: Art, x, y, s) -> None:
    with a.local(x, y, s):
        blobs = [("circle", dict(cx=cx, cy=cy, r=r)) for cx, cy, r in ((30, 40, 22), (60, 28, 28), (92, 40, 20))]
        blobs.append(("rect", dict(x=12, y=40, width=96, height=22, rx=11)))
        a.add(*a.union(blobs, WHITE, line=0.8))


def _tuft(a: Art, x, y, s=1.0) -> str:
    return a.path(
        f"M{x - 8 * s},{y} L{x - 4 * s},{y - 10 * s} L{x},{y - 2 * s} L{x + 4 * s},{y - 13 * s} L{x + 8 * s},{y}",
        line=0.6,
        color=MEADOW_DARK,
    )


def _barn(a: Art) -> None:
    x0, x1 = BARN_X
    mid = (x0 + x1) / 2
    a.add(a.rect(x0, EAVES, x1 - x0, GROUND - EAVES, BARN))
    a.add(a.rect(x1 - 48, EAVES + 4, 46, GROUND - EAVES - 6, BARN_DARK, line=0))
    for y in range(int(EAVES) + 18, int(GROUND), 20):
        a.add(a.path(f"M{x0 + 2},{y} L{x1 - 2},{y}", line=0.35, color=BARN_DARK))
    a.add(a.rect(x0, EAVES, x1 - x0, GROUND - EAVES))
    over = 14
    a.add(a.path(f"M{x0 - over},{EAVES + 6} L{mid},{RIDGE} L{x1 + over},{EAVES + 6} L{x1 - 4},{EAVES + 6}"
                 f" L{mid},{RIDGE + 18} L{x0 + 4},{EAVES + 6} Z", WHITE))
    a.add(a.path(f"M{x0 + 4},{EAVES + 6} L{mid},{RIDGE + 18} L{x1 - 4},{EAVES + 6} Z", RED_DARK))
    # Hay loft door in the gable.
    a.add(a.rect(mid - 16, RIDGE + 34, 32, 26, WOOD_DARK))
    a.add(a.path(f"M{mid - 16},{RIDGE + 34} l32,26 M{mid + 16},{RIDGE + 34} l-32,26", line=0.6, color=CREAM))
    # The door opening; the door sprites sit exactly on it.
    d0, d1 = DOOR_X
    a.add(a.rect(d0, DOOR_TOP, d1 - d0, GROUND - DOOR_TOP, WOOD_DARK))
    # The trodden patch in front of the doors.
    a.add(a.ellipse(mid, GROUND + 10, 62, 12, "#c9b47a", line=0, opacity=0.8))


def _fence(a: Art) -> None:
    """A picket fence across the width, behind the barn."""
    top, bottom = FENCE
    x0, x1 = BARN_X
    for y in (top + 8, top + 30):
        a.add(a.rect(-10, y, x0 + 10, 10, WOOD_LIGHT))
        a.add(a.rect(x1 - 10, y, W - x1 + 20, 10, WOOD_LIGHT))
    for x in [14] + list(range(int(x1) + 12, W, 40)):
        picket = f"M{x},{bottom} L{x},{top + 4} L{x + 9},{top - 6} L{x + 18},{top + 4} L{x + 18},{bottom} Z"
        a.add(a.path(picket, WOOD_LIGHT, line=0))
        a.add(a.rect(x + 12, top + 2, 6, bottom - top - 2, WOOD, line=0))
        a.add(a.path(picket))


def farm(a: Art) -> None:
    rnd = random.Random(7)
    a.add(a.rect(0, 0, W, HORIZON + 10, a.linear(0, 0, 0, HORIZON, [(0, SKY), (1, SKY_LIGHT)]), line=0))
    a.add(a.circle(300, 176, 54, WHITE, line=0, opacity=0.35))
    a.add(a.circle(300, 176, 34, GOLD))
    _cloud(a, 20, 118, 0.8)
    _cloud(a, 410, 140, 0.85)
    _cloud(a, 160, 124, 0.42)
    _hills(a, W, "C40,300 90,268 160,272 C230,276 260,318 300,330 C380,270 480,300 {e},300",
           "C60,330 200,318 350,346 C430,318 500,330 {e},330")
    _meadow(a, W, ((90, 560, 70), (410, 620, 90), (200, 720, 84), (430, 800, 64), (90, 830, 72)))
    _fence(a)
    _barn(a)
    spots = [(rnd.uniform(10, 530), rnd.uniform(GROUND + 40, H - 20)) for _ in range(14)]
    for x, y in spots:
        a.add(_tuft(a, x, y, rnd.uniform(0.8, 1.2)))


# The strip that repeats beside the farm on a screen wider than it: its hills meet the farm's
# and its own at the same heights (300 and 330), and its pickets keep the farm's 40 px step.
SIDE_W = 520


def _hills(a: Art, w: float, back: str, front: str) -> None:
    """Soft hills on the horizon, each ending flat at the same height on both edges."""
    e = w + 10
    a.add(a.path(f"M-10,300 {back.format(e=e)} L{e},{HORIZON + 10} L-10,{HORIZON + 10} Z", HILL))
    a.add(a.path(f"M-10,330 {front.format(e=e)} L{e},{HORIZON + 10} L-10,{HORIZON + 10} Z", HILL_DARK))


def _meadow(a: Art, w: float, patches) -> None:
    """Meadow, a little lighter towards the front; kept plain where things stand."""
    a.add(a.rect(-10, HORIZON, w + 20, H - HORIZON + 10,
                 a.linear(0, HORIZON, 0, H, [(0, "#72b964"), (0.3, MEADOW), (1, "#93d384")])))
    for x, y, rx in patches:
        a.add(a.ellipse(x, y, rx, rx * 0.2, "#9ad98a", line=0, opacity=0.45))


def farm_side(a: Art) -> None:
    rnd = random.Random(17)
    w = SIDE_W
    a.add(a.rect(0, 0, w, HORIZON + 10, a.linear(0, 0, 0, HORIZON, [(0, SKY), (1, SKY_LIGHT)]), line=0))
    _cloud(a, 250, 150, 0.6)
    _hills(a, w, "C80,300 150,262 240,270 C330,278 400,316 450,312 C480,308 500,300 {e},300",
           "C100,330 180,350 260,340 C340,332 460,330 {e},330")
    _meadow(a, w, ((120, 600, 80), (380, 700, 90), (160, 830, 70)))
    top, bottom = FENCE
    for y in (top + 8, top + 30):
        a.add(a.rect(-10, y, w + 20, 10, WOOD_LIGHT))
    for x in range(14, w, 40):
        picket = f"M{x},{bottom} L{x},{top + 4} L{x + 9},{top - 6} L{x + 18},{top + 4} L{x + 18},{bottom} Z"
        a.add(a.path(picket, WOOD_LIGHT, line=0))
        a.add(a.rect(x + 12, top + 2, 6, bottom - top - 2, WOOD, line=0))
        a.add(a.path(picket))
    for _ in range(10):
        a.add(_tuft(a, rnd.uniform(10, w - 10), rnd.uniform(GROUND + 40, H - 20), rnd.uniform(0.8, 1.2)))


# The moon's layout in world units, shared with the scene: the base's props stand on these
# lines and the ship on its pad.
MOON_HORIZON = px_y(0.55)
MOON_BACK = px_y(-0.42)  # the habitat, the antenna and the servers
MOON_FRONT = px_y(-1.77)  # the reactor, its fuel, the uranium and the lights
PAD_X = (px_x(1.3), px_x(2.76))
PAD_TOP = px_y(-0.55)  # the ship stands on it


def _habitat(a: Art) -> None:
    """The base as it is on arrival: one dome with a door and a porthole."""
    cx, ground, rx, ry = px_x(-0.85), MOON_BACK, 72, 62
    a.add(a.shadow(cx, ground, rx + 10, 8, opacity=0.3))
    dome = f"M{cx - rx},{ground} A{rx},{ry} 0 0 1 {cx + rx},{ground} Z"
    a.add(a.path(dome, WHITE, line=0))
    a.add(a.path(f"M{cx + 20},{ground - ry + 4} A{rx},{ry} 0 0 1 {cx + rx},{ground} L{cx + 30},{ground} Z",
                 "#dde2ea", line=0))
    for k in (0.45, 0.8):
        a.add(a.path(f"M{cx - rx * k},{ground - ry * (1 - k * k) ** 0.5} L{cx - rx * k},{ground}", line=0.5,
                     color=STEEL_DARK))
    a.add(a.path(f"M{cx - rx},{ground - 18} C{cx - 30},{ground - 26} {cx + 30},{ground - 26} {cx + rx},{ground - 18}",
                 line=0.5, color=STEEL_DARK))
    a.add(a.path(dome))
    a.add(a.path(f"M{cx + 6},{ground} L{cx + 6},{ground - 30} C{cx + 6},{ground - 44} {cx + 34},{ground - 44}"
                 f" {cx + 34},{ground - 30} L{cx + 34},{ground} Z", STEEL))
    a.add(a.circle(cx - 26, ground - 34, 11, CYAN))
    a.add(a.path(f"M{cx - 32},{ground - 38} C{cx - 29},{ground - 42} {cx - 24},{ground - 42} {cx - 21},{ground - 40}",
                 line=0.5, color=WHITE))
    a.add(a.rect(cx - rx - 6, ground - 4, 2 * rx + 12, 8, STEEL_DARK, rx=3))


def _pad(a: Art) -> None:
    """The launch pad that waits for the ship."""
    x0, x1 = PAD_X
    a.add(a.shadow((x0 + x1) / 2, PAD_TOP + 24, (x1 - x0) / 2 + 6, 8, opacity=0.3))
    for x in (x0 + 14, x1 - 22):
        a.add(a.rect(x, PAD_TOP + 8, 8, 16, STEEL_DARK))
    a.add(a.rect(x0, PAD_TOP, x1 - x0, 12, STEEL, rx=3))
    for x in range(int(x0) + 8, int(x1) - 8, 18):
        a.add(a.poly([(x, PAD_TOP + 1), (x + 9, PAD_TOP + 1), (x + 4, PAD_TOP + 11), (x - 5, PAD_TOP + 11)], GOLD,
                     line=0))
    a.add(a.rect(x0, PAD_TOP, x1 - x0, 12, rx=3))
    for x in (x0 + 6, x1 - 6):
        a.add(a.circle(x, PAD_TOP - 4, 4, RED, line=0.6))


def moon(a: Art) -> None:
    rnd = random.Random(11)
    a.add(a.rect(0, 0, W, MOON_HORIZON + 20, a.linear(0, 0, 0, MOON_HORIZON, [(0, SPACE), (1, VIOLET)]), line=0))
    for _ in range(80):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, MOON_HORIZON - 30), rnd.uniform(1.0, 2.6)
        a.add(a.circle(x, y, r, WHITE, line=0, opacity=rnd.uniform(0.5, 1.0)))
    for x, y in ((70, 300), (480, 360), (300, 130), (250, 250)):
        a.add(a.path(sparkle_d(x, y, 10), WHITE, line=0))
    # The Earth, far away.
    a.add(a.circle(440, 220, 56, WHITE, line=0, opacity=0.12))
    a.add(a.circle(440, 220, 44, BLUE))
    a.add(a.path("M412,196 C424,186 440,194 438,206 C434,220 418,218 412,230 C404,220 404,204 412,196 Z", GREEN,
                 line=0.6))
    a.add(a.path("M450,240 C462,232 476,238 478,248 C470,258 456,260 448,254 Z", GREEN, line=0.6))
    a.add(a.path("M404,232 A44,44 0 0 0 476,240 A40,40 0 0 1 404,232 Z", "#2c6ea8", line=0, opacity=0.5))
    a.add(a.circle(440, 220, 44))
    # The moon's ground: a far ridge and the near plain, with craters kept clear of the base.
    h = MOON_HORIZON
    _moon_ground(a, W, f"C40,{h - 12} 90,{h - 40} 150,{h - 34} C190,{h - 30} 200,{h - 8} 210,{h - 8}"
                 f" C290,{h - 50} 420,{h - 44} 480,{h - 20} C510,{h - 12} 530,{h - 12} {{e}},{h - 12}")
    for x, y, rx in ((80, 790, 46), (450, 770, 34), (250, 905, 62), (480, 900, 26), (40, 880, 20), (380, 690, 22)):
        a.add(a.ellipse(x, y, rx, rx * 0.32, MOON_DARK, line=0.8))
        a.add(a.ellipse(x + rx * 0.1, y + rx * 0.06, rx * 0.78, rx * 0.22, "#b6b6c8", line=0))
    for _ in range(24):
        x, y = rnd.uniform(10, 530), rnd.uniform(h + 40, 950)
        a.add(a.circle(x, y, rnd.uniform(2, 4), MOON_DARK, line=0))
    _habitat(a)
    _pad(a)


def _stars(a: Art, rnd: random.Random, w: float, count: int) -> None:
    for _ in range(count):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, MOON_HORIZON - 30), rnd.uniform(1.0, 2.6)
        a.add(a.circle(x, y, r, WHITE, line=0, opacity=rnd.uniform(0.5, 1.0)))


def _moon_ground(a: Art, w: float, ridge: str) -> None:
    """A far ridge and the near plain; both end at the same heights on either edge, so that the
    strip beside the base continues them."""
    h, e = MOON_HORIZON, w + 10
    a.add(a.path(f"M-10,{h - 12} {ridge.format(e=e)} L{e},{h + 60} L-10,{h + 60} Z", MOON_DARK))
    a.add(a.path(f"M-10,{h + 22} C{w * 0.1},{h + 22} {w * 0.25},{h + 4} {w / 2},{h + 4}"
                 f" C{w * 0.75},{h + 4} {w * 0.9},{h + 22} {e},{h + 22} L{e},970 L-10,970 Z",
                 a.linear(0, h, 0, H, [(0, "#b4b4c8"), (0.35, MOON), (1, "#d8d8e2")])))


def moon_side(a: Art) -> None:
    rnd = random.Random(23)
    w, h = SIDE_W, MOON_HORIZON
    a.add(a.rect(0, 0, w, h + 20, a.linear(0, 0, 0, h, [(0, SPACE), (1, VIOLET)]), line=0))
    _stars(a, rnd, w, 70)
    for x, y in ((120, 180), (400, 300)):
        a.add(a.path(sparkle_d(x, y, 10), WHITE, line=0))
    _moon_ground(a, w, f"C60,{h - 12} 120,{h - 36} 200,{h - 30} C280,{h - 24} 330,{h - 44} 400,{h - 30}"
                 f" C450,{h - 20} 480,{h - 12} {{e}},{h - 12}")
    for x, y, rx in ((110, 760, 40), (380, 860, 54), (260, 660, 24), (470, 720, 20)):
        a.add(a.ellipse(x, y, rx, rx * 0.32, MOON_DARK, line=0.8))
        a.add(a.ellipse(x + rx * 0.1, y + rx * 0.06, rx * 0.78, rx * 0.22, "#b6b6c8", line=0))
    for _ in range(20):
        a.add(a.circle(rnd.uniform(10, w - 10), rnd.uniform(h + 40, 950), rnd.uniform(2, 4), MOON_DARK, line=0))


def rocket(a: Art) -> None:
    """The space ship on its fins, 120x200, nose up."""
    a.add(a.shadow(60, 194, 50, 6, opacity=0.3))
    for side in (-1, 1):
        fin = (f"M{60 + side * 22},112 C{60 + side * 44},124 {60 + side * 52},150 {60 + side * 52},190"
               f" L{60 + side * 26},168 Z")
        a.add(a.path(fin, RED))
    a.add(a.path("M44,176 L76,176 L82,192 L38,192 Z", STEEL_DARK))
    body = "M60,6 C88,30 94,80 86,150 C84,164 80,176 76,178 L44,178 C40,176 36,164 34,150 C26,80 32,30 60,6 Z"
    a.add(a.path(body, WHITE, line=0))
    a.add(a.path("M66,14 C86,40 90,90 84,150 C82,164 78,174 74,178 L62,178 C70,130 72,60 66,14 Z", "#dde2ea", line=0))
    a.add(a.path("M60,6 C72,16 80,28 84,42 L36,42 C40,28 48,16 60,6 Z", RED, line=0))
    a.add(a.path("M33,128 L87,128 L86,140 L34,140 Z", RED, line=0))
    a.add(a.path("M36,42 L84,42 M33,128 L87,128 M34,140 L86,140", line=0.7))
    a.add(a.path(body))
    a.add(a.circle(60, 80, 18, STEEL))
    a.add(a.circle(60, 80, 11, CYAN, line=0.7))
    a.add(a.path("M54,74 C57,71 61,71 63,72", line=0.5, color=WHITE))
    a.add(a.path("M55,150 L65,150 L65,192 L55,192 Z", RED))
