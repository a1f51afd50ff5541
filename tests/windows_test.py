#!/usr/bin/env python3
"""Windowed programs as a user sees them: pictures of forms compared with
stored ones (offscreen), and the windowed demo on a real X display (Xvfb).

Set BASIL_UPDATE_GOLDEN=1 to store new pictures after a deliberate change
of how forms look."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
BASIL = os.path.join(BUILD, "basil")
ASM = os.path.join(BUILD, "basil-asm")
DIFF = os.path.join(BUILD, "basil-imagediff")
GOLDEN = os.path.join(SOURCE, "tests", "windows", "golden")


def env_for(**extra):
    env = dict(os.environ)
    for name in ("BASIL_GUI", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    env["BASIL_MODAL_TIMEOUT"] = "60000"
    env.update(extra)
    return env


class Windows(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def assemble(self, source):
        image = os.path.join(self.tmp, os.path.basename(source) + ".img")
        subprocess.run([ASM, source, "-o", image], check=True)
        return image

    def compare(self, got, name):
        want = os.path.join(GOLDEN, name)
        if os.environ.get("BASIL_UPDATE_GOLDEN"):
            shutil.copy(got, want)
            return
        d = subprocess.run([DIFF, got, want], capture_output=True, text=True)
        self.assertEqual(d.returncode, 0, "%s: %s%s" % (name, d.stdout, d.stderr))

    def run_offscreen(self, source, script=None, timeout=60, **extra):
        """Runs a program offscreen, driven by the input script's text (or by
        a BASIL_INPUT_SCRIPT given in extra), and checks it ends well."""
        image = self.assemble(os.path.join(SOURCE, source))
        env = dict(QT_QPA_PLATFORM="offscreen", **extra)
        if script is not None:
            env["BASIL_INPUT_SCRIPT"] = os.path.join(self.tmp, "input.txt")
            with open(env["BASIL_INPUT_SCRIPT"], "w") as f:
                f.write(script)
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=timeout, env=env_for(**env))
        self.assertEqual(r.returncode, 0, r.stderr)

    def shot_matches(self, source, script, picture, files=(), **extra):
        """The program's picture, taken by its script, matches the stored one.
        `files` are copied from tests/windows/ beside the program first."""
        for name in files:
            shutil.copy(os.path.join(SOURCE, "tests", "windows", name), self.tmp)
        self.run_offscreen(source, script, **extra)
        self.compare(os.path.join(self.tmp, picture), picture)

    def test_pictures_match_the_stored_ones(self):
        self.run_offscreen("tests/windows/golden.basm", "idle 1\nshot form 0 form0.png\nshot form 1 form1.png\n")
        for name in ("form0.png", "form1.png"):
            self.compare(os.path.join(self.tmp, name), name)

    def test_drawing_matches_the_stored_picture(self):
        # The drawing demo's scene with two dots clicked onto it: shapes,
        # fills, text and pictures through the canvas, offscreen.
        self.shot_matches("examples/drawing.basm",
                          "idle 2\nclick form 0 30 200\nclick form 0 60 210\nshot form 0 drawing.png\nclose form 0\n",
                          "drawing.png")

    def test_sprites_frame_matches_the_stored_picture(self):
        # The sprites demo's last frame of its first round: patterns of an
        # image list drawn on a draw surface by a frame timer, then flipped.
        self.shot_matches("examples/sprites.basm", "wait 5000\nshot form 0 sprites.png\nclose form 0\n", "sprites.png",
                          TMPDIR=self.tmp)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "basil-sprites-key.wav")), "the sound's file is left behind")

    def test_sprites_demo_plays_its_sound_on_a_key(self):
        # Driven by its own input: a round, a key that plays the blip (on a
        # machine without a sound device, silently) and starts a second
        # round, then the close button.
        self.run_offscreen("examples/sprites.basm", TMPDIR=self.tmp,
                           BASIL_INPUT_SCRIPT=os.path.join(SOURCE, "examples", "sprites.input"))

    def test_cube_frame_matches_the_stored_picture(self):
        # The cube demo's last frame of its first turn: a mesh built from
        # faces, wrapped with an embedded texture, lit and turned by a frame
        # timer, rendered by the software renderer and flipped. The turn is
        # a fixed 60 steps, so only the renderer's rounding can differ.
        self.shot_matches("examples/cube.basm", "wait 8000\nshot form 0 cube.png\nclose form 0\n", "cube.png",
                          TMPDIR=self.tmp)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "basil-cube.bmp")), "the texture's file is left behind")

    def test_controls_match_the_stored_picture(self):
        self.shot_matches("tests/windows/controls.basm", "idle 1\nshot form 0 controls.png\n", "controls.png")

    def test_looks_match_the_stored_picture(self):
        # Glyph layouts and spacings, the simple combo box, tree lines,
        # buttons, node images and an unfocused selection.
        self.shot_matches("tests/windows/looks.basm", "idle 1\nshot form 0 looks.png\n", "looks.png",
                          files=("glyph.bmp", "nodes.bmp", "states.bmp"))

    def test_grids_match_the_stored_picture(self):
        # Fixed cells in place over scrolled ones; grid lines by kind.
        self.shot_matches("tests/windows/grids.basm", "idle 1\nshot form 0 grids.png\n", "grids.png")

    def test_oval_glyphs_match_the_stored_picture(self):
        # A glyph's transparent colour: its bottom-left pixel's, or the one given.
        self.shot_matches("tests/windows/ovals.basm", "idle 1\nshot form 0 ovals.png\n", "ovals.png",
                          files=("glyph.bmp",))

    def test_tabs_match_the_stored_picture(self):
        # Hot tracking under the mouse; flat buttons with separators.
        self.shot_matches("tests/windows/tabs.basm", "idle 1\nmove tabcontrol 0 125 12\nshot form 0 tabs.png\n",
                          "tabs.png")

    def test_tab_rows_match_the_stored_picture(self):
        # A scrolled row with its arrows, rows, tabs on the left, rows opposite.
        self.shot_matches("tests/windows/tab_rows.basm", "idle 1\nshot form 0 tab_rows.png\n", "tab_rows.png")

    def test_list_view_matches_the_stored_picture(self):
        self.shot_matches("tests/windows/list_view.basm", "idle 1\nshot form 0 list_view.png\n", "list_view.png")

    def test_notes_demo_matches_the_stored_picture(self):
        # The demo drives itself and takes its own picture half-way.
        examples = os.path.join(SOURCE, "examples")
        self.run_offscreen("examples/notes.basm", timeout=120,
                           BASIL_INPUT_SCRIPT=os.path.join(examples, "notes.input"),
                           BASIL_DIALOG_SCRIPT=os.path.join(examples, "notes.dialogs"))
        self.compare(os.path.join(self.tmp, "notes.png"), "notes.png")

    def test_bars_demo_matches_the_stored_picture(self):
        # Tabs, a track bar moved by a click driving a bar and a pie gauge,
        # an oval button and a status bar of fixed panels; the demo drives
        # itself and takes its own picture.
        self.run_offscreen("examples/bars.basm", timeout=120,
                           BASIL_INPUT_SCRIPT=os.path.join(SOURCE, "examples", "bars.input"))
        self.compare(os.path.join(self.tmp, "bars.png"), "bars.png")

    def test_demo_on_an_x_display(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            self.skipTest("Xvfb is not installed")
        display = None
        for n in range(90, 120):
            if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
                display = n
                break
        server = subprocess.Popen([xvfb, ":%d" % display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % display):
                    break
                time.sleep(0.05)
            image = self.assemble(os.path.join(SOURCE, "examples", "window.basm"))
            examples = os.path.join(SOURCE, "examples")
            r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=120,
                               env=env_for(DISPLAY=":%d" % display, BASIL_SCREENSHOTS=self.tmp,
                                           BASIL_INPUT_SCRIPT=os.path.join(examples, "window.input"),
                                           BASIL_DIALOG_SCRIPT=os.path.join(examples, "window.dialogs")))
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(b"a picture of form 1", r.stderr)
            # On a display the window manager draws the frame: the picture is
            # the window's own contents. The demo sizes its client area to
            # 360 x 160 before it adds the menu bar, which then takes its
            # 19 pixels from the client area, as on the original platform.
            out = subprocess.run([DIFF, os.path.join(self.tmp, "form-0.png"), os.path.join(self.tmp, "form-0.png")],
                                 capture_output=True, text=True)
            self.assertEqual(out.stdout.strip(), "0 of %d pixels differ" % (360 * 160))
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    unittest.main()
