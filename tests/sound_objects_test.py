#!/usr/bin/env python3
"""Listens to sound objects, and checks their errors.

A program plays wave files through sound objects while OpenAL Soft's
wave-file backend records the output in stereo. The recording is cut at its
silences and each sound measured: its length, its frequency on each side
(by zero crossings) and its level on each side (RMS), which show volume,
pan, frequency, position, looping and stereo files as the program set them.

The errors are short programs of their own, each run on the null window
layer with OpenAL Soft's silent backend, that must end with their message.

usage: sound_objects_test.py BUILD_DIR
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(__file__))
from sound_test import read_recording, write_wave  # noqa: E402

RATE = 44100
AMPLITUDE = 12000 / 32768
FULL_RMS = AMPLITUDE / math.sqrt(2)

PROGRAM = r"""
.resource "a440.wav"
.resource "stereo.wav"
.resource "short880.wav"
.code
  declare new scalar form 0
  declare new scalar sound 2
  member sound 0 attach obj form 0
  member sound 1 attach obj form 0
  member sound 2 attach obj form 0
  saveresource [fn resource.pos [lit long 0]] [lit str "a440.wav"]
  saveresource [fn resource.pos [lit long 1]] [lit str "stereo.wav"]
  saveresource [fn resource.pos [lit long 2]] [lit str "short880.wav"]
  member sound 0 file [lit str "A440.WAV"]
  ; full volume, centre
  member sound 0 play
  sleep [lit double 0.45]
  ; 94 %: 6 dB down on both sides
  member sound 0 volume [lit long 94]
  member sound 0 play
  sleep [lit double 0.45]
  ; pan 10 to the right: the left side 10 dB down
  member sound 0 volume [lit long 100]
  member sound 0 pan [lit long 10]
  member sound 0 play
  sleep [lit double 0.45]
  ; hard left
  member sound 0 pan [lit long -100]
  member sound 0 play
  sleep [lit double 0.45]
  ; twice the file's rate: an octave up, half as long
  member sound 0 pan [lit long 0]
  member sound 0 frequency [lit long 44100]
  member sound 0 play
  sleep [lit double 0.3]
  ; from the middle of the data, at the file's own rate
  member sound 0 frequency [lit long 22050]
  member sound 0 position [lit long 6614]
  member sound 0 play
  sleep [lit double 0.3]
  ; a stereo file: 440 Hz on the left, 660 Hz on the right
  member sound 1 file [lit str "stereo.wav"]
  member sound 1 play
  sleep [lit double 0.45]
  ; 100 ms looped for 350 ms, its buffers made again on the way
  member sound 2 file [lit str "short880.wav"]
  member sound 2 looped [lit long 1]
  member sound 2 play
  sleep [lit double 0.15]
  member sound 2 rebuild
  sleep [lit double 0.2]
  print.stdout [lit str "playing "] no
  print.stdout [member sound 2 playing] no
  member sound 2 stop
  print.stdout [lit str " "] no
  print.stdout [member sound 2 playing] yes
  sleep [lit double 0.2]
  print.stdout [lit str "done"] yes
