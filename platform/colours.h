// Colour values of the class library: 0x00BBGGRR, or 0x80000000 + n for
// system colour n, resolved here from a fixed classic table so that what
// programs draw looks the same on every desktop.
#pragma once
#include <cstdint>

namespace basil {

inline constexpr int32_t kClNone = 0x1FFFFFFF;
inline constexpr int32_t kClDefault = 0x20000000;
inline constexpr int32_t kClBtnFace = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t kClWindow = static_cast<int32_t>(0x80000005);
inline constexpr int32_t kClWindowText = static_cast<int32_t>(0x80000008);

// The 0x00BBGGRR value a colour shows as. System colours come from the
// table; palette-relative values (high byte 1 or 2) keep their low 24 bits.
// kClNone and kClDefault give -1 (the layer's "no colour / default").
int32_t ResolveColour(int32_t colour);

}  // namespace basil
