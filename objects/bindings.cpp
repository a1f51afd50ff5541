// Which class group serves which class code. Adding a class: write its
// group file with its ClassBinding and list it here.
#include "objects/member_table.h"

namespace basil {

// Each binding is defined in its group file; declaring one here finds nothing until it is also
// listed in kBindings.
extern const ClassBinding kFormBinding, kFontBinding, kMainMenuBinding, kMenuItemBinding,
    kPopupMenuBinding, kOpenDialogBinding, kSaveDialogBinding, kTimerBinding, kRectangleBinding,
    kBitmapBinding, kPrinterBinding, kImageListBinding, kFileStreamBinding, kMemoryStreamBinding,
    kNotifyIconBinding, kStringListBinding, kRegistryKeyBinding, kFontDialogBinding, kClipboardBinding,
    kApplicationBinding, kSocketBinding,
    kPanelBinding, kLabelBinding, kBitBtnBinding, kEditBinding, kCheckBoxBinding, kRadioButtonBinding,
    kSpeedButtonBinding, kListBoxBinding, kComboBoxBinding, kFileListBoxBinding, kGroupBoxBinding,
    kScrollBoxBinding, kSplitterBinding, kHeaderBinding, kGlassFrameBinding, kTreeViewBinding,
    kRichEditBinding,
    kImageBinding,
    kPaintBoxBinding,
    kListViewBinding, kDirTreeBinding,
    kStringGridBinding,
    kOutlineBinding,
    kTabControlBinding,
    kScrollBarBinding,
    kTrackBarBinding,
    kStatusBarBinding,
    kGaugeBinding,
    kOvalButtonBinding,
    kSoundBinding,
    kOleObjectBinding,
    kOleContainerBinding,
    kDrawSurfaceBinding,
    kFrameTimerBinding,
    kSurfaceImagesBinding,
    kLight3DBinding,
    kFrame3DBinding,
    kMesh3DBinding,
    kMeshBuilder3DBinding,
    kTexture3DBinding,
    kWrap3DBinding,
    kVisual3DBinding,
    kAnimation3DBinding,
    kAnimationSet3DBinding,
    kVector3DBinding,
    kFace3DBinding;

namespace {

// The source of the code table; when two bindings share a code, the later one in this list wins,
// since the loop overwrites.
const ClassBinding* const kBindings[] = {
    &kFormBinding, &kFontBinding, &kMainMenuBinding, &kMenuItemBinding, &kPopupMenuBinding,
    &kOpenDialogBinding, &kSaveDialogBinding, &kTimerBinding, &kRectangleBinding,
    &kBitmapBinding, &kPrinterBinding, &kImageListBinding, &kFileStreamBinding, &kMemoryStreamBinding,
    &kNotifyIconBinding, &kStringListBinding, &kRegistryKeyBinding, &kFontDialogBinding, &kClipboardBinding,
    &kApplicationBinding, &kSocketBinding,
    &kPanelBinding, &kLabelBinding, &kBitBtnBinding, &kEditBinding, &kCheckBoxBinding, &kRadioButtonBinding,
    &kSpeedButtonBinding, &kListBoxBinding, &kComboBoxBinding, &kFileListBoxBinding, &kGroupBoxBinding,
    &kScrollBoxBinding, &kSplitterBinding, &kHeaderBinding, &kGlassFrameBinding, &kTreeViewBinding,
    &kRichEditBinding,
    &kImageBinding,
    &kPaintBoxBinding,
    &kListViewBinding, &kDirTreeBinding,
    &kStringGridBinding,
    &kOutlineBinding,
    &kTabControlBinding,
    &kScrollBarBinding,
    &kTrackBarBinding,
    &kStatusBarBinding,
    &kGaugeBinding,
    &kOvalButtonBinding,
    &kSoundBinding,
    &kOleObjectBinding,
    &kOleContainerBinding,
    &kDrawSurfaceBinding,
    &kFrameTimerBinding,
    &kSurfaceImagesBinding,
    &kLight3DBinding,
    &kFrame3DBinding,
    &kMesh3DBinding,
    &kMeshBuilder3DBinding,
    &kTexture3DBinding,
    &kWrap3DBinding,
    &kVisual3DBinding,
    &kAnimation3DBinding,
    &kAnimationSet3DBinding,
    &kVector3DBinding,
    &kFace3DBinding,
};

struct ByCode {
  // Indexed by class code; zero-initialised, so a code with no binding reads null.
  const ClassBinding* table[256] = {};
  ByCode() {
    // Each binding's code indexes the table directly, so it must lie within 0 to 255.
    for (const ClassBinding* b : kBindings) table[b->code] = b;
  }
};

}  // namespace

// The binding for a class code, or, when none is listed, a plain binding with code 0 and neither a
// creator nor a member table; callers must allow for those nulls.
const ClassBinding& BindingOf(int code) {
  // Built on the first call and shared afterwards; the language makes that first construction
  // thread-safe.
  static const ByCode byCode;
  static const ClassBinding plain{0, nullptr, nullptr};
  // Only the low byte counts: code 0x120 looks up the same entry as 0x20.
  const ClassBinding* b = byCode.table[code & 0xFF];
  // Returned by reference; the plain binding is a static, so the reference stays valid.
  return b ? *b : plain;
}

}  // namespace basil
