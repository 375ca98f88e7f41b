// The bytes of an object's tagged block, for the tests of packs and
// operands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TagStoreAble.h"

inline std::vector<unsigned char> orvPackedBytes(TagStoreAble &object) {
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  EXPECT_EQ(object.packToBytes(size, block), 0);
  std::vector<unsigned char> bytes(block, block + size);
  delete[] block;
  return bytes;
}
