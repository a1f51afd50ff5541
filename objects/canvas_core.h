// The canvas of an object that draws (a form, a bitmap, the printer ...):
// the drawing state the class library keeps per canvas and the drawing
// operations, each changing that state exactly as the canvas members say.
//
// Lines, shapes and text go to the window layer, which draws them on the
// canvas's picture (or on a printed page); pixels, flood fills, copies,
// stretched pictures and rotations are done here on the picture itself, so
// they give the same pixels on every layer. Right and bottom edges are
// exclusive, as in the platform's graphics.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/runtime.h"
#include "objects/font.h"
#include "objects/pixel_ops.h"
#include "objects/pixels.h"
#include "platform/gui_abi.h"

namespace basil {

enum PenMode : uint8_t { kPmCopy = 4 };
enum BrushStyle : uint8_t { kBrushSolid = 0, kBrushClear = 1 };
inline constexpr int32_t kCmSrcCopy = 0x00CC0020;
inline constexpr int32_t kClBlack = 0x000000, kClWhite = 0xFFFFFF;

// A picture to draw and the pixel left out when it is drawn transparently.
struct PictureSource {
  const Picture* picture = nullptr;
  int64_t transparent = -1;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  int32_t penColor = kClBlack;
  int32_t penWidth = 1;
  uint8_t penStyle = 0;  // solid
  uint8_t penMode = kPmCopy;
  int32_t brushColor = kClWhite;
  uint8_t brushStyle = kBrushSolid;
  FontValue font;
  int32_t copyMode = kCmSrcCopy;
  int32_t penX = 0, penY = 0;

  // The class library's brush: a new colour makes a clear brush solid.
  void SetBrushColor(int32_t colour);

  // --- Where it draws (each owner says).
  // The picture drawn on; nullptr when there is none (the printer's pages).
  virtual Picture* Pixels(Runtime& rt) = 0;
  // The printed document drawn on instead, 0 for none. The printer fails
  // here when no job is open.
  virtual BasilHandle Document(Runtime& rt) { return 0; }
  // The control whose owner-draw painter draws instead, 0 for none: the
  // canvas of a list, combo box or header while its draw event runs.
  virtual BasilHandle Lender(Runtime& rt) { return 0; }
  // Drawing changed `area` of the picture (a form shows it).
  virtual void Changed(Runtime& rt, Rect area) {}
  // The owner's size, which Rotate works in.
  virtual void OwnerSize(int32_t* width, int32_t* height) = 0;

  // --- The operations.
  void TextOut(Runtime& rt, int32_t x, int32_t y, std::string_view text, int32_t colour, int32_t background);
  void TextRect(Runtime& rt, Rect clip, int32_t x, int32_t y, std::string_view text, int32_t colour,
                int32_t background);
  void Line(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
  void Paint(Runtime& rt, int32_t x, int32_t y, int32_t fill, int32_t surface);
  void Circle(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen, int32_t fill);
  void FrameRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
  void FillRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
  void RoundRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h, int32_t colour);
  void CopyRect(Runtime& rt, Rect to, Canvas& source, Rect from);
  void Draw(Runtime& rt, int32_t x, int32_t y, const PictureSource& picture);
  void StretchDraw(Runtime& rt, Rect to, const PictureSource& picture);
  void SetPixel(Runtime& rt, int32_t x, int32_t y, int32_t colour);
  // The pixel's colour; -1 outside the picture and on printed pages.
  int32_t GetPixel(Runtime& rt, int32_t x, int32_t y);
  // Turns the canvas's contents by `degrees` about (xc, yc), through
  // `scratch` (the picture register's bitmap), which keeps the result.
  void Rotate(Runtime& rt, double xc, double yc, double degrees, Picture& scratch);
  void TextSize(Runtime& rt, std::string_view text, int32_t* width, int32_t* height);
  // Fills the whole picture, as a paint starts.
  void Clear(Runtime& rt, int32_t colour);

  // The layer's form of the state.
  BasilCanvasState LayerState() const;

 private:
  bool Target(Runtime& rt, BasilSurface* surface);
  // A target the layer paints without pixels of the engine's (a printed
  // page, a lent painter): true with its surface.
  bool PaintedOnly(Runtime& rt, BasilSurface* surface);
  // The picture drawn on, nullptr when the target has no pixels to read.
  Picture* OwnPixels(Runtime& rt);
  void Shape(Runtime& rt, int shape, std::initializer_list<int32_t> numbers, std::string_view text, Rect area);
  void CopyPicture(Runtime& rt, Rect to, const Picture& picture, Rect from, int64_t transparent);
};

// A colour as canvases draw it: system colours resolved, "none" and
// "default" as black.
int32_t CanvasColour(int32_t colour);

}  // namespace basil
