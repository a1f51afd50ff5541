#!/usr/bin/env python3
"""Socket objects against real peers on the loopback address: a program as
client of a line server written here, a program as server of a client
written here, and the failure paths (refused connection, port in use, peer
closing mid-line, unresolvable names, numbers that are no sockets)."""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
BASIL = os.path.join(BUILD, "basil")
ASM = os.path.join(BUILD, "basil-asm")

# Port in argument 1. Prints the defaults of a new record, then talks to
# the line server: a line, a line whose CR stays, a block, a peek, a byte.
CLIENT = r"""
.code
  declare new scalar socket 0
  declare new scalar long 0
  declare new scalar str 0
  print.stdout [member socket 0 family] no
  print.stdout [lit str " "] no
  print.stdout [member socket 0 sockettype] no
  print.stdout [lit str " "] no
  print.stdout [member socket 0 protocol] no
  print.stdout [lit str " "] no
  print.stdout [member socket 0 events] no
  print.stdout [lit str " "] no
  print.stdout [member socket 0 message] yes
  assign.global long 0 [member socket 0 connect [lit str "127.0.0.1"] [fn val [fn paramstr [lit long 1]]]]
  print.stdout [var long 0, member socket 0 handle, eq] yes
  print.stdout [member socket 0 peeraddress [var long 0]] yes
  print.stdout [member socket 0 readable [var long 0]] yes
  member socket 0 sendline [var long 0] [lit str "hello"]
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 receiveline [var long 0]] yes
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 receiveline [var long 0]] no
  print.stdout [lit str "|"] yes
  print.stdout [member socket 0 lastcount] yes
  member socket 0 send 0 [var long 0] 0 [lit str "abc"] 0 [lit long 5] 0
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 peek [var long 0] [lit long 2]] yes
  print.stdout [member socket 0 receive [var long 0] [lit long 100]] yes
  print.stdout [member socket 0 lastcount] yes
  member socket 0 sendbyte [var long 0] [lit long 321]
  print.stdout [member socket 0 receivebyte [var long 0]] yes
  print.stdout [member socket 0 lastcount] yes
  member socket 0 close 0 [var long 0] 0
  print.stdout [member socket 0 readable [var long 0]] yes
"""

# Listens on the port in argument 1, accepts one client, answers its line.
SERVER = r"""
.code
  declare new scalar socket 0
  declare new scalar long 0
  declare new scalar long 1
  assign.global long 0 [member socket 0 listen [fn val [fn paramstr [lit long 1]]]]
  print.stdout [var long 0, lit long 0, gt] yes
  print.stdout [member socket 0 listen [fn val [fn paramstr [lit long 1]]]] yes
  print.stdout [lit str "listening"] yes
  assign.global long 1 [member socket 0 accept [var long 0]]
  print.stdout [member socket 0 peeraddress [var long 1]] yes
  print.stdout [lit str "got "] no
  print.stdout [member socket 0 receiveline [var long 1]] yes
  print.stdout [member socket 0 sendline [var long 1] [lit str "welcome"]] yes
  print.stdout [member socket 0 receiveline [var long 1]] no
  print.stdout [lit str "|"] no
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 receive [var long 1] [lit long 10]] no
  print.stdout [lit str "|"] no
  print.stdout [member socket 0 lastcount] yes
  member socket 0 close 0 [var long 1] 0
  member socket 0 close 0 [var long 0] 0
"""

# Failures: a refused connection, a name that cannot be resolved, members
# on numbers that are no sockets (1 is the program's standard output, which
# must stay open), a negative count.
FAILURES = r"""
.code
  declare new scalar socket 0
  print.stdout [member socket 0 connect [lit str "127.0.0.1"] [fn val [fn paramstr [lit long 1]]]] yes
  print.stdout [member socket 0 handle] yes
  print.stdout [member socket 0 connect [lit str "no-such-host.invalid"] [lit long 80]] yes
  member socket 0 close 0 [lit long 1] 0
  print.stdout [member socket 0 sendline [lit long 1] [lit str "x"]] yes
  print.stdout [member socket 0 readable [lit long 1]] yes
  print.stdout [member socket 0 readabletwo [lit long 1] [lit long 0]] yes
  print.stdout [member socket 0 receive [lit long 1] [lit long 4]] no
  print.stdout [lit str "|"] no
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 accept [lit long 1]] yes
  print.stdout [member socket 0 peeraddress [lit long 1]] no
  print.stdout [lit str "|"] yes
  member socket 0 spare [lit long 77]
  print.stdout [member socket 0 spare] yes
  member socket 0 receivebyte [lit long 1] [lit long 2]
  print.stdout [lit str "still here"] yes
"""

# Asynchronous mode: the connect, read and close events of a socket reach
# the hook of form 0 as message 2000 (wparam the socket, lparam the event).
ASYNC = r"""
.code
  declare new scalar form 0
  declare new scalar socket 0
  declare new scalar long 0
  declare new scalar long 1
  declare new scalar long 2
  member form 0 onwndproc hook
  member socket 0 message [lit long 2000]
  member socket 0 events [lit long 49]
  member socket 0 window obj form 0
  assign.global long 0 [member socket 0 connect [lit str "127.0.0.1"] [fn val [fn paramstr [lit long 1]]]]
  print.stdout [var long 0, lit long 0, gt] yes
loop:
  doevents
  assign.global long 2 [var long 2, lit long 1, add]
  jz [var long 1, lit long 0, eq, var long 2, lit long 5000000, lt, and] done
  jump loop
done:
  print.stdout [lit str "end "] no
  print.stdout [var long 1] yes
  end

proc hook
  jz [param long 1, lit long 2000, eq] skip
  print.stdout [lit str "event "] no
  print.stdout [param long 2, var long 0, eq] no
  print.stdout [lit str " "] no
  print.stdout [param long 3] yes
  jz [param long 3, lit long 1, eq] notread
  print.stdout [member socket 0 receiveline [param long 2]] yes
notread:
  jz [param long 3, lit long 32, eq] skip
  assign.global long 1 [lit long 1]
skip:
  return
"""

