// Whole writes and single reads on file descriptors, retrying interruptions.
#pragma once
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace basil {

// Writes all bytes (waiting while a non-blocking descriptor is full); false
// on an error.
bool WriteAll(int fd, std::string_view bytes);

// One read request, retried only when a signal interrupted it. Returns the
// byte count, 0 at end of input, -1 on an error.
ssize_t ReadOnce(int fd, char* buffer, size_t size);

// Whether a read would not block right now (data, end of input or an error).
bool Readable(int fd, int timeout_ms);

}  // namespace basil
