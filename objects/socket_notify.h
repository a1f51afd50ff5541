// Asynchronous sockets: a socket connected with a notification message
// above 1024 tells a form what happened to it by window messages, as the
// platform's socket library does: the message's wparam is the socket, its
// lparam the event (1 read, 2 write, 16 connect, 32 close) in the low word
// and the socket error code in the high word. Only the events of the mask
// are sent. A read event is sent once, then again only after the program
// received from the socket; connect and close once each.
//
// The engine looks at watched sockets whenever it handles messages (the
// message loop, modal loops, the process-messages statement), on the
// program's own thread.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

void WatchSocket(Runtime& rt, int sock, int32_t form, int32_t message, int32_t events);
void UnwatchSocket(int sock);
// The program received from the socket: its next data is told again.
void ReadReady(int sock);
// Posts the notifications that are due; true when any was posted.
bool PollWatchedSockets(Runtime& rt);
// Whether some socket of this run is watched (a modal loop then waits for
// the sockets too).
bool WatchingSockets(Runtime& rt);
// Asks the window layer to end its next wait when a watched socket has
// something to tell; false when some socket must be polled instead (the
// layer cannot watch, or a read was told and not taken yet while the
// connection's end is still to be told).
bool WatchSocketsOnLoop(Runtime& rt);

}  // namespace basil
