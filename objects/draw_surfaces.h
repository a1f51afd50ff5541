// Draw surfaces (class 100): a control that owns a back buffer, the picture
// its canvas draws on, and shows it in its window when the program flips.
// This header is what other parts of the engine use of a surface: the
// image lists that draw on it and the 3-D scene that renders into it.
#pragma once
#include <array>
#include <cstdint>

#include "engine/runtime.h"
#include "objects/pixels.h"

namespace basil {

// Bits of a surface's options word (bit n = the option of ordinal n).
enum SurfaceOption : uint32_t {
  kDoFullScreen = 1u << 0,
  kDoNoWindowChange = 1u << 1,
  kDoAllowReboot = 1u << 2,
  kDoWaitVBlank = 1u << 3,
  kDoAllowPalette256 = 1u << 4,
  kDoSystemMemory = 1u << 5,
  kDoStretch = 1u << 6,
  kDoCenter = 1u << 7,
  kDoFlip = 1u << 8,
  kDo3D = 1u << 9,
  kDoHardware = 1u << 10,
  kDoRetainedMode = 1u << 11,
  kDoSelectDriver = 1u << 12,
  kDoZBuffer = 1u << 13,
  kDoRGB = 1u << 14,
  kDoMono = 1u << 15,
  kDoDither = 1u << 16,
};

// A colour table: 256 palette entries (0x00BBGGRR as the platform's
// palette entries hold them).
using ColourTable = std::array<uint32_t, 256>;

struct DrawSurface;

// The surface in slot `index` of the draw-surface table; nullptr when the
// slot holds none (never declared, or outside the table). Never makes one.
DrawSurface* SurfaceAt(Runtime& rt, int32_t index);

// The back buffer: what the canvas draws on and flip shows. Its size is
// the control's (at most 4096 pixels each way), brought up to date by
// each call.
Picture& SurfaceBackBuffer(Runtime& rt, DrawSurface& surface);
int32_t SurfaceWidth(const DrawSurface& surface);
int32_t SurfaceHeight(const DrawSurface& surface);
// The options word (SurfaceOption bits).
uint32_t SurfaceOptions(const DrawSurface& surface);
// Whether the surface has been initialised (it was shown on a parent).
bool SurfaceInitialised(const DrawSurface& surface);
// The surface's colour table and default colour table, which image lists
// fill when they load.
ColourTable& SurfaceColourTable(DrawSurface& surface);
ColourTable& SurfaceDefaultColourTable(DrawSurface& surface);

// Called once per surface when it initialises, before its initialize and
// initialize-surface handlers run: the 3-D state is made here. One hook
// for the whole process; nullptr (the default) for none.
using SurfaceInitHook = void (*)(Runtime& rt, int32_t surfaceIndex);
void SetSurfaceInitHook(SurfaceInitHook hook);

}  // namespace basil
