#!/usr/bin/env python3
"""Assembles every .basm file in the repository, disassembles the image and
checks that the disassembly reassembles to the same bytes."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from run_program import round_trip  # noqa: E402


def main():
    build, top = sys.argv[1], sys.argv[2]
    asm, dis = os.path.join(build, "basil-asm"), os.path.join(build, "basil-dis")
    failures, count = [], 0
    for folder in ("examples", "bench", "tests/programs"):
        for root, _, files in os.walk(os.path.join(top, folder)):
            for name in sorted(files):
                if not name.endswith(".basm"):
                    continue
                source = os.path.join(root, name)
                with tempfile.TemporaryDirectory() as tmp:
                    image = os.path.join(tmp, "p.img")
                    r = subprocess.run([asm, source, "-o", image], capture_output=True)
                    if r.returncode != 0:
                        failures.append("%s: assembly failed: %s" % (source, r.stderr.decode()))
                        continue
                    count += 1
                    failures += ["%s: %s" % (source, f) for f in round_trip(asm, dis, image, tmp)]
    print("%d programs checked" % count)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
