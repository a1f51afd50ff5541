#!/usr/bin/env python3
"""Runs one end-to-end program test.

A test is an assembly file (tests/programs/**/*.basm) whose comment header
says what the program must do:

  ;! exit: 1                  exit status (default 0)
  ;! args: one two            command-line arguments
  ;! stdin: text\\n            standard input (\\n, \\t, \\\\ escapes)
  ;! stderr: some text        standard error must contain this text (one
                              such line for each text it must contain)
  ;! env: NAME=value          an environment variable for the run (@BUILD@
                              stands for the build folder)
  ;| a line of output         expected standard output, one line each
  ;! no-final-newline         the output does not end with a line feed
  ;! given: NAME = text\n     before the run, the file NAME (in the program's
                              working directory) holds exactly this text
  ;! file: NAME = text\n      after the run, the file NAME (in the program's
                              working directory) holds exactly this text
  ;! input: click form 0 5 5  a line of the input script (scripted clicks,
                              keys, ...: docs/windows.md), one such line each
  ;! dialog: message yes      a line of the dialog script (answers of modal
                              dialogs), one such line each
  ;! layers: null qt          run on each window layer: the null layer, and
                              the Qt layer offscreen (skipped when the Qt
                              plug-in was not built)

The test assembles the file, runs it with basil, compares standard output
exactly, and checks that the disassembly of the image reassembles to the
same bytes.
"""
import os
import subprocess
import sys
import tempfile


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def main():
    build, source = sys.argv[1], sys.argv[2]
    asm, dis, basil = (os.path.join(build, n) for n in ("basil-asm", "basil-dis", "basil"))
    exit_status, args, stdin, stderr_parts, env = 0, [], b"", [], dict(os.environ)
    files, given = {}, {}
    inputs, dialogs, layers = [], [], [None]
    lines, final_newline, has_output = [], True, False
    with open(source, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith(";|"):
                has_output = True
                lines.append(line[3:] if line.startswith(";| ") else line[2:])
            elif line.startswith(";!"):
                key, _, value = line[2:].strip().partition(":")
                value = value.strip()
                if key == "exit":
                    exit_status = int(value)
                elif key == "args":
                    args = value.split()
                elif key == "stdin":
                    stdin = unescape(value)
                elif key == "stderr":
                    stderr_parts.append(value)
                elif key == "env":
                    name, _, val = value.partition("=")
                    env[name] = val.replace("@BUILD@", os.path.abspath(build))
                elif key in ("file", "given"):
                    name, _, text = value.partition("=")
                    (files if key == "file" else given)[name.strip()] = unescape(text[1:] if text.startswith(" ") else text)
                elif key == "no-final-newline":
                    final_newline = False
                elif key == "input":
                    inputs.append(value)
                elif key == "dialog":
                    dialogs.append(value)
                elif key == "layers":
                    layers = value.split()
    expected = "\n".join(lines).encode("latin-1")
    if has_output and final_newline:
        expected += b"\n"

    with tempfile.TemporaryDirectory() as tmp:
        image = os.path.join(tmp, "program.img")
        r = subprocess.run([asm, source, "-o", image], capture_output=True)
        if r.returncode != 0:
            sys.exit("assembly failed:\n" + r.stderr.decode(errors="replace"))
        failures = []
        # A modal loop nobody ends fails the test instead of hanging it.
        env.setdefault("BASIL_MODAL_TIMEOUT", "30000")
        for name, text in (("BASIL_INPUT_SCRIPT", inputs), ("BASIL_DIALOG_SCRIPT", dialogs)):
            if text:
                path = os.path.join(tmp, name.lower() + ".txt")
                with open(path, "w", encoding="latin-1") as f:
                    f.write("\n".join(text) + "\n")
                env[name] = path
        runs = []
        for layer in layers:
            if layer == "qt" and not os.path.exists(os.path.join(build, "libbasil-qt.so")):
                continue
            layer_env = {"BASIL_GUI": "null"} if layer == "null" else {"QT_QPA_PLATFORM": "offscreen"} if layer == "qt" else {}
            label = " (%s layer)" % layer if layer else ""
            # Once with the decode cache and once through the token
            # interpreter alone: both must behave the same.
            runs.append((label, layer_env))
            runs.append((label + " (interpreted)", dict(layer_env, BASIL_NO_COMPILE="1")))
        errors_with_cache = None
        for n, (mode, extra) in enumerate(runs):
            cwd = os.path.join(tmp, "run%d" % n)  # each run starts in an empty folder
            os.mkdir(cwd)
            for name, data in given.items():
                with open(os.path.join(cwd, name), "wb") as f:
                    f.write(data)
            r = subprocess.run([basil, image] + args, input=stdin, capture_output=True,
                               env=dict(env, **extra), cwd=cwd, timeout=120)
            if r.stdout != expected:
                failures.append("standard output differs%s\n--- expected\n%r\n--- got\n%r" % (mode, expected, r.stdout))
            if r.returncode != exit_status:
                failures.append("exit status %d, expected %d%s" % (r.returncode, exit_status, mode))
            for part in stderr_parts:
                if part.encode() not in r.stderr:
                    failures.append("standard error lacks %r%s" % (part, mode))
            if not stderr_parts and r.stderr:
                failures.append("unexpected standard error%s: %r" % (mode, r.stderr))
            # A run-time error names the same image position both ways.
            errors = [line for line in r.stderr.splitlines() if b"(image position" in line]
            if n % 2 == 0:
                errors_with_cache = errors
            elif errors != errors_with_cache:
                failures.append("run-time errors differ%s\n--- with the decode cache\n%r\n--- interpreted\n%r"
                                % (mode, errors_with_cache, errors))
            for name, want in files.items():
                path = os.path.join(cwd, name)
                got = open(path, "rb").read() if os.path.exists(path) else None
                if got != want:
                    failures.append("file %s holds %r, expected %r%s" % (name, got, want, mode))
            if failures:
                break
        failures += round_trip(asm, dis, image, tmp)
        if failures:
            sys.exit("\n".join(failures) + "\nstderr: " + r.stderr.decode(errors="replace"))


def round_trip(asm, dis, image, tmp):
    """The disassembly of an image must assemble to the same bytes."""
    r = subprocess.run([dis, image], capture_output=True)
    if r.returncode != 0:
        return ["disassembly failed: " + r.stderr.decode(errors="replace")]
    text = os.path.join(tmp, "again.basm")
    with open(text, "wb") as f:
        f.write(r.stdout)
    again = os.path.join(tmp, "again.img")
    r2 = subprocess.run([asm, text, "-o", again], capture_output=True)
    if r2.returncode != 0:
        return ["reassembly failed: " + r2.stderr.decode(errors="replace") + "\n" + r.stdout.decode(errors="replace")]
    with open(image, "rb") as a, open(again, "rb") as b:
        if a.read() != b.read():
            return ["disassembly does not reassemble to the same bytes:\n" + r.stdout.decode(errors="replace")]
    return []


if __name__ == "__main__":
    main()
