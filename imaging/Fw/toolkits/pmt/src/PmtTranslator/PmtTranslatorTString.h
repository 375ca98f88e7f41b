// Text held in one heap ptstring (the TIFF accessor's ASCII tags): `data`
// is that holder's address and `count` is not used. Serves "string" only.
// An import takes the holder's text up to its first NUL and deletes the
// holder; an export makes a new one.
#pragma once

#include "PmtTranslatorT.h"
#include "ptstring.h"

template <>
class PmtTranslatorT<ptstring<char>> : public PmtTranslator {
 public:
  void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) override;
};
