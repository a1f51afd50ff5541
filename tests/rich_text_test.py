#!/usr/bin/env python3
"""Rich text files written by a rich edit, read by another program (unrtf,
skipped when it is not installed): its text, fonts, sizes, colours, bold
and centred paragraph come through, and so do escaped characters."""
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM = r""".code
  declare new scalar richedit 0
  declare new scalar font 0
  member richedit 0 font.name [lit str "Arial"]
  member richedit 0 text [lit str "Title\r\nbold red {and} \\ plain caf\xe9"]
  member richedit 0 sellength [lit long 5]
  member font 0 name [lit str "Times New Roman"]
  member font 0 size [lit long 16]
  member font 0 bold [lit long 1]
  member richedit 0 selattributes obj font 0
  member richedit 0 alignment [lit long 2]
  member richedit 0 selstart [lit long 11]
  member richedit 0 sellength [lit long 3]
  member font 0 color [lit long 255]
  member richedit 0 selattributes obj font 0
  member richedit 0 savetofile 0 [lit str "out.rtf"] 0
  end
"""


def main():
    build = os.path.abspath(sys.argv[1])
    unrtf = shutil.which("unrtf")
    if not unrtf:
        print("unrtf is not installed")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "p.basm")
        with open(source, "w", encoding="latin-1") as f:
            f.write(PROGRAM)
        image = os.path.join(tmp, "p.img")
        subprocess.run([os.path.join(build, "basil-asm"), source, "-o", image], check=True)
        subprocess.run([os.path.join(build, "basil"), image], cwd=tmp, check=True,
                       env=dict(os.environ, BASIL_GUI="null"))
        html = subprocess.run([unrtf, "--html", os.path.join(tmp, "out.rtf")],
                              capture_output=True, check=True).stdout.decode("latin-1")
    body = html[html.find("<body>"):]
    expected = [
        "<center>", 'face="Times New Roman"', "font-size:16pt", "<b>Title</b>",
        'face="Arial"', "bold ", 'color="#ff0000"', "<b>red</b>", " {and} \\ plain caf", "&eacute;",
    ]
    missing = [e for e in expected if e not in body]
    if missing:
        sys.exit("not in the other reader's view: %s\n%s" % (missing, body))
    # The title is centred, the rest is not.
    if body.find("</center>") > body.find("bold "):
        sys.exit("the centred paragraph runs on:\n" + body)
    print("ok")


if __name__ == "__main__":
    main()
