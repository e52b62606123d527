"""Button icons: a 96x96 design box shown at 48 px, kept inside the circle of a
round button (content within about 10..86), transparent around it."""

import things as t
from svgkit import (
    BLUE,
    BLUE_DARK,
    CREAM,
    FEATHER,
    GOLD,
    GOLD_DARK,
    GREEN,
    GREEN_DARK,
    MOON,
    MOON_DARK,
    ORANGE,
    ORANGE_DARK,
    OUTLINE,
    RED,
    RED_DARK,
    STEEL,
    STEEL_DARK,
    WHITE,
    WOOD,
    WOOD_DARK,
    Art,
)

BOX = 96


def upgrade(a: Art) -> None:
    arrow = [(48, 8), (86, 46), (64, 46), (64, 86), (32, 86), (32, 46), (10, 46)]
    a.add(a.poly(arrow, GREEN, line=0))
    a.add(a.poly([(48, 8), (86, 46), (64, 46), (64, 86), (48, 86)], GREEN_DARK, line=0))
    a.add(a.poly(arrow))


def shop(a: Art) -> None:
    a.add(a.rect(16, 44, 64, 42, CREAM))
    a.add(a.rect(38, 58, 20, 28, WOOD))
    a.add(a.rect(20, 50, 12, 12, BLUE, line=0.7))
    a.add(a.rect(64, 50, 12, 12, BLUE, line=0.7))
    # Striped awning: five stripes, each ending in one scallop.
    for i in range(5):
        top0, top1 = 12 + 14.4 * i, 12 + 14.4 * (i + 1)
        bot0, bot1 = 8 + 16 * i, 8 + 16 * (i + 1)
        scallop = f"C{bot1},50 {bot0},50 {bot0},40"
        a.add(a.path(f"M{top0:.1f},14 L{top1:.1f},14 L{bot1},40 {scallop} Z", (RED, WHITE)[i % 2], line=0))
    a.add(a.path(
        "M12,14 L84,14 L88,40 C88,50 72,50 72,40 C72,50 56,50 56,40 C56,50 40,50 40,40"
        " C40,50 24,50 24,40 C24,50 8,50 8,40 Z"
    ))


def stats(a: Art) -> None:
    for x, top, color in ((14, 52, BLUE), (38, 30, GOLD), (62, 14, GREEN)):
        a.add(a.rect(x, top, 20, 80 - top, color))
    a.add(a.line(8, 82, 88, 82))


def settings(a: Art) -> None:
    d = t.gear_d(48, 48, 40, 30, 13, teeth=8)
    a.add(a.path(d, STEEL, fill_rule="evenodd"))
    a.add(a.circle(48, 48, 22, line=0.5, color=STEEL_DARK))


def eggshop(a: Art) -> None:
    for x, y, gold in ((20, 14, False), (46, 8, True), (30, 28, False)):
        with a.local(x, y, 0.3):
            (t.golden_egg if gold else t.egg)(a)
    a.add(a.path("M8,50 L88,50 L78,88 L18,88 Z", WOOD))
    a.add(a.path("M16,64 L80,64 M20,76 L76,76", line=0.5, color=WOOD_DARK))
    a.add(a.path("M28,52 L32,86 M48,52 L48,86 M68,52 L64,86", line=0.5, color=WOOD_DARK))
    a.add(a.rect(4, 44, 88, 10, WOOD_DARK, rx=4))


def _cloud_d(dx=0.0, dy=0.0) -> str:
    return (
        f"M{22 + dx},{74 + dy} C{8 + dx},{74 + dy} {6 + dx},{54 + dy} {20 + dx},{50 + dy}"
        f" C{20 + dx},{34 + dy} {40 + dx},{28 + dy} {50 + dx},{38 + dy}"
        f" C{58 + dx},{24 + dy} {82 + dx},{30 + dy} {78 + dx},{50 + dy}"
        f" C{92 + dx},{52 + dy} {92 + dx},{74 + dy} {76 + dx},{74 + dy} Z"
    )


def cloud(a: Art) -> None:
    a.add(a.path(_cloud_d(), WHITE))
    a.add(*a.tube("M48,66 L48,46 M39,54 L48,45 L57,54", BLUE, 5))


def nowifi(a: Art) -> None:
    for r in (38, 25):
        a.add(*a.tube(f"M{48 - r * 0.8},{72 - r * 0.6} A{r},{r} 0 0 1 {48 + r * 0.8},{72 - r * 0.6}", STEEL, 7))
    a.add(a.circle(48, 72, 7, STEEL))
    a.add(*a.tube("M16,16 L80,80", RED, 7))


