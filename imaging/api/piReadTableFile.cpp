/*
 * Loads the whole file within the size limit, cuts it into lines, parses each into a row and
 * copies the rows into one array at the end. The outputs are cleared first and filled last, so a
 * refused file leaves them at 0, 0 and null. A file without data lines answers 0 with no rows, so
 * a caller has to check the counts.
 */
#include "piReadTableFile.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "DroskPlatform.h"

namespace pi_read_table_file {

constexpr std::int32_t kUnreadable = 1;

// Exponents are not part of a number: "1e5" reads as two columns, 1 and 5.
bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// The runs of number characters of a line, each read as a decimal number;
// false when a run is not one ("1-2", "-", "1.2.3").
bool readRow(std::string_view line, std::vector<double> &row) {
  row.clear();
  for (std::size_t at = 0; at < line.size();) {
    if (!isNumberChar(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && isNumberChar(line[end])) ++end;
    double value = 0;
    const auto [stop, error] = std::from_chars(line.data() + at, line.data() + end, value);
    // from_chars reports success for a valid beginning: in "1-2" it stops after the 1, so the stop
    // position is checked too.
    if (error != std::errc() || stop != line.data() + end) return false;
    row.push_back(value);
    at = end;
  }
  return true;
}

bool readWholeFile(const std::u16string &path, std::string &text) {
  drosk_platform::File file;
  return file.openWide(path, u"rb") && file.readRest(text, static_cast<std::size_t>(kPITableFileBytes));
}

}  // namespace pi_read_table_file

std::int32_t piReadTableFile(const std::u16string &path, std::int32_t &rows, std::int32_t &columns,
                             std::unique_ptr<double[]> &values) {
  using pi_read_table_file::kUnreadable;
  rows = columns = 0;
  values.reset();
  std::string text;
  if (!pi_read_table_file::readWholeFile(path, text)) return kUnreadable;
  std::vector<std::vector<double>> table;
  std::vector<double> row;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool lastLine = end == std::string::npos;
    if (lastLine) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kPITableLineChars) return kUnreadable;
    // Once a row is stored, an empty line is data: after a two-column row it has no columns and is
    // refused.
    if (table.empty() && (line.empty() || line[0] == '*')) continue;
    if (!pi_read_table_file::readRow(line, row)) return kUnreadable;
    if (!table.empty() && row.size() != table.front().size()) return kUnreadable;
    table.push_back(row);
  }
  if (table.empty()) return 0;
  rows = static_cast<std::int32_t>(table.size());
  columns = static_cast<std::int32_t>(table.front().size());
  values.reset(new double[table.size() * table.front().size()]);
  // In a table of 3 rows, row 1 of column 1 goes to index 1 + 1 x 3 = 4.
  for (std::size_t r = 0; r < table.size(); ++r)
    for (std::size_t k = 0; k < table[r].size(); ++k) values[r + k * table.size()] = table[r][k];
  return 0;
}
