// A link of the packer's entry list, holding its own copy of one entry (or
// none, when that copy could not be made; packing then fails).
#pragma once

#include <memory>

#include "TagEntry.h"

struct TagListNode {
  TagListNode *next = nullptr;
  TagListNode *previous = nullptr;
  std::unique_ptr<TagEntry> entry;
};
