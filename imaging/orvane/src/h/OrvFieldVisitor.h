// An operand lists the fields of its tag form once, in order, by handing
// each to a visitor; the same list writes the group and reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TagEntry;

class OrvFieldVisitor {
 public:
  virtual ~OrvFieldVisitor() = default;

  // While reading, the entry being read: lists of records that repeat a run
  // of tags start a new record at the run's first tag.
  virtual const TagEntry *entryBeingRead() const { return nullptr; }

  // One byte of element kind 7.
  virtual void byte(std::int32_t tag, std::uint8_t &value) = 0;
  // One byte of element kind 2.
  virtual void character(std::int32_t tag, std::uint8_t &value) = 0;
  // A truth value as one byte of element kind 7 (read back: not zero).
  virtual void boolean(std::int32_t tag, bool &value) = 0;
  // The low byte of a 32-bit value (read back as that byte alone).
  virtual void lowByte(std::int32_t tag, std::int32_t &value) = 0;
  virtual void i16(std::int32_t tag, std::int16_t &value) = 0;
  virtual void i32(std::int32_t tag, std::int32_t &value) = 0;
  virtual void f32(std::int32_t tag, float &value) = 0;
  virtual void f64(std::int32_t tag, double &value) = 0;
  virtual void text(std::int32_t tag, std::string &value) = 0;
  // Arrays of element kinds 3, 5, 8 and 9, of the vector's length.
  virtual void i16Array(std::int32_t tag, std::vector<std::int16_t> &values) = 0;
  virtual void i32Array(std::int32_t tag, std::vector<std::int32_t> &values) = 0;
  virtual void f32Array(std::int32_t tag, std::vector<float> &values) = 0;
  virtual void f64Array(std::int32_t tag, std::vector<double> &values) = 0;
  // Arrays of element kind 11, the values' bytes as they lie in memory.
  virtual void i16Bytes(std::int32_t tag, std::vector<std::int16_t> &values) = 0;
  virtual void f32Bytes(std::int32_t tag, std::vector<float> &values) = 0;
};
