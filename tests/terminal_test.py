#!/usr/bin/env python3
"""Runs console programs on a real terminal (tmux) and checks what it shows.

tests/terminal/screen.basm runs in an 80 x 25 tmux pane: keys go in with
send-keys, the screen comes out with capture-pane (text) and capture-pane -e
(colours, read back into console attributes). tests/terminal/dialog.basm
asks a question with each of standard input and standard output a terminal
or not. Exits with 77 (skipped) when tmux is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT_SECONDS = 30  # how long to wait for a screen before giving up


class Tmux:
    def __init__(self, tmp, name):
        self.tmp, self.name = tmp, name
        self.socket = os.path.join(tmp, name + ".sock")
        self.status_file = os.path.join(tmp, name + ".status")
        self.conf = os.path.join(tmp, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write("set -g status off\nset -g default-terminal xterm-256color\n")
        self.env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.env.pop("TMUX", None)

    def run(self, *args):
        r = subprocess.run(["tmux", "-u", "-S", self.socket, "-f", self.conf] + list(args),
                           capture_output=True, env=self.env, timeout=60)
        if r.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (args[0], r.stderr.decode(errors="replace")))
        return r.stdout.decode("utf-8", errors="replace")

    def start(self, command, stderr_to_file=True):
        """Runs the command in the pane; its exit status lands in status_file,
        its standard error in status_file.err (or in the pane when
        stderr_to_file is false). The pane then stays as the program left it
        until the server ends."""
        err = " 2>%s.err" % self.status_file if stderr_to_file else ""
        self.run("new-session", "-d", "-x", "80", "-y", "25",
                 "%s%s; echo $? > %s.tmp; mv %s.tmp %s; exec sleep 600"
                 % (command, err, self.status_file, self.status_file, self.status_file))

    def file(self, suffix):
        """A path for a file of this run."""
        return os.path.join(self.tmp, self.name + suffix)

    def stderr(self):
        path = self.status_file + ".err"
        return open(path, errors="replace").read() if os.path.exists(path) else ""

    def text(self):
        return self.run("capture-pane", "-p").split("\n")

    def wait_for(self, needle):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            rows = self.text()
            if any(needle in row for row in rows):
                return rows
            time.sleep(0.05)
        err = ""
        if os.path.exists(self.status_file + ".err"):
            err = open(self.status_file + ".err", errors="replace").read()
        raise AssertionError("the screen never showed %r:\n%s\nstandard error: %s" % (needle, "\n".join(self.text()), err))

    def keys(self, *keys):
        self.run("send-keys", *keys)

    def attributes(self):
        """Rows of (character, console attribute) from capture-pane -e."""
        return parse_sgr(self.run("capture-pane", "-p", "-e"))

    def kill(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True, env=self.env)


# ANSI colour numbers 0-7 are red 1, green 2, blue 4; the console's are
# blue 1, green 2, red 4.
def console_colour(ansi):
    return (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2) | (ansi & 8)


def parse_sgr(text):
    rows = []
    fg, bg = None, None
    for line in text.split("\n"):
        row = []
        for m in re.finditer(r"\x1b\[([0-9;]*)m|\x1b[^\[]|(.)", line):
            if m.group(2) is not None:
                attr = None if fg is None or bg is None else console_colour(fg) | console_colour(bg) << 4
                row.append((m.group(2), attr))
                continue
            if m.group(1) is None:
                continue
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37:
                    fg = p - 30
                elif 90 <= p <= 97:
                    fg = p - 90 + 8
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47:
                    bg = p - 40
                elif 100 <= p <= 107:
                    bg = p - 100 + 8
                elif p == 49:
                    bg = None
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if params[i + 2] < 16:
                        if p == 38:
                            fg = params[i + 2]
                        else:
                            bg = params[i + 2]
                    i += 2
                i += 1
        rows.append(row)
    return rows


def check(condition, message, screen=None):
    if not condition:
        if screen is not None:
            message += "\n" + "\n".join(screen)
        raise AssertionError(message)


def cells(attrs, row, column, count):
    """`count` (character, attribute) pairs from the 1-based row and column."""
    return attrs[row - 1][column - 1:column - 1 + count]


def screen_program(tmux, basil, image):
    tmux.start("%s %s" % (basil, image))
    screen = tmux.wait_for("press a key")
    check(screen[1].startswith("  Hello ╔═╗ ☻"), "code page 437 characters", screen)
    attrs = tmux.attributes()
    # Foreground 14 then background 1: attribute 30, yellow on blue.
    check(all(a == 30 for _, a in cells(attrs, 2, 3, 13)), "colour of the greeting: %r" % cells(attrs, 2, 3, 13))
    check(cells(attrs, 2, 1, 2) == [(" ", 7), (" ", 7)], "untouched cells in grey on black")
    check(cells(attrs, 4, 10, 1) == [("A", 0x4E)], "poked cell: %r" % cells(attrs, 4, 10, 1))
    check(tmux.run("display", "-p", "#{pane_title}").strip() == "terminal test", "title")

    tmux.keys("Up")
    screen = tmux.wait_for("name?")
    check(screen[6] == "key: up arrow", "the up arrow reads as Esc H", screen)

    # The console edits and echoes the line itself.
    tmux.keys("abx", "BSpace", "c", "Enter")
    screen = tmux.wait_for("line: [abc]")
    check(screen[7] == "name? abc", "echoed input line", screen)

    screen = tmux.wait_for(" Question ")
    check(any("Continue?" in row for row in screen), "dialog text", screen)
    check(any("[Yes]  [No]" in row for row in screen), "dialog buttons", screen)
    attrs = tmux.attributes()
    box = [a for row in attrs for ch, a in row if ch == "║"]
    check(box and all(a == 0x1F for a in box), "dialog frame in white on blue")
    tmux.keys("n")
    screen = tmux.wait_for("done")
    check(screen[9] == "answer: 7", "No answers 7", screen)
    check(screen[8] == "line: [abc]", "the screen under the dialog is back", screen)
    check(screen[3] == "         A", "the screen under the dialog is back", screen)
    check(not any("Question" in row for row in screen), "the dialog is gone", screen)
    wait_for_exit(tmux)


def demo_program(tmux, basil, image):
    """The demo: its box, the smiley moved by an arrow key, Esc to quit."""
    tmux.start("%s %s" % (basil, image))
    screen = tmux.wait_for("Last key: none yet")
    check(screen[2].startswith("    ╔═") and screen[2].endswith("═╗"), "the box's top edge", screen)
    check(screen[13][39] == "☻", "the smiley at column 40, row 14", screen)
    tmux.keys("Left")
    screen = tmux.wait_for("Last key: left")
    check(screen[13][38:41] == "☻· ", "the smiley moved left, leaving a trail", screen)
    check(tmux.run("display", "-p", "#{cursor_x} #{cursor_y}").strip() == "38 13", "the cursor is on the smiley")
    attrs = tmux.attributes()
    check(cells(attrs, 14, 39, 1) == [("☻", 0x1E)], "the smiley in yellow on blue")
    check(cells(attrs, 1, 3, 5) == [(c, 0x30) for c in "basil"], "the title bar, black on cyan")
    tmux.keys("Escape")
    tmux.wait_for("Thanks for trying basil.")
    wait_for_exit(tmux)


# tests/terminal/dialog.basm prints a line, asks "Continue?" with Yes
# (the default, 6) and No (7), then prints the answer.
DIALOG_OUTPUT = "before the question\nanswer: %d\ndone\n"


def read(path):
    with open(path) as f:
        return f.read()


def dialog_both_terminals(tmux, basil, image):
    """Keys and screen a terminal: the box over the screen, a key answers."""
    tmux.start("%s %s" % (basil, image))
    screen = tmux.wait_for(" Question ")
    check(any("[Yes]  [No]" in row for row in screen), "dialog buttons", screen)
    tmux.keys("n")
    screen = tmux.wait_for("done")
    check(screen[:2] == ["before the question", "answer: 7"], "No answers 7", screen)
    check(not any("Question" in row for row in screen), "the dialog is gone", screen)
    wait_for_exit(tmux)
    check(tmux.stderr() == "", "nothing on standard error: %r" % tmux.stderr())


def dialog_screen_only(tmux, basil, image):
    """Standard input a pipe: the box is drawn on the mirrored screen and says
    that its default button answered, stays a while, then the screen comes
    back. The piped byte is the program's input, not an answer, and nothing
    reaches standard error."""
    tmux.start("printf n | %s %s" % (basil, image))
    screen = tmux.wait_for("answered: Yes (no keyboard)")
    shown = time.monotonic()
    check(screen[0] == "before the question", "the screen under the box", screen)
    check(any(" Question " in row for row in screen), "dialog caption", screen)
    check(any("Continue?" in row for row in screen), "dialog text", screen)
    check(any("[Yes]  [No]" in row for row in screen), "dialog buttons", screen)
    screen = tmux.wait_for("done")
    check(time.monotonic() - shown >= 1.0, "the answered box stays long enough to read")
    check(screen[:2] == ["before the question", "answer: 6"], "the default answers 6", screen)
    check(not any("Question" in row or "answered" in row for row in screen), "the dialog is gone", screen)
    wait_for_exit(tmux)
    check(tmux.stderr() == "", "nothing on standard error: %r" % tmux.stderr())


def dialog_keys_only(tmux, basil, image):
    """Standard output a file: the question is asked on the keys' terminal and
    a key answers; the file holds the program's output alone, and standard
    error (a file too) keeps a copy of question and answer."""
    out = tmux.file(".out")
    tmux.start("%s %s > %s" % (basil, image, out))
    screen = tmux.wait_for("<Yes> [No] ?")
    check(screen[:3] == ["== Question ==", "Continue?", "<Yes> [No] ?"], "the question", screen)
    tmux.keys("n")
    screen = tmux.wait_for("<Yes> [No] ? No")
    wait_for_exit(tmux)
    check(read(out) == DIALOG_OUTPUT % 7, "standard output: %r" % read(out))
    check(tmux.stderr() == "== Question ==\nContinue?\n<Yes> [No] ? No\n",
          "the copy on standard error: %r" % tmux.stderr())


def dialog_keys_only_read_only(tmux, basil, image):
    """Standard input opened read-only on the terminal and standard error the
    terminal as well: the question is written on the terminal once (opened
    again by its name), Enter presses the default."""
    out = tmux.file(".out")
    tmux.start("%s %s < $(tty) > %s" % (basil, image, out), stderr_to_file=False)
    tmux.wait_for("<Yes> [No] ?")
    tmux.keys("Enter")
    screen = tmux.wait_for("<Yes> [No] ? Yes")
    wait_for_exit(tmux)
    screen = tmux.text()
    check(sum("Question" in row for row in screen) == 1, "asked once", screen)
    check(read(out) == DIALOG_OUTPUT % 6, "standard output: %r" % read(out))


def dialog_neither(tmux, basil, image):
    """Neither a terminal: standard error (the pane here) gets the question and
    the default answer, standard output the program's output alone."""
    out = tmux.file(".out")
    tmux.start("%s %s < /dev/null > %s" % (basil, image, out), stderr_to_file=False)
    tmux.wait_for("<Yes> [No] -> Yes")
    wait_for_exit(tmux)
    screen = tmux.text()
    check(screen[:3] == ["== Question ==", "Continue?", "<Yes> [No] -> Yes"], "the question", screen)
    check(read(out) == DIALOG_OUTPUT % 6, "standard output: %r" % read(out))


