// A filter kernel operand of rows x columns elements, row after row. Kernels
// are made empty and then sized with resize, or read from tags.
#pragma once

#include <cstdint>

#include "OrvGridOperand.h"

template <class T>
class OrvKernel : public OrvGridOperand<OrvKernel<T>, T> {
 public:
  static constexpr OrvTableTexts texts{"OrvKernel",
                                       "ORV_UNKNOWN_KERNEL_OPERAND",
                                       804,
                                       805,
                                       911,
                                       "OrvKernel::OrvKernel",
                                       "kernel data empty (NULL)",
                                       nullptr,
                                       "'OrvKernel::OrvKernel copy constructor'",
                                       "'OrvKernel::dup'",
                                       "Failed in 'new OrvKernel'",
                                       "'OrvKernel::resize'",
                                       "OrvKernel::<<",
                                       "kernel memory error",
                                       "src/h/OrvKernel"};
  static constexpr const char *knownTypeText = "ORV_KERNEL_OPERAND )";
  static constexpr const char *unknownTypeText = "ORV_UNKNOWN_KERNEL_OPERAND )";
  static constexpr const char *problemTypeText = "** PROBLEM WITH KERNEL ** )";

  OrvKernel() = default;
  OrvKernel(const OrvKernel &other) = default;
};

#define ORV_KERNEL_DECLARED(type) extern template class OrvKernel<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_KERNEL_DECLARED)
#undef ORV_KERNEL_DECLARED
