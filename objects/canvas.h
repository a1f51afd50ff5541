// The canvas operations every class with a drawing surface offers, each
// under a member code of its own: their operand layouts, shared by all
// those classes. The drawing itself is built with the canvases; until then
// an operation reads its operands and leaves the surface as it is, except
// the text measurements, which the window layer answers.
#pragma once
#include "objects/member_table.h"

namespace basil {

enum class CanvasOp : uint8_t {
  kTextOut, kTextRect, kLine, kPaint, kCircle, kRectangle, kFillRect, kRoundRect, kCopyRect,
  kDraw, kStretchDraw, kPset, kRotate, kPixel, kCopyMode, kTextHeight, kTextWidth, kFont,
};

void CanvasPending(MemberCall& call);
void CanvasPendingQuery(MemberCall& call);
void CanvasTextHeight(MemberCall& call);
void CanvasTextWidth(MemberCall& call);

// The row of canvas operation `op` under member `code`. Pixel and CopyMode
// are statement and query; TextHeight and TextWidth queries only.
constexpr Member CanvasMember(CanvasOp op, uint8_t code) {
  using enum Opd;
  switch (op) {
    case CanvasOp::kTextOut:
      return Stmt(code, "textout", CanvasPending, Ops({kRound, kRound, kText, kRound, kRound}));
    case CanvasOp::kTextRect:
      return Stmt(code, "textrect", CanvasPending,
                  Ops({kListed, kByte, kRound, kByte, kRound, kByte, kText, kByte, kRound, kByte,
                       kRound, kByte, kByte}));
    case CanvasOp::kLine: return Stmt(code, "line", CanvasPending, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kPaint: return Stmt(code, "paint", CanvasPending, Ops({kRound, kRound, kRound, kRound}));
    case CanvasOp::kCircle:
      return Stmt(code, "circle", CanvasPending, Ops({kRound, kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kRectangle:
      return Stmt(code, "rectangle", CanvasPending, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kFillRect:
      return Stmt(code, "fillrect", CanvasPending, Ops({kRound, kRound, kRound, kRound, kRound}));
    case CanvasOp::kRoundRect:
      return Stmt(code, "roundrect", CanvasPending, Ops({kNum, kNum, kNum, kNum, kNum, kNum, kNum}));
    case CanvasOp::kCopyRect: return Stmt(code, "copyrect", CanvasPending, Ops({kListed, kListed, kListed, kByte}));
    case CanvasOp::kDraw: return Stmt(code, "draw", CanvasPending, Ops({kNum, kNum, kValue}));
    case CanvasOp::kStretchDraw: return Stmt(code, "stretchdraw", CanvasPending, Ops({kListed, kByte, kValue, kByte}));
    case CanvasOp::kPset: return Stmt(code, "pset", CanvasPending, Ops({kRound, kRound, kRound}));
    case CanvasOp::kRotate: return Stmt(code, "rotate", CanvasPending, Ops({kReal, kReal, kReal}));
    case CanvasOp::kPixel:
      return Both(code, "pixel", CanvasPending, Ops({kNum, kNum, kNum}), CanvasPendingQuery, Ops({kRound, kRound}));
    case CanvasOp::kCopyMode: return Both(code, "copymode", CanvasPending, Ops({kNum}), CanvasPendingQuery);
    case CanvasOp::kTextHeight: return Query(code, "textheight", CanvasTextHeight, Ops({kText}));
    case CanvasOp::kTextWidth: return Query(code, "textwidth", CanvasTextWidth, Ops({kText}));
    case CanvasOp::kFont: return Stmt(code, "canvasfont", CanvasPending, Ops({kObject}));
  }
  return Member{};
}

}  // namespace basil
