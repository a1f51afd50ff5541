// The arithmetic of the control classes that needs no window: edit masks,
// item lists, splitter sizes, header section limits, tree node indexes,
// speed button groups, the names a file list shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "objects/edit_mask.h"
#include "objects/file_lists.h"
#include "objects/header_sections.h"
#include "objects/item_lists.h"
#include "objects/speed_groups.h"
#include "objects/splitter_sizes.h"
#include "objects/tree_nodes.h"

namespace basil {
namespace {

TEST(EditMasks, TranslateToTheLayersInputMask) {
  const struct {
    const char* mask;
    const char* layer;
    bool save;
    char blank;
  } cases[] = {
      {"", "", true, '_'},
      {"!99/99/00;1;_", "00/00/99;_", true, '_'},
      {"(999)000-0000;0;*", "(000)999-9999;*", false, '*'},
      {"LlAaCc", "AaNnXx;_", true, '_'},
      {">LL<ll", ">AA<aa;_", true, '_'},
      {"<>L", "!A;_", true, '_'},
      {"\\L0_#", "L9 #;_", true, '_'},     // an escaped L is a literal, _ a space
      {"X;0", "\\X;_", false, '_'},          // a literal that means something to Qt is escaped
      {"a\\;b", "n\\;\\b;_", true, '_'},     // an escaped field separator; b is a literal
      {"9[9]", "0\\[0\\];_", true, '_'},     // Qt's reserved characters are escaped
  };
  for (const auto& c : cases) {
    const EditMask m = ParseEditMask(c.mask);
    EXPECT_EQ(m.layerMask, c.layer) << c.mask;
    if (!m.Empty()) {
      EXPECT_EQ(m.saveLiterals, c.save) << c.mask;
      EXPECT_EQ(m.blank, c.blank) << c.mask;
    }
  }
}

TEST(EditMasks, TextOfWhatIsShownAndBack) {
  const EditMask noSave = ParseEditMask("(999)000-0000;0;_");
  EXPECT_EQ(TextOfShown(noSave, "(555)123-4567"), "5551234567");
  EXPECT_EQ(TextOfShown(noSave, "(5_5)12_-____"), "5 512");  // trailing blanks dropped, inner ones spaces
  EXPECT_EQ(ShownOfText(noSave, "5551234567"), "(555)123-4567");
  EXPECT_EQ(ShownOfText(noSave, "55"), "(55_)___-____");
  const EditMask save = ParseEditMask("(999)000-0000;1;_");
  EXPECT_EQ(TextOfShown(save, "(555)12_-____"), "(555)12 -    ");
  EXPECT_EQ(ShownOfText(save, "(555)123-4567"), "(555)123-4567");
  EXPECT_EQ(ShownOfText(save, "(5 5"), "(5_5)___-____");
  // "!": blanks first; the values fill the last positions
  const EditMask front = ParseEditMask("!999;0;_");
  EXPECT_EQ(ShownOfText(front, "7"), "__7");
  EXPECT_EQ(TextOfShown(front, "__7"), "7");
  const EditMask none = ParseEditMask("");
  EXPECT_EQ(TextOfShown(none, "as is"), "as is");
}

TEST(ItemLists, DeletionsCountWhatWentBefore) {
  const struct {
    std::vector<double> numbers;
    int32_t count;
    std::vector<int32_t> positions;
  } cases[] = {
      {{1, 3}, 4, {1, 2}},        // a, b, c, d -> a, c
      {{3, 1}, 4, {3, 0}},        // -> b, c
      {{9, 2}, 4, {1}},           // 9 skipped but counted: 2 - 1
      {{0, 1, 2, 3}, 4, {0, 0, 0, 0}},
      {{-1, 0.9, 1.9}, 3, {}},    // truncated, less the count: -1, -1, -1 name nothing
      {{}, 2, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DeletionPositions(c.count, c.numbers), c.positions);
}

TEST(ItemLists, LinesAndTheirText) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {"x\r\r\ny", {"x", "", "y"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const Str& s : SplitLines(c.text)) got.push_back(s.str());
    EXPECT_EQ(got, c.items) << c.text;
  }
  const std::vector<Str> items = {"a", "", "b"};
  EXPECT_EQ(JoinLines(items), "a\r\n\r\nb\r\n");
}

TEST(ItemLists, SortedPlacesAfterEqualsWithoutRegardToCase) {
  std::vector<Str> items = {"apple", "Banana", "cherry"};
  EXPECT_EQ(SortedPosition(items, "banana"), 2u);  // after "Banana"
  EXPECT_EQ(SortedPosition(items, "BANANA"), 1u);  // before it: upper case bytes sort first
  EXPECT_EQ(SortedPosition(items, "a"), 0u);
  EXPECT_EQ(SortedPosition(items, "zz"), 3u);
  std::vector<Str> mixed = {"d", "B", "c", "a", "b"};
  SortItems(mixed);
  std::vector<std::string> got;
  for (const Str& s : mixed) got.push_back(s.str());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "B", "b", "c", "d"}));
}

