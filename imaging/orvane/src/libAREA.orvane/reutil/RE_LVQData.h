// Two sets of LVQ prototype vectors and their normaliser: a feature vector
// belongs to the first class when a prototype of the first set is nearer
// than every prototype of the second.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "RE_LVQNormaliser.h"
#include "RE_RealImage.h"

class RE_LVQData {
 public:
  RE_LVQData() = default;
  ~RE_LVQData();
  RE_LVQData(const RE_LVQData &) = delete;
  RE_LVQData &operator=(const RE_LVQData &) = delete;

  // Reads N, the normaliser's five arrays and N prototypes of each set.
  // False when the text is malformed or ends early, N is below 1, the
  // offset array does not start at column 1 or before, the scale array does
  // not cover the offset's columns, or a prototype does not cover columns
  // 1 to its last.
  bool read(std::istream &in);

  // True when the nearest prototype of the first set is nearer than the
  // nearest of the second (a tie gives false); dFirst and dSecond get both
  // squared distances. With normalise, x's features 1..L are normalised in
  // place first. Distances use the first row and plane of x and of each
  // prototype. False with both distances not-a-number when nothing was read
  // or x does not cover the columns the normaliser and prototypes use.
  bool classify(RE_RealImage &x, double &dFirst, double &dSecond, bool normalise) const;

  std::int32_t prototypeCount() const { return prototypeCount_; }
  const RE_LVQNormaliser *normaliser() const { return normaliser_; }
  const RE_RealImage *firstSet(std::int32_t i) const { return firstSet_.at(static_cast<std::size_t>(i)).get(); }
  const RE_RealImage *secondSet(std::int32_t i) const { return secondSet_.at(static_cast<std::size_t>(i)).get(); }

 private:
  void dropNormaliser();

  RE_LVQNormaliser *normaliser_ = nullptr;
  bool ownsNormaliser_ = false;
  std::int32_t prototypeCount_ = 0;
  std::vector<RE_RealImageRef> firstSet_;
  std::vector<RE_RealImageRef> secondSet_;
};
