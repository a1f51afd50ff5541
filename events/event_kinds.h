// The events a program can give handlers for. Each object keeps one handler
// position per slot (0: none); the class groups name which slots their
// handler members set.
#pragma once
#include <cstdint>

namespace basil {

enum EventSlot : uint8_t {
  kOnClick, kOnDblClick, kOnMouseDown, kOnMouseUp, kOnMouseMove,
  kOnKeyDown, kOnKeyUp, kOnKeyPress, kOnResize, kOnShow, kOnPaint,
  kOnClose, kOnTimer, kOnPopup, kOnChange, kOnWindowMessage, kOnApply,
  // Controls.
  kOnStartDrag, kOnEndDrag, kOnDrawItem, kOnMeasureItem, kOnMoved,
  kOnDrawSection, kOnSectionClick, kOnSectionResize, kOnSectionTrack,
  kOnChanging, kOnCollapsed, kOnCollapsing, kOnExpanded, kOnExpanding,
  kOnDeletion, kOnEdited, kOnEditing, kOnGetImageIndex, kOnGetSelectedIndex,
  // Set by a member but read by no event (the reserved handler members).
  kReservedHandler,
  // List views.
  kOnColumnClick,
  // String grids.
  kOnDrawCell,
  kOnSelectCell,
  kOnSetEditText,
  kOnEllipsisClick,
  kOnPickListDropDown,
  // Scroll bars.
  kOnScroll,
  // Draw surfaces.
  kOnInitialize,
  kOnInitializeSurface,
  kEventSlotCount
};

}  // namespace basil