TEST(Splitters, SizesStayWithinTheirLimits) {
  // A 400-pixel parent with a left panel of 100, the splitter (3) and a
  // right panel of 100: the left panel may grow to 400 - 30 - 203 + 100.
  const int32_t aligned[] = {100, 3, 100};
  const int32_t max = SplitterMaxSize(400, 30, aligned, 100);
  EXPECT_EQ(max, 267);
  const struct {
    uint8_t align;
    int32_t travel, want;
  } cases[] = {
      {3, 40, 140}, {3, -90, 30}, {3, 500, 267},   // left: moves with the mouse, within the limits
      {4, -40, 140}, {4, 40, 60},                    // right: grows as the splitter moves left
      {1, 10, 110}, {2, 10, 90},                     // top and bottom likewise
  };
  for (const auto& c : cases) EXPECT_EQ(SplitterNewSize(c.align, 100, c.travel, 30, max), c.want);
  EXPECT_EQ(SplitterNewSize(3, 100, 40, 30, -20), 0);  // no room at all: nothing, never less
}

TEST(HeaderSections, WidthsStayWithinTheirLimits) {
  HeaderSection s;
  s.SetWidth(-5);
  EXPECT_EQ(s.width, 0);
  s.SetMinWidth(30);
  EXPECT_EQ(s.width, 30);
  s.SetMaxWidth(10);  // below the minimum: the minimum
  EXPECT_EQ(s.maxWidth, 30);
  s.SetMaxWidth(20000);
  EXPECT_EQ(s.maxWidth, 10000);
  s.SetMinWidth(-4);
  EXPECT_EQ(s.minWidth, 0);
  s.SetWidth(12000);
  EXPECT_EQ(s.width, 10000);
}

std::string Texts(const TreeNodes& t) {
  std::string out;
  for (int32_t i = 0; i < t.Count(); ++i) out += std::string(t[i].level, '.') + t[i].text.str() + " ";
  return out;
}

TEST(TreeNodes, AbsoluteIndexesInDisplayOrder) {
  TreeNodes t;
  EXPECT_EQ(t.AddTop("a", false), 0);
  EXPECT_EQ(t.AddTop("b", false), 1);
  EXPECT_EQ(t.AddTop("c", false), 2);
  EXPECT_EQ(t.AddChild(0, "a1", false), 1);
  EXPECT_EQ(t.AddChild(0, "a2", false), 2);
  EXPECT_EQ(Texts(t), "a .a1 .a2 b c ");
  EXPECT_EQ(t.AddChild(2, "x", false), 3);
  EXPECT_EQ(t.Parent(3), 2);
  EXPECT_EQ(t.Parent(4), -1);
  EXPECT_EQ(t.ChildCount(0), 2);
  EXPECT_EQ(t.SiblingPosition(2), 1);
  EXPECT_EQ(t.SiblingPosition(5), 2);
  EXPECT_EQ(t.SubtreeEnd(0), 4);
  EXPECT_FALSE(t.Shown(1));
  t[0].expanded = true;
  EXPECT_TRUE(t.Shown(1));
  EXPECT_FALSE(t.Shown(3));  // a2 is closed
  EXPECT_EQ(t.InsertBefore(4, "a3"), 4);
  EXPECT_EQ(t[4].level, 0);
  EXPECT_EQ(t.Delete(2), 2);  // a2 and x
  EXPECT_EQ(Texts(t), "a .a1 a3 b c ");
  EXPECT_EQ(t.Delete(1), 1);
  EXPECT_FALSE(t[0].hasChildren);  // its last child went
}

