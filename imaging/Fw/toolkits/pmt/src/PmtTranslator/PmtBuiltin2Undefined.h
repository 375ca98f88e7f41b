// Raw bytes (undefined tags and audio): copied unchanged into "unsigned
// char" and "vector<unsigned char>" nodes, or read as text up to the first
// NUL among them into "string" nodes. Every other node is refused.
#pragma once

#include "PmtTranslatorT.h"

template <>
class PmtTranslatorT<void *> : public PmtTranslator {
 public:
  void assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) override;
};

using PmtBuiltin2Undefined = PmtTranslatorT<void *>;
