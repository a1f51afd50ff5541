// Rules of the object model that need no window: Align, window shapes,
// shortcut texts, font sizes, member tables.
#include <gtest/gtest.h>

#include <set>

#include "objects/align.h"
#include "objects/classes.h"
#include "objects/font.h"
#include "objects/member_table.h"
#include "objects/shape.h"
#include "objects/shortcuts.h"

namespace basil {
namespace {

struct Box : Control {
  Box(int32_t w, int32_t h, uint8_t a) : Control(kPanel, 0) {
    width = w, height = h, align = a;
  }
};

TEST(Align, EdgesThenClientInCreationOrder) {
  Box parent(300, 200, kAlNone);
  Box top(0, 20, kAlTop), left(40, 0, kAlLeft), bottom(0, 30, kAlBottom), top2(0, 10, kAlTop),
      right(50, 0, kAlRight), client(0, 0, kAlClient), hidden(0, 99, kAlTop), free(5, 5, kAlNone);
  hidden.visible = false;
  free.left = 7, free.top = 8;
  for (Box* b : {&top, &left, &bottom, &top2, &right, &client, &hidden, &free}) b->SetParent(&parent);
  AlignChildren(parent);
  struct Want {
    Box* box;
    int32_t l, t, w, h;
  } wants[] = {
      {&top, 0, 0, 300, 20},   {&top2, 0, 20, 300, 10},  {&bottom, 0, 170, 300, 30},
      {&left, 0, 30, 40, 140}, {&right, 250, 30, 50, 140}, {&client, 40, 30, 210, 140},
      {&free, 7, 8, 5, 5},
  };
  for (const Want& w : wants) {
    EXPECT_EQ(w.box->left, w.l);
    EXPECT_EQ(w.box->top, w.t);
    EXPECT_EQ(w.box->width, w.w);
    EXPECT_EQ(w.box->height, w.h);
  }
}

TEST(Shape, RunsOfPixelsThatDifferFromTheTransparentColour) {
  // Transparent red (colour 0x0000FF is 0xFF0000 as a pixel).
  const uint32_t T = 0xFF0000, O = 0x00FF00;
  const uint32_t pixels[] = {
      T, O, O, O, T,  // a run of three
      O, O, T, O, O,  // two runs, the last to the row's end
      T, T, T, T, T,  // nothing
  };
  const std::vector<int32_t> rects = ShapeRects(pixels, 5, 3, 0x0000FF);
  const std::vector<int32_t> want = {1, 0, 4, 1, 0, 1, 2, 2, 3, 1, 5, 2};
  EXPECT_EQ(rects, want);
}

TEST(ShortCuts, TextAndBack) {
  const struct {
    const char* text;
    int32_t code;
    const char* back;
  } cases[] = {
      {"Ctrl+S", 0x4053, "Ctrl+S"},       {"ctrl+s", 0x4053, "Ctrl+S"},
      {"Shift+Ctrl+F5", 0x6074, "Shift+Ctrl+F5"}, {"Alt+BkSp", 0x8008, "Alt+BkSp"},
      {"Del", 0x2E, "Del"},               {"F12", 0x7B, "F12"},
      {"Hyper+Q", 0, ""},                 {"", 0, ""},
      {"F25", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.code) << c.text;
    EXPECT_EQ(ShortCutToText(c.code), c.back) << c.text;
  }
  EXPECT_EQ(ShortCutToLayerText(0x4008), "Ctrl+Backspace");
  EXPECT_EQ(ShortCutToLayerText(0x22), "PgDown");
}

TEST(Fonts, PointsAndPixelsAt96PerInch) {
  for (int32_t points : {1, 7, 8, 9, 10, 11, 12, 14, 72}) {
    FontValue f;
    f.SetSize(points);
    EXPECT_EQ(f.Size(), points);
  }
  FontValue f;
  EXPECT_EQ(f.height, -11);  // 8 points
  EXPECT_EQ(FontOfHandle(FontHandle(f))->name, "MS Sans Serif");
  EXPECT_EQ(FontOfHandle(12345), nullptr);
}

// Member names are what the assembler reads: unique per class and kind,
// and every row of a class with a binding has a name.
TEST(MemberTables, NamesAreUniquePerClass) {
  for (int code = 30; code <= 115; ++code) {
    const MemberTable* table = BindingOf(code).members;
    if (!table) continue;
    std::set<std::string> statements, queries;
    for (auto part : table->Parts())
      for (const Member& m : part) {
        ASSERT_NE(m.name, nullptr) << code;
        if (m.stmt) {
          EXPECT_TRUE(statements.insert(m.name).second) << ClassOf(code).name << " " << m.name;
        }
        if (m.query) {
          EXPECT_TRUE(queries.insert(m.name).second) << ClassOf(code).name << " " << m.name;
        }
      }
  }
}

}  // namespace
}  // namespace basil
