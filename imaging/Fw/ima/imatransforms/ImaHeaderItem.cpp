/*
 * Runs a header's items against the stream in list order.
 */
#include "ImaHeaderItem.h"

ImaHeaderItem::~ImaHeaderItem() = default;

// An empty list succeeds. Items read before a failure keep their new values.
bool readHeaderItems(const ImaHeaderItemList &items, drosk_platform::File &stream, std::int64_t base) {
  for (const auto &item : items)
    if (!item->read(stream, base)) return false;
  return true;
}

bool writeHeaderItems(const ImaHeaderItemList &items, drosk_platform::File &stream, std::int64_t base) {
  for (const auto &item : items)
    if (!item->write(stream, base)) return false;
  return true;
}
