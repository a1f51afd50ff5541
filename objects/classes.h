// The class codes of the object model and how each class stores its objects.
//
// A program names an object by a class code (30-115) and an index. This
// table says, per code, whether the code is a class at all, where its
// objects live (an instance list, a fixed table, one platform object) and
// whether it has object arrays. The behaviour of each class (creation,
// members) is bound to its code by the class group that builds it
// (objects/bindings.cpp lists them).
#pragma once
#include <cstdint>

namespace basil {

enum ClassCode : uint8_t {
  kForm = 30, kLabel = 31, kBitBtn = 32, kPanel = 33, kFontClass = 34, kEdit = 35,
  kMainMenu = 36, kMenuItem = 37, kPopupMenu = 38, kListBox = 39, kCheckBox = 40,
  kRadioButton = 41, kComboBox = 42, kImage = 43, kOpenDialog = 44, kSaveDialog = 45,
  kFileStream = 46, kMemoryStream = 47, kRichEdit = 48, kTimer = 49, kPaintBox = 50,
  kSpeedButton = 51, kSocket = 52, kTabControl = 53, kScrollBar = 54, kDirTree = 55,
  kFileListBox = 56, kImageList = 57, kListView = 58, kTrackBar = 59, kStatusBar = 60,
  kStringGrid = 61, kOutline = 62, kGauge = 63, kOvalButton = 64, kBitmap = 66,
  kRectangle = 68, kGroupBox = 69, kScrollBox = 70, kNotifyIcon = 71, kRegistryKey = 72,
  kPrinter = 73, kStringList = 74, kFontDialog = 75, kGlassFrame = 76, kClipboard = 78,
  kSplitter = 79, kHeader = 80, kTreeView = 83, kOleObject = 84, kApplication = 85,
  kOleContainer = 86, kDrawSurface = 100, kFrameTimer = 101, kSurfaceImages = 102,
  kLight3D = 104, kFace3D = 114, kSound = 115,
};

enum class Storage : uint8_t {
  kNone,      // not a class, or a class without objects (65)
  kList,      // an instance list; indexes are list positions
  kTable,     // a fixed table of slots (tableSize of them)
  kPlatform,  // one platform object; the index is not used
};

struct ClassInfo {
  const char* name = nullptr;  // the assembler's name; nullptr: not a class
  Storage storage = Storage::kNone;
  uint16_t tableSize = 0;
  bool declares = false;  // a scalar declaration creates the object
  bool arrays = false;    // object arrays can be declared
  bool resizes = false;   // ... and resized
};

// The row of a class code; a code that is no class has a null name.
const ClassInfo& ClassOf(int code);
// The code of a class name; -1 when there is none.
int ClassCodeOf(const char* name);

}  // namespace basil
