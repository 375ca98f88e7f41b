// The matrices and kernels: rows x columns elements stored row after row,
// element (r, c) at r x columns + c. Their dump always shows the data, one
// line per column.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvTableOperand.h"

// Derived names the concrete operand and must supply the static texts, knownTypeText,
// unknownTypeText and problemTypeText that the dump reads.
template <class Derived, class T>
class OrvGridOperand : public OrvTableOperand<Derived, T> {
  using Base = OrvTableOperand<Derived, T>;

 public:
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    // Inherited members need this-> because the base depends on the template parameters, and plain
    // names would not be looked up in it.
    return this->writeTableTags(packer, tag, nullptr);
  }
  std::int32_t extractTags(TagPacker &packer) override { return this->extractTableTags(packer, nullptr); }

  std::ostream &print(std::ostream &stream) override {
    const OrvTableTexts &texts = Derived::texts;
    return this->guardedPrint(stream, [&] {
      stream << texts.className << "[ " << "Name ( " << this->name << " ), " << "Type ( ";
      if (this->type == texts.knownType)
        stream << Derived::knownTypeText;
      else if (this->type == texts.unknownType)
        stream << Derived::unknownTypeText;
      else
        stream << Derived::problemTypeText;
      stream << ", " << std::endl
             << std::string(12, ' ') << "Dimensions ( " << this->rows << ":" << this->columns << " ), " << "Data [ "
             << std::endl;
      // Without the whole array the brackets are still printed, but no element is read.
      if (this->holdsWholeArray()) {
        for (std::int32_t c = 0; c < this->columns; ++c) {
          stream << std::string(39, ' ');
          // The row varies fastest here although storage is row after row: with 2 rows and 3
          // columns, the line for column 1 shows data[1] and data[4].
          for (std::int32_t r = 0; r < this->rows; ++r) stream << this->data[r * this->columns + c] << ", ";
          stream << std::endl;
        }
      }
      stream << std::string(37, ' ') << "]" << std::endl << std::string(9, ' ') << "]" << std::endl;
    });
  }

 protected:
  using Base::Base;
  // Protected, so a grid is default-built or copied only as the base of a derived operand.
  OrvGridOperand() = default;
  OrvGridOperand(const OrvGridOperand &other) = default;
};
