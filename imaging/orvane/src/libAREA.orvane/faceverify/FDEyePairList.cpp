/*
 * Keeps eye pairs in a vector where a pair's id is its position, since pairs are only added at the
 * end and removed all at once. The cursor left by one call decides which pair the next setPair
 * overwrites.
 */
#include "FDEyePairList.h"

FDEyePairList::FDEyePairList(const FDEyePairList &other)
    : pairs(other.pairs), cursor(other.pairs.empty() ? -1 : 0), set(other.set) {}

FDEyePairList &FDEyePairList::operator=(const FDEyePairList &other) {
  if (this != &other) {
    pairs = other.pairs;
    cursor = pairs.empty() ? -1 : 0;
    set = other.set;
  }
  return *this;
}

void FDEyePairList::clear() {
  pairs.clear();
  cursor = -1;
  set = false;
}

void FDEyePairList::write(FDEyePair &pair, float r1, float c1, float r2, float c2) {
  pair.eye1.setOrCreate(r1, c1, 0);
  pair.eye2.setOrCreate(r2, c2, 0);
}

std::int32_t FDEyePairList::setPair(float r1, float c1, float r2, float c2) {
  if (pairs.empty()) pairs.push_back(FDEyePair{});
  // After at() has missed, the cursor is -1 and this write lands on the first pair.
  if (cursor < 0) cursor = 0;
  FDEyePair &pair = pairs[static_cast<std::size_t>(cursor)];
  write(pair, r1, c1, r2, c2);
  set = true;
  return pair.id;
}

std::int32_t FDEyePairList::append(float r1, float c1, float r2, float c2) {
  // The first pair goes through setPair so that it keeps the default id 0.
  if (pairs.empty()) return setPair(r1, c1, r2, c2);
  FDEyePair pair;
  pair.id = nextId();
  write(pair, r1, c1, r2, c2);
  pairs.push_back(pair);
  cursor = static_cast<std::int32_t>(pairs.size()) - 1;
  set = true;
  return pair.id;
}

FDEyePair *FDEyePairList::at(std::int32_t i) {
  // With three pairs, at(4) returns here with the cursor intact, while at(3) goes on, clears it
  // and finds nothing.
  if (pairs.empty() || nextId() < i) return nullptr;
  cursor = -1;
  for (std::size_t k = 0; k < pairs.size(); ++k)
    if (pairs[k].id == i) {
      cursor = static_cast<std::int32_t>(k);
      return &pairs[k];
    }
  return nullptr;
}

FDEyePair *FDEyePairList::cursorPair() { return cursor < 0 ? nullptr : &pairs[static_cast<std::size_t>(cursor)]; }
