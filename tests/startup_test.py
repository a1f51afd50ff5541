#!/usr/bin/env python3
"""Start-up of the engine in its two modes, and images that must not run."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
BASIL = os.path.join(BUILD, "basil")
ASM = os.path.join(BUILD, "basil-asm")

PRINT_HI = bytes([0, 59, 2, 0, 2, 0]) + b"hi" + bytes([11, 0, 0])  # print.stdout "hi" + LF, pad


def image(code):
    return bytes([0, 4, 0, 0, 0]) + code  # empty data block, then the code


def with_trailer(img, length=None):
    return img + (len(img) if length is None else length).to_bytes(4, "little")


class StartUp(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def file(self, name, data, mode=0o644):
        path = os.path.join(self.tmp.name, name)
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, mode)
        return path

    def run_basil(self, *args):
        return subprocess.run([BASIL, *args], capture_output=True, timeout=30)

    def test_runs_an_image_file(self):
        r = self.run_basil(self.file("p.img", with_trailer(image(PRINT_HI))))
        self.assertEqual((r.returncode, r.stdout), (0, b"hi\n"))

    def test_trailer_zero_exits_at_once(self):
        r = self.run_basil(self.file("p.img", image(PRINT_HI) + bytes(4)))
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, b"", b""))

    def test_trailer_larger_than_the_file(self):
        r = self.run_basil(self.file("p.img", with_trailer(image(PRINT_HI), 5000)))
        self.assertEqual(r.returncode, 2)
        self.assertEqual(r.stdout, b"")
        self.assertIn(b"basil: corrupt program image", r.stderr)
        self.assertIn(b"(image position", r.stderr)

    def test_corrupt_preamble_runs_nothing(self):
        bad = bytes([10, 200, 0, 0, 0]) + PRINT_HI  # skip block past the end
        r = self.run_basil(self.file("p.img", with_trailer(bad)))
        self.assertEqual((r.returncode, r.stdout), (2, b""))
        self.assertIn(b"skip block", r.stderr)

    def test_bound_program_gets_every_argument(self):
        source = self.file("p.basm", b'.code\nprint.stdout [lit str "bound"] yes\n')
        program = os.path.join(self.tmp.name, "prog")
        subprocess.run([ASM, source, "-o", program, "--bind", "--engine", BASIL], check=True)
        r = subprocess.run([program, "--help", "x"], capture_output=True, timeout=30)
        self.assertEqual((r.returncode, r.stdout), (0, b"bound\n"))
        # A bound program is still a runnable executable for the disassembler.
        d = subprocess.run([os.path.join(BUILD, "basil-dis"), program], capture_output=True)
        self.assertIn(b'print.stdout [ lit str "bound" ] yes', d.stdout)

    def test_bound_copy_finds_the_window_layer_beside_itself(self):
        """A windowed program's engine opens the plug-in next to its own
        executable (then at the installed place); without one, the first
        window is a clear error, and console programs never notice."""
        plugin = os.path.join(BUILD, "libbasil-qt.so")
        if not os.path.exists(plugin):
            self.skipTest("the Qt layer was not built")
        source = self.file("w.basm", b'.code\ndeclare new scalar form 0\n'
                           b'member form 0 caption [lit str "up"]\n'
                           b'print.stdout [member form 0 caption] yes\n')
        alone = os.path.join(self.tmp.name, "alone")
        os.mkdir(alone)
        program = os.path.join(alone, "prog")
        subprocess.run([ASM, source, "-o", program, "--bind", "--engine", BASIL], check=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        env.pop("BASIL_GUI", None)
        r = subprocess.run([program], capture_output=True, timeout=60, env=env)
        if not os.path.exists("/usr/local/lib/basil/libbasil-qt.so"):
            self.assertEqual(r.returncode, 1)
            self.assertIn(b"The window layer is not available (looked for " + alone.encode(), r.stderr)
        shutil.copy(plugin, alone)
        r = subprocess.run([program], capture_output=True, timeout=60, env=env)
        self.assertEqual((r.returncode, r.stdout), (0, b"up\n"))

    def test_help_version_and_usage(self):
        self.assertIn(b"usage: basil PROGRAM", self.run_basil("--help").stdout)
        self.assertTrue(self.run_basil("--version").stdout.startswith(b"basil "))
        r = self.run_basil()
        self.assertEqual(r.returncode, 2)
        self.assertIn(b"usage", r.stderr)
        r = self.run_basil(os.path.join(self.tmp.name, "missing"))
        self.assertEqual(r.returncode, 2)


if __name__ == "__main__":
    unittest.main()
