// TCP/IP sockets over POSIX, IPv4 only, in the shape programs expect of the
// platform's socket library: handles are plain numbers, failures are -1 (or
// an empty result), never a message.
//
// Only sockets made here are handles: any other number (a console or file
// descriptor of the engine, a closed socket) fails as "not a socket" would,
// so a program can never close or write the engine's own files through a
// socket member.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace basil::net {

inline constexpr int kInternet = 2;  // the internet address family's number in programs

// A new socket listening on any local address and the port (backlog 5);
// -1 when it cannot be made, bound or listened on.
int Listen(int family, int type, int protocol, int port);
// The IPv4 address of a host: dotted text, else the first address the
// resolver gives, "" meaning this machine; false when there is none.
bool ResolveIPv4(std::string_view host, uint32_t* address);
// A new socket of the family, type and protocol; -1 on failure.
int Create(int family, int type, int protocol);
// Connects a socket made here; false on failure.
bool Connect(int sock, int family, uint32_t address, int port);
// Accepts a pending connection; the new socket or -1.
int Accept(int sock);
void Close(int sock);

// Sends the bytes; the count sent or -1. A broken connection is -1, never
// a signal.
int64_t Send(int sock, const void* bytes, size_t count);
// Receives up to `count` bytes (peek: leaves them in the socket); the count
// received, 0 when the peer closed, -1 on failure.
int64_t Receive(int sock, void* into, size_t count, bool peek);
// Readability of one or two sockets without waiting: the number ready, or -1.
int Readable(const int* socks, int count);

// What a socket is ready for now (asynchronous notification); false for a
// handle that is no socket.
struct Readiness {
  bool readable = false;  // data waiting
  bool writable = false;  // a connection in progress has ended (see error)
  bool closed = false;    // the peer closed or the connection broke
  int error = 0;          // the pending error as the platform's socket error code, 0 none
};
bool PollNow(int sock, Readiness* ready);

// Puts a socket in non-blocking mode (asynchronous notification).
bool SetNonBlocking(int sock);

std::string LocalHostName();      // official name, plain name, or "127.0.0.1"
std::string LocalAddress();       // first IPv4 address of this host, or "127.0.0.1"
std::string PeerAddress(int sock);  // dotted, "" when there is no peer

// True for a handle made here and not closed yet.
bool IsSocket(int sock);

}  // namespace basil::net
