/*
 * Builds, copies, prints and reads back the pedestal filter's operand. The constructor and dup
 * both end in setToneLut, so a table is checked and stored in one place. The operand's status
 * records whether it holds a table: construction sets it from setToneLut, and a successful tag
 * read sets it again from the table size.
 */
#include "OrvPfdOperand.h"

#include <iomanip>

#include "OrvDump.h"
#include "orvNoError.h"

namespace orv_pfd_operand {

const char *const kOrvPfdOperandFile = "src\\h\\OrvPfdOperand";

// Shared by extractTags, so a read that brings no table reports the same 105 and text as a refused
// setToneLut.
OrvErrorPtr noTable() {
  return OrvError::create(105, "OrvPfdOperand::setToneLut", "Lut size is less than 1 or LUT is NULL.",
                          kOrvPfdOperandFile, __LINE__);
}

}  // namespace orv_pfd_operand

using orv_pfd_operand::kOrvPfdOperandFile;

OrvPfdOperand::OrvPfdOperand(std::int32_t size, const std::int16_t *tone, const PfdParams *record)
    : OrvNamedOperand("Pfd", 821), params(record != nullptr ? *record : PfdParams()) {
  setStatus(setToneLut(size, tone));
}

OrvPfdOperand::OrvPfdOperand(const OrvPfdOperand &other) = default;
OrvPfdOperand::~OrvPfdOperand() = default;

OrvErrorPtr OrvPfdOperand::setToneLut(std::int32_t size, const std::int16_t *tone) {
  return table.setOwned(size, tone, "OrvPfdOperand::setToneLut", "OrvPfdOperand::seToneLut");
}

OrvErrorPtr OrvPfdOperand::dup(OrvOperand *&copy) {
  try {
    // An operand without a table can still be copied: size 0 makes setToneLut fail inside the
    // constructor, the 105 stays in the copy's status, and dup itself returns no error.
    auto *made = new (std::nothrow) OrvPfdOperand(table.lutSize, table.toneLut.data(), &params);
    if (made == nullptr)
      return OrvError::create(202, "OrvPfdOperand::dup", "Failed in 'new OrvPfdOperand'.", kOrvPfdOperandFile,
                              __LINE__);
    made->name = name;
    copy = made;
    return orvNoError;
  } catch (const std::bad_alloc &) {
    // The nothrow form covers only the operand's own block; a bad_alloc from copying its strings
    // arrives here and is reported as 1, not 202.
    return OrvError::create(1, "OrvPfdOperand::dup", "Failed in 'new OrvPfdOperand'.", kOrvPfdOperandFile, __LINE__);
  } catch (...) {
    return OrvError::create(1, "OrvPfdOperand::dup", "Caught exception.", kOrvPfdOperandFile, __LINE__);
  }
}

std::ostream &OrvPfdOperand::print(std::ostream &stream) {
  stream << "OrvPfdOperand:\n";
  stream << "  name = " << name << "\n";
  stream << "  type = ORV_PFD_OPERAND\n";
  printPfdParams(stream, params);
  stream << "  lutSize = " << table.lutSize << "\n";
  stream << "  ToneLut = ";
  // Tested before the dump level, so a missing table shows as NULL whether or not the dump is
  // detailed.
  if (table.toneLut.empty()) return stream << "NULL\n";
  if (!OrvDump::isDetailed()) return stream << orvNotDumpedText() << "\n";
  stream << "\n";
  for (std::size_t i = 0; i < table.toneLut.size(); ++i) {
    stream << std::setw(4) << table.toneLut[i] << " ";
    // Eight entries a row; the second test closes a short last row, so 10 entries print as 8 and
    // 2, while 16 get no extra blank line.
    if (i % 8 == 7 || i + 1 == table.toneLut.size()) stream << "\n";
  }
  return stream;
}

std::int32_t OrvPfdOperand::extractTags(TagPacker &packer) {
  const std::int32_t result = OrvNamedOperand::extractTags(packer);
  // A failed read skips this, so that whatever status the operand has by then is not overwritten.
  if (result == 0) setStatus(table.lutSize >= 1 ? orvNoError : orv_pfd_operand::noTable());
  return result;
}
