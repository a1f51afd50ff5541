/*
 * Builds a lookup from class code to ClassInfo out of a fixed list of rows, once, on the first
 * lookup, and answers questions by code or by name. Every byte value has a slot, so ClassOf never
 * reads outside the table; a code with no row gets a default ClassInfo whose null name marks it as
 * no class. ClassCodeOf does not use the lookup: it scans the rows in order and compares names
 * exactly.
 */
#include "objects/classes.h"

#include <cstring>

namespace basil {
namespace {

// Short aliases keep each row of the table on one line.
constexpr Storage L = Storage::kList, T = Storage::kTable, P = Storage::kPlatform;

// A row is the class code followed by the ClassInfo fields in the order Table passes them on, so a
// column moved here must move in that constructor call too.
struct Row {
  uint8_t code;
  const char* name;
  Storage storage;
  uint16_t tableSize;
  bool declares, arrays, resizes;
};

// code, name, storage, table size, declared by a scalar declaration, arrays,
// resizable arrays.
constexpr Row kRows[] = {
    {30, "form", L, 0, true, true, true},
    {31, "label", L, 0, true, true, true},
    {32, "bitbtn", L, 0, true, true, true},
    {33, "panel", L, 0, true, true, true},
    {34, "font", L, 0, true, true, true},
    {35, "edit", L, 0, true, true, true},
    {36, "mainmenu", T, 51, false, false, false},
    {37, "menuitem", L, 0, true, true, true},
    {38, "popupmenu", L, 0, true, true, true},
    {39, "listbox", L, 0, true, true, true},
    {40, "checkbox", L, 0, true, true, true},
    {41, "radiobutton", L, 0, true, true, true},
    {42, "combobox", L, 0, true, true, true},
    {43, "image", L, 0, true, true, true},
    {44, "opendialog", L, 0, true, true, true},
    {45, "savedialog", L, 0, true, true, true},
    {46, "filestream", T, 51, false, false, false},
    {47, "memorystream", L, 0, true, true, true},
    {48, "richedit", L, 0, true, true, true},
    {49, "timer", L, 0, true, true, true},
    {50, "paintbox", L, 0, true, true, true},
    {51, "speedbutton", L, 0, true, true, true},
    {52, "socket", T, 51, true, false, false},
    {53, "tabcontrol", L, 0, true, true, true},
    {54, "scrollbar", L, 0, true, true, true},
    {55, "dirtree", T, 21, true, false, false},
    {56, "filelistbox", L, 0, true, true, true},
    {57, "imagelist", L, 0, true, true, true},
    {58, "listview", L, 0, true, true, true},
    {59, "trackbar", L, 0, true, true, true},
    {60, "statusbar", L, 0, true, true, true},
    {61, "stringgrid", L, 0, true, true, true},
    {62, "outline", L, 0, true, true, false},
    {63, "gauge", L, 0, true, true, true},
    {64, "ovalbutton", L, 0, true, true, false},
    {65, "class65", Storage::kNone, 0, false, false, false},
    {66, "bitmap", L, 0, true, true, true},
    {68, "rect", T, 51, false, false, false},
    {69, "groupbox", L, 0, true, true, true},
    {70, "scrollbox", L, 0, true, true, true},
    {71, "notifyicon", T, 51, true, false, false},
    {72, "registry", L, 0, true, false, false},
    {73, "printer", P, 0, false, false, false},
    {74, "stringlist", L, 0, true, true, true},
    {75, "fontdialog", L, 0, true, true, true},
    {76, "glassframe", L, 0, false, true, true},
    {78, "clipboard", P, 0, false, false, false},
    {79, "splitter", L, 0, true, true, true},
    {80, "header", L, 0, true, true, false},
    {83, "treeview", L, 0, true, true, true},
    {84, "oleobject", L, 0, true, true, true},
    {85, "application", P, 0, false, false, false},
    {86, "olecontainer", L, 0, true, true, true},
    {100, "drawsurface", T, 51, true, false, false},
    {101, "frametimer", T, 51, true, false, false},
    {102, "surfaceimages", T, 51, true, false, false},
    {104, "light", L, 0, true, true, false},
    {105, "frame3d", L, 0, true, true, false},
    {106, "mesh", L, 0, true, false, false},
    {107, "meshbuilder", L, 0, true, true, false},
    {108, "texture", L, 0, true, false, false},
    {109, "wrap", L, 0, true, false, false},
    {110, "visual", L, 0, true, false, false},
    {111, "animation", L, 0, true, false, false},
    {112, "animationset", L, 0, true, false, false},
    {113, "vector3d", L, 0, true, true, false},
    {114, "face", L, 0, true, true, false},
    {115, "sound", L, 0, true, true, true},
};

// The 256 slots start as default ClassInfo values and only codes that have a row are filled; 67,
// for one, has no row, so ClassOf(67).name is nullptr and its storage is kNone.
struct Table {
  ClassInfo byCode[256];
  Table() {
    for (const Row& r : kRows)
      byCode[r.code] = ClassInfo{r.name, r.storage, r.tableSize, r.declares, r.arrays, r.resizes};
  }
};

// A function-local static is built on the first call, and the language makes that construction
// happen once even when threads race to it.
const Table& TheTable() {
  static const Table table;
  return table;
}

}  // namespace

// The cast keeps the low byte, so any int lands in the table: 286 becomes 30 and gives the form
// row, and -1 becomes 255, a slot with no row.
const ClassInfo& ClassOf(int code) { return TheTable().byCode[static_cast<uint8_t>(code)]; }

// The match is exact and case-sensitive, so "Form" gives -1 while "form" gives 30; "class65" is
// found and gives 65 although that row has no storage.
int ClassCodeOf(const char* name) {
  for (const Row& r : kRows)
    if (!std::strcmp(r.name, name)) return r.code;
  return -1;
}

}  // namespace basil
