// Socket objects (class 52): a fixed table of 51 records of settings
// through which a program makes TCP/IP sockets, listens, accepts, connects,
// sends, receives and polls. Socket handles are plain numbers the program
// keeps; the record holds only settings and the count of its last transfer.
//
// Failures are never messages: -1 in the last count or as the result, an
// empty text for a receive.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/socket_notify.h"
#include "platform/sockets.h"

namespace basil {
namespace {

using enum Opd;

// The record's ten 32-bit fields.
enum Field { kUnused, kLastCount, kHandle, kFamily, kType, kProtocol, kMessage, kEvents, kForm, kSpare, kFields };

struct Socket final : Object {
  explicit Socket(int32_t index) : Object(kSocket, index) {
    fields[kFamily] = net::kInternet;
    fields[kType] = 1;    // stream
    fields[kEvents] = 16; // the connect notification
  }
  int32_t fields[kFields] = {};
};

Object* CreateSocket(Runtime&, int32_t index) { return new Socket(index); }

int32_t* F(MemberCall& c) { return static_cast<Socket&>(c.self).fields; }

// The receive buffer all receives share: a receive-byte query answers its
// first byte.
constexpr size_t kReceiveBuffer = 32768;
uint8_t g_received[kReceiveBuffer];

// A line that never ends is cut here and given as if it had ended.
constexpr size_t kLongestLine = 4 << 20;

int32_t Count(int64_t n) { return n < 0 ? -1 : static_cast<int32_t>(n); }

void SetField(MemberCall& c) { F(c)[c.row.arg] = c.Int(0); }
void GetField(MemberCall& c) { c.Push(F(c)[c.row.arg]); }

// Listen: the statement always makes an internet socket and keeps no
// handle; the query uses the record's family and keeps it.
// Sandboxed runs (the fuzzer) make no sockets and ask no resolver: every
// socket member then fails as it would without a network.
void ListenStmt(MemberCall& c) {
  if (c.rt.sandboxed) return;
  net::Listen(net::kInternet, F(c)[kType], F(c)[kProtocol], c.Int(0));
}
void ListenQuery(MemberCall& c) {
  const int sock = c.rt.sandboxed ? -1 : net::Listen(F(c)[kFamily], F(c)[kType], F(c)[kProtocol], c.Int(0));
  if (sock >= 0) F(c)[kHandle] = sock;
  c.Push(sock);
}

void CloseStmt(MemberCall& c) {
  UnwatchSocket(c.Int(1));
  net::Close(c.Int(1));
}

// Connect to a dotted address or a name's first IPv4 address; "" is this
// machine. A name that cannot be resolved fails: talking to this machine
// instead of the named host would report success for a failure. A socket
// whose connection fails is closed and the record keeps -1.
int ConnectTo(MemberCall& c, int family, bool query) {
  uint32_t address = 0;
  if (c.rt.sandboxed || !net::ResolveIPv4(c.Text(0).view(), &address)) {
    F(c)[kHandle] = -1;
    return -1;
  }
  const int sock = net::Create(family, F(c)[kType], F(c)[kProtocol]);
  F(c)[kHandle] = sock;
  if (sock < 0) return -1;
  if (query && F(c)[kMessage] > 1024) {
    net::SetNonBlocking(sock);
    WatchSocket(c.rt, sock, F(c)[kForm], F(c)[kMessage], F(c)[kEvents]);
  }
  if (!net::Connect(sock, family, address, c.Int(1))) {
    UnwatchSocket(sock);
    net::Close(sock);
    F(c)[kHandle] = -1;
    return -1;
  }
  return sock;
}
void ConnectStmt(MemberCall& c) { ConnectTo(c, net::kInternet, false); }
void ConnectQuery(MemberCall& c) { c.Push(ConnectTo(c, F(c)[kFamily], true)); }

int32_t AcceptOn(MemberCall& c) { return net::Accept(c.Int(0)); }
void AcceptStmt(MemberCall& c) { AcceptOn(c); }
void AcceptQuery(MemberCall& c) { c.Push(AcceptOn(c)); }

void ReadableOne(MemberCall& c) {
  const int sock = c.Int(0);
  c.Push(net::Readable(&sock, 1));
}
void ReadableTwo(MemberCall& c) {
  const int socks[2] = {c.Int(0), c.Int(1)};
  c.Push(net::Readable(socks, 2));
}

// Receive and peek: at most the buffer's size; a negative count fails.
Str ReceiveInto(MemberCall& c, bool peek) {
  const int32_t want = c.Int(1);
  const int64_t n = want < 0 ? -1
                             : net::Receive(c.Int(0), g_received, std::min<size_t>(want, kReceiveBuffer), peek);
  if (!peek) F(c)[kLastCount] = Count(n);
  ReadReady(c.Int(0));
  return n > 0 ? Str(reinterpret_cast<const char*>(g_received), n) : Str();
}
void ReceiveStmt(MemberCall& c) { ReceiveInto(c, false); }
void ReceiveQuery(MemberCall& c) { c.Push(ReceiveInto(c, false)); }
void PeekStmt(MemberCall& c) { ReceiveInto(c, true); }
void PeekQuery(MemberCall& c) { c.Push(ReceiveInto(c, true)); }

// Send exactly the count of bytes: past the text's end, zero bytes, so the
// peer gets the block size the program asked for and nothing outside the
// text is ever read.
int64_t SendBytes(int sock, std::string_view text, int32_t count) {
  if (count < 0) return -1;
  if (static_cast<size_t>(count) <= text.size()) return net::Send(sock, text.data(), count);
  std::string padded(text);
  padded.resize(count, '\0');
  return net::Send(sock, padded.data(), padded.size());
}
void SendStmt(MemberCall& c) { F(c)[kLastCount] = Count(SendBytes(c.Int(1), c.Text(3).view(), c.Int(5))); }

int32_t SendLine(MemberCall& c) {
  std::string line(c.Text(1).view());
  line += '\n';
  return Count(net::Send(c.Int(0), line.data(), line.size()));
}
void SendLineStmt(MemberCall& c) { F(c)[kLastCount] = SendLine(c); }
void SendLineQuery(MemberCall& c) { c.Push(SendLine(c)); }

// Receives up to and including a line feed. The bytes are looked at first
// and then taken exactly up to the line feed, so what follows it stays in
// the socket, as a byte-by-byte receive would leave it. The received text
// loses its last character: the line feed, or the last byte before the
// connection ended. A line longer than kLongestLine is given whole at that
// length.
Str ReceiveLine(MemberCall& c) {
  const int sock = c.Int(0);
  std::string line;
  bool ended = false;
  while (!ended && line.size() < kLongestLine) {
    const size_t room = std::min(kReceiveBuffer, kLongestLine - line.size());
    const int64_t seen = net::Receive(sock, g_received, room, true);
    if (seen <= 0) break;
    const void* feed = std::memchr(g_received, '\n', seen);
    const size_t take = feed ? static_cast<const uint8_t*>(feed) - g_received + 1 : seen;
    const int64_t got = net::Receive(sock, g_received, take, false);
    if (got <= 0) break;
    line.append(reinterpret_cast<const char*>(g_received), got);
    ended = line.back() == '\n';
  }
  ReadReady(sock);
  if (!ended && line.size() >= kLongestLine) {
    F(c)[kLastCount] = static_cast<int32_t>(line.size());
    return Str(line);
  }
  F(c)[kLastCount] = static_cast<int32_t>(line.size()) - 1;
  if (!line.empty()) line.pop_back();
  return Str(line);
}
void ReceiveLineStmt(MemberCall& c) { ReceiveLine(c); }
void ReceiveLineQuery(MemberCall& c) { c.Push(ReceiveLine(c)); }

// One byte into the shared buffer; the answer is the buffer's first byte
// (the last count tells whether a byte came).
void ReceiveByte(MemberCall& c) {
  F(c)[kLastCount] = Count(net::Receive(c.Int(0), g_received, 1, false));
  ReadReady(c.Int(0));
  c.Push(g_received[0]);
}
void Nothing(MemberCall&) {}

void SendByte(MemberCall& c) {
  const uint8_t byte = static_cast<uint8_t>(c.Int(1));
  F(c)[kLastCount] = Count(net::Send(c.Int(0), &byte, 1));
}

void LocalHostName(MemberCall& c) { c.Push(Str(c.rt.sandboxed ? "127.0.0.1" : net::LocalHostName())); }
void LocalAddress(MemberCall& c) { c.Push(Str(c.rt.sandboxed ? "127.0.0.1" : net::LocalAddress())); }
void PeerAddress(MemberCall& c) { c.Push(Str(net::PeerAddress(c.Int(0)))); }

// The form is kept by its index; it need not exist until a notification
// is sent to it.
void SetForm(MemberCall& c) { F(c)[kForm] = c.args[0].ref.index; }

constexpr Member kRows[] = {
    Both(0, "listen", ListenStmt, Ops({kNum}), ListenQuery, Ops({kRound})),
    Stmt(1, "close", CloseStmt, Ops({kByte, kNum, kByte})),
    Prop(2, "sockettype", kNum, SetField, GetField, kType),
    Prop(3, "protocol", kNum, SetField, GetField, kProtocol),
    Query(5, "readabletwo", ReadableTwo, Ops({kNum, kNum})),
    Query(6, "readable", ReadableOne, Ops({kNum})),
    Both(7, "accept", AcceptStmt, Ops({kNum}), AcceptQuery, Ops({kNum})),
    Query(8, "lastcount", GetField, {}, kLastCount),
    Both(9, "receive", ReceiveStmt, Ops({kNum, kRound}), ReceiveQuery, Ops({kNum, kRound})),
    Stmt(10, "send", SendStmt, Ops({kByte, kNum, kByte, kText, kByte, kNum, kByte})),
    Both(11, "connect", ConnectStmt, Ops({kText, kNum}), ConnectQuery, Ops({kText, kRound})),
    Query(12, "canread", ReadableOne, Ops({kNum})),
    Both(13, "receiveline", ReceiveLineStmt, Ops({kNum}), ReceiveLineQuery, Ops({kNum})),
    Both(14, "sendline", SendLineStmt, Ops({kNum, kText}), SendLineQuery, Ops({kNum, kText})),
    Query(15, "localhostname", LocalHostName),
    Query(16, "peeraddress", PeerAddress, Ops({kNum})),
    Query(17, "localaddress", LocalAddress),
    Both(18, "peek", PeekStmt, Ops({kNum, kRound}), PeekQuery, Ops({kNum, kRound})),
    Prop(19, "family", kNum, SetField, GetField, kFamily),
    Query(20, "handle", GetField, {}, kHandle),
    Prop(21, "message", kNum, SetField, GetField, kMessage),
    Prop(22, "events", kNum, SetField, GetField, kEvents),
    Stmt(23, "window", SetForm, Ops({kObject})),
    Prop(24, "spare", kNum, SetField, GetField, kSpare),
    Both(25, "receivebyte", Nothing, Ops({kDiscard, kDiscard}), ReceiveByte, Ops({kNum})),
    Stmt(26, "sendbyte", SendByte, Ops({kNum, kNum})),
};
const MemberTable kSocketMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kSocketBinding{kSocket, CreateSocket, &kSocketMembers};

}  // namespace basil
