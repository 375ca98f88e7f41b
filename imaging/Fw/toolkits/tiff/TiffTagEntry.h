// One directory entry: tag number, field type and the number of values that
// the file entry records; the values live in the typed subclass.
#pragma once

#include <cstdint>
#include <iosfwd>

class TiffTagEntry {
 public:
  TiffTagEntry(std::uint32_t tag, std::uint16_t type, std::uint32_t count) : tag_(tag), type_(type), count_(count) {}
  virtual ~TiffTagEntry() = default;
  virtual TiffTagEntry *clone() const = 0;
  // "{tag,type,count,(value)}", a vector value as "[a,b,...]".
  virtual void print(std::ostream &out) const = 0;

  std::uint32_t tag() const { return tag_; }
  std::uint16_t type() const { return type_; }
  std::uint32_t count() const { return count_; }
  void setType(std::uint16_t type) { type_ = type; }
  void setCount(std::uint32_t count) { count_ = count; }

 protected:
  TiffTagEntry(const TiffTagEntry &) = default;
  TiffTagEntry &operator=(const TiffTagEntry &) = default;

 private:
  std::uint32_t tag_;
  std::uint16_t type_;
  std::uint32_t count_;
};
