// The string grid's own arithmetic: sizes, row and column edits, and the
// text import and export of cell ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error.h"
#include "objects/grid_cells.h"

namespace basil {
namespace {

// The grid as "a,b|c,d" (rows by |, cells by ,).
std::string Dump(const GridCells& g) {
  // Cells are read with the column first, then the row. Cell texts containing ',' or '|' would
  // make the dump ambiguous.
  std::string out;
  for (int32_t r = 0; r < g.Rows(); ++r) {
    if (r) out += '|';
    for (int32_t c = 0; c < g.Cols(); ++c) {
      if (c) out += ',';
      out += g.Cell(c, r).view();
    }
  }
  return out;
}

GridCells Make(std::vector<std::vector<std::string>> rows) {
  // The column count comes from the first row, so every row is expected to have the same length.
  GridCells g(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), Str(rows[r][c]));
  return g;
}

// Captureless lambdas convert to this plain function pointer.
struct EditCase {
  const char* name;
  void (*edit)(GridCells&);
  const char* expected;
};

TEST(GridCells, RowAndColumnEdits) {
  const EditCase cases[] = {
      {"delete row 0", [](GridCells& g) { g.DeleteRow(0); }, "c,d|e,f"},
      {"delete last row", [](GridCells& g) { g.DeleteRow(2); }, "a,b|c,d"},
      {"insert row 1", [](GridCells& g) { g.InsertRow(1); }, "a,b|,|c,d|e,f"},
      {"insert row at the end", [](GridCells& g) { g.InsertRow(3); }, "a,b|c,d|e,f|,"},
      {"delete col 0", [](GridCells& g) { g.DeleteCol(0); }, "b|d|f"},
      {"insert col 1", [](GridCells& g) { g.InsertCol(1); }, "a,,b|c,,d|e,,f"},
      {"insert col at the end", [](GridCells& g) { g.InsertCol(2); }, "a,b,|c,d,|e,f,"},
      {"exchange rows", [](GridCells& g) { g.ExchangeRows(0, 2); }, "e,f|c,d|a,b"},
      {"exchange a row with itself", [](GridCells& g) { g.ExchangeRows(1, 1); }, "a,b|c,d|e,f"},
      {"exchange cols", [](GridCells& g) { g.ExchangeCols(0, 1); }, "b,a|d,c|f,e"},
      {"shrink", [](GridCells& g) { g.Resize(1, 2); }, "a|c"},
      {"shrink and grow again", [](GridCells& g) { g.Resize(1, 1), g.Resize(2, 2); }, "a,|,"},
      {"sizes below one", [](GridCells& g) { g.Resize(0, -4); }, "a"},
  };
  for (const EditCase& k : cases) {
    // Each edit starts from a fresh grid of 2 columns and 3 rows. InsertRow(3) and InsertCol(2)
    // accept an index equal to the count, which appends. Cells cut off by a shrink do not come
    // back, and sizes below one are raised to one.
    GridCells g = Make({{"a", "b"}, {"c", "d"}, {"e", "f"}});
    k.edit(g);
    EXPECT_EQ(Dump(g), k.expected) << k.name;
  }
}

TEST(GridCells, TheOnlyRowOrColumnIsEmptiedNotRemoved) {
  GridCells g = Make({{"a", "b"}});
  // Deleting the only row leaves one empty row, so the grid never reaches zero rows; the same
  // holds for columns.
  g.DeleteRow(0);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(Dump(g), ",");
  GridCells h = Make({{"a"}, {"b"}});
  h.DeleteCol(0);
  EXPECT_EQ(h.Cols(), 1);
  EXPECT_EQ(Dump(h), "|");
}

TEST(GridCells, IndexesOutsideTheGridChangeNothing) {
  void (*edits[])(GridCells&) = {
      [](GridCells& g) { g.DeleteRow(3); },       [](GridCells& g) { g.DeleteRow(-1); },
      [](GridCells& g) { g.InsertRow(4); },       [](GridCells& g) { g.DeleteCol(2); },
      [](GridCells& g) { g.InsertCol(-1); },      [](GridCells& g) { g.ExchangeRows(0, 3); },
      [](GridCells& g) { g.ExchangeCols(2, 0); }, [](GridCells& g) { g.SetCell(2, 0, Str("x")); },
      [](GridCells& g) { g.SetCell(0, 3, Str("x")); },
      [](GridCells& g) { g.Resize(kMaxGridCols + 1, 1); },
      [](GridCells& g) { g.Resize(1, kMaxGridRows + 1); },
  };
  // Every out-of-range edit throws RunError and leaves every cell as it was. InsertRow(4) fails on
  // 3 rows, while InsertRow(3) appends.
  for (auto edit : edits) {
    GridCells g = Make({{"a", "b"}, {"c", "d"}, {"e", "f"}});
    EXPECT_THROW(edit(g), RunError);
    EXPECT_EQ(Dump(g), "a,b|c,d|e,f");
  }
  GridCells g = Make({{"a"}});
  // Reads outside the grid return an empty cell and do not throw.
  EXPECT_EQ(g.Cell(5, 0).view(), "");
  EXPECT_EQ(g.Cell(0, -1).view(), "");
}

// Lines in, the grid's cells out.
std::string Import(GridCells& g, const std::string& sep, int32_t first, int32_t firstCol, int32_t last,
                   std::vector<std::string> lines) {
  size_t at = 0;
  // The callback fills the next line and returns false when none are left, which ends the import.
  g.Import(sep, first, firstCol, last, [&](std::string& line) {
    if (at >= lines.size()) return false;
    line = lines[at++];
    return true;
  });
  return Dump(g);
}

struct ImportCase {
  const char* name;
  int32_t cols, rows;
  const char* sep;
  int32_t first, firstCol, last;
  std::vector<std::string> lines;
  const char* expected;
};

TEST(GridCells, Import) {
  const ImportCase cases[] = {
      {"more separators than columns", 2, 1, ";", 0, 0, 0, {"a;b;c"}, "a,b;c"},
      {"the export's separator after the last cell", 2, 1, ",", 0, 0, 0, {"x,y,"}, "x,y"},
      {"one separator only is dropped", 2, 1, ",", 0, 0, 0, {"x,y,,"}, "x,y,"},
      {"fewer cells keep the rest of the row", 3, 1, ",", 0, 0, 0, {"x"}, "x,,"},
      {"an empty separator is never found", 2, 1, "", 0, 0, 0, {"a;b"}, "a;b,"},
      {"from a column on", 3, 1, ",", 0, 1, 0, {"p,q"}, ",p,q"},
      {"a separator of several bytes", 2, 1, "<>", 0, 0, 0, {"a<>b<>"}, "a,b"},
      {"rows beyond the last grow the grid", 1, 1, ",", 0, 0, 9, {"1", "2", "3"}, "1|2|3"},
      {"the last row asked ends it", 1, 3, ",", 0, 0, 1, {"1", "2", "3"}, "1|2|"},
  };
  // The last column takes the rest of the line, extra separators included, and one trailing
  // separator is removed from the line. Rows from first to last are filled and the grid grows as
  // lines arrive. With last = 1, the third line is never read and row 2 stays empty.
  for (const ImportCase& k : cases) {
    GridCells g(k.cols, k.rows);
    EXPECT_EQ(Import(g, k.sep, k.first, k.firstCol, k.last, k.lines), k.expected) << k.name;
  }
}

TEST(GridCells, ImportFarBeyondTheLastRowFails) {
  GridCells g(1, 1);
  // Starting at row 3 of a one-row grid fails, while rows added just past the end grow the grid.
  EXPECT_THROW(Import(g, ",", 3, 0, 3, {"x"}), RunError);
}

TEST(GridCells, SaveAndLoadGiveTheSameCells) {
  const GridCells g = Make({{"a", "b,c,"}, {"", ""}, {" d", ","}});
  std::vector<std::string> lines;
  // Export puts the separator after every cell, so the row "a" | "b,c," becomes "a,b,c,,". On
  // import, "a" fills the first column, and the last column gets "b,c,," with one trailing
  // separator dropped, which gives back "b,c,".
  g.Export(",", 0, 0, 99, [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, (std::vector<std::string>{"a,b,c,,", ",,", " d,,,"}));
  // The grid starts at 2 by 1 and grows to three rows, because last is 99.
  GridCells back(2, 1);
  EXPECT_EQ(Import(back, ",", 0, 0, 99, lines), Dump(g));
}

TEST(GridCells, TextLines) {
  // CR LF, LF and a lone CR each end a line. A terminator at the very end adds no empty line, and
  // empty text gives no lines.
  EXPECT_EQ(TextLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(TextLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(TextLines("").empty());
}

}  // namespace
}  // namespace basil
