// The tagged form's head that a tone capability's implementation writes:
// its group, the version text as tag 1 and its facade's isAnalysisEnabled,
// isExportEnabled and isAnalysisComplete as one byte each in tags 2 to 4.
// The facade sets `tagHeader`; without one a fresh facade's (1, 1, 0) are
// written and the bytes read back are dropped.
#pragma once

#include <cstdint>

#include "OrvCapability.h"
#include "TagStoreAble.h"

class OrvTaggedImplementation : public TagStoreAble {
 public:
  OrvCapability *tagHeader = nullptr;

 protected:
  // Opens the group and writes tags 1 to 4: their bytes, or 0 (and no
  // group) when any cannot be written.
  std::int32_t writeTagHead(TagPacker &packer, std::int32_t tag, std::int32_t groupCode, const char *version,
                            TagEntry *&group);
  // Reads one of tags 1 to 4 (the version is passed over, the bytes go
  // back into the facade): true with the reader's result in `result`;
  // false for any other tag.
  bool readTagHead(const TagEntry &entry, std::int32_t &result);
};
