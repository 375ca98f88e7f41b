#include "TagEntry.h"

void TagEntry::setData(const void *address, std::int32_t count) {
  if (address == nullptr || count < 0) {
    data = nullptr;
    byteCount = 0;
    return;
  }
  data = address;
  byteCount = count;
}
