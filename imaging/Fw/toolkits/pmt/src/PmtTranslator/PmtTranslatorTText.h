// Any node through its text form (the Exif accessor's ASCII tags). An
// import puts a NUL on the last stored byte, so `count` bytes give at most
// `count` - 1 characters; an export writes no NUL. Never refuses a node.
#pragma once

#include "PmtTranslatorT.h"

template <>
class PmtTranslatorT<char *> : public PmtTranslator {
 public:
  void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) override;
};
