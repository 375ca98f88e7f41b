// A matrix operand (a colour matrix, for example) of rows x columns
// elements, row after row.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "OrvGridOperand.h"

template <class T>
class OrvMatrix : public OrvGridOperand<OrvMatrix<T>, T> {
 public:
  static constexpr OrvTableTexts texts{"OrvMatrix",
                                       "ORV_UNKNOWN_MATRIX_OPERAND",
                                       802,
                                       803,
                                       903,
                                       "OrvMatrix::OrvMatrix",
                                       "matrix data empty (NULL)",
                                       "'OrvMatrix::OrvMatrix constructor'",
                                       "'OrvMatrix::OrvMatrix copy constructor'",
                                       "'OrvMatrix::dup'",
                                       "Failed in 'new (*this)'",
                                       "'OrvMatrix::resize'",
                                       "OrvMatrix::<<",
                                       "matrix memory error",
                                       "src/h/OrvMatrix"};
  static constexpr const char *knownTypeText = "ORV_MATRIX_OPERAND )";
  static constexpr const char *unknownTypeText = "ORV_UNKNOWN_MATRIX_OPERAND )";
  static constexpr const char *problemTypeText = "** PROBLEM WITH MATRIX ** )";

  OrvMatrix() = default;
  OrvMatrix(std::int32_t type_, std::string name_, std::int32_t rows_, std::int32_t columns_, const T *elements)
      : OrvGridOperand<OrvMatrix<T>, T>(type_, std::move(name_), rows_, columns_, elements,
                                        texts.constructorFunction) {}
  OrvMatrix(const OrvMatrix &other) = default;
};

#define ORV_MATRIX_DECLARED(type) extern template class OrvMatrix<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_MATRIX_DECLARED)
#undef ORV_MATRIX_DECLARED
