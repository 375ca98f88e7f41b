/*
 * Keeps a table as one block of cells whose shape follows from the bounds and the row count. The
 * bounds are set first, then Allocate derives the column count and size and takes the block,
 * leaving its result in status. Release frees the block and resets every field, so assignment and
 * Resize call it first and set the new bounds afterwards. Sorting and the text dump both treat a
 * column as one record spread over the rows.
 */
#include "RE_RowTable.h"

#include "reCellBlock.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace RE_RowTableFile {
// Right-aligns a number in `width` characters (wider numbers are kept
// whole) without the runtime's formatted output.
void appendField(char *&out, std::int64_t value, int width) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of room.
  char digits[24];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  const int length = static_cast<int>(result.ptr - digits);
  // The value 42 in a width of 10 gets eight blanks; a number as wide as the field or wider gets
  // none.
  for (int i = length; i < width; ++i) *out++ = ' ';
  std::memcpy(out, digits, static_cast<std::size_t>(length));
  out += length;
}
}  // namespace RE_RowTableFile

template <class Cell>
RE_RowTable<Cell>::RE_RowTable(std::int32_t lowerBound, std::int32_t upperBound, std::int32_t rows) {
  // Allocate looks at cells to see whether a block was preset, so the pointer has to be null
  // before it runs.
  Clear();
  lower = lowerBound;
  upper = upperBound;
  rowCount = rows;
  Allocate();
}

template <class Cell>
void RE_RowTable<Cell>::Clear() {
  cells = nullptr;
  lower = upper = columns = rowCount = 0;
  bytes = 0;
  owned = 0;
  status = 0;
}

template <class Cell>
std::int32_t RE_RowTable<Cell>::Allocate() {
  // Both bounds are included: 0..4 makes 5 columns. An upper bound one below the lower makes an
  // empty table, and anything lower is refused.
  columns = upper - lower + 1;
  if (columns < 0 || rowCount < 0) {
    status = -1;
    return -1;
  }
  const std::uint64_t count = static_cast<std::uint64_t>(rowCount) * static_cast<std::uint64_t>(columns);
  bytes = static_cast<std::uint32_t>(count * sizeof(Cell));
  if (!reTakeCellBlock(cells, static_cast<std::size_t>(count), owned)) {
    status = -1;
    return -1;
  }
  status = 0;
  return 0;
}

template <class Cell>
void RE_RowTable<Cell>::Release() {
  // The reset also wipes the bounds and leaves a null pointer, which lets the destructor run after
  // an explicit Release.
  reFreeCellBlock(cells, owned);
  Clear();
}

template <class Cell>
RE_RowTable<Cell> *RE_RowTable<Cell>::Create(std::int32_t lowerBound, std::int32_t upperBound, std::int32_t rows) {
  // The constructor can report failure only through status, so it is checked here and a table
  // without its block is deleted.
  auto *table = new (std::nothrow) RE_RowTable(lowerBound, upperBound, rows);
  if (table != nullptr && table->status != 0) {
    delete table;
    return nullptr;
  }
  return table;
}

template <class Cell>
void RE_RowTable<Cell>::Delete(RE_RowTable *table, bool deleteRecord) {
  if (table == nullptr) return;
  table->Release();
  if (deleteRecord) delete table;
}

template <class Cell>
RE_RowTable<Cell> &RE_RowTable<Cell>::operator=(const RE_RowTable &other) {
  // Without this check a self-assignment would free the very cells it is about to copy.
  if (this == &other) return *this;
  Release();
  lower = other.lower;
  upper = other.upper;
  rowCount = other.rowCount;
  // If the allocation fails the table keeps the new bounds with status -1, and nothing is copied.
  if (Allocate() == 0 && other.cells != nullptr && other.bytes == bytes) std::memcpy(cells, other.cells, bytes);
  return *this;
}

template <class Cell>
std::int32_t RE_RowTable<Cell>::Resize(std::int32_t lowerBound, std::int32_t upperBound, std::int32_t rows) {
  Release();
  lower = lowerBound;
  upper = upperBound;
  rowCount = rows;
  return Allocate();
}

// An exchange sort on row r that swaps every row of the two columns, so a column's cells stay
// together. Row values 3, 9, 5 end as 9, 5, 3. The time grows with the square of the column count.
template <class Cell>
void RE_RowTable<Cell>::Sort_By_Row(std::int32_t r) {
  if (cells == nullptr || r < 1 || r > rowCount) return;
  for (std::int32_t p = lower; p < upper; ++p)
    for (std::int32_t q = p + 1; q <= upper; ++q)
      if (At(r, p) < At(r, q))
        for (std::int32_t i = 1; i <= rowCount; ++i) std::swap(At(i, p), At(i, q));
}

template <class Cell>
std::int32_t RE_RowTable<Cell>::Write_Text(const char *path) const {
  if (path == nullptr) return -1;
  std::FILE *file = std::fopen(path, "wb");
  if (file == nullptr) return -1;
  using RE_RowTableFile::appendField;
  // One column's line at most: "\n " and 10 + 15 characters per row
  // (numbers never exceed 20 characters).
  const std::size_t lineCapacity = 2 + 21 + static_cast<std::size_t>(rowCount > 0 ? rowCount : 0) * 21 + 1;
  // The minimum of 64 also leaves room for the header, three numbers of at most 11 characters
  // each.
  char *line = new (std::nothrow) char[lineCapacity > 64 ? lineCapacity : 64];
  if (line == nullptr) {
    std::fclose(file);
    return -1;
  }
  bool ok = true;
  char *out = line;
  appendField(out, lower, 10);
  appendField(out, upper, 10);
  appendField(out, rowCount, 10);
  ok = std::fwrite(line, 1, static_cast<std::size_t>(out - line), file) == static_cast<std::size_t>(out - line);
  for (std::int32_t k = lower; ok && cells != nullptr && k <= upper; ++k) {
    out = line;
    *out++ = '\n';
    *out++ = ' ';
    appendField(out, k, 10);
    for (std::int32_t i = 1; i <= rowCount; ++i) appendField(out, At(i, k), 15);
    const std::size_t length = static_cast<std::size_t>(out - line);
    ok = std::fwrite(line, 1, length, file) == length;
  }
  delete[] line;
  // Buffered text may reach the disk only at the close, so a failure here counts as a failed
  // write.
  if (std::fclose(file) != 0) ok = false;
  return ok ? 0 : -1;
}

template class RE_RowTable<std::int32_t>;
template class RE_RowTable<std::int16_t>;
