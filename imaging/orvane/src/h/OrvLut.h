// A look-up table of one or more columns (bands) of `rows` entries each,
// stored column after column: entry i of column c is element c x rows + i.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <type_traits>

#include "OrvDump.h"
#include "OrvTableOperand.h"

template <class T>
class OrvLut : public OrvTableOperand<OrvLut<T>, T> {
  using Base = OrvTableOperand<OrvLut<T>, T>;

 public:
  static constexpr OrvTableTexts texts{"OrvLut",
                                       "ORV_UNKNOWN_LUT_OPERAND",
                                       806,
                                       807,
                                       919,
                                       "OrvLut::OrvLut",
                                       "lut data empty (NULL)",
                                       nullptr,
                                       "'OrvLut::OrvLut copy constructor'",
                                       "'OrvLut::dup'",
                                       "Failed in 'new (*this)'",
                                       "'OrvLut::resize'",
                                       "OrvLut::<<",
                                       "lut memory error",
                                       "src/h/OrvLut"};

  OrvLut() = default;
  // One column of `rows` entries.
  OrvLut(std::int32_t type_, std::string name_, std::int32_t rows_, const T *elements, std::int32_t auxWord_)
      : Base(type_, std::move(name_), rows_, 1, elements, "'OrvLut::OrvLut single column constructor'"),
        auxWord(auxWord_) {}
  // `columns` columns of `rows` entries, column after column.
  OrvLut(std::int32_t type_, std::string name_, std::int32_t rows_, std::int32_t columns_, const T *elements)
      : Base(type_, std::move(name_), rows_, columns_, elements, "'OrvLut::OrvLut multiple column constructor'") {}
  OrvLut(const OrvLut &other) : Base(other), auxWord(other.auxWord) {}

  // Applies this table first and `other` second, column by column. Tables
  // of other dimensions, without data, or with a value that does not index
  // the other table's column are refused with 105 and left unchanged.
  template <class U = T, std::enable_if_t<orvCascadable<U>, int> = 0>
  OrvErrorPtr cascadeLut(const OrvLut &other);

  // The elements in storage order into a buffer of at least `count`.
  void copyData(T *buffer) const {
    if (!this->data || this->count <= 0) return;
    for (std::int32_t i = 0; i < this->count; ++i) buffer[i] = this->data[i];
  }

  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    return this->writeTableTags(packer, tag, &auxWord);
  }
  std::int32_t extractTags(TagPacker &packer) override { return this->extractTableTags(packer, &auxWord); }
  std::ostream &print(std::ostream &stream) override;

  // Set by the one-column constructor, carried along, read by nothing else.
  std::int32_t auxWord = 0;
};

template <class T>
template <class U, std::enable_if_t<orvCascadable<U>, int>>
OrvErrorPtr OrvLut<T>::cascadeLut(const OrvLut &other) {
  const char *const function = "OrvLut::cascadeLut";
  const auto refuse = [&](std::uint32_t code, const char *message, std::int32_t line) {
    OrvErrorPtr error = OrvError::create(code, function, message, texts.file, line);
    this->setStatus(error);
    return error;
  };
  if (this->rows != other.rows || this->columns != other.columns)
    return refuse(105, "Unable to cascade differently sized LUTs", __LINE__);
  if (this->count == 0) return orvNoError;
  if (!this->holdsWholeArray() || !other.holdsWholeArray())
    return refuse(105, "Unable to cascade LUTs without data", __LINE__);
  std::unique_ptr<T[]> work = Base::allocate(this->count);
  if (!work) return refuse(202, "Unable to allocate space for cascade", __LINE__);
  const std::int32_t rows_ = this->rows;
  for (std::int32_t c = 0; c < this->columns; ++c) {
    for (std::int32_t i = 0; i < rows_; ++i) {
      const std::int64_t value = static_cast<std::int64_t>(this->data[c * rows_ + i]);
      if (value < 0 || value >= rows_) return refuse(105, "LUT value outside the cascaded LUT", __LINE__);
      work[c * rows_ + i] = other.data[c * rows_ + value];
    }
  }
  this->data.swap(work);
  return orvNoError;
}

template <class T>
std::ostream &OrvLut<T>::print(std::ostream &stream) {
  return this->guardedPrint(stream, [&] {
    stream << "OrvLut Operand:" << std::endl << "  Name = " << this->getName() << std::endl << "  Type = ";
    if (this->type == texts.knownType)
      stream << "ORV_LUT_OPERAND";
    else if (this->type == texts.unknownType)
      stream << "ORV_UNKNOWN_LUT_OPERAND";
    else
      stream << "** PROBLEM WITH LUT ** )";
    stream << std::endl << "  Dimensions ( " << this->rows << " : " << this->columns << " )" << std::endl << "Data = ";
    if (!OrvDump::isDetailed()) {
      stream << orvNotDumpedText() << std::endl;
      return;
    }
    stream << std::endl;
    if (this->holdsWholeArray()) {
      const std::int32_t rows_ = this->rows;
      for (std::int32_t i = 0; i < rows_; ++i) {
        stream << "    ";
        for (std::int32_t c = 0; c < this->columns; ++c) {
          stream << this->data[c * rows_ + i];
          if (!(i == rows_ - 1 && c == this->columns - 1)) stream << ", ";
        }
        stream << std::endl;
      }
    }
    stream << std::endl;
  });
}

#define ORV_LUT_DECLARED(type) extern template class OrvLut<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_LUT_DECLARED)
#undef ORV_LUT_DECLARED
