/*
 * Stores a string grid's cells row by row, and a stored row shorter than the column count reads as
 * empty cells past its end, so rows never written hold no cells. Resize, SetCell and the row and
 * column edits keep that short-row form. Export ends every cell with the separator, and Import
 * drops one trailing separator from the last column, so an exported line of cells that contain no
 * separator reads back into the same cells.
 */
#include "objects/grid_cells.h"

#include <algorithm>

#include "engine/error.h"

namespace basil {

void GridIndexError() { Fail("Grid index out of range"); }

void GridCells::Resize(int32_t cols, int32_t rows) {
  // Sizes below 1 become 1; for example, Resize(0, 5) gives 1 column and 5 rows.
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  if (cols > kMaxGridCols || rows > kMaxGridRows) GridIndexError();
  // Only shrinking cuts stored rows; growing leaves them short, and their new cells read empty
  // through Cell.
  if (cols < cols_)
    for (Row& r : rows_)
      if (static_cast<int32_t>(r.size()) > cols) r.resize(static_cast<size_t>(cols));
  cols_ = cols;
  rows_.resize(static_cast<size_t>(rows));
}

const Str& GridCells::Cell(int32_t col, int32_t row) const {
  static const Str kEmpty;
  if (!Holds(col, row)) return kEmpty;
  const Row& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : kEmpty;
}

GridCells::Row& GridCells::RowAt(int32_t row) { return rows_[static_cast<size_t>(row)]; }

void GridCells::SetCell(int32_t col, int32_t row, Str text) {
  if (!Holds(col, row)) GridIndexError();
  Row& r = RowAt(row);
  if (static_cast<size_t>(col) >= r.size()) {
    // Writing empty text past a row's stored end leaves the row short instead of allocating cols_
    // cells for it.
    if (text.size() == 0) return;
    r.resize(static_cast<size_t>(cols_));
  }
  r[static_cast<size_t>(col)] = std::move(text);
}

void GridCells::CheckRow(int32_t row, bool orCount) const {
  // With orCount, row == Rows() is also accepted, the place just after the last row, as insertion
  // needs.
  if (row < 0 || row > Rows() || (row == Rows() && !orCount)) GridIndexError();
}
void GridCells::CheckCol(int32_t col, bool orCount) const {
  if (col < 0 || col > cols_ || (col == cols_ && !orCount)) GridIndexError();
}

// A grid keeps at least one row and one column, as the platform's grids do:
// deleting the only one empties it.
void GridCells::DeleteRow(int32_t row) {
  CheckRow(row);
  rows_.erase(rows_.begin() + row);
  // Deleting the only row empties rows_, and this puts back one empty row.
  if (rows_.empty()) rows_.resize(1);
}

void GridCells::InsertRow(int32_t row) {
  CheckRow(row, true);
  if (Rows() + 1 > kMaxGridRows) GridIndexError();
  rows_.insert(rows_.begin() + row, Row());
}

void GridCells::DeleteCol(int32_t col) {
  CheckCol(col);
  for (Row& r : rows_)
    if (static_cast<size_t>(col) < r.size()) r.erase(r.begin() + col);
  // The count never drops below one column; that column's cells were erased above, so it reads
  // empty.
  if (cols_ > 1) --cols_;
}

void GridCells::InsertCol(int32_t col) {
  CheckCol(col, true);
  if (cols_ + 1 > kMaxGridCols) GridIndexError();
  ++cols_;
  for (Row& r : rows_)
    if (static_cast<size_t>(col) < r.size()) r.insert(r.begin() + col, Str());
}

void GridCells::ExchangeRows(int32_t a, int32_t b) {
  CheckRow(a);
  CheckRow(b);
  std::swap(RowAt(a), RowAt(b));
}

void GridCells::ExchangeCols(int32_t a, int32_t b) {
  CheckCol(a);
  CheckCol(b);
  if (a == b) return;
  for (Row& r : rows_) {
    if (r.empty()) continue;
    std::swap(r[static_cast<size_t>(a)], r[static_cast<size_t>(b)]);
  }
}

int32_t GridCells::Import(std::string_view sep, int32_t first, int32_t firstCol, int32_t last,
                          const std::function<bool(std::string&)>& next) {
  if (first < 0 || firstCol < 0) GridIndexError();
  int32_t loaded = 0;
  std::string line;
  // A 64-bit counter lets the loop end when last is INT32_MAX.
  for (int64_t r = first; r <= last; ++r) {
    if (!next(line)) break;
    const auto row = static_cast<int32_t>(r);
    // For example, with 3 rows, first = 3 grows the grid to 4 rows and loads. First = 5 also grows
    // it to 4, then fails just below, and the grid stays one row larger.
    if (row >= Rows()) Resize(cols_, Rows() + 1);
    // A row far beyond the grid grows it to one past its last row only.
    if (row >= Rows()) GridIndexError();
    std::string_view rest = line;
    // If firstCol is at or past cols_, no cell is written, but the row still counts as loaded.
    for (int32_t c = firstCol; c < cols_; ++c) {
      if (c == cols_ - 1) {
        // The last column keeps the rest, so nothing of the line is lost;
        // the separator the export writes after the last cell is dropped.
        if (!sep.empty() && rest.size() >= sep.size() && rest.substr(rest.size() - sep.size()) == sep)
          rest.remove_suffix(sep.size());
        SetCell(c, row, Str(rest));
        break;
      }
      // An empty separator never splits, so the first column takes the whole line.
      const size_t at = sep.empty() ? std::string_view::npos : rest.find(sep);
      if (at == std::string_view::npos) {
        SetCell(c, row, Str(rest));
        break;
      }
      SetCell(c, row, Str(rest.substr(0, at)));
      rest.remove_prefix(at + sep.size());
    }
    ++loaded;
  }
  return loaded;
}

void GridCells::Export(std::string_view sep, int32_t first, int32_t firstCol, int32_t last,
                       const std::function<void(std::string_view)>& put) const {
  if (first < 0 || firstCol < 0) GridIndexError();
  std::string line;
  // Rows past the end are not visited, so last may exceed the grid.
  for (int64_t r = first; r <= last && r < Rows(); ++r) {
    line.clear();
    for (int32_t c = firstCol; c < cols_; ++c) {
      line += Cell(c, static_cast<int32_t>(r)).view();
      line += sep;
    }
    put(line);
  }
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR followed by LF is one line end, so "a\r\n\nb" yields "a", "", "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last line end, with no line end of its own, still makes a line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace basil
