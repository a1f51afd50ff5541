// The canvas operations every class with a drawing surface offers, each
// under a member code of its own: their operand layouts and the member
// functions, shared by all those classes. Each acts on the object's canvas
// (objects/canvas_core.h); on an object without one an operation reads its
// operands and does nothing, and a query gives 0.
#pragma once
#include "objects/member_table.h"

namespace basil {

enum class CanvasOp : uint8_t {
  kTextOut, kTextRect, kLine, kPaint, kCircle, kRectangle, kFillRect, kRoundRect, kCopyRect,
  kDraw, kStretchDraw, kPset, kRotate, kPixel, kCopyMode, kTextHeight, kTextWidth, kFont,
};

void CanvasTextOut(MemberCall& call);
void CanvasTextRect(MemberCall& call);
void CanvasLine(MemberCall& call);
void CanvasPaint(MemberCall& call);
void CanvasCircle(MemberCall& call);
void CanvasRectangle(MemberCall& call);
void CanvasFillRect(MemberCall& call);
void CanvasRoundRect(MemberCall& call);
void CanvasCopyRect(MemberCall& call);
void CanvasDraw(MemberCall& call);
void CanvasStretchDraw(MemberCall& call);
void CanvasPset(MemberCall& call);
void CanvasRotate(MemberCall& call);
void CanvasSetPixel(MemberCall& call);
void CanvasGetPixel(MemberCall& call);
void CanvasSetCopyMode(MemberCall& call);
void CanvasGetCopyMode(MemberCall& call);
void CanvasTextHeight(MemberCall& call);
void CanvasTextWidth(MemberCall& call);
void CanvasFont(MemberCall& call);

// The row of canvas operation `op` under member `code`. Pixel and CopyMode
// are statement and query; TextHeight and TextWidth queries only.
constexpr Member CanvasMember(CanvasOp op, uint8_t code) {
  using enum Opd;
  switch (op) {
    case CanvasOp::kTextOut:
      return Stmt(code, "textout", CanvasTextOut, Ops({kRound, kRound, kText, kRound, kRound}));
    case CanvasOp::kTextRect:
      return Stmt(code, "textrect", CanvasTextRect,
                  Ops({kListed, kByte, kRound, kByte, kRound, kByte, kText, kByte, kRound, kByte,
                       kRound, kByte, kByte}));
    case CanvasOp::kLine: return Stmt(code, "line", CanvasLine, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kPaint: return Stmt(code, "paint", CanvasPaint, Ops({kRound, kRound, kRound, kRound}));
    case CanvasOp::kCircle:
      return Stmt(code, "circle", CanvasCircle, Ops({kRound, kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kRectangle:
      return Stmt(code, "rectangle", CanvasRectangle, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kFillRect:
      return Stmt(code, "fillrect", CanvasFillRect, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kRoundRect:
      return Stmt(code, "roundrect", CanvasRoundRect, Ops({kNum, kNum, kNum, kNum, kNum, kNum, kNum}));
    case CanvasOp::kCopyRect: return Stmt(code, "copyrect", CanvasCopyRect, Ops({kListed, kListed, kListed, kByte}));
    case CanvasOp::kDraw: return Stmt(code, "draw", CanvasDraw, Ops({kNum, kNum, kValue}));
    case CanvasOp::kStretchDraw: return Stmt(code, "stretchdraw", CanvasStretchDraw, Ops({kListed, kByte, kValue, kByte}));
    case CanvasOp::kPset: return Stmt(code, "pset", CanvasPset, Ops({kRound, kRound, kRound}));
    case CanvasOp::kRotate: return Stmt(code, "rotate", CanvasRotate, Ops({kReal, kReal, kReal}));
    case CanvasOp::kPixel:
      return Both(code, "pixel", CanvasSetPixel, Ops({kNum, kNum, kNum}), CanvasGetPixel, Ops({kRound, kRound}));
    case CanvasOp::kCopyMode: return Both(code, "copymode", CanvasSetCopyMode, Ops({kNum}), CanvasGetCopyMode);
    case CanvasOp::kTextHeight: return Query(code, "textheight", CanvasTextHeight, Ops({kText}));
    case CanvasOp::kTextWidth: return Query(code, "textwidth", CanvasTextWidth, Ops({kText}));
    case CanvasOp::kFont: return Stmt(code, "canvasfont", CanvasFont, Ops({kObject}));
  }
  return Member{};
}

}  // namespace basil
