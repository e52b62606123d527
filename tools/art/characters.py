"""The chickens: the farm hen, the hen in a suit and Bob, the tutorial host."""

import things
from svgkit import (
    FEATHER,
    FEATHER_SHADE,
    ORANGE,
    ORANGE_DARK,
    OUTLINE,
    PINK,
    RED,
    RED_DARK,
    SUIT,
    SUIT_DARK,
    WHITE,
    BLUE,
    BLUE_DARK,
    MEADOW,
    MEADOW_DARK,
    SKY,
    SKY_LIGHT,
    Art,
)

# The hen is drawn in a 128x128 box, facing right, feet on y=116.
HEN_BOX = 128
TAIL = (
    "M38,74 C24,64 14,50 12,34 C20,38 25,43 28,48 C25,38 27,29 33,22"
    " C38,30 40,38 41,45 C43,38 47,33 53,30 C54,44 54,56 52,66 Z"
)


def _legs(a: Art) -> list[str]:
    out = []
    for x0, x1 in ((54, 52), (72, 74)):
        out += a.tube(f"M{x0},96 L{x1},112", ORANGE, 4)
        out += a.tube(f"M{x1 - 7},116 L{x1},112 L{x1 + 8},116 M{x1},112 L{x1 + 1},117", ORANGE, 3)
    return out


def _comb(a: Art) -> list[str]:
    bumps = [("circle", dict(cx=cx, cy=cy, r=r)) for cx, cy, r in ((78, 25, 6.5), (88, 19, 8), (98, 25, 6.5))]
    return a.union(bumps, RED)


def _head_features(a: Art, shades: bool) -> list[str]:
    out = [
        a.poly([(105, 41), (121, 47), (105, 54)], ORANGE),
        a.path("M105,48 L120,47.5", line=0.5),
        a.path("M103,55 C109,56 110,64 105,67 C101,65 100,59 103,55 Z", RED),
    ]
    if shades:
        # Sunglasses: the suit chicken is the coolest bird on the farm.
        out += [
            a.path("M74,40 L88,38", line=1.2),
            a.path("M86,35 L108,35 L106,44 C104,48 92,48 89,45 Z", SUIT_DARK, line=0.9),
            a.path("M92,38 L98,38", line=0.7, color=WHITE),
        ]
    else:
        out += [
            a.circle(95, 42, 4.2, OUTLINE, line=0),
            a.circle(96.4, 40.6, 1.5, WHITE, line=0),
        ]
    out.append(a.circle(92, 53, 3.6, PINK, line=0, opacity=0.6))
    return out


def _body_shapes(body_fill: str) -> list:
    return [
        ("path", dict(d=TAIL), FEATHER),
        ("ellipse", dict(cx=62, cy=76, rx=41, ry=28), body_fill),
        ("ellipse", dict(cx=82, cy=62, rx=17, ry=19), FEATHER),
        ("circle", dict(cx=88, cy=45, r=20), FEATHER),
    ]


def hen(a: Art, suit: bool = False) -> None:
    a.add(a.shadow(64, 116, 40, 6))
    a.add(*_legs(a))
    a.add(*_comb(a))
    a.add(*a.union(_body_shapes(SUIT if suit else FEATHER), FEATHER))
    if not suit:
        # Belly shade and the tail's inner feathers.
        a.add(
            a.path("M26,88 C40,104 78,108 100,88 C96,100 78,106 60,105 C44,104 32,98 26,88 Z", FEATHER_SHADE, line=0),
            a.path("M26,50 C30,56 34,62 38,66 M36,38 C38,48 40,56 42,64", line=0.6),
        )
    # The neck is redrawn so it sits in front of the body's shading.
    a.add(a.ellipse(82, 62, 16.2, 18, FEATHER, line=0))
    a.add(a.circle(88, 45, 19.2, FEATHER, line=0))
    a.add(*_wing(a, suit))
    if suit:
        a.add(*_suit(a))
    a.add(*_head_features(a, shades=suit))
    if suit:
        a.add(*_bow_tie(a))


def _wing(a: Art, suit: bool) -> list[str]:
    fill = SUIT_DARK if suit else FEATHER_SHADE
    d = (
        "M82,74 C82,62 68,58 56,62 C46,65 38,74 34,86 C38,85 41,86 43,88"
        " C44,91 48,93 52,92 C54,95 60,96 64,94 C76,92 82,84 82,74 Z"
    )
    out = [a.path(d, fill)]
    if not suit:
        out.append(a.path("M48,80 C56,80 64,78 70,72 M54,88 C62,88 70,84 74,78", line=0.55))
    return out


def _suit(a: Art) -> list[str]:
    # Shirt front between the lapels, on the chest that faces right.
    return [
        a.path("M80,64 L100,64 C103,74 103,84 99,92 L92,100 C88,88 84,76 80,64 Z", WHITE, line=0.8),
        a.path("M78,62 L88,68 L84,76 L90,80 L86,100 C78,88 76,74 78,62 Z", SUIT_DARK, line=0.8),
        a.circle(94, 84, 1.8, OUTLINE, line=0),
        a.circle(95, 92, 1.8, OUTLINE, line=0),
    ]


