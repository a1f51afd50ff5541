#!/usr/bin/env python3
"""Automation objects and containers against a private D-Bus session bus
that this test starts and ends itself, with the sample service of
tests/automation activated on it: the programs in tests/automation (their
headers as tests/run_program.py reads them), then the failures, one small
program each, which must end with a run-time error naming the cause."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build")
HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "automation")
SERVICE = os.path.join(PROGRAMS, "sample_service.py")
PYTHON = "/usr/bin/python3"  # the system's, which has the GObject bindings

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <servicedir>{dir}/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

SERVICE_FILE = "[D-BUS Service]\nName=org.example.Sample\nExec={python} {service}\n"

# Each failure: what the program does after making object 0 a server of the
# sample service, and what the error must say.
FAILURES = [
    ('member oleobject 1 create [lit str "org.example.Missing"]', "org.example.Missing"),
    ('member oleobject 1 create [lit str "{00024500-0000-0000-C000-000000000046}"]', "Invalid class string"),
    ('member oleobject 1 create [lit str "Not a name"]', "Invalid class string"),
    ('member oleobject 1 attach [lit str "org.example.NotRunning"]', "Operation unavailable"),
    ('member oleobject 1 createon [lit str "faraway"] [lit str "org.example.Sample"]', "another machine"),
    ('member oleobject 0 call 0 [lit str "Fail"] no 0', "the sample refuses on purpose"),
    ('print.stdout [member oleobject 0 call 0 [lit str "Fail"] no] yes', "org.example.Sample.Error.Refused"),
    ('member oleobject 0 call 0 [lit str "Nothing"] no 0', "Unknown name"),
    ('member oleobject 0 call 0 [lit str "Add"] yes [lit long 1] no 0', "Invalid number of parameters"),
    ('member oleobject 0 call 0 [lit str "Count"] yes [lit str "abc"] no 0', "Type mismatch"),
    ('member oleobject 0 call 0 [lit str "Count"] yes [lit long -1] no 0', "Overflow"),
    ('member oleobject 0 call 0 [lit str "Take"] yes [lit long 1] no 0', "Type mismatch"),
    ('member oleobject 0 call 0 [lit str "Visible"] no 0', "Member not found"),
    ('member oleobject 0 call 0 [lit str "Shown"] no 1 [lit long 5]', "Shown"),
    ('member oleobject 1 getobject oleobject obj 0 0 [lit str "Caption"] 0', "gives no object"),
    ('member oleobject 0 release\n  member oleobject 0 call 0 [lit str "Ping"] no 0', "holds no server"),
    ('print.stdout [member oleobject 1 dispatchid [lit str "Add"]] yes', "holds no server"),
]


class Automation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="basil-bus-")
        os.mkdir(os.path.join(cls.dir, "services"))
        config = os.path.join(cls.dir, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=cls.dir))
        with open(os.path.join(cls.dir, "services", "sample.service"), "w") as f:
            f.write(SERVICE_FILE.format(python=PYTHON, service=SERVICE))
        cls.bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
                                   stdout=subprocess.PIPE, text=True)
        cls.address = cls.bus.stdout.readline().strip()
        cls.env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=cls.address)

    @classmethod
    def tearDownClass(cls):
        # Ending the bus ends the services it started: they lose their bus.
        cls.bus.terminate()
        try:
            cls.bus.wait(timeout=10)
        except subprocess.TimeoutExpired:
            cls.bus.kill()
            cls.bus.wait()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def run_basil(self, source, env):
        folder = tempfile.mkdtemp(dir=self.dir)
        image = os.path.join(folder, "p.bas")
        with open(os.path.join(folder, "p.basm"), "w") as f:
            f.write(source)
        subprocess.run([os.path.join(BUILD, "basil-asm"), os.path.join(folder, "p.basm"), "-o", image],
                       check=True, timeout=60)
        return subprocess.run([os.path.join(BUILD, "basil"), image], env=env, capture_output=True,
                              encoding="latin-1", timeout=60)

    def test_programs(self):
        for name in sorted(os.listdir(PROGRAMS)):
            if not name.endswith(".basm"):
                continue
            with self.subTest(program=name):
                result = subprocess.run([sys.executable, os.path.join(HERE, "run_program.py"), BUILD,
                                         os.path.join(PROGRAMS, name)], env=self.env, capture_output=True,
                                        text=True, timeout=180)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_failures(self):
        for action, text in FAILURES:
            with self.subTest(action=action):
                source = (".code\n  declare new scalar oleobject 1\n"
                          '  member oleobject 0 create [lit str "org.example.Sample"]\n'
                          "  " + action + '\n  print.stdout [lit str "not reached"] yes\n  end\n')
                result = self.run_basil(source, self.env)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertNotIn("not reached", result.stdout)
                self.assertIn(text, result.stderr)

    def test_gio_loads_only_when_used(self):
        env = dict(self.env, LD_DEBUG="files")
        plain = self.run_basil('.code\n  declare new scalar oleobject 0\n  print.stdout [lit str "hi"] yes\n  end\n', env)
        self.assertEqual(plain.stdout, "hi\n")
        self.assertNotIn("libgio-2.0", plain.stderr)
        used = self.run_basil('.code\n  declare new scalar oleobject 0\n'
                              '  print.stdout [member oleobject 0 create [lit str "org.example.Sample"]] yes\n'
                              '  end\n', env)
        self.assertEqual(used.stdout, "-1\n")
        self.assertIn("libgio-2.0", used.stderr)

    def test_without_a_bus(self):
        runtime = tempfile.mkdtemp(dir=self.dir)
        env = {k: v for k, v in self.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        env["XDG_RUNTIME_DIR"] = runtime
        source = (".code\n  declare new scalar oleobject 0\n"
                  '  print.stdout [member oleobject 0 create [lit str "org.example.Sample"]] yes\n'
                  '  member oleobject 0 create [lit str "org.example.Sample"]\n  end\n')
        result = self.run_basil(source, env)
        self.assertEqual(result.stdout, "0\n")
        self.assertIn("No D-Bus session bus", result.stderr)


if __name__ == "__main__":
    unittest.main()
