// The process's standard output as programs see it.
#pragma once
#include <cstddef>

namespace basil {

// Raw bytes to the standard output handle, unbuffered, all of them.
void WriteStandardOutput(const char* bytes, size_t length);

}  // namespace basil
