/*
 * Builds the parameter block by walking two fixed tables that tie each key to a byte offset, one
 * for 16-bit slots and one for 64-bit reals. Words are parsed as floats, narrowed for the slots
 * and stored byte by byte, low byte first, and slot and real read them back the same way. The
 * block starts zeroed, so keys the file lacks read as zero.
 */
#include "sba_param_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "failure.h"

namespace korvel {

namespace {

// One key's run of count adjacent 2-byte slots, starting at offset.
struct SlotRow {
  const char *key;
  std::size_t offset;
  std::size_t count;
};

// In this order, so the first failing key is the one reported.
constexpr SlotRow kSlotRows[] = {
    {"fpa", 0, 3},
    {"neu", 6, 3},
    {"neo", 12, 3},
    {"foson", 18, 1},
    {"usehistory", 20, 1},
    {"fmt", 22, 1},
    {"dmd", 24, 3},
    {"fpo", 30, 3},
    {"pcls", 36, 1},
    {"pcwf", 38, 1},
    {"ix_pcwf", 40, 1},
    {"nonflashadj", 42, 1},
    {"cmm", 44, 1},
    {"fog", 46, 1},
    {"fxr", 48, 1},
    {"blk", 50, 1},
    {"bxr", 52, 1},
    {"ll1", 54, 1},
    {"ll2", 56, 1},
    {"ll3", 58, 1},
    {"mff", 60, 1},
    {"maxframestofos", 62, 1},
    {"splicepct", 64, 1},
    {"orderfpolowsatlimit", 66, 1},
    {"orderfpohighsatlimit", 68, 1},
    {"orderfpominweight", 70, 1},
    {"orderfpomaxweight", 72, 1},
    {"orderfpouseexpandedsatlimit", 74, 1},
    {"minpeakheight", 76, 1},
    {"minpeakdist", 78, 1},
    {"neutralbutton", 96, 1},
    {"neutralbalancepoint", 98, 1},
    {"writedebugimages", 100, 1},
    {"mindmin", 104, 3},
};

struct RealRow {
  const char *key;
  std::size_t offset;
};

// These two are stored in full precision, without the truncation and limits of the slots.
constexpr RealRow kRealRows[] = {{"neutralunderconstraint", 80}, {"neutraloverconstraint", 88}};

double number_of(const std::string &key, const std::string &word) {
  auto value = oem_parse_float(word);
  if (!value) throw Failure(key + ": not a number: " + word);
  return *value;
}

}  // namespace

std::int16_t oem_sba_slot_value(double value) {
  // NaN passes through clamp unchanged and converting it to an integer is undefined, so it is
  // handled first. The limits likewise come before the cast.
  if (std::isnan(value)) return 0;
  return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

std::int16_t SbaParamBlock::slot(std::size_t offset) const {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

double SbaParamBlock::real(std::size_t offset) const {
  std::uint64_t bits = 0;
  // Assembling the bits by shifts gives the same value whatever the host's byte order.
  for (std::size_t k = 0; k < 8; ++k) bits |= std::uint64_t{bytes[offset + k]} << (8 * k);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

SbaParamBlock oem_sba_param_block(const DpiValues &values) {
  SbaParamBlock block;
  for (const SlotRow &row : kSlotRows) {
    const auto *words = oem_dpi_words_of(values, row.key);
    if (words == nullptr) continue;
    // Only too few words is an error; extra ones are ignored.
    if (words->size() < row.count)
      throw Failure(std::string(row.key) + " needs " + std::to_string(row.count) + " values");
    for (std::size_t i = 0; i < row.count; ++i) {
      // For example, -2.7 is truncated to -2, which is 0xFFFE and is stored as FE FF.
      const auto value = static_cast<std::uint16_t>(oem_sba_slot_value(number_of(row.key, (*words)[i])));
      block.bytes[row.offset + 2 * i] = static_cast<std::uint8_t>(value & 0xFF);
      block.bytes[row.offset + 2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  for (const RealRow &row : kRealRows) {
    const auto *words = oem_dpi_words_of(values, row.key);
    if (words == nullptr) continue;
    std::uint64_t bits;
    const double value = number_of(row.key, words->front());
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t k = 0; k < 8; ++k) block.bytes[row.offset + k] = static_cast<std::uint8_t>(bits >> (8 * k));
  }
  return block;
}

// The block holds the same key at byte 104, limited to 16 bits and zero when absent; here the
// values are parsed as integers without that limit, and a missing key is an error.
std::array<std::int64_t, 3> oem_sba_mindmin(const DpiValues &values) {
  const auto *words = oem_dpi_words_of(values, "mindmin");
  if (words == nullptr) throw Failure("mindmin missing from the .dpi");
  std::array<std::int64_t, 3> triple{};
  // Each word that is present is checked first, so a bad word is named even
  // when the triple is short.
  for (std::size_t k = 0; k < 3 && k < words->size(); ++k) triple[k] = oem_parse_int((*words)[k]);
  if (words->size() < 3) throw Failure("mindmin needs 3 values");
  return triple;
}

}  // namespace korvel
