/*
 * Keeps one process-wide map from socket number to the run, form, message and event mask that
 * asked for notifications, together with per-socket progress flags. PollWatchedSockets checks each
 * socket of the given run without waiting and posts the events that are due through Notify.
 * WatchSocketsOnLoop instead registers those sockets with the window layer's loop, so that the
 * loop's wait ends when one of them becomes ready. ReadReady re-arms read notification after the
 * program receives, and UnwatchSocket removes a socket from both the map and the loop.
 */
#include "objects/socket_notify.h"

#include <map>

#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/registry.h"
#include "objects/window_messages.h"
#include "platform/sockets.h"

namespace basil {
namespace {

enum Event : int32_t { kRead = 1, kWrite = 2, kConnect = 16, kClose = 32 };

// A new watch starts out connecting with reads armed. closeTold keeps a close, or a failed
// connect, from being told a second time.
struct Watch {
  Runtime* rt;
  int32_t form, message, events;
  bool connecting = true;
  bool readArmed = true;
  bool closeTold = false;
};

std::map<int, Watch>& Watches() {
  static std::map<int, Watch> watches;
  return watches;
}

// Events outside the mask are dropped, and the form index is checked only when a message is sent.
// For example, error 5 with kConnect gives an lparam of (5 << 16) | 16 = 0x50010.
void Notify(Runtime& rt, const Watch& w, int sock, int32_t event, int error) {
  if (!(w.events & event)) return;
  if (w.form < 0 || w.form >= ObjectCount(rt, kForm)) return;
  const int32_t window = WindowHandleOf(rt, ObjectAt(rt, kForm, w.form));
  PostWindowMessage(rt, window, w.message, sock, (error << 16) | event);
}

}  // namespace

void WatchSocket(Runtime& rt, int sock, int32_t form, int32_t message, int32_t events) {
  // insert_or_assign replaces any earlier watch on the same socket number, which also resets its
  // three flags.
  Watches().insert_or_assign(sock, Watch{&rt, form, message, events});
}

void UnwatchSocket(int sock) {
  if (!Watches().erase(sock)) return;
  if (const BasilGui* gui = OpenLayer()) gui->loop.watch(sock, 0);
}

void ReadReady(int sock) {
  auto it = Watches().find(sock);
  if (it != Watches().end()) it->second.readArmed = true;
}

bool WatchingSockets(Runtime& rt) {
  for (const auto& [sock, w] : Watches())
    if (w.rt == &rt) return true;
  return false;
}

bool WatchSocketsOnLoop(Runtime& rt) {
  const BasilGui* gui = OpenLayer();
  bool covered = gui != nullptr;
  for (const auto& [sock, w] : Watches()) {
    if (w.rt != &rt) continue;
    // A read that was told but not yet taken, while the close is still untold, leaves nothing for
    // the loop to wait on, so the caller must poll instead.
    if (!w.readArmed && !w.closeTold) covered = false;
    // Connecting: the end of the attempt makes the socket writable. Then
    // readable: data, or the connection's end.
    const int events = w.connecting ? 2 : w.readArmed && !w.closeTold ? 1 : 0;
    // The socket is registered for writability (2) while connecting, for readability (1) while
    // reads are armed and no close was told, and not at all otherwise.
    if (gui && events && !gui->loop.watch(sock, events)) covered = false;
  }
  return covered;
}

bool PollWatchedSockets(Runtime& rt) {
  bool posted = false;
  for (auto it = Watches().begin(); it != Watches().end();) {
    const int sock = it->first;
    Watch& w = it->second;
    net::Readiness r;
    if (w.rt != &rt) { ++it; continue; }
    // A socket that the poll cannot inspect is forgotten, both in the map and on the loop.
    if (!net::PollNow(sock, &r)) {
      if (const BasilGui* gui = OpenLayer()) gui->loop.watch(sock, 0);
      it = Watches().erase(it);
      continue;
    }
    if (w.connecting) {
      if (!r.writable) { ++it; continue; }
      w.connecting = false;
      Notify(rt, w, sock, kConnect, r.error);
      if (r.error == 0) Notify(rt, w, sock, kWrite, 0);
      posted = true;
      // A failed connect counts as the close being told, so no read or close events follow it.
      if (r.error != 0) { w.closeTold = true; ++it; continue; }
    }
    if (r.readable && w.readArmed) {
      w.readArmed = false;
      Notify(rt, w, sock, kRead, 0);
      posted = true;
    }
    if (r.closed && !w.closeTold) {
      w.closeTold = true;
      Notify(rt, w, sock, kClose, r.error);
      posted = true;
    }
    ++it;
  }
  return posted;
}

}  // namespace basil
