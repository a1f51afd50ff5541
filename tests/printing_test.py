#!/usr/bin/env python3
"""Printed documents as a user gets them: the printer object's pages as a
PDF (page count and text read back with poppler's pdfinfo and pdftotext),
written beside BASIL_PRINTER_FILE by the naming rule, or handed to the print
queue through a stand-in `lp`."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."
BASIL = os.path.join(BUILD, "basil")
ASM = os.path.join(BUILD, "basil-asm")
PROGRAM = os.path.join(SOURCE, "tests", "printing", "document.basm")


def pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def text(pdf):
    return subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout


class Printing(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.image = os.path.join(self.tmp, "document.img")
        subprocess.run([ASM, PROGRAM, "-o", self.image], check=True)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_program(self, layer, **extra):
        env = dict(os.environ)
        for name in ("BASIL_PRINTER_FILE", "LPDEST", "PRINTER", "BASIL_GUI", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env["QT_QPA_PLATFORM"] = "offscreen"
        if layer == "null":
            env["BASIL_GUI"] = "null"
        env.update(extra)
        r = subprocess.run([BASIL, self.image], cwd=self.tmp, capture_output=True, timeout=60, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_documents_go_beside_the_printer_file_and_never_replace_one(self):
        out = os.path.join(self.tmp, "printed")
        self.run_program("qt", BASIL_PRINTER_FILE=out)
        self.run_program("qt", BASIL_PRINTER_FILE=out)
        for n in (1, 2):
            pdf = "%s-%d.pdf" % (out, n)
            self.assertEqual(pages(pdf), 2)
            words = text(pdf)
            self.assertIn("First page of the document", words)
            self.assertIn("Café on page two", words)
            self.assertLess(words.index("First page"), words.index("\f"), "the first text is on page one")
        self.assertFalse(os.path.exists(out), "the printer file itself is left to console printing")

    def test_documents_go_to_the_print_queue_without_a_printer_file(self):
        bin_dir = os.path.join(self.tmp, "bin")
        os.mkdir(bin_dir)
        job = os.path.join(self.tmp, "job.pdf")
        with open(os.path.join(bin_dir, "lp"), "w") as f:
            f.write('#!/bin/sh\necho "$*" > "%s.args"\ncat > "%s"\n' % (job, job))
        os.chmod(os.path.join(bin_dir, "lp"), 0o755)
        self.run_program("qt", LPDEST="fake", PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        with open(job + ".args") as f:
            self.assertEqual(f.read().split(), ["-s", "-n", "2", "--"])
        self.assertEqual(pages(job), 2)
        self.assertIn("First page of the document", text(job))

    def test_the_null_layer_prints_blank_pages(self):
        out = os.path.join(self.tmp, "blank")
        self.run_program("null", BASIL_PRINTER_FILE=out)
        self.assertEqual(pages(out + "-1.pdf"), 2)


if __name__ == "__main__":
    if not shutil.which("pdfinfo") or not shutil.which("pdftotext"):
        print("pdfinfo and pdftotext (poppler-utils) are not installed")
        sys.exit(77)
    unittest.main()
