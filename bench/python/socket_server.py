# Echo server: the same receive and send calls as bench/socket_server.basm.
import socket
import sys

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("", int(sys.argv[1])))
listener.listen(5)
conn, _ = listener.accept()
while True:
    data = conn.recv(32768)
    if len(data) <= 0:
        break
    conn.send(data)
conn.close()
listener.close()
print("done")