# The same events while the program waits in a modal loop: the form closes
# itself when the connection ends.
ASYNC_MODAL = ASYNC.replace("""loop:
  doevents
  assign.global long 2 [var long 2, lit long 1, add]
  jz [var long 1, lit long 0, eq, var long 2, lit long 5000000, lt, and] done
  jump loop
done:""", """  assign.global long 2 [member form 0 showmodal]""").replace("""  assign.global long 1 [lit long 1]
skip:""", """  assign.global long 1 [lit long 1]
  member form 0 close
skip:""")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Sockets(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def program(self, name, source):
        src = os.path.join(self.tmp.name, name + ".basm")
        with open(src, "w", encoding="latin-1") as f:
            f.write(source)
        image = os.path.join(self.tmp.name, name + ".img")
        subprocess.run([ASM, src, "-o", image], check=True)
        return image

    def run_program(self, image, *args):
        r = subprocess.run([BASIL, image, *map(str, args)], capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.decode("latin-1").split("\n")[:-1]

    def test_client_talks_to_a_line_server(self):
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        seen = []

        def serve():
            conn, _ = server.accept()
            with conn:
                f = conn.makefile("rb")
                seen.append(f.readline())
                conn.sendall(b"hi there\nwith cr\r\n")
                seen.append(conn.recv(5, socket.MSG_WAITALL))
                conn.sendall(b"block")
                seen.append(conn.recv(1))
                conn.sendall(b"\x41")
                seen.append(conn.recv(1))  # the client's close

        t = threading.Thread(target=serve)
        t.start()
        out = self.run_program(self.program("client", CLIENT), server.getsockname()[1])
        t.join(30)
        server.close()
        self.assertEqual(out, [
            "2 1 0 16 0", "-1", "127.0.0.1", "0", "6",
            "hi there", "8", "with cr\r|", "8", "5",
            "bl", "block", "5", "65", "1", "-1"])
        self.assertEqual(seen, [b"hello\n", b"abc\0\0", b"\x41", b""])

    def test_server_answers_a_client(self):
        port = free_port()
        proc = subprocess.Popen([BASIL, self.program("server", SERVER), str(port)],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            lines = [proc.stdout.readline() for _ in range(3)]
            self.assertEqual(lines, [b"-1\n", b"-1\n", b"listening\n"])
            with socket.create_connection(("127.0.0.1", port), timeout=30) as c:
                c.sendall(b"ping\n")
                f = c.makefile("rb")
                self.assertEqual(f.readline(), b"welcome\n")
                c.sendall(b"unfinished")  # then the connection ends mid-line
                c.shutdown(socket.SHUT_WR)
                out, err = proc.communicate(timeout=30)
        finally:
            proc.kill()
        self.assertEqual(proc.returncode, 0, err)
        self.assertEqual(out.decode().splitlines(), [
            "127.0.0.1", "got ping", "8", "unfinishe|9", "|0"])

    def test_failures_give_error_values_and_touch_nothing_else(self):
        out = self.run_program(self.program("failures", FAILURES), free_port())
        self.assertEqual(out, [
            "-1", "-1", "-1", "-1", "-1", "-1", "|-1", "-1", "|", "77", "still here"])

    def async_run(self, source, **env):
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)

        def serve():
            conn, _ = server.accept()
            with conn:
                time.sleep(0.2)
                conn.sendall(b"hi\n")
                time.sleep(0.2)

        t = threading.Thread(target=serve)
        t.start()
        image = self.program("async", source)
        r = subprocess.run([BASIL, image, str(server.getsockname()[1])], capture_output=True, timeout=60,
                           env=dict(os.environ, BASIL_MODAL_TIMEOUT="20000", **env))
        t.join(30)
        server.close()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.decode().split("\n")[:-1], [
            "-1", "event -1 16", "event -1 1", "hi", "event -1 32", "end 1"])

    def test_asynchronous_events_reach_the_form_hook(self):
        self.async_run(ASYNC, BASIL_GUI="null")

    def test_asynchronous_events_end_a_modal_wait(self):
        # The null layer polls the socket; the Qt layer watches it.
        self.async_run(ASYNC_MODAL, BASIL_GUI="null")
        self.async_run(ASYNC_MODAL, QT_QPA_PLATFORM="offscreen")

    def test_a_line_without_end_is_cut(self):
        source = r"""
.code
  declare new scalar socket 0
  declare new scalar long 0
  declare new scalar str 0
  assign.global long 0 [member socket 0 connect [lit str ""] [fn val [fn paramstr [lit long 1]]]]
  assign.global str 0 [member socket 0 receiveline [var long 0]]
  print.stdout [fn len [var str 0]] yes
  print.stdout [member socket 0 lastcount] yes
  print.stdout [member socket 0 receiveline [var long 0]] yes
"""
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)

        def serve():
            conn, _ = server.accept()
            with conn:
                conn.sendall(b"x" * (5 << 20) + b"\nend\n")

        t = threading.Thread(target=serve)
        t.start()
        out = self.run_program(self.program("long", source), server.getsockname()[1])
        t.join(30)
        server.close()
        self.assertEqual(out, [str(4 << 20), str(4 << 20), "x" * ((5 << 20) - (4 << 20))])


if __name__ == "__main__":
    unittest.main()
