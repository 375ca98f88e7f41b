// The Ast pixel kernel over samples of type T (signed 16-bit: short): each
// pixel's neutral N = ((c0 + c1 + c2) x 21845 + 32768) >> 16 picks a tone
// T and a gain S (14 fraction bits) from the tables, and each band becomes
// T + ((S x (c - N) + 8192) >> 14), held to 0..32767. It computes any
// rectangle, in place too (the output may share the input's samples).
#pragma once

#include <cstdint>

#include "ImaAstOp.h"

template <class T>
class ImaAstOpT : public ImaAstOp {
 public:
  using ImaAstOp::ImaAstOp;
  ~ImaAstOpT() override;

  // The input's description when it holds signed 16-bit samples in 3 bands
  // and both tables are there, with entries (16-bit tones, 32-bit gains);
  // false otherwise.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // ImaError 13 (the table check's text) without usable tables; the
  // output buffer must have 3 bands of T.
  void genRect(ImaRectBuffer &buffer, int n) override;
};

extern template class ImaAstOpT<short>;
