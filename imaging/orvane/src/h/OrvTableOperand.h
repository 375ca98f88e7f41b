// What the look-up tables, matrices and kernels share: a name, a type code,
// rows and columns, and an owned array of rows x columns elements, with
// their copies, resizing and tagged form. `Derived` gives its texts and its
// own print.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "OrvElementType.h"
#include "OrvOperand.h"
#include "OrvTableTexts.h"
#include "orvGuard.h"
#include "orvNoError.h"

template <class Derived, class T>
class OrvTableOperand : public OrvOperand {
 public:
  OrvErrorPtr dup(OrvOperand *&copy) override {
    const OrvTableTexts &texts = Derived::texts;
    Derived *made = nullptr;
    try {
      made = new (std::nothrow) Derived(static_cast<const Derived &>(*this));
    } catch (...) {
      made = nullptr;
    }
    if (made == nullptr) return OrvError::create(202, texts.dupFunction, texts.dupMessage, texts.file, __LINE__);
    copy = made;
    return orvNoError;
  }

  std::int32_t getType() const override { return type; }
  void setType(std::int32_t value) override { type = value; }
  std::string getName() const override { return name; }
  void setName(std::string value) override { name = std::move(value); }

  // New dimensions; the array is kept (contents and all) when it already has
  // rows x columns elements, else replaced by an uninitialised one.
  OrvErrorPtr resize(std::int32_t newRows, std::int32_t newColumns) {
    rows = newRows;
    columns = newColumns;
    const std::int64_t n = static_cast<std::int64_t>(newRows) * newColumns;
    if (data && count == n) return orvNoError;
    data.reset();
    count = 0;
    if (n == 0) return orvNoError;
    data = allocate(n);
    if (!data) {
      const OrvTableTexts &texts = Derived::texts;
      return OrvError::create(202, texts.resizeFunction, "Failed in 'new MTYPE array'", texts.file, __LINE__);
    }
    count = static_cast<std::int32_t>(n);
    return orvNoError;
  }

  std::string name;
  std::int32_t type;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t count = 0;
  std::unique_ptr<T[]> data;

 protected:
  OrvTableOperand() : name(Derived::texts.unknownName), type(Derived::texts.unknownType) {}

  // From data: a null pointer leaves no array (error 105), a failed
  // allocation error 202 under `allocationFunction`.
  OrvTableOperand(std::int32_t type_, std::string name_, std::int32_t rows_, std::int32_t columns_,
                  const T *elements, const char *allocationFunction)
      : name(std::move(name_)), type(type_), rows(rows_), columns(columns_) {
    fill(elements, static_cast<std::int64_t>(rows_) * columns_, allocationFunction);
  }

  OrvTableOperand(const OrvTableOperand &other)
      : OrvOperand(other), name(other.name), type(other.type), rows(other.rows), columns(other.columns) {
    fill(other.data.get(), other.count, Derived::texts.copyFunction);
  }

  OrvTableOperand &operator=(const OrvTableOperand &) = delete;

