// The red-eye engine's real-valued image: doubles addressed by (plane, row,
// column) within the ranges it was made with, shared by use count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class RE_RealImage {
 public:
  static constexpr std::size_t kMaxNameLength = 256;

  // A zero-filled image with one use (the caller's); null when a range is
  // empty or the block can't be allocated. Longer names are cut.
  static RE_RealImage *create(const std::string &name, std::int32_t firstColumn, std::int32_t lastColumn,
                              std::int32_t firstRow, std::int32_t lastRow, std::int32_t firstPlane,
                              std::int32_t lastPlane, double attribute1, double attribute2);

  void use() { ++useCount_; }
  // Drops one use; the image is deleted with the last.
  void release();
  int useCount() const { return useCount_; }

  const std::string &name() const { return name_; }
  std::int32_t firstColumn() const { return firstColumn_; }
  std::int32_t lastColumn() const { return lastColumn_; }
  std::int32_t firstRow() const { return firstRow_; }
  std::int32_t lastRow() const { return lastRow_; }
  std::int32_t firstPlane() const { return firstPlane_; }
  std::int32_t lastPlane() const { return lastPlane_; }
  double attribute1() const { return attribute1_; }
  double attribute2() const { return attribute2_; }
  // True when the columns first..last are valid.
  bool coversColumns(std::int32_t first, std::int32_t last) const {
    return firstColumn_ <= first && last <= lastColumn_;
  }

  // Unchecked: every index must lie in its range.
  double &at(std::int32_t plane, std::int32_t row, std::int32_t column) { return values_[offset(plane, row, column)]; }
  double at(std::int32_t plane, std::int32_t row, std::int32_t column) const {
    return values_[offset(plane, row, column)];
  }
  // Every value, plane by plane, row by row, column by column.
  std::vector<double> &values() { return values_; }

 private:
  RE_RealImage() = default;
  ~RE_RealImage() = default;
  std::size_t offset(std::int32_t plane, std::int32_t row, std::int32_t column) const {
    const std::size_t width = static_cast<std::size_t>(std::int64_t{lastColumn_} - firstColumn_ + 1);
    const std::size_t height = static_cast<std::size_t>(std::int64_t{lastRow_} - firstRow_ + 1);
    return (static_cast<std::size_t>(std::int64_t{plane} - firstPlane_) * height +
            static_cast<std::size_t>(std::int64_t{row} - firstRow_)) *
               width +
           static_cast<std::size_t>(std::int64_t{column} - firstColumn_);
  }

  std::string name_;
  std::int32_t firstColumn_ = 0, lastColumn_ = 0;
  std::int32_t firstRow_ = 0, lastRow_ = 0;
  std::int32_t firstPlane_ = 0, lastPlane_ = 0;
  double attribute1_ = 0.0, attribute2_ = 0.0;
  std::vector<double> values_;
  int useCount_ = 1;
};

// One use of a shared real image, given back when the holder goes.
class RE_RealImageRef {
 public:
  RE_RealImageRef() = default;
  // Takes over a use the caller holds.
  explicit RE_RealImageRef(RE_RealImage *image) : image_(image) {}
  RE_RealImageRef(const RE_RealImageRef &other) : image_(other.image_) {
    if (image_ != nullptr) image_->use();
  }
  RE_RealImageRef(RE_RealImageRef &&other) noexcept : image_(other.image_) { other.image_ = nullptr; }
  RE_RealImageRef &operator=(RE_RealImageRef other) noexcept {
    std::swap(image_, other.image_);
    return *this;
  }
  ~RE_RealImageRef() {
    if (image_ != nullptr) image_->release();
  }

  RE_RealImage *get() const { return image_; }
  RE_RealImage *operator->() const { return image_; }
  RE_RealImage &operator*() const { return *image_; }
  explicit operator bool() const { return image_ != nullptr; }

 private:
  RE_RealImage *image_ = nullptr;
};
