#include "RE_ColorTable.h"

#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <system_error>

#include "DroskPlatform.h"

const char *const kReColorTableCantOpen = "Can't open the colour table file";
const char *const kReColorTableMalformed = "Colour table file has a missing or malformed number";
const char *const kReColorTableBadBins = "Colour table has a bin count not greater than 0";
const char *const kReColorTableBadExtent = "Colour table has an empty or too large extent";
const char *const kReColorTableNoMemory = "Out of memory for the colour table";

namespace RE_ColorTableFile {

// Whitespace-separated numbers read with std::from_chars, so that the
// process's locale never decides what a decimal point is. A token must be
// one number and nothing else.
class Tokens {
 public:
  Tokens(const char *text, std::size_t length) : at(text), end(text + length) {}

  template <class T>
  bool next(T &value) {
    while (at < end && isSpace(*at)) ++at;
    const char *start = at;
    while (at < end && !isSpace(*at)) ++at;
    if (start == at) return false;
    const char *from = (*start == '+' && at - start > 1) ? start + 1 : start;
    const std::from_chars_result result = std::from_chars(from, at, value);
    return result.ec == std::errc() && result.ptr == at;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
  const char *at;
  const char *end;
};

// The integer nearest to v, halves away from zero, when it fits 16 bits.
bool nearest16(double v, std::int16_t &out) {
  const double r = std::round(v);
  if (!(r >= INT16_MIN && r <= INT16_MAX)) return false;
  out = static_cast<std::int16_t>(r);
  return true;
}

// The rounded bin index of a coordinate, or false outside first..last.
bool binIndex(double coordinate, double width, std::int16_t first, std::int16_t last, std::int32_t &index) {
  const double r = std::round(coordinate / width);
  if (!(r >= first && r <= last)) return false;
  index = static_cast<std::int32_t>(r);
  return true;
}

// (f x scale + 2^20) >> 21: the scale is about 2048 per bin, so this is the
// coordinate's bin rounded. The shift floors, negative values included; the
// product is formed in 64 bits so that it cannot wrap.
bool fixedBinIndex(std::int32_t f, std::int16_t scale, std::int16_t first, std::int16_t last, std::int32_t &index) {
  const std::int64_t scaled = static_cast<std::int64_t>(f) * scale + 1048576;
  const std::int64_t bin = scaled >= 0 ? scaled >> 21 : -((-scaled + 2097151) >> 21);
  if (bin < first || bin > last) return false;
  index = static_cast<std::int32_t>(bin);
  return true;
}

}  // namespace RE_ColorTableFile

void RE_ColorTable::Clear() {
  cells.Release();
  min1 = max1 = min2 = max2 = min3 = max3 = 0.0;
  bins1 = bins2 = bins3 = 0;
  binWidth1 = binWidth2 = binWidth3 = 0.0;
  first1 = last1 = first2 = last2 = first3 = last3 = 0;
  scale1 = scale2 = scale3 = 0;
  error = nullptr;
}

// Through the file layer, which opens only a regular file and never waits
// on a FIFO or a device named as the table.
std::int32_t RE_ColorTable::Read(const char *path) {
  drosk_platform::File file;
  if (path == nullptr || !file.open(path, "rb")) {
    Clear();
    error = kReColorTableCantOpen;
    return 0;
  }
  std::string text;
  char chunk[65536];
  for (std::size_t got; (got = file.read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  file.close();
  return ReadText(text.data(), text.size());
}

std::int32_t RE_ColorTable::ReadText(const char *text, std::size_t length) {
  Clear();
  RE_ColorTableFile::Tokens tokens(text, length);
  const auto fail = [this](const char *why) {
    Clear();
    error = why;
    return 0;
  };
  if (!tokens.next(min1) || !tokens.next(max1) || !tokens.next(bins1) || !tokens.next(min2) || !tokens.next(max2) ||
      !tokens.next(bins2) || !tokens.next(min3) || !tokens.next(max3) || !tokens.next(bins3))
    return fail(kReColorTableMalformed);
  if (Setup() == 0) return fail(error);
  // Cells in file order: axis 3 outermost, axis 1 innermost; three bin
  // coordinates that the reader skips, then the value.
  for (std::int32_t k = first3; k <= last3; ++k)
    for (std::int32_t j = first2; j <= last2; ++j)
      for (std::int32_t i = first1; i <= last1; ++i) {
        double ignored = 0.0, value = 0.0;
        if (!tokens.next(ignored) || !tokens.next(ignored) || !tokens.next(ignored) || !tokens.next(value))
          return fail(kReColorTableMalformed);
        *cells.At(i, j, k) = value;
      }
  return 1;
}

std::int32_t RE_ColorTable::Setup() {
  using RE_ColorTableFile::nearest16;
  error = nullptr;
  // A bin count of 0 or less would make every width and bound meaningless
  // (a division by zero); such a table is refused.
  if (bins1 <= 0 || bins2 <= 0 || bins3 <= 0) {
    error = kReColorTableBadBins;
    return 0;
  }
  binWidth1 = (max1 - min1) / bins1;
  binWidth2 = (max2 - min2) / bins2;
  binWidth3 = (max3 - min3) / bins3;
  const double widths[] = {binWidth1, binWidth2, binWidth3};
  for (double w : widths)
    if (!(w > 0.0) || !std::isfinite(w)) {
      error = kReColorTableBadExtent;
      return 0;
    }
  if (!nearest16(2048.0 / binWidth1 + 0.5, scale1) || !nearest16(2048.0 / binWidth2 + 0.5, scale2) ||
      !nearest16(2048.0 / binWidth3 + 0.5, scale3) || !nearest16(min1 / binWidth1, first1) ||
      !nearest16(max1 / binWidth1, last1) || !nearest16(min2 / binWidth2, first2) ||
      !nearest16(max2 / binWidth2, last2) || !nearest16(min3 / binWidth3, first3) ||
      !nearest16(max3 / binWidth3, last3)) {
    error = kReColorTableBadExtent;
    return 0;
  }
  if (cells.Init(first1, last1, first2, last2, first3, last3) != 0) {
    error = kReColorTableNoMemory;
    return 0;
  }
  cells.Zero();
  return 1;
}

double RE_ColorTable::Lookup(double a1, double a2, double a3) const {
  using RE_ColorTableFile::binIndex;
  std::int32_t i = 0, j = 0, k = 0;
  if (cells.cells == nullptr || !binIndex(a1, binWidth1, first1, last1, i) ||
      !binIndex(a2, binWidth2, first2, last2, j) || !binIndex(a3, binWidth3, first3, last3, k))
    return 0.0;
  return *cells.At(i, j, k);
}

double RE_ColorTable::Lookup_Fixed(std::int32_t f1, std::int32_t f2, std::int32_t f3) const {
  using RE_ColorTableFile::fixedBinIndex;
  std::int32_t i = 0, j = 0, k = 0;
  if (cells.cells == nullptr || !fixedBinIndex(f1, scale1, first1, last1, i) ||
      !fixedBinIndex(f2, scale2, first2, last2, j) || !fixedBinIndex(f3, scale3, first3, last3, k))
    return 0.0;
  return *cells.At(i, j, k);
}
