"""Tests of the art check, and the check run on the art in the repo.

    python3 -m unittest discover -s tools/art
"""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import check  # noqa: E402

GOOD = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 96 96">'
    '<defs><linearGradient id="g1"><stop offset="0" stop-color="#ffffff"/></linearGradient></defs>'
    '<g transform="scale(2)"><rect x="1" y="1" width="9" height="9" fill="url(#g1)" stroke="#3b2a20"/></g>'
    "</svg>"
)


def doc(body: str, size: str = 'width="48" height="48" viewBox="0 0 96 96"') -> str:
    return f'<svg xmlns="http://www.w3.org/2000/svg" {size}>{body}</svg>'


class LintTest(unittest.TestCase):
    def test_plain_shapes_and_gradients_pass(self):
        self.assertEqual(check.lint(GOOD), [])

    def test_what_the_game_would_draw_wrong_is_named(self):
        cases = [
            ("text", doc('<text x="1" y="1">2x</text>'), "<text> is not drawn"),
            ("filter", doc('<rect width="1" height="1" filter="url(#f)"/>'), "uses filter"),
            ("css class", doc('<rect width="1" height="1" class="a"/>'), "uses class"),
            ("inline css", doc('<rect width="1" height="1" style="fill:red"/>'), "uses style"),
            ("stylesheet", doc("<style>rect{fill:red}</style>"), "<style> is not drawn"),
            ("mask", doc('<mask id="m"/><rect width="1" height="1" mask="url(#m)"/>'), "<mask> is not drawn"),
            ("external file", doc('<image href="x.png" width="1" height="1"/>'), "<image> is not drawn"),
            ("use", doc('<use href="#a"/>'), "uses href"),
            ("missing gradient", doc('<rect width="1" height="1" fill="url(#nope)"/>'), "missing gradient #nope"),
            ("named colour", doc('<rect width="1" height="1" fill="red"/>'), "fill='red'"),
            ("rgb colour", doc('<circle r="1" stroke="rgb(1,2,3)"/>'), "stroke='rgb(1,2,3)'"),
            ("units", doc("", 'width="48px" height="48px" viewBox="0 0 96 96"'), "plain numbers"),
            ("no viewBox", doc("", 'width="48" height="48"'), "viewBox must be four numbers"),
            ("aspect", doc("", 'width="48" height="60" viewBox="0 0 96 96"'), "differ in aspect"),
            ("not xml", "<svg", "not well-formed"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                problems = check.lint(text)
                self.assertTrue(any(expected in p for p in problems), problems)


class SceneReferenceTest(unittest.TestCase):
    def test_sprite_art_and_button_icons_are_both_collected(self):
        scene = {"objects": [{"art": "a.svg"}, {"style": {"icon": "b.svg", "fill": "#fff6e0"}}, {"name": "x"}]}
        self.assertEqual(check.scene_references(scene), {"a.svg", "b.svg"})


class RepoArtTest(unittest.TestCase):
    def test_every_file_is_drawable_current_and_referenced_art_exists(self):
        files = sorted(check.ART.glob("*.svg"))
        self.assertTrue(files)
        problems = [f"{p.name}: {m}" for p in files for m in check.lint(p.read_text())]
        problems += check.stale_files() + check.missing_scene_art()
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
