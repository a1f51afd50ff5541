#!/usr/bin/env python3
"""The registry store across runs: what one run writes the next one reads,
two runs writing at once lose nothing, and the store's default place is the
user's configuration folder, private to the user."""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
BASIL = os.path.join(BUILD, "basil")
ASM = os.path.join(BUILD, "basil-asm")

WRITER = r"""
.code
  declare new scalar registry 0
  declare new scalar long 0
  member registry 0 openkey [lit str "Software\\Basil\\Test"] [lit long 1]
  member registry 0 writestring [lit str "Greeting"] [lit str "caf\xe9 \x80 5"]
  member registry 0 writeinteger [lit str "Runs"] [member registry 0 readinteger [lit str "Runs"], lit long 1, add]
"""

FIRST_RUN = r"""
.code
  declare new scalar registry 0
  member registry 0 openkey [lit str "Software\\Basil\\Test"] [lit long 1]
  member registry 0 writeinteger [lit str "Runs"] [lit long 0]
"""

READER = r"""
.code
  declare new scalar registry 0
  member registry 0 openkey [lit str "\\SOFTWARE\\basil\\test"] [lit long 0]
  print.stdout [member registry 0 readstring [lit str "greeting"]] yes
  print.stdout [member registry 0 readinteger [lit str "Runs"]] yes
"""

# Writes values Name0 .. Name39 (NAME given as the first argument).
MANY = r"""
.code
  declare new scalar registry 0
  declare new scalar long 0
  member registry 0 openkey [lit str "Shared"] [lit long 1]
loop:
  member registry 0 writeinteger [fn paramstr [lit long 1], fn str [var long 0], add] [var long 0]
  assign.global long 0 [var long 0, lit long 1, add]
  jz [var long 0, lit long 40, ge] loop
"""


class Registry(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.store = os.path.join(self.tmp.name, "store")
        self.env = dict(os.environ, BASIL_REGISTRY=self.store)

    def tearDown(self):
        self.tmp.cleanup()

    def program(self, name, source):
        src = os.path.join(self.tmp.name, name + ".basm")
        with open(src, "w", encoding="latin-1") as f:
            f.write(source)
        image = os.path.join(self.tmp.name, name + ".img")
        subprocess.run([ASM, src, "-o", image], check=True)
        return image

    def run_program(self, image, *args, env=None):
        r = subprocess.run([BASIL, image, *args], capture_output=True, env=env or self.env, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout

    def test_values_written_by_one_run_are_read_by_the_next(self):
        self.run_program(self.program("first", FIRST_RUN))
        writer = self.program("writer", WRITER)
        self.run_program(writer)
        self.run_program(writer)
        out = self.run_program(self.program("reader", READER))
        self.assertEqual(out, b"caf\xe9 \x80 5\n2\n")

    def test_two_runs_writing_at_once_lose_nothing(self):
        many = self.program("many", MANY)
        runs = [subprocess.Popen([BASIL, many, name], env=self.env) for name in ("a", "b")]
        self.assertEqual([p.wait(timeout=60) for p in runs], [0, 0])
        with open(self.store, encoding="latin-1") as f:
            lines = [line for line in f if line.startswith("value ")]
        self.assertEqual(len(lines), 80)

    def test_the_default_store_is_private_to_the_user(self):
        env = dict(os.environ, XDG_CONFIG_HOME=self.tmp.name)
        env.pop("BASIL_REGISTRY", None)
        self.run_program(self.program("first", FIRST_RUN), env=env)
        path = os.path.join(self.tmp.name, "basil", "registry")
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(path)).st_mode), 0o700)
        out = self.run_program(self.program("reader", READER), env=env)
        self.assertEqual(out, b"\n0\n")


if __name__ == "__main__":
    unittest.main()