def ad(a: Art) -> None:
    """The 2x reward: a round play badge with a big 2x drawn in strokes."""
    a.add(a.circle(48, 48, 40, ORANGE_DARK, line=0))
    a.add(a.circle(45, 44, 36, ORANGE, line=0))
    a.add(a.circle(48, 48, 40))
    a.add(*a.tube("M18,34 C20,22 40,22 40,34 C40,44 20,50 18,62 L42,62", WHITE, 6, line=0.7))
    a.add(*a.tube("M58,44 L76,62 M76,44 L58,62", WHITE, 6, line=0.7))
    a.add(a.poly([(42, 70), (56, 77), (42, 84)], WHITE, line=0.6))


def loading(a: Art) -> None:
    """An ad on its way: three quarters of a ring with a bright head; the game turns it."""
    a.add(*a.tube("M48,10 A38,38 0 1 1 10,48", GOLD, 9, line=0.7))
    a.add(a.circle(48, 10, 8, ORANGE, line=0.7))


def free(a: Art) -> None:
    with a.local(3, 4, 1.0):
        t.gift(a)


def _note(a: Art, color) -> None:
    a.add(*a.tube("M36,66 L36,20 L74,12 L74,58", color, 6))
    a.add(*a.tube("M36,28 L74,20", color, 10))
    a.add(a.ellipse(28, 68, 12, 9, color, transform="rotate(-20 28 68)"))
    a.add(a.ellipse(66, 60, 12, 9, color, transform="rotate(-20 66 60)"))


def music_on(a: Art) -> None:
    _note(a, BLUE)


def music_off(a: Art) -> None:
    _note(a, STEEL)
    a.add(*a.tube("M14,14 L82,82", RED, 7))


def close(a: Art) -> None:
    a.add(*a.tube("M24,24 L72,72 M72,24 L24,72", RED, 12))


def moon(a: Art) -> None:
    d = "M58,10 C30,12 12,34 14,56 C16,76 34,90 56,88 C70,86 80,80 86,70 C62,74 42,58 42,38 C42,26 48,16 58,10 Z"
    a.add(a.path(d, MOON))
    a.add(a.circle(32, 62, 6, MOON_DARK, line=0.5))
    a.add(a.circle(46, 78, 4, MOON_DARK, line=0.5))
    a.add(t.star(a, 72, 30, 12, GOLD, line=0.7))


def trophy(a: Art) -> None:
    a.add(*a.tube("M24,24 C6,24 8,50 30,52 M72,24 C90,24 88,50 66,52", GOLD_DARK, 5))
    a.add(a.path("M22,12 L74,12 L72,38 C70,56 58,62 48,62 C38,62 26,56 24,38 Z", GOLD))
    a.add(a.path("M58,14 L72,14 L70,38 C68,52 60,58 54,60 C60,50 60,30 58,14 Z", GOLD_DARK, line=0))
    a.add(a.path("M22,12 L74,12 L72,38 C70,56 58,62 48,62 C38,62 26,56 24,38 Z"))
    a.add(a.rect(42, 62, 12, 10, GOLD_DARK))
    a.add(a.rect(26, 72, 44, 14, WOOD, rx=3))
    a.add(t.star(a, 48, 34, 10, WHITE, line=0.5))


def medal(a: Art) -> None:
    a.add(a.poly([(26, 6), (44, 6), (56, 44), (38, 44)], BLUE))
    a.add(a.poly([(70, 6), (52, 6), (40, 44), (58, 44)], RED))
    a.add(a.circle(48, 62, 26, GOLD))
    a.add(a.circle(48, 62, 17, GOLD_DARK, line=0.5))
    a.add(t.star(a, 48, 62, 12, GOLD, line=0.5))


def language(a: Art) -> None:
    a.add(a.circle(48, 48, 38, BLUE))
    a.add(a.path("M30,20 C20,30 24,44 36,46 C44,48 40,60 48,64 C54,56 52,46 58,40 C52,32 44,34 40,26 Z", GREEN))
    a.add(a.path("M62,60 C70,56 78,60 80,66 C74,74 66,76 60,72 Z", GREEN))
    a.add(a.ellipse(48, 48, 16, 38, line=0.5, color=BLUE_DARK))
    a.add(a.path("M10,48 L86,48 M16,30 L80,30 M16,66 L80,66", line=0.5, color=BLUE_DARK))
    a.add(a.circle(48, 48, 38))


def chicken(a: Art) -> None:
    comb = [("circle", dict(cx=cx, cy=cy, r=r)) for cx, cy, r in ((36, 20, 9), (50, 14, 10), (64, 20, 9))]
    a.add(*a.union(comb, RED))
    a.add(a.circle(48, 52, 32, FEATHER))
    a.add(a.poly([(74, 46), (92, 54), (74, 62)], ORANGE))
    a.add(a.path("M70,64 C78,66 78,78 72,80 C66,78 66,70 70,64 Z", RED))
    a.add(a.circle(60, 44, 5, OUTLINE, line=0))
    a.add(a.circle(61.5, 42.5, 1.8, WHITE, line=0))


