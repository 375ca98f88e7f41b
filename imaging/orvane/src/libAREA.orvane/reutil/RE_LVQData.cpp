/*
 * Reads a normaliser and two equally large sets of prototype vectors from text, then classifies a
 * feature vector by which set holds the nearest one. Reading clears the old state first and
 * records the expected prototype count before the sets are filled; classifying compares that count
 * with the sizes of both sets, so a read that broke off leaves an object that refuses to classify.
 * Features are columns counted from 1, taken from the first row and plane of an array.
 */
#include "RE_LVQData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "RE_TextTokens.h"

namespace RE_LVQDataFile {

constexpr std::size_t kMaxArrayNameLength = 79;

bool skipWord(std::istream &in) {
  std::string word;
  return RE_ReadWord(in, word, kRE_MaxWordLength);
}

// One array of the file: a word, its name, a word, six integers of ranges,
// a word, the two attributes, a word, then the values. The values are taken
// as they arrive before the image is made, so ranges larger than the text
// cost no more memory than the text.
RE_RealImageRef readArray(std::istream &in) {
  std::string name;
  std::int32_t range[6] = {};
  std::int32_t attributes[2] = {};
  if (!skipWord(in) || !RE_ReadWord(in, name, kMaxArrayNameLength) || !skipWord(in)) return {};
  for (std::int32_t &r : range)
    if (!RE_ReadInteger(in, r)) return {};
  if (!skipWord(in) || !RE_ReadInteger(in, attributes[0]) || !RE_ReadInteger(in, attributes[1]) || !skipWord(in))
    return {};
  if (range[1] < range[0] || range[3] < range[2] || range[5] < range[4]) return {};
  // Widened to 64 bits before subtracting, since one range can hold more values than 32 bits
  // count: 0..2147483647 has 2147483648 of them.
  const std::uint64_t count = static_cast<std::uint64_t>(std::int64_t{range[1]} - range[0] + 1) *
                              static_cast<std::uint64_t>(std::int64_t{range[3]} - range[2] + 1) *
                              static_cast<std::uint64_t>(std::int64_t{range[5]} - range[4] + 1);
  std::vector<double> values;
  if (!RE_ReadReals(in, count, values)) return {};
  RE_RealImageRef image(RE_RealImage::create(name, range[0], range[1], range[2], range[3], range[4], range[5],
                                             attributes[0], attributes[1]));
  if (image) image->values() = std::move(values);
  return image;
}

// An array may begin before column 1, but the distance loop starts at 1, so column 1 and all up to
// the last must exist.
bool coversFromOne(const RE_RealImageRef &image) {
  return image && image->lastColumn() >= 1 && image->coversColumns(1, image->lastColumn());
}

bool readSet(std::istream &in, std::int32_t n, std::vector<RE_RealImageRef> &set) {
  // Slots grow with the prototypes read, not with the N the file names.
  for (std::int32_t i = 0; i < n; ++i) {
    RE_RealImageRef prototype = readArray(in);
    if (!coversFromOne(prototype)) return false;
    set.push_back(std::move(prototype));
  }
  return true;
}

// Squared distance, with no root taken, since only the order matters: prototype (1, 2) and x (4,
// 6) give 9 + 16 = 25. Each prototype is summed over its own width. A sum that is not-a-number
// never replaces the best, because std::min keeps its first argument then.
double nearest(const std::vector<RE_RealImageRef> &set, const RE_RealImage &x) {
  double best = std::numeric_limits<double>::infinity();
  for (const RE_RealImageRef &p : set) {
    double sum = 0.0;
    for (std::int32_t i = 1; i <= p->lastColumn(); ++i) {
      const double d = p->at(p->firstPlane(), p->firstRow(), i) - x.at(x.firstPlane(), x.firstRow(), i);
      sum += d * d;
    }
    best = std::min(best, sum);
  }
  return best;
}

std::int32_t widestPrototype(const std::vector<RE_RealImageRef> &set) {
  std::int32_t widest = 0;
  for (const RE_RealImageRef &p : set) widest = std::max(widest, p->lastColumn());
  return widest;
}

}  // namespace RE_LVQDataFile

RE_LVQData::~RE_LVQData() { dropNormaliser(); }

// Pointers handed out by normaliser() end here when the object is owned, and read() calls this at
// its start.
void RE_LVQData::dropNormaliser() {
  if (ownsNormaliser_) delete normaliser_;
  normaliser_ = nullptr;
  ownsNormaliser_ = false;
}

bool RE_LVQData::read(std::istream &in) {
  dropNormaliser();
  firstSet_.clear();
  secondSet_.clear();
  prototypeCount_ = 0;
  std::int32_t n = 0;
  if (!RE_ReadInteger(in, n) || n < 1) return false;
  prototypeCount_ = n;
  normaliser_ = new RE_LVQNormaliser();
  ownsNormaliser_ = true;
  for (RE_RealImageRef &array : normaliser_->arrays) {
    array = RE_LVQDataFile::readArray(in);
    if (!array) return false;
  }
  // Both arrays can be dereferenced because the loop above returned on the first one that was
  // null.
  const RE_RealImage &offset = *normaliser_->offset();
  const RE_RealImage &scale = *normaliser_->scale();
  normaliser_->featureCount = offset.lastColumn();
  const std::int32_t l = normaliser_->featureCount;
  if (l < 1 || !offset.coversColumns(1, l) || !scale.coversColumns(1, l)) return false;
  return RE_LVQDataFile::readSet(in, n, firstSet_) && RE_LVQDataFile::readSet(in, n, secondSet_);
}

bool RE_LVQData::classify(RE_RealImage &x, double &dFirst, double &dSecond, bool normalise) const {
  dFirst = dSecond = std::numeric_limits<double>::quiet_NaN();
  const std::size_t n = static_cast<std::size_t>(prototypeCount_);
  if (normaliser_ == nullptr || n == 0 || firstSet_.size() != n || secondSet_.size() != n) return false;
  const std::int32_t l = normaliser_->featureCount;
  // The normaliser's width counts only when it is applied: with 18 normalised features and
  // prototypes 16 wide, x needs 18 columns with normalise and 16 without.
  const std::int32_t used = std::max({normalise ? l : 0, RE_LVQDataFile::widestPrototype(firstSet_),
                                      RE_LVQDataFile::widestPrototype(secondSet_)});
  if (!x.coversColumns(1, used)) return false;
  if (normalise) {
    const RE_RealImage &offset = *normaliser_->offset();
    const RE_RealImage &scale = *normaliser_->scale();
    for (std::int32_t i = 1; i <= l; ++i) {
      // The caller's x is overwritten, so classifying the same vector again must pass normalise as
      // false or it is shifted and scaled twice. Columns past l keep their raw values.
      double &v = x.at(x.firstPlane(), x.firstRow(), i);
      v = (v - offset.at(offset.firstPlane(), offset.firstRow(), i)) / scale.at(scale.firstPlane(), scale.firstRow(), i);
    }
  }
  dFirst = RE_LVQDataFile::nearest(firstSet_, x);
  dSecond = RE_LVQDataFile::nearest(secondSet_, x);
  return dFirst < dSecond;
}
