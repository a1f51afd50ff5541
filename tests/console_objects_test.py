#!/usr/bin/env python3
"""Console programs keep the window layer closed: streams, string lists,
records, the registry and the application's settings work with an engine
that has no window layer beside it, while the clipboard asks for one."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"

CONSOLE = r"""
.code
  declare new scalar memorystream 0
  declare new scalar stringlist 0
  declare new scalar registry 0
  declare new scalar notifyicon 0
  member stringlist 0 split [lit str "b,a"] [lit str ","]
  member stringlist 0 sorted [lit long 1]
  member stringlist 0 savetostream memorystream obj 0 0
  member filestream 0 open [lit str "out.txt"] [lit long 65535]
  member filestream 0 copyfrom memorystream obj 0 0 [lit long 0] 0
  member filestream 0 close
  member registry 0 openkey [lit str "Software\\Basil"] [lit long 1]
  member registry 0 writestring [lit str "Name"] [lit str "console"]
  member notifyicon 0 tip [lit str "tip"]
  member application 0 title [lit str "Console"]
  member application 0 hintcolor [lit long 255]
  member application 0 icon [lit long 0]
  member application 0 minimize
  print.stdout [member registry 0 readstring [lit str "Name"]] no
  print.stdout [lit str " "] no
  print.stdout [member stringlist 0 text] no
  print.stdout [member application 0 title] yes
"""

CLIPBOARD = r"""
.code
  member clipboard 0 text [lit str "x"]
"""


class ConsoleObjects(unittest.TestCase):
    def setUp(self):
        if os.path.exists("/usr/local/lib/basil/libbasil-qt.so"):
            self.skipTest("an installed window layer would be found")
        self.tmp = tempfile.TemporaryDirectory()
        # The engine alone, with no window layer beside it.
        self.basil = os.path.join(self.tmp.name, "basil")
        shutil.copy(os.path.join(BUILD, "basil"), self.basil)
        self.env = dict(os.environ, BASIL_REGISTRY=os.path.join(self.tmp.name, "registry"))
        self.env.pop("BASIL_GUI", None)

    def tearDown(self):
        self.tmp.cleanup()

    def run_program(self, source):
        src = os.path.join(self.tmp.name, "p.basm")
        with open(src, "w") as f:
            f.write(source)
        image = os.path.join(self.tmp.name, "p.img")
        subprocess.run([os.path.join(BUILD, "basil-asm"), src, "-o", image], check=True)
        return subprocess.run([self.basil, image], capture_output=True, env=self.env, cwd=self.tmp.name, timeout=60)

    def test_console_objects_need_no_window_layer(self):
        r = self.run_program(CONSOLE)
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertEqual(r.stdout, b"console a\r\nb\r\nConsole\n")
        with open(os.path.join(self.tmp.name, "out.txt"), "rb") as f:
            self.assertEqual(f.read(), b"a\r\nb\r\n")

    def test_the_clipboard_opens_the_window_layer(self):
        r = self.run_program(CLIPBOARD)
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"The window layer is not available", r.stderr)


if __name__ == "__main__":
    unittest.main()
