// The cells of a string grid and the grid's own arithmetic: sizes, column
// widths and row heights, row and column insertion, deletion and exchange,
// and the text import and export of cell ranges. Cells are named (column,
// row) as the class library names them. No window layer here: the string
// grid class shows what this holds.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/str.h"

namespace basil {

// Counts beyond these are refused (a grid of more cells than memory holds
// must fail before it allocates).
inline constexpr int32_t kMaxGridCols = 65536;
inline constexpr int32_t kMaxGridRows = 1048576;

class GridCells {
 public:
  GridCells(int32_t cols, int32_t rows) { Resize(cols, rows); }

  int32_t Cols() const { return cols_; }
  int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
  bool Holds(int32_t col, int32_t row) const { return col >= 0 && col < cols_ && row >= 0 && row < Rows(); }

  // New sizes keep the cells that remain; new cells are empty. Sizes
  // below 1 become 1; sizes beyond the limits are the grid index error.
  void Resize(int32_t cols, int32_t rows);

  // A cell outside the grid reads as empty; writing one is the grid index
  // error.
  const Str& Cell(int32_t col, int32_t row) const;
  void SetCell(int32_t col, int32_t row, Str text);

  // Row and column edits. Indexes outside the grid are the grid index
  // error and change nothing; insertion also takes the count (a new last
  // row or column).
  void DeleteRow(int32_t row);
  void InsertRow(int32_t row);
  void DeleteCol(int32_t col);
  void InsertCol(int32_t col);
  void ExchangeRows(int32_t a, int32_t b);
  void ExchangeCols(int32_t a, int32_t b);

  // Text import: lines into rows first..last from column firstCol on,
  // split at `sep`; the last column keeps the rest of the line without
  // the one separator the export ends each line with. Rows beyond the
  // last grow the grid by one each. `next` gives the next line, false
  // when the source is exhausted. Returns the rows loaded.
  int32_t Import(std::string_view sep, int32_t first, int32_t firstCol, int32_t last,
                 const std::function<bool(std::string&)>& next);
  // Text export: the line of each row from first to last (stopping at the
  // last row), every cell from firstCol on followed by `sep`.
  void Export(std::string_view sep, int32_t first, int32_t firstCol, int32_t last,
              const std::function<void(std::string_view)>& put) const;

 private:
  using Row = std::vector<Str>;  // empty: every cell of the row is empty
  Row& RowAt(int32_t row);
  void CheckRow(int32_t row, bool orCount = false) const;
  void CheckCol(int32_t col, bool orCount = false) const;
  int32_t cols_ = 0;
  std::vector<Row> rows_;
};

// The grid index error of the platform's grids.
[[noreturn]] void GridIndexError();

// Splits text into lines at CR LF, LF or a lone CR; a line end at the very
// end makes no empty line.
std::vector<std::string> TextLines(std::string_view text);

}  // namespace basil
