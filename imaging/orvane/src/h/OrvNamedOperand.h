// The common form of the named operands that capabilities export: a fixed
// name and type code, and a tag form of a group with the class's group
// code holding 1 the name, 2 the type (4 bytes) and then the class's own
// fields, which the class lists in `fields`.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "OrvFieldVisitor.h"
#include "OrvOperand.h"
#include "orvNoError.h"

// Writes the listed fields; `sum` is 0 once a write failed.
class OrvFieldWriter : public OrvFieldVisitor {
 public:
  OrvFieldWriter(TagPacker &packer, std::int32_t sum) : packer(packer), sum(sum) {}
  void byte(std::int32_t tag, std::uint8_t &value) override;
  void character(std::int32_t tag, std::uint8_t &value) override;
  void boolean(std::int32_t tag, bool &value) override;
  void lowByte(std::int32_t tag, std::int32_t &value) override;
  void i16(std::int32_t tag, std::int16_t &value) override;
  void i32(std::int32_t tag, std::int32_t &value) override;
  void f32(std::int32_t tag, float &value) override;
  void f64(std::int32_t tag, double &value) override;
  void text(std::int32_t tag, std::string &value) override;
  void i16Array(std::int32_t tag, std::vector<std::int16_t> &values) override;
  void i32Array(std::int32_t tag, std::vector<std::int32_t> &values) override;
  void f32Array(std::int32_t tag, std::vector<float> &values) override;
  void f64Array(std::int32_t tag, std::vector<double> &values) override;
  void i16Bytes(std::int32_t tag, std::vector<std::int16_t> &values) override;
  void f32Bytes(std::int32_t tag, std::vector<float> &values) override;

  TagPacker &packer;
  std::int32_t sum;

 private:
  void add(std::int32_t written);
};

// Reads the one field whose tag is the entry's; `read` tells whether the
// entry was one of the listed fields, `failed` a field of the wrong size.
class OrvFieldReader : public OrvFieldVisitor {
 public:
  explicit OrvFieldReader(const TagEntry &entry) : entry(entry) {}
  const TagEntry *entryBeingRead() const override { return &entry; }
  void byte(std::int32_t tag, std::uint8_t &value) override;
  void character(std::int32_t tag, std::uint8_t &value) override;
  void boolean(std::int32_t tag, bool &value) override;
  void lowByte(std::int32_t tag, std::int32_t &value) override;
  void i16(std::int32_t tag, std::int16_t &value) override;
  void i32(std::int32_t tag, std::int32_t &value) override;
  void f32(std::int32_t tag, float &value) override;
  void f64(std::int32_t tag, double &value) override;
  void text(std::int32_t tag, std::string &value) override;
  void i16Array(std::int32_t tag, std::vector<std::int16_t> &values) override;
  void i32Array(std::int32_t tag, std::vector<std::int32_t> &values) override;
  void f32Array(std::int32_t tag, std::vector<float> &values) override;
  void f64Array(std::int32_t tag, std::vector<double> &values) override;
  void i16Bytes(std::int32_t tag, std::vector<std::int16_t> &values) override;
  void f32Bytes(std::int32_t tag, std::vector<float> &values) override;

  const TagEntry &entry;
  bool read = false;
  bool failed = false;

 private:
  bool mine(std::int32_t tag);
  template <class T>
  void scalar(std::int32_t tag, T &value);
  template <class T>
  void array(std::int32_t tag, std::vector<T> &values);
};

template <class Derived>
class OrvNamedOperand : public OrvOperand {
 public:
  OrvErrorPtr dup(OrvOperand *&copy) override {
    return dupReporting(copy, "OrvOperand::dup", "Failed in 'new (*this)'", "src/h/OrvNamedOperand");
  }
  std::int32_t getType() const override { return type; }
  void setType(std::int32_t value) override { type = value; }
  std::string getName() const override { return name; }
  void setName(std::string value) override { name = std::move(value); }

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, Derived::kGroupCode);
    if (group == nullptr) return 0;
    const std::int32_t head = putString(packer, 1, name.c_str());
    const std::int32_t typeBytes = head > 0 ? putLong(packer, 2, &type) : 0;
    if (typeBytes <= 0) return 0;
    OrvFieldWriter writer(packer, head + typeBytes);
    static_cast<Derived *>(this)->fields(writer);
    if (writer.sum <= 0) return 0;
    group->setByteCount(writer.sum);
    return writer.sum;
  }

  // Unknown tags are passed over; a name of more than 1023 characters or a
  // field of the wrong size fails with 105 in the status.
  std::int32_t extractTags(TagPacker &packer) override {
    const std::int32_t result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
      if (entry.getTag() == 1) return readOperandName(entry, name);
      if (entry.getTag() == 2) return getLong(&entry, &type) == 0 ? 0 : -1;
      OrvFieldReader reader(entry);
      static_cast<Derived *>(this)->fields(reader);
      if (!reader.failed) return 0;
      return refuse("Field " + std::to_string(entry.getTag()) + " has the wrong size.");
    });
    if (result != 0) return result;
    // A table whose length field and data disagree would be read past.
    return static_cast<Derived *>(this)->fieldsAgree() ? 0 : refuse("Lut size does not match the table.");
  }

  // Whether fields read back hold together; the tables' classes check theirs.
  bool fieldsAgree() const { return true; }

 protected:
  OrvNamedOperand(const char *fixedName, std::int32_t typeCode) : name(fixedName), type(typeCode) {}
  OrvNamedOperand(const OrvNamedOperand &other) : OrvOperand(other), name(other.name), type(other.type) {}

  // A copy made by the copy constructor; a failed allocation of the object
  // is 202 with `failure`, of its tables 1 with the same text.
  OrvErrorPtr dupReporting(OrvOperand *&copy, const char *function, const char *failure, const char *file) {
    try {
      Derived *made = new (std::nothrow) Derived(static_cast<const Derived &>(*this));
      if (made == nullptr) return OrvError::create(202, function, failure, file, __LINE__);
      copy = made;
      return orvNoError;
    } catch (const std::bad_alloc &) {
      return OrvError::create(1, function, failure, file, __LINE__);
    } catch (...) {
      return OrvError::create(1, function, "Caught exception.", file, __LINE__);
    }
  }

  std::string name;
  std::int32_t type;

 private:
  std::int32_t refuse(const std::string &message) {
    setStatus(OrvError::createFromString(105, "OrvOperand::extractTags", message, "src/h/OrvNamedOperand", __LINE__));
    return -1;
  }
};