TEST(TreeNodes, SortedAndTheTextForm) {
  TreeNodes t;
  for (const char* s : {"b", "a", "C"}) t.AddTop(s, true);
  t.AddChild(1, "y", true);
  t.AddChild(1, "X", true);
  EXPECT_EQ(Texts(t), "a b .X .y C ");
  t.AddTop("B", false);
  t.Sort();
  EXPECT_EQ(Texts(t), "a B b .X .y C ");  // upper case first among equals
  EXPECT_EQ(t.Save(), "a\r\nB\r\nb\r\n\tX\r\n\ty\r\nC\r\n");
  TreeNodes loaded;
  ASSERT_TRUE(TreeNodes::Load("r\n\tr1\n  r11\n\ns\r\n", loaded, nullptr));
  EXPECT_EQ(Texts(loaded), "r .r1 ..r11 s ");
  EXPECT_TRUE(loaded[0].hasChildren);
  EXPECT_FALSE(loaded[3].hasChildren);
  TreeNodes::LoadError error{};
  EXPECT_FALSE(TreeNodes::Load("r\n\t\tdeep\n", loaded, &error));
  EXPECT_EQ(error.level, 2);
  EXPECT_EQ(error.text, "deep");
  EXPECT_EQ(Texts(loaded), "r .r1 ..r11 s ");  // untouched by a failed load
}

TEST(SpeedButtons, OneOfAGroupDownAndAllUpShared) {
  SpeedState a{1, false, false}, b{1, false, false}, c{2, false, false}, d{0, false, false};
  SpeedState* all[] = {&a, &b, &c, &d};
  SetSpeedDown(all, a, true);
  SetSpeedDown(all, b, true);
  EXPECT_FALSE(a.down);
  EXPECT_TRUE(b.down);
  SetSpeedDown(all, b, false);  // the group does not allow all up
  EXPECT_TRUE(b.down);
  SetSpeedDown(all, d, true);   // no group: never down
  EXPECT_FALSE(d.down);
  SetSpeedAllowAllUp(all, a, true);
  EXPECT_TRUE(b.allowAllUp);    // shared by the group
  EXPECT_FALSE(c.allowAllUp);   // not by another group
  ClickSpeedButton(all, b);
  EXPECT_FALSE(b.down);
  ClickSpeedButton(all, c);
  ClickSpeedButton(all, c);     // stays down: group 2 does not allow all up
  EXPECT_TRUE(c.down);
  SetSpeedGroup(all, c, 1);     // joins group 1 down: the others go up
  EXPECT_FALSE(a.down || b.down);
}

TEST(FileLists, NamesByMaskAndType) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("basil-filelist-" + std::to_string(getpid()));
  fs::create_directories(dir / "sub");
  for (const char* name : {"a.txt", "B.TXT", "c.bas", ".hidden"}) std::ofstream(dir / name) << "x";
  auto names = [&](const char* mask, uint8_t type) {
    std::string out;
    for (const std::string& n : FileListNames(dir.string(), mask, type)) out += n + " ";
    return out;
  };
  EXPECT_EQ(names("*.*", kFtNormal), "a.txt B.TXT c.bas ");
  EXPECT_EQ(names("*.txt", kFtNormal), "a.txt B.TXT ");
  EXPECT_EQ(names("*.bas;a*", kFtNormal), "a.txt c.bas ");
  EXPECT_EQ(names("*", kFtNormal | 1 << 4), "a.txt B.TXT c.bas [..] [sub] ");
  EXPECT_EQ(names("*", 1 << 4), "[..] [sub] ");
  EXPECT_EQ(names("*", kFtNormal | 1 << 1), ".hidden a.txt B.TXT c.bas ");
  EXPECT_EQ(names("*", 1 << 5), "a.txt B.TXT c.bas ");  // archive: every plain file
  EXPECT_EQ(FileListNames("", "*", kFtNormal).size(), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace basil
