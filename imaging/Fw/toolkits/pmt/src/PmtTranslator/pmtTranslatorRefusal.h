// The error of a translator given a node type its class does not serve:
// PmtError 3003 whose message is the class's prefix, the node's definition
// type, optionally its value type, and its occurrence name.
#pragma once

#include "PmtError.h"
#include "PmtMetadata.h"

PmtError pmtTranslatorRefusal(const char *prefix, const PmtMetadata &node, bool withTrueType, const char *file,
                              std::int32_t line);

#define PMT_TRANSLATOR_REFUSE(prefix, node, withTrueType) \
  throw pmtTranslatorRefusal((prefix), (node), (withTrueType), __FILE__, __LINE__)
