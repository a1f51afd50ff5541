// POSIX realisation of platform/sockets.h.
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace basil::net {
namespace {

std::set<int>& Made() {
  static std::set<int> made;
  return made;
}

// The program's family, type and protocol numbers are the platform's for
// the internet family, stream, datagram and raw sockets; anything else
// cannot be made.
int SocketOf(int family, int type, int protocol) {
  if (family != kInternet || type < 1 || type > 3) return -1;
  const int kind = type == 1 ? SOCK_STREAM : type == 2 ? SOCK_DGRAM : SOCK_RAW;
  const int fd = ::socket(AF_INET, kind | SOCK_CLOEXEC, protocol);
  if (fd >= 0) Made().insert(fd);
  return fd;
}

sockaddr_in AddressOf(uint32_t address, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = address;
  return a;
}

std::string Dotted(in_addr a) {
  char text[INET_ADDRSTRLEN] = {};
  return inet_ntop(AF_INET, &a, text, sizeof text) ? text : "";
}

// The first IPv4 address of a name; false when the resolver has none.
bool LookUp(const char* name, in_addr* out, std::string* canonical = nullptr) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (canonical) hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  *out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  if (canonical && found->ai_canonname) *canonical = found->ai_canonname;
  freeaddrinfo(found);
  return true;
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace

bool IsSocket(int sock) { return Made().count(sock) != 0; }

int Create(int family, int type, int protocol) { return SocketOf(family, type, protocol); }

int Listen(int family, int type, int protocol, int port) {
  const int fd = SocketOf(family, type, protocol);
  if (fd < 0) return -1;
  // A server started again at once takes its port back, as it may on the
  // platform the programs come from; a port another socket listens on
  // stays taken.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in a = AddressOf(htonl(INADDR_ANY), port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 5) != 0) {
    Close(fd);
    return -1;
  }
  return fd;
}

bool ResolveIPv4(std::string_view host, uint32_t* address) {
  if (host.empty()) {
    *address = htonl(INADDR_LOOPBACK);
    return true;
  }
  const std::string name(host);
  in_addr a{};
  if (name.find('\0') != std::string::npos) return false;
  if (inet_pton(AF_INET, name.c_str(), &a) != 1 && !LookUp(name.c_str(), &a)) return false;
  *address = a.s_addr;
  return true;
}

bool Connect(int sock, int family, uint32_t address, int port) {
  if (!IsSocket(sock) || family != kInternet) return false;
  const sockaddr_in a = AddressOf(address, port);
  int r;
  do r = ::connect(sock, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  while (r != 0 && errno == EINTR);
  // A non-blocking socket (asynchronous mode) goes on connecting.
  return r == 0 || errno == EINPROGRESS;
}

int Accept(int sock) {
  if (!IsSocket(sock)) return -1;
  int fd;
  do fd = ::accept4(sock, nullptr, nullptr, SOCK_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0) Made().insert(fd);
  return fd;
}

void Close(int sock) {
  if (Made().erase(sock)) ::close(sock);
}

int64_t Send(int sock, const void* bytes, size_t count) {
  if (!IsSocket(sock)) return -1;
  ssize_t n;
  do n = ::send(sock, bytes, count, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n;
}

int64_t Receive(int sock, void* into, size_t count, bool peek) {
  if (!IsSocket(sock)) return -1;
  ssize_t n;
  do n = ::recv(sock, into, count, peek ? MSG_PEEK : 0);
  while (n < 0 && errno == EINTR);
  return n;
}

int Readable(const int* socks, int count) {
  pollfd fds[2] = {};
  for (int i = 0; i < count; ++i) {
    if (!IsSocket(socks[i])) return -1;
    fds[i] = {socks[i], POLLIN, 0};
  }
  const int n = ::poll(fds, count, 0);
  if (n < 0) return -1;
  // A closed or failed connection is readable: the next receive tells.
  int ready = 0;
  for (int i = 0; i < count; ++i) ready += (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  return ready;
}

namespace {
// Socket errors as programs know their numbers.
int ErrorCode(int err) {
  switch (err) {
    case 0: return 0;
    case ECONNREFUSED: return 10061;
    case ETIMEDOUT: return 10060;
    case ENETUNREACH: return 10051;
    case EHOSTUNREACH: return 10065;
    case ECONNRESET: return 10054;
    case ECONNABORTED: return 10053;
    default: return 10050;  // network is down: any other failure
  }
}
}  // namespace

bool PollNow(int sock, Readiness* ready) {
  if (!IsSocket(sock)) return false;
  pollfd fd{sock, POLLIN | POLLOUT | POLLRDHUP, 0};
  if (::poll(&fd, 1, 0) < 0) return false;
  int err = 0;
  socklen_t size = sizeof err;
  if (fd.revents & (POLLERR | POLLHUP)) getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &size);
  // Readable means data waiting: an ended connection alone is told as
  // closed, not as something to read.
  int waiting = 0;
  ready->readable = (fd.revents & POLLIN) && ioctl(sock, FIONREAD, &waiting) == 0 && waiting > 0;
  ready->writable = fd.revents & (POLLOUT | POLLERR | POLLHUP);
  ready->closed = fd.revents & (POLLHUP | POLLRDHUP | POLLERR);
  ready->error = ErrorCode(err);
  return true;
}

bool SetNonBlocking(int sock) {
  if (!IsSocket(sock)) return false;
  const int flags = fcntl(sock, F_GETFL);
  return flags >= 0 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string LocalHostName() {
  const std::string plain = HostName();
  if (plain.empty()) return "127.0.0.1";
  in_addr a{};
  std::string official;
  if (LookUp(plain.c_str(), &a, &official) && !official.empty()) return official;
  return plain;
}

std::string LocalAddress() {
  const std::string plain = HostName();
  in_addr a{};
  if (plain.empty() || !LookUp(plain.c_str(), &a)) return "127.0.0.1";
  return Dotted(a);
}

std::string PeerAddress(int sock) {
  if (!IsSocket(sock)) return "";
  sockaddr_in a{};
  socklen_t size = sizeof a;
  if (getpeername(sock, reinterpret_cast<sockaddr*>(&a), &size) != 0 || a.sin_family != AF_INET) return "";
  return Dotted(a.sin_addr);
}

}  // namespace basil::net