def _bow_tie(a: Art) -> list[str]:
    return [
        a.poly([(90, 66), (80, 60), (80, 72)], RED, line=0.8),
        a.poly([(90, 66), (100, 60), (100, 72)], RED, line=0.8),
        a.circle(90, 66, 3, RED_DARK, line=0.8),
    ]


def chicken(a: Art) -> None:
    hen(a)


def app_icon(a: Art) -> None:
    """The game's icon in the desktop's menus: the hen and a golden egg on a tile of sky and meadow."""
    sky = a.linear(0, 8, 0, 90, [(0, SKY_LIGHT), (1, SKY)])
    a.add(a.rect(6, 6, 116, 116, sky, line=0, rx=24))
    a.add(a.path("M6,88 C40,78 88,78 122,88 L122,98 C122,111.25 111.25,122 98,122 L30,122 C16.75,122 6,111.25 6,98 Z", MEADOW, line=0))
    a.add(a.path("M6,104 C40,96 88,96 122,104 L122,98 C122,111.25 111.25,122 98,122 L30,122 C16.75,122 6,111.25 6,98 Z", MEADOW_DARK, line=0))
    a.add(a.rect(6, 6, 116, 116, line=1.0, rx=24))
    with a.local(22, 6, 0.86):
        hen(a)
    with a.local(10, 62, 0.4):
        things.golden_egg(a)


SUIT_BOX = (HEN_BOX, HEN_BOX * 13 / 11)  # taller: room for the top hat


def suit_chicken(a: Art) -> None:
    lift = SUIT_BOX[1] - HEN_BOX
    with a.local(0, lift, 1.0):
        hen(a, suit=True)
        # A top hat, worn at an angle.
        a.add(
            a.group(
                "rotate(-10 88 22)",
                a.rect(73, -14, 30, 36, SUIT_DARK),
                a.rect(74.5, 10, 27, 7, RED, line=0),
                a.path("M74,10 L102,10 M74,17 L102,17", line=0.5),
                a.ellipse(88, 22, 24, 5.5, SUIT_DARK),
            )
        )


def bob(a: Art) -> None:
    """Bob faces the player from the corner of the speech bubble, waving."""
    a.add(a.shadow(80, 152, 46, 6))
    # Waving wing behind the body, raised on the right.
    a.add(
        a.path(
            "M108,104 C110,84 126,64 150,58 C147,66 152,71 146,77 C151,83 146,90 140,92"
            " C142,101 132,109 114,116 Z",
            FEATHER_SHADE,
        )
    )
    a.add(a.path("M124,88 C130,80 136,74 142,70 M124,100 C130,96 134,94 138,92", line=0.6))
    comb = [("circle", dict(cx=cx, cy=cy, r=r)) for cx, cy, r in ((66, 26, 9), (80, 19, 10.5), (94, 26, 9))]
    a.add(*a.union(comb, RED))
    body = [
        ("ellipse", dict(cx=80, cy=112, rx=42, ry=38)),
        ("circle", dict(cx=80, cy=66, r=38)),
    ]
    a.add(*a.union(body, FEATHER))
    a.add(a.path("M42,120 C52,146 108,146 118,120 C112,138 96,146 80,146 C64,146 48,138 42,120 Z", FEATHER_SHADE, line=0))
    # Left wing resting on the belly.
    a.add(a.path("M44,100 C34,112 36,128 50,134 C56,124 56,110 44,100 Z", FEATHER_SHADE))
    # Blue neckerchief, Bob's trademark.
    a.add(a.path("M52,96 C66,104 94,104 108,96 L104,106 C92,112 68,112 56,106 Z", BLUE))
    a.add(a.poly([(72, 106), (88, 106), (80, 124)], BLUE))
    a.add(a.path("M76,110 L80,118 L84,110", line=0.5, color=BLUE_DARK))
    # Face: big friendly eyes, open smiling beak, rosy cheeks.
    for x in (64, 96):
        a.add(a.ellipse(x, 60, 8, 10, WHITE, line=0.8))
        a.add(a.circle(x + 1.5, 62, 5, OUTLINE, line=0))
        a.add(a.circle(x + 3, 59.5, 1.8, WHITE, line=0))
        a.add(a.path(f"M{x - 8},44 Q{x},39 {x + 8},44", line=0.7))
    a.add(a.path("M68,74 L92,74 L80,84 Z", ORANGE))
    a.add(a.path("M71,80 C74,92 86,92 89,80 L80,84 Z", ORANGE_DARK))
    a.add(a.path("M78,88 C78,96 82,96 82,88 Z", RED, line=0.6))
    for x in (52, 108):
        a.add(a.circle(x, 78, 6, PINK, line=0, opacity=0.6))
