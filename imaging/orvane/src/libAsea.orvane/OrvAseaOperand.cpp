/*
 * Keeps copies of the correction tables and their settings so that they can travel in a pack. The
 * setters for channel and optional tables differ in how they treat a null pointer, but both store
 * through copyTable, which also writes the one shared length. The last table stored therefore
 * decides lutSize, and fieldsAgree tells whether the others match it.
 */
#include "OrvAseaOperand.h"

#include <new>

#include "orvNoError.h"

namespace orv_asea_operand {

const char *const kOrvAseaOperandFile = "src\\libAsea.orvane\\OrvAseaOperand";

// Copies a table of `size` entries, the shared size following it; 202 and
// a size of 0 when the entries cannot be had.
OrvErrorPtr copyTable(std::vector<std::int16_t> &into, std::int32_t &lutSize, std::int32_t size,
                      const std::int16_t *table, const char *function) {
  try {
    // The source must not lie inside the vector being filled, as assign does not allow it.
    into.assign(table, table + size);
  } catch (const std::bad_alloc &) {
    into.clear();
    // With the shared length at 0, channel tables filled earlier no longer match it and
    // fieldsAgree fails, so a partly set operand does not pass as whole.
    lutSize = 0;
    return OrvError::create(202, function, "Failed in 'new orvPixel_t[lutSize]'", kOrvAseaOperandFile, __LINE__);
  }
  lutSize = size;
  return orvNoError;
}

}  // namespace orv_asea_operand

using namespace orv_asea_operand;

OrvAseaOperand::OrvAseaOperand(std::int32_t size, const std::int16_t *redTable, const std::int16_t *greenTable,
                               const std::int16_t *blueTable, const std::int16_t *flareTable,
                               const std::int16_t *contrastTable, const OrvAseaParams *record)
    : OrvNamedOperand("asea", 816), params(record != nullptr ? *record : OrvAseaParams()) {
  // A null error means that all went well so far, so the first refusal stops the chain and the
  // later tables stay empty. With the default arguments the red table is refused with 105, and
  // that becomes the status.
  OrvErrorPtr error = setRedAseaLut(size, redTable);
  if (error.isNull()) error = setGreenAseaLut(size, greenTable);
  if (error.isNull()) error = setBlueAseaLut(size, blueTable);
  if (error.isNull()) error = setFlareAseaLut(size, flareTable);
  if (error.isNull()) error = setContrastAseaLut(size, contrastTable);
  setStatus(error);
}

OrvErrorPtr OrvAseaOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvAseaOperand::dup", "Failed in 'new OrvAseaOperand'.", kOrvAseaOperandFile);
}

std::int32_t OrvAseaOperand::extractTags(TagPacker &packer) {
  const std::int32_t result = OrvNamedOperand::extractTags(packer);
  // Tags fill the members through fields() and not through the setters, so the refusal recorded by
  // the constructor would otherwise remain. A non-zero result leaves the status alone here.
  if (result == 0) setStatus(orvNoError);
  return result;
}

OrvErrorPtr OrvAseaOperand::setChannel(std::vector<std::int16_t> &channel, std::int32_t size,
                                       const std::int16_t *table, const char *function) {
  // A refusal comes before anything is changed: the table held and the shared length stay.
  if (size < 1 || table == nullptr)
    return OrvError::create(105, function, "Lut size is less than 1 or LUT is NULL.", kOrvAseaOperandFile, __LINE__);
  return copyTable(channel, lutSize, size, table, function);
}

// A second table of the size held replaces the first, as a channel table
// does, rather than being dropped.
OrvErrorPtr OrvAseaOperand::setOptional(std::vector<std::int16_t> &optional, std::int32_t size,
                                        const std::int16_t *table, const char *function) {
  // The size is not looked at for a null table, and lutSize is kept because the channel tables
  // still depend on it.
  if (table == nullptr) {
    optional.clear();
    return orvNoError;
  }
  if (size < 1)
    return OrvError::create(105, function, "Lut size is less than 1 or LUT is NULL.", kOrvAseaOperandFile, __LINE__);
  // This changes the shared length as well: after channel tables of 4096 entries, a flare table of
  // 1024 sets lutSize to 1024 and fieldsAgree then fails.
  return copyTable(optional, lutSize, size, table, function);
}

OrvErrorPtr OrvAseaOperand::setRedAseaLut(std::int32_t size, const std::int16_t *table) {
  return setChannel(red, size, table, "OrvAseaOperand::setRedAseaLut");
}
OrvErrorPtr OrvAseaOperand::setGreenAseaLut(std::int32_t size, const std::int16_t *table) {
  return setChannel(green, size, table, "OrvAseaOperand::setGreenAseaLut");
}
OrvErrorPtr OrvAseaOperand::setBlueAseaLut(std::int32_t size, const std::int16_t *table) {
  return setChannel(blue, size, table, "OrvAseaOperand::setBlueAseaLut");
}
OrvErrorPtr OrvAseaOperand::setFlareAseaLut(std::int32_t size, const std::int16_t *table) {
  return setOptional(flare, size, table, "OrvAseaOperand::setFlareAseaLut");
}
OrvErrorPtr OrvAseaOperand::setContrastAseaLut(std::int32_t size, const std::int16_t *table) {
  return setOptional(contrast, size, table, "OrvAseaOperand::setContrastAseaLut");
}

bool OrvAseaOperand::fieldsAgree() const {
  // The length is also a field the visitor can fill, so a negative one is treated as 0 and not
  // turned into a huge unsigned size.
  const auto length = static_cast<std::size_t>(lutSize < 0 ? 0 : lutSize);
  for (const auto *table : {&red, &green, &blue})
    if (table->size() != length) return false;
  // An empty optional table counts as absent, whatever the length. An operand with no tables and a
  // length of 0 agrees.
  for (const auto *table : {&flare, &contrast})
    if (!table->empty() && table->size() != length) return false;
  return true;
}