  static std::unique_ptr<T[]> allocate(std::int64_t n) {
    if (n <= 0 || n > INT32_MAX || static_cast<std::uint64_t>(n) * sizeof(T) > INT32_MAX) return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(n)]);
  }

  bool holdsWholeArray() const {
    return data && count > 0 && static_cast<std::int64_t>(rows) * columns == count;
  }

  // The group: 1 name, 2 type (16 bits), 3 rows, 4 columns, then for look-up
  // tables 5 auxWord, and the count and the array under the next two tags.
  std::int32_t writeTableTags(TagPacker &packer, std::int32_t tag, const std::int32_t *auxWord) {
    const std::int32_t groupCode = Derived::texts.groupCodeBase + OrvElementType<T>::groupIndex;
    TagEntry *group = beginGroup(packer, tag, groupCode);
    if (group == nullptr) return 0;
    const std::int32_t countTag = auxWord == nullptr ? 5 : 6;
    const std::int64_t bytes = static_cast<std::int64_t>(data ? count : 0) * static_cast<std::int64_t>(sizeof(T));
    if (bytes > INT32_MAX) return 0;
    std::int32_t sum = 0;
    const auto add = [&sum](std::int32_t result) {
      sum += result;
      return result > 0;
    };
    const bool written =
        add(putString(packer, 1, name.c_str())) && add(exchangeShort(packer, 2, static_cast<std::int16_t>(type))) &&
        add(putLong(packer, 3, &rows)) && add(putLong(packer, 4, &columns)) &&
        (auxWord == nullptr || add(putLong(packer, 5, auxWord))) && add(putLong(packer, countTag, &count)) &&
        add(putArray(packer, countTag + 1, data.get(), static_cast<std::int32_t>(bytes), OrvElementType<T>::kind));
    if (!written) return 0;
    group->setByteCount(sum);
    return sum;
  }

  // Reads the group back. The array is read only into an array of exactly
  // its size, made for the dimensions read before it; a data field of any
  // other size, or dimensions that change after it, fail with 105 and leave
  // the operand without an array.
  std::int32_t extractTableTags(TagPacker &packer, std::int32_t *auxWord) {
    const std::int32_t countTag = auxWord == nullptr ? 5 : 6;
    std::int64_t allocated = 0;
    bool mismatch = false;
    const std::int32_t result = readFields(packer, [&](const TagEntry &entry) {
      const std::int32_t tag = entry.getTag();
      if (tag == 1) {
        if (readOperandName(entry, name) != 0) return -1;
      } else if (tag == 2) {
        std::int16_t shortType = 0;
        getShort(&entry, &shortType);
        type = shortType;
      } else if (tag == 3) {
        getLong(&entry, &rows);
      } else if (tag == 4) {
        getLong(&entry, &columns);
      } else if (tag == 5 && auxWord != nullptr) {
        getLong(&entry, auxWord);
      } else if (tag == countTag) {
        getLong(&entry, &count);
      } else if (tag == countTag + 1) {
        resize(rows, columns);
        allocated = data ? count : 0;
        if (!data) return 0;
        if (entry.getDataCount() != allocated * static_cast<std::int64_t>(sizeof(T))) {
          mismatch = true;
          return -1;
        }
        getArray(&entry, data.get());
      }
      return 0;
    });
    if (mismatch || (data && (count != allocated || static_cast<std::int64_t>(rows) * columns != allocated))) {
      data.reset();
      count = 0;
      const OrvTableTexts &texts = Derived::texts;
      setStatus(OrvError::create(105, texts.emptyFunction, "The data field does not match the dimensions.",
                                 texts.file, __LINE__));
      return -1;
    }
    if (!data) count = 0;
    return result;
  }

  // Runs a printer's body; an exception while writing becomes the
  // operand's status (code 202) and the stream is returned as it stands.
  template <class Body>
  std::ostream &guardedPrint(std::ostream &stream, Body &&body) {
    try {
      body();
    } catch (...) {
      const OrvTableTexts &texts = Derived::texts;
      setStatus(OrvError::create(202, texts.printFunction, texts.printMessage, texts.file, __LINE__));
    }
    return stream;
  }

 private:
  void fill(const T *elements, std::int64_t n, const char *allocationFunction) {
    const OrvTableTexts &texts = Derived::texts;
    if (elements == nullptr) {
      setStatus(OrvError::create(105, texts.emptyFunction, texts.emptyMessage, texts.file, __LINE__));
      return;
    }
    if (n == 0) return;
    data = allocate(n);
    if (!data) {
      setStatus(OrvError::create(202, allocationFunction, "Failed in 'new MTYPE array'", texts.file, __LINE__));
      return;
    }
    count = static_cast<std::int32_t>(n);
    for (std::int64_t i = 0; i < n; ++i) data[i] = elements[i];
  }
};
