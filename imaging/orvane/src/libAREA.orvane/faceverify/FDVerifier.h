// The verifier of the kind the face detection data asks for, with the
// operations the data forwards to it. Kind 1 is the trained wavelet
// verifier; no other kind is built.
#pragma once

#include <cstdint>
#include <memory>

#include "FDEyePairList.h"
#include "FDS2VerifierHolder.h"

class FDTFVDataBase;

class FDVerifier {
 public:
  static constexpr std::int32_t kS2 = 1;

  FDVerifier(FDTFVDataBase &data, std::int32_t kind);
  FDVerifier(const FDVerifier &) = delete;
  FDVerifier &operator=(const FDVerifier &) = delete;

  // 0.0 without a verifier.
  double score(std::int32_t first);
  bool isReady() const;
  // Three pairs, each the eyes of view 1 as floats; an empty list without
  // a verifier.
  void canonicalEyePairs(FDEyePairList &output) const;

  std::int32_t kind() const { return kindValue; }
  FDS2Verifier *s2() const { return impl ? &impl->verifier : nullptr; }

 private:
  FDTFVDataBase *data = nullptr;
  std::unique_ptr<FDS2VerifierHolder> impl;
  std::int32_t kindValue = -1;
};