def egg(a: Art) -> None:
    with a.local(18, 8, 0.64):
        t.egg(a)


def tap(a: Art) -> None:
    """A finger tapping, with the ripple it makes."""
    a.add(a.path("M16,26 A24,14 0 0 1 64,26", line=0.8, color=GOLD_DARK))
    a.add(a.path("M24,30 A16,8 0 0 1 56,30", line=0.8, color=GOLD_DARK))
    hand = (
        "M34,28 C34,20 46,20 46,28 L46,50 C46,44 58,44 58,52 C58,46 70,46 70,54 C70,48 82,50 82,58"
        " L82,70 C82,84 72,92 58,92 L50,92 C40,92 34,86 28,78 L16,62 C12,56 20,50 26,56 L34,64 Z"
    )
    a.add(a.path(hand, "#ffd9b0"))
    a.add(a.path("M58,54 L58,64 M70,56 L70,66", line=0.5))


def forage(a: Art) -> None:
    a.add(a.ellipse(48, 74, 40, 16, "#e2b85a"))
    a.add(a.path("M10,72 L22,64 M26,80 L36,70 M60,80 L70,70 M74,70 L86,64", line=0.5, color=WOOD))
    with a.local(26, 10, 0.44):
        t.golden_egg(a)
    a.add(a.path("M16,74 C30,90 66,90 80,74", line=0.5, color=WOOD))


def hay(a: Art) -> None:
    with a.local(6, 24, 0.84):
        t.hay_bale(a)


def shovel(a: Art) -> None:
    with a.local(66, 2, 0.64, rot=35):
        t.shovel(a)


def broom(a: Art) -> None:
    with a.local(68, 0, 0.58, rot=35):
        t.broom(a)


def barrel(a: Art) -> None:
    with a.local(14, 8, 0.85):
        t.barrel(a)


def eggdec(a: Art) -> None:
    with a.local(18, 8, 0.64):
        t.decorated_egg(a)


def tree(a: Art) -> None:
    with a.local(10, 2, 0.58):
        t.golden_tree(a, 3)


def fertilizer(a: Art) -> None:
    with a.local(10, 6, 0.84):
        t.fertilizer_sack(a)


def lantern(a: Art) -> None:
    with a.local(16, 4, 0.92):
        t.lantern(a)


def chat(a: Art) -> None:
    """Two speech bubbles: the players' chat server."""
    a.add(a.path("M40,14 L80,14 C88,14 92,18 92,26 L92,46 C92,54 88,58 80,58 L78,58 L80,70 L66,58 L40,58"
                 " C32,58 28,54 28,46 L28,26 C28,18 32,14 40,14 Z", BLUE))
    a.add(a.path("M14,36 L54,36 C62,36 66,40 66,48 L66,66 C66,74 62,78 54,78 L32,78 L18,90 L20,78"
                 " L14,78 C8,78 4,74 4,66 L4,48 C4,40 8,36 14,36 Z", WHITE))
    for x in (20, 35, 50):
        a.add(a.circle(x, 57, 4.5, OUTLINE, line=0))


def members(a: Art) -> None:
    """A heart with a gold star: supporting the studio."""
    heart = "M48,86 C30,72 8,58 8,36 C8,20 20,10 32,10 C40,10 45,15 48,20 C51,15 56,10 64,10 C76,10 88,20 88,36 C88,58 66,72 48,86 Z"
    a.add(a.path(heart, RED_DARK, line=0))
    a.add(a.path("M46,80 C30,68 12,56 12,36 C12,22 22,14 32,14 C40,14 44,19 47,24 C50,19 55,14 63,14"
                 " C74,14 82,22 82,34 C82,54 64,68 46,80 Z", RED, line=0))
    a.add(a.ellipse(26, 30, 6, 9, WHITE, line=0, opacity=0.7, transform="rotate(30 26 30)"))
    a.add(a.path(heart))
    a.add(t.star(a, 66, 66, 18, GOLD, line=0.8))


ICONS = {
    "upgrade": upgrade,
    "shop": shop,
    "stats": stats,
    "settings": settings,
    "eggshop": eggshop,
    "cloud": cloud,
    "nowifi": nowifi,
    "ad": ad,
    "free": free,
    "loading": loading,
    "music_on": music_on,
    "music_off": music_off,
    "close": close,
    "moon": moon,
    "trophy": trophy,
    "medal": medal,
    "language": language,
    "chicken": chicken,
    "egg": egg,
    "tap": tap,
    "forage": forage,
    "hay": hay,
    "shovel": shovel,
    "broom": broom,
    "barrel": barrel,
    "eggdec": eggdec,
    "tree": tree,
    "fertilizer": fertilizer,
    "lantern": lantern,
    "chat": chat,
    "members": members,
}