def wait_for_exit(tmux):
    deadline = time.monotonic() + WAIT_SECONDS
    while not os.path.exists(tmux.status_file):
        check(time.monotonic() < deadline, "the program did not end")
        time.sleep(0.05)
    with open(tmux.status_file) as f:
        status = f.read().strip()
    check(status == "0", "exit status %s" % status)


def main():
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return SKIP
    build, source_dir = sys.argv[1], sys.argv[2]
    basil, asm = os.path.join(build, "basil"), os.path.join(build, "basil-asm")
    with tempfile.TemporaryDirectory() as tmp:
        image = os.path.join(tmp, "screen.img")
        subprocess.run([asm, os.path.join(source_dir, "tests", "terminal", "screen.basm"), "-o", image],
                       check=True)
        demo = os.path.join(tmp, "demo.img")
        subprocess.run([asm, os.path.join(source_dir, "examples", "demo.basm"), "-o", demo], check=True)
        dialog = os.path.join(tmp, "dialog.img")
        subprocess.run([asm, os.path.join(source_dir, "tests", "terminal", "dialog.basm"), "-o", dialog],
                       check=True)
        runs = [(screen_program, image), (demo_program, demo)]
        runs += [(run, dialog) for run in (dialog_both_terminals, dialog_screen_only, dialog_keys_only,
                                           dialog_keys_only_read_only, dialog_neither)]
        for run, program in runs:
            tmux = Tmux(tmp, run.__name__)
            try:
                run(tmux, basil, program)
            finally:
                tmux.kill()
    print("terminal test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
