// Numbered rows 1..rowCount over columns lower..upper of 32-bit or 16-bit
// cells in one block, row after row: tables of peaks, look-up tables and a
// candidate's pixel list.
#pragma once

#include <cstdint>

template <class Cell>
class RE_RowTable {
 public:
  RE_RowTable() { Clear(); }
  // Allocates at once; the result is in `status`.
  RE_RowTable(std::int32_t lower, std::int32_t upper, std::int32_t rowCount);
  RE_RowTable(const RE_RowTable &) = delete;
  RE_RowTable &operator=(const RE_RowTable &other);
  ~RE_RowTable() { Release(); }

  // A new table, or null (nothing kept) when it cannot be allocated.
  static RE_RowTable *Create(std::int32_t lower, std::int32_t upper, std::int32_t rowCount);
  // Releases, then deletes the record when asked.
  static void Delete(RE_RowTable *table, bool deleteRecord);

  // lower, upper and rowCount set beforehand; a preset `cells` block is used
  // unowned. 0, or -1 (status -1) when out of memory.
  std::int32_t Allocate();
  void Release();
  std::int32_t Resize(std::int32_t lower, std::int32_t upper, std::int32_t rowCount);
  // Reorders whole columns so that row r runs from largest to smallest.
  void Sort_By_Row(std::int32_t r);
  // 0, or -1 when the file cannot be written.
  std::int32_t Write_Text(const char *path) const;

  Cell &At(std::int32_t row, std::int32_t column) const {
    return cells[static_cast<std::int64_t>(row - 1) * columns + (column - lower)];
  }
  bool Contains(std::int32_t row, std::int32_t column) const {
    return cells != nullptr && row >= 1 && row <= rowCount && column >= lower && column <= upper;
  }

  Cell *cells;
  std::int32_t lower, upper, columns, rowCount;
  std::uint32_t bytes;
  std::uint8_t owned;
  std::int32_t status;

 private:
  void Clear();
};

extern template class RE_RowTable<std::int32_t>;
extern template class RE_RowTable<std::int16_t>;
