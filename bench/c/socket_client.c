/* The socket benchmark's client, in C so that it never bounds the servers
 * it measures. Arguments: port, requests, blocks, block size. Sends 64-byte
 * requests, each waiting for its echo, then blocks, each read back whole,
 * and prints "REQUESTS_PER_S MIB_PER_S". */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* The monotonic clock keeps wall-clock changes out of the measured rates. */
static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int send_all(int s, const char* p, size_t n) {
  while (n > 0) {
    /* MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. Partial sends loop
       until all n bytes are gone. */
    ssize_t k = send(s, p, n, MSG_NOSIGNAL);
    if (k <= 0) return -1;
    p += k;
    n -= (size_t)k;
  }
  return 0;
}

static int receive_exactly(int s, char* p, size_t n) {
  while (n > 0) {
    ssize_t k = recv(s, p, n, 0);
    /* A return of 0 (peer closed) and an error both count as failure, which the caller reports as
       "closed early". */
    if (k <= 0) return -1;
    p += k;
    n -= (size_t)k;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  int port = atoi(argv[1]);
  long requests = atol(argv[2]), blocks = atol(argv[3]);
  size_t size = (size_t)atol(argv[4]);
  struct sockaddr_in at;
  memset(&at, 0, sizeof at);
  at.sin_family = AF_INET;
  at.sin_port = htons((unsigned short)port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int s = -1;
  /* The server may not be listening yet, so this makes up to 500 attempts 10 ms apart (about 5
     seconds), each with a new socket. */
  for (int tries = 0; tries < 500; tries++) {
    s = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(s, (struct sockaddr*)&at, sizeof at) == 0) break;
    close(s);
    s = -1;
    usleep(10000);
  }
  if (s < 0) return fprintf(stderr, "the server never listened\n"), 1;
  int on = 1;
  /* TCP_NODELAY makes each 64-byte request go out at once instead of being held back by Nagle's
     algorithm. */
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  /* Both buffers hold at least 64 bytes, because the request phase always sends 64 even when the
     block size is smaller. */
  char* buffer = malloc(size > 64 ? size : 64);
  char* echo = malloc(size > 64 ? size : 64);
  memset(buffer, 'r', size > 64 ? size : 64);
  double start = now();
  for (long i = 0; i < requests; i++)
    if (send_all(s, buffer, 64) || receive_exactly(s, echo, 64)) return fprintf(stderr, "closed early\n"), 1;
  double rate = (double)requests / (now() - start);
  start = now();
  for (long i = 0; i < blocks; i++)
    if (send_all(s, buffer, size) || receive_exactly(s, echo, size)) return fprintf(stderr, "closed early\n"), 1;
  /* Counts only the bytes sent, not the echo, in MiB. For example, 1000 blocks of 65536 bytes in
     0.5 s gives 125. */
  double throughput = (double)blocks * (double)size / (now() - start) / (1 << 20);
  close(s);
  printf("%.0f %.0f\n", rate, throughput);
  return 0;
}
