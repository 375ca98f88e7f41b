// Truth values stored one byte each: non-zero reads as true, true is
// written as 1 and false as 0. Serves "bool" and "vector<bool>" only.
#pragma once

#include "PmtTranslatorT.h"

template <>
class PmtTranslatorT<bool> : public PmtTranslator {
 public:
  void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) override;
};
