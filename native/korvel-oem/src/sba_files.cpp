/*
 * Finds both files by names taken from the parameter values, returning the pcode bytes untouched
 * and parsing the SFS text line by line into one flat list.
 */
#include "sba_files.h"

#include <string_view>
#include <system_error>

#include "failure.h"

namespace korvel {

std::string oem_sba_pcode_read(const std::filesystem::path &sba_dir, const DpiValues &values) {
  return oem_read_bytes(sba_dir / "Pcode" / oem_dpi_string(values, "pcode"));
}

std::vector<std::int16_t> oem_sba_sfs_read(const std::filesystem::path &sba_dir, const DpiValues &values) {
  const std::filesystem::path path = sba_dir / "Sfs" / oem_dpi_string(values, "sfstable");
  const std::string text = oem_read_bytes(path);
  if (!oem_is_utf8(text)) throw Failure(oem_io_message(path, std::make_error_code(std::errc::illegal_byte_sequence)));
  std::vector<std::int16_t> numbers;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a newline is still read, and the empty rest then ends the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = oem_utf8_split_words(line);
    // Further words are ignored without being parsed. Keeping the low 16 bits wraps instead of
    // limiting: 65535 becomes -1 and 70000 becomes 4464.
    for (std::size_t k = 0; k < words.size() && k < 4; ++k)
      numbers.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(oem_parse_int(words[k]) & 0xFFFF)));
  }
  return numbers;
}

}  // namespace korvel
