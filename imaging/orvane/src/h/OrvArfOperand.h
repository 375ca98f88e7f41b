// The adaptive-radius filter's tone table and settings.
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvArfFilter.h"
#include "OrvNamedOperand.h"
#include "OrvToneTable.h"
#include "TagEntry.h"

class ImaTransform;

class OrvArfOperand : public OrvNamedOperand<OrvArfOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 937;

  // The table's failure to be set is the operand's status.
  OrvArfOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const OrvArfFilter *record = nullptr)
      : OrvNamedOperand("arf", 817), params(record != nullptr ? *record : OrvArfFilter()) {
    setStatus(setToneLut(size, tone));
  }
  // 105 "Lut size is less than 1 or LUT is NULL." keeps the table; a table
  // that cannot be allocated leaves none (202).
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone) {
    return table.setOwned(size, tone, "OrvArfOperand::setToneLut", "OrvArfOperand::seToneLut");
  }
  // The render builder's aggregate for the operand (OrvImaArfAggregate, made
  // by the render builder's module): 102 for an operand of another class, 202
  // when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);

  // 202 "Failed in 'new OrvArfOperand'." when no copy can be made; the copy
  // owns its own table.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  // "OrvArfOperand:", name and type, "OrvArfParams:" with every pass, then
  // the table's size and the table (eight values a line, detailed dumps
  // only).
  std::ostream &print(std::ostream &stream) override;
  // The passes read back are the stream's alone: the list starts empty and
  // each pass's run of tags ends at its minBlurring (208), a field the run
  // leaves out keeping the previous pass's value.
  std::int32_t extractTags(TagPacker &packer) override;

  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
    const TagEntry *entry = visitor.entryBeingRead();
    if (entry == nullptr) {
      for (OrvArfPass &pass : params.passes) pass.fields(visitor);
      return;
    }
    nextPass.fields(visitor);
    if (entry->getTag() == kLastPassTag) params.passes.push_back(nextPass);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  OrvArfFilter params;

 private:
  static constexpr std::int32_t kLastPassTag = 208;
  // While reading: the pass the next run of pass tags fills.
  OrvArfPass nextPass;
};
