#!/usr/bin/env python3
"""Listens to a program's sounds.

OpenAL Soft's wave-file backend records everything the engine plays while a
program runs: a speaker tone, an embedded wave resource, a wave file named
the Windows way and a tone programmed through the speaker's ports. The
recording is then cut at its silences and each sound measured: its length
and its frequency (by zero crossings).

usage: sound_test.py BUILD_DIR
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100

PROGRAM = r"""
.resource "tone440.wav"
.code
  ; 1000 Hz for 9/18 s
  tone [lit long 1000] [lit long 9]
  sleep [lit double 0.3]
  ; resource 0 from memory, waiting until it has played
  playresource 0 [lit long 0]
  sleep [lit double 0.3]
  ; a wave file: backslashes, and found without regard to case
  playsound [lit str "SOUNDS\\Beep.WAV"] [lit long 0]
  sleep [lit double 0.3]
  ; the speaker's ports: count 596 on timer channel 2 (2002 Hz), gate on
  portout.byte [lit long 0x43] [lit long 0xB6]
  portout.byte [lit long 0x42] [lit long 0x54]
  portout.byte [lit long 0x42] [lit long 0x02]
  portout.byte [lit long 0x61] [fn inport.byte [lit long 0x61], lit long 3, or]
  sleep [lit double 0.4]
  portout.byte [lit long 0x61] [fn inport.byte [lit long 0x61], lit long 0xFC, and]
  sleep [lit double 0.3]
  print.stdout [lit str "done"] yes
"""

# (frequency in Hz, length in ms) of each sound, in order.
EXPECTED = [(1000, 500), (440, 400), (750, 300), (2002, 400)]


def write_wave(path, hz, ms, rate=22050):
    frames = b"".join(
        struct.pack("<h", int(12000 * math.sin(2 * math.pi * hz * i / rate)))
        for i in range(rate * ms // 1000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def read_recording(path):
    """Rate, bits, channels and data bytes of a PCM wave file. The writer
    uses the extensible format header, which the wave module of older
    Pythons refuses, so the chunks are read here."""
    with open(path, "rb") as f:
        riff = f.read()
    if riff[:4] != b"RIFF" or riff[8:12] != b"WAVE":
        sys.exit("the recording is not a wave file")
    at, fmt, data = 12, None, None
    while at + 8 <= len(riff):
        tag, size = riff[at:at + 4], struct.unpack("<I", riff[at + 4:at + 8])[0]
        body = riff[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = body
        elif tag == b"data":
            data = body
        at += 8 + size + (size & 1)
    if fmt is None or data is None:
        sys.exit("the recording lacks its format or data")
    channels, rate = struct.unpack("<HI", fmt[2:8])
    bits = struct.unpack("<H", fmt[14:16])[0]
    return rate, bits, channels, data


def sounds(samples, rate):
    """Stretches of sound separated by at least 10 ms of silence."""
    gap, level = rate // 100, 300
    spans = []
    for i, s in enumerate(samples):
        if abs(s) <= level:
            continue
        if spans and i - spans[-1][1] <= gap:
            spans[-1][1] = i
        else:
            spans.append([i, i])
    return spans


def frequency(samples, first, last, rate):
    crossings = sum((samples[i - 1] < 0) != (samples[i] < 0) for i in range(first + 1, last + 1))
    return crossings / 2 / ((last - first + 1) / rate)


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        write_wave(os.path.join(tmp, "tone440.wav"), 440, 400)
        os.mkdir(os.path.join(tmp, "sounds"))
        write_wave(os.path.join(tmp, "sounds", "beep.wav"), 750, 300, rate=11025)
        source, image = os.path.join(tmp, "program.basm"), os.path.join(tmp, "program.img")
        with open(source, "w") as f:
            f.write(PROGRAM)
        recording, conf = os.path.join(tmp, "out.wav"), os.path.join(tmp, "alsoft.conf")
        with open(conf, "w") as f:
            f.write("[general]\ndrivers = wave\nchannels = mono\nfrequency = %d\n"
                    "sample-type = int16\nperiod_size = 256\noutput-limiter = false\n"
                    "[wave]\nfile = %s\n" % (RATE, recording))
        r = subprocess.run([os.path.join(build, "basil-asm"), source, "-o", image], capture_output=True)
        if r.returncode:
            sys.exit("assembly failed: " + r.stderr.decode())
        env = dict(os.environ, ALSOFT_CONF=conf)
        r = subprocess.run([os.path.join(build, "basil"), image], capture_output=True, env=env, cwd=tmp,
                           timeout=60)
        if r.returncode or r.stdout != b"done\n" or r.stderr:
            sys.exit("run failed: status %d, stdout %r, stderr %r" % (r.returncode, r.stdout, r.stderr))
        rate, bits, channels, data = read_recording(recording)
        if bits != 16 or channels != 1:
            sys.exit("unexpected recording format: %d bits, %d channels" % (bits, channels))
        samples = struct.unpack("<%dh" % (len(data) // 2), data)
        spans = sounds(samples, rate)
        found = [(round(frequency(samples, a, b, rate)), round((b - a + 1) * 1000 / rate)) for a, b in spans]
        failures = []
        if len(spans) != len(EXPECTED):
            failures.append("expected %d sounds" % len(EXPECTED))
        else:
            for (hz, ms), (got_hz, got_ms) in zip(EXPECTED, found):
                if abs(got_hz - hz) > hz * 0.03:
                    failures.append("%d Hz sound measured %d Hz" % (hz, got_hz))
                if abs(got_ms - ms) > max(80, ms / 5):
                    failures.append("%d ms sound measured %d ms" % (ms, got_ms))
        if failures:
            sys.exit("\n".join(failures) + "\nsounds (Hz, ms): %r" % found)


if __name__ == "__main__":
    main()