"""

# What each sound must measure: length in ms, (left, right) frequency in Hz
# (None: silent side), (left, right) level as a fraction of the full level.
EXPECTED = [
    (300, (440, 440), (1, 1)),
    (300, (440, 440), (10 ** (-600 / 2000), 10 ** (-600 / 2000))),
    (300, (440, 440), (10 ** (-1000 / 2000), 1)),
    (300, (440, None), (1, 0)),
    (150, (880, 880), (1, 1)),
    (150, (440, 440), (1, 1)),
    (300, (440, 660), (1, 1)),
    (350, (880, 880), (1, 1)),
]

# (what, program lines after a form 0 and an attached sound 0 were
# declared, OpenAL Soft settings, expected message). "tone.wav" and
# "notes.txt" lie in the program's folder; "@" marks an unattached sound.
ERRORS = [
    ("file before attach", "@\n  member sound 0 file [lit str \"tone.wav\"]", "", "Form not found"),
    ("attached to a panel, not a form",
     "  declare new scalar panel 0\n  member sound 0 attach obj panel 0\n"
     "  member sound 0 file [lit str \"tone.wav\"]", "", "Form not found"),
    ("attached to a class that is no owner", "  member sound 0 attach obj timer 0", "",
     "Invalid class typecast"),
    ("missing file", "  member sound 0 file [lit str \"missing.wav\"]", "",
     "Cannot open file \"missing.wav\". No such file or directory"),
    ("folder", "  member sound 0 file [lit str \".\"]", "", "Cannot open file \".\". Is a directory"),
    ("not a sound", "  member sound 0 file [lit str \"notes.txt\"]", "", "Invalid sound file \"notes.txt\""),
    ("output refuses the sources", "  member sound 0 file [lit str \"tone.wav\"]", "sources = 1\n",
     "Sound Buffer cannot be made"),
    # A failed load leaves a stream without data: playing it, or moving in
    # it, is an error. The load fails in an event, which the run survives.
    ("playing a file that did not load", "!\n  member sound 0 play", "", "WaveStream not set"),
    ("positioning a file that did not load", "!\n  member sound 0 position [lit long 0]", "",
     "WaveStream not set"),
]

FAILED_LOAD = r"""
  member form 0 onclick load
  member form 0 show
  doevents
  doevents
  doevents
  print.stdout [lit str "after ["] no
  print.stdout [member sound 0 file] no
  print.stdout [lit str "] "] no
  print.stdout [member sound 0 size] yes
