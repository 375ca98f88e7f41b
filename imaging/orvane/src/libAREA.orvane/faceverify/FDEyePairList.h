// The eye pairs handed to the face verification: pairs with ids counted
// from 0, each eye a one-point list, and a cursor on the pair last written,
// appended or found.
#pragma once

#include <cstdint>
#include <vector>

#include "FDPointList.h"

struct FDEyePair {
  FDPointList eye1;
  FDPointList eye2;
  std::int32_t id = 0;
};

class FDEyePairList {
 public:
  FDEyePairList() = default;
  // A deep copy whose cursor is its first pair.
  FDEyePairList(const FDEyePairList &other);
  FDEyePairList &operator=(const FDEyePairList &other);

  void clear();
  // Writes the cursor pair (the first pair when there is no cursor; an
  // empty list gets its first pair) and returns its id.
  std::int32_t setPair(float r1, float c1, float r2, float c2);
  // A new last pair, which becomes the cursor; returns its id.
  std::int32_t append(float r1, float c1, float r2, float c2);
  // The pair with id i as the new cursor; null when the list holds no such
  // pair (for i up to the pair count the cursor is then cleared too, above
  // it left alone).
  FDEyePair *at(std::int32_t i);
  FDEyePair *cursorPair();

  // The id the next appended pair gets: the number of pairs.
  std::int32_t nextId() const { return static_cast<std::int32_t>(pairs.size()); }
  bool isSet() const { return set; }

 private:
  static void write(FDEyePair &pair, float r1, float c1, float r2, float c2);

  std::vector<FDEyePair> pairs;
  std::int32_t cursor = -1;
  bool set = false;
};
