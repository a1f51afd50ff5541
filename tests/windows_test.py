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

    def test_pictures_match_the_stored_ones(self):
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "golden.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 form0.png\nshot form 1 form1.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        for name in ("form0.png", "form1.png"):
            got, want = os.path.join(self.tmp, name), os.path.join(GOLDEN, name)
            if os.environ.get("BASIL_UPDATE_GOLDEN"):
                shutil.copy(got, want)
                continue
            d = subprocess.run([DIFF, got, want], capture_output=True, text=True)
            self.assertEqual(d.returncode, 0, "%s: %s%s" % (name, d.stdout, d.stderr))

    def compare(self, got, name):
        want = os.path.join(GOLDEN, name)
        if os.environ.get("BASIL_UPDATE_GOLDEN"):
            shutil.copy(got, want)
            return
        d = subprocess.run([DIFF, got, want], capture_output=True, text=True)
        self.assertEqual(d.returncode, 0, "%s: %s%s" % (name, d.stdout, d.stderr))

    def test_drawing_matches_the_stored_picture(self):
        # The drawing demo's scene with two dots clicked onto it: shapes,
        # fills, text and pictures through the canvas, offscreen.
        image = self.assemble(os.path.join(SOURCE, "examples", "drawing.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 2\nclick form 0 30 200\nclick form 0 60 210\nshot form 0 drawing.png\nclose form 0\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "drawing.png"), "drawing.png")

    def test_sprites_frame_matches_the_stored_picture(self):
        # The sprites demo's last frame of its first round: patterns of an
        # image list drawn on a draw surface by a frame timer, then flipped.
        image = self.assemble(os.path.join(SOURCE, "examples", "sprites.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("wait 5000\nshot form 0 sprites.png\nclose form 0\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "sprites.png"), "sprites.png")

    def test_cube_frame_matches_the_stored_picture(self):
        # The cube demo's last frame of its first turn: a mesh built from
        # faces, wrapped with an embedded texture, lit and turned by a frame
        # timer, rendered by the software renderer and flipped. The turn is
        # a fixed 60 steps, so only the renderer's rounding can differ.
        image = self.assemble(os.path.join(SOURCE, "examples", "cube.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("wait 8000\nshot form 0 cube.png\nclose form 0\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script, TMPDIR=self.tmp))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "basil-cube.bmp")), "the texture's file is left behind")
        self.compare(os.path.join(self.tmp, "cube.png"), "cube.png")

    def test_controls_match_the_stored_picture(self):
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "controls.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 controls.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "controls.png"), "controls.png")

    def test_looks_match_the_stored_picture(self):
        # Glyph layouts and spacings, the simple combo box, tree lines,
        # buttons, node images and an unfocused selection.
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "looks.basm"))
        for picture in ("glyph.bmp", "nodes.bmp", "states.bmp"):
            shutil.copy(os.path.join(SOURCE, "tests", "windows", picture), self.tmp)
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 looks.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "looks.png"), "looks.png")
    def test_grids_match_the_stored_picture(self):
        # Fixed cells in place over scrolled ones; grid lines by kind.
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "grids.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 grids.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "grids.png"), "grids.png")

    def test_oval_glyphs_match_the_stored_picture(self):
        # A glyph's transparent colour: its bottom-left pixel's, or the one given.
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "ovals.basm"))
        shutil.copy(os.path.join(SOURCE, "tests", "windows", "glyph.bmp"), self.tmp)
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 ovals.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "ovals.png"), "ovals.png")

    def test_tabs_match_the_stored_picture(self):
        # Hot tracking under the mouse; flat buttons with separators.
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "tabs.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nmove tabcontrol 0 125 12\nshot form 0 tabs.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "tabs.png"), "tabs.png")

    def test_list_view_matches_the_stored_picture(self):
        image = self.assemble(os.path.join(SOURCE, "tests", "windows", "list_view.basm"))
        script = os.path.join(self.tmp, "input.txt")
        with open(script, "w") as f:
            f.write("idle 1\nshot form 0 list_view.png\n")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=60,
                           env=env_for(QT_QPA_PLATFORM="offscreen", BASIL_INPUT_SCRIPT=script))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "list_view.png"), "list_view.png")

    def test_notes_demo_matches_the_stored_picture(self):
        # The demo drives itself and takes its own picture half-way.
        image = self.assemble(os.path.join(SOURCE, "examples", "notes.basm"))
        examples = os.path.join(SOURCE, "examples")
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=120,
                           env=env_for(QT_QPA_PLATFORM="offscreen",
                                       BASIL_INPUT_SCRIPT=os.path.join(examples, "notes.input"),
                                       BASIL_DIALOG_SCRIPT=os.path.join(examples, "notes.dialogs")))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.compare(os.path.join(self.tmp, "notes.png"), "notes.png")

    def test_bars_demo_matches_the_stored_picture(self):
        # Tabs, a track bar moved by a click driving a bar and a pie gauge,
        # an oval button and a status bar of fixed panels; the demo drives
        # itself and takes its own picture.
        image = self.assemble(os.path.join(SOURCE, "examples", "bars.basm"))
        r = subprocess.run([BASIL, image], cwd=self.tmp, capture_output=True, timeout=120,
                           env=env_for(QT_QPA_PLATFORM="offscreen",
                                       BASIL_INPUT_SCRIPT=os.path.join(SOURCE, "examples", "bars.input")))
        self.assertEqual(r.returncode, 0, r.stderr)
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
