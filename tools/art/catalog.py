"""Every art file: name -> (drawing, design box, shown size in canvas pixels)."""

import backdrops
import characters
import icons
import moonbase
import props
import things

CATALOG = {
    "chicken": (characters.chicken, (128, 128), (134, 134)),
    "app_icon": (characters.app_icon, (128, 128), (128, 128)),
    "suit_chicken": (characters.suit_chicken, characters.SUIT_BOX, (110, 130)),
    "bob": (characters.bob, (160, 160), (110, 110)),
    "backdrop": (backdrops.farm, (540, 960), (540, 960)),
    "moon_backdrop": (backdrops.moon, (540, 960), (540, 960)),
    "backdrop_side": (backdrops.farm_side, (backdrops.SIDE_W, 960), (backdrops.SIDE_W, 960)),
    "moon_backdrop_side": (backdrops.moon_side, (backdrops.SIDE_W, 960), (backdrops.SIDE_W, 960)),
    "rocket": (backdrops.rocket, (120, 200), (120, 200)),
    "egg": (things.egg, (100, 125), (36, 45)),
    "egg_golden": (things.golden_egg, (100, 125), (36, 45)),
    "moon_chicken": (moonbase.moon_chicken, (128, 128), (134, 134)),
    "egg_moon": (moonbase.moon_egg, (100, 125), (36, 45)),
    "egg_pure": (moonbase.pure_egg, (100, 125), (36, 45)),
}

for _name, _draw in icons.ICONS.items():
    CATALOG[f"icon_{_name}"] = (_draw, (icons.BOX, icons.BOX), (48, 48))

for _name, _draw in moonbase.ICONS.items():
    CATALOG[f"icon_{_name}"] = (_draw, (icons.BOX, icons.BOX), (48, 48))

for _name, (_draw, (_w, _h)) in {**props.PROPS, **moonbase.PROPS}.items():
    _box = (_w * props.U, _h * props.U)
    CATALOG[_name] = (_draw, _box, _box)
