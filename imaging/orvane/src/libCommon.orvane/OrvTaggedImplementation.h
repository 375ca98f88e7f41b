// The tagged form's head that a tone capability's implementation writes:
// its group, the version text as tag 1 and its facade's isAnalysisEnabled,
// isExportEnabled and isAnalysisComplete as one byte each in tags 2 to 4.
// The facade sets `tagHeader`; without one a fresh facade's (1, 1, 0) are
// written and the bytes read back are dropped.
#pragma once

#include <cstdint>

#include "OrvCapability.h"
#include "OrvNamedOperand.h"
#include "TagStoreAble.h"

class OrvTaggedImplementation : public TagStoreAble {
 public:
  OrvCapability *tagHeader = nullptr;

 protected:
  // The whole group: the head, then the fields `body` hands the writer.
  // Its bytes, or 0 when any field cannot be written.
  template <class Body>
  std::int32_t writeTagGroup(TagPacker &packer, std::int32_t tag, std::int32_t groupCode, const char *version,
                             Body &&body) {
    TagEntry *group = nullptr;
    const std::int32_t head = writeTagHead(packer, tag, groupCode, version, group);
    if (head <= 0) return 0;
    OrvFieldWriter writer(packer, head);
    body(writer);
    if (writer.sum <= 0) return 0;
    group->setByteCount(writer.sum);
    return writer.sum;
  }
  // Opens the group and writes tags 1 to 4: their bytes, or 0 (and no
  // group) when any cannot be written.
  std::int32_t writeTagHead(TagPacker &packer, std::int32_t tag, std::int32_t groupCode, const char *version,
                            TagEntry *&group);
  // Reads one of tags 1 to 4 (the version is passed over, the bytes go
  // back into the facade): true with the reader's result in `result`;
  // false for any other tag.
  bool readTagHead(const TagEntry &entry, std::int32_t &result);
};
