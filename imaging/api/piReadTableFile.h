// The optional table file of PIBegin: lines of numbers. Empty lines and
// lines starting with "*" are header comments, allowed only before the
// first data line; a data line's columns are the runs of digits, "." and
// "-", every other character separating them, and every row must have the
// first row's column count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What a line may hold: a longer line makes the file unreadable rather
// than being read as two rows.
constexpr std::size_t kPITableLineChars = 1023;
// Far more than any table of the library; a larger file is refused unread.
constexpr std::int64_t kPITableFileBytes = 16 << 20;

// Reads the file into rows x columns values, column after column (row r of
// column k at r + k x rows). 0; 1 when the file cannot be opened, is too
// large, has a line too long, rows of differing column counts or a column
// that is not a decimal number.
std::int32_t piReadTableFile(const std::u16string &path, std::int32_t &rows, std::int32_t &columns,
                             std::unique_ptr<double[]> &values);

// Fills the begin table from a file of exactly 4096 rows of one column:
// each value truncated toward zero, its low 16 bits stored as a signed
// entry. 0, or -19 (the table is then unchanged).
std::int32_t piLoadTable4096(const std::u16string &path);