"""


def write_stereo(path, left_hz, right_hz, ms, rate=22050):
    frames = b"".join(
        struct.pack("<hh", int(12000 * math.sin(2 * math.pi * left_hz * i / rate)),
                    int(12000 * math.sin(2 * math.pi * right_hz * i / rate)))
        for i in range(rate * ms // 1000))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def write_conf(path, lines):
    with open(path, "w") as f:
        f.write("[general]\n" + lines)


def assemble(build, source_text, folder):
    source, image = os.path.join(folder, "program.basm"), os.path.join(folder, "program.img")
    with open(source, "w") as f:
        f.write(source_text)
    r = subprocess.run([os.path.join(build, "basil-asm"), source, "-o", image], capture_output=True)
    if r.returncode:
        sys.exit("assembly failed: " + r.stderr.decode())
    return image


def run(build, image, folder, conf, extra_env=None):
    env = dict(os.environ, ALSOFT_CONF=conf, BASIL_GUI="null", **(extra_env or {}))
    return subprocess.run([os.path.join(build, "basil"), image], capture_output=True, env=env,
                          cwd=folder, timeout=60)


def sounds(left, right, rate):
    """Stretches of sound on either side, separated by 60 ms of silence. (A
    sound whose buffers are made again may pause for a mixing period or two
    on a busy machine; the program leaves 150 ms between its sounds.)"""
    gap, level = rate * 60 // 1000, 0.01
    spans = []
    for i in range(len(left)):
        if abs(left[i]) <= level and abs(right[i]) <= level:
            continue
        if spans and i - spans[-1][1] <= gap:
            spans[-1][1] = i
        else:
            spans.append([i, i])
    return spans


def frequency(samples, first, last, rate):
    crossings = sum((samples[i - 1] < 0) != (samples[i] < 0) for i in range(first + 1, last + 1))
    return crossings / 2 / ((last - first + 1) / rate)


def rms(samples, first, last):
    return math.sqrt(sum(s * s for s in samples[first:last + 1]) / (last - first + 1))


def measure_playback(build, tmp):
    failures = []
    write_wave(os.path.join(tmp, "a440.wav"), 440, 300)
    write_stereo(os.path.join(tmp, "stereo.wav"), 440, 660, 300)
    write_wave(os.path.join(tmp, "short880.wav"), 880, 100)
    image = assemble(build, PROGRAM, tmp)
    recording, conf = os.path.join(tmp, "out.wav"), os.path.join(tmp, "alsoft.conf")
    write_conf(conf, "drivers = wave\nchannels = stereo\nfrequency = %d\nsample-type = int16\n"
               "period_size = 256\noutput-limiter = false\nstereo-mode = speakers\n"
               "[wave]\nfile = %s\n" % (RATE, recording))
    r = run(build, image, tmp, conf)
    if r.returncode or r.stdout != b"playing 1 0\ndone\n" or r.stderr:
        return ["run failed: status %d, stdout %r, stderr %r" % (r.returncode, r.stdout, r.stderr)]
    rate, bits, channels, data = read_recording(recording)
    if bits != 16 or channels != 2:
        return ["unexpected recording format: %d bits, %d channels" % (bits, channels)]
    samples = [s / 32768 for s in struct.unpack("<%dh" % (len(data) // 2), data)]
    left, right = samples[0::2], samples[1::2]
    spans = sounds(left, right, rate)
    if len(spans) != len(EXPECTED):
        return ["expected %d sounds, heard %d: %r" % (len(EXPECTED), len(spans),
                                                       [(b - a + 1) * 1000 // rate for a, b in spans])]
    for n, ((ms, hz, level), (first, last)) in enumerate(zip(EXPECTED, spans)):
        got_ms = (last - first + 1) * 1000 / rate
        if abs(got_ms - ms) > max(80, ms / 5):
            failures.append("sound %d: %d ms long, expected %d" % (n, got_ms, ms))
        # Measure inside the sound, away from the mixer's ramps at its ends.
        inner = (first + rate // 100, last - rate // 100)
        for side, channel in (("left", left), ("right", right)):
            i = 0 if side == "left" else 1
            got_rms = rms(channel, *inner) / FULL_RMS
            if hz[i] is not None:
                got_hz = frequency(channel, *inner, rate)
                if abs(got_hz - hz[i]) > hz[i] * 0.03:
                    failures.append("sound %d %s: %.1f Hz, expected %d" % (n, side, got_hz, hz[i]))
            if level[i] == 0:
                if got_rms > 0.001:
                    failures.append("sound %d %s: level %.4f, expected silence" % (n, side, got_rms))
            elif abs(20 * math.log10(max(got_rms, 1e-9) / level[i])) > 0.5:
                failures.append("sound %d %s: level %.3f, expected %.3f" % (n, side, got_rms, level[i]))
    return failures


def check_errors(build, tmp):
    failures = []
    write_wave(os.path.join(tmp, "tone.wav"), 440, 100)
    with open(os.path.join(tmp, "notes.txt"), "w") as f:
        f.write("not a sound\n")
    click = os.path.join(tmp, "input.txt")
    with open(click, "w") as f:
        f.write("click form 0 5 5\n")
    for n, (what, lines, settings, message) in enumerate(ERRORS):
        attach = "  member sound 0 attach obj form 0\n"
        extra, handler = {}, ""
        if lines.startswith("@"):
            attach, lines = "", lines[1:]
        elif lines.startswith("!"):
            lines = FAILED_LOAD + lines[1:]
            handler = "\nproc load\n  member sound 0 file [lit str \"missing.wav\"]\n  return\n"
            extra = {"BASIL_INPUT_SCRIPT": click}
        text = (".code\n  declare new scalar form 0\n  declare new scalar sound 0\n" + attach + lines +
                "\n  print.stdout [lit str \"no error\"] yes\n  end\n" + handler)
        folder = os.path.join(tmp, "error%d" % n)
        os.mkdir(folder)
        image = assemble(build, text, folder)
        conf = os.path.join(folder, "alsoft.conf")
        write_conf(conf, "drivers = null\n" + settings)
        r = run(build, image, tmp, conf, extra)
        expected_out = b"after [] 0\n" if handler else b""
        if r.returncode != 1 or message.encode() not in r.stderr or r.stdout != expected_out:
            failures.append("%s: status %d, stdout %r, stderr %r, expected %r" %
                            (what, r.returncode, r.stdout, r.stderr, message))
    return failures


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        failures = check_errors(build, tmp) + measure_playback(build, tmp)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
