// A vector of doubles addressed by the index range its file gives.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

class RE_Vector {
 public:
  RE_Vector() = default;
  // Zero-filled; an empty range (last < first) gives an empty vector.
  RE_Vector(std::int32_t first, std::int32_t last);

  std::int32_t first() const { return first_; }
  std::int32_t last() const { return last_; }
  bool empty() const { return values_.empty(); }
  // True when every index of first..last is valid.
  bool covers(std::int32_t first, std::int32_t last) const {
    return !values_.empty() && first_ <= first && last <= last_;
  }

  // Unchecked: the index must lie in first()..last().
  double &operator[](std::int32_t i) { return values_[static_cast<std::size_t>(std::int64_t{i} - first_)]; }
  double operator[](std::int32_t i) const { return values_[static_cast<std::size_t>(std::int64_t{i} - first_)]; }

  // The file form: first and last index, then one real per index. The
  // values are taken as they arrive, so a range larger than the text costs
  // no more memory than the text itself. False (the vector then empty) when
  // the range is empty or the text ends or holds a non-number first.
  bool read(std::istream &in);

 private:
  std::int32_t first_ = 1;
  std::int32_t last_ = 0;
  std::vector<double> values_;
};
