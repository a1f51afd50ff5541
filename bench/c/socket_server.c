/* Echo server: the raw loopback reference for the socket benchmark. Listens
 * on the port of argument 1, serves one client and sends back each block it
 * receives (a receive of at most 32768 bytes, then one send of what came)
 * until the client closes. */
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  struct sockaddr_in at;
  memset(&at, 0, sizeof at);
  at.sin_family = AF_INET;
  at.sin_port = htons((unsigned short)atoi(argv[1]));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, (struct sockaddr*)&at, sizeof at) || listen(listener, 5)) return 1;
  int peer = accept(listener, NULL, NULL);
  if (peer < 0) return 1;
  static char block[32768];
  for (;;) {
    ssize_t n = recv(peer, block, sizeof block, 0);
    if (n <= 0) break;
    if (send(peer, block, (size_t)n, MSG_NOSIGNAL) != n) break;
  }
  close(peer);
  close(listener);
  puts("done");
  return 0;
}
