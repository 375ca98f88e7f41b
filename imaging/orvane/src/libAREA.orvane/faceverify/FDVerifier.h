// The verifier of the kind the face detection data asks for, with the
// operations the data forwards to it, over the holder of that verifier.
// Kind 1 is the trained wavelet verifier; any other kind is the pose
// verifier, which never loads here.
#pragma once

#include <cstdint>

#include "FDEyePairList.h"
#include "FaceVerifierHolder.h"

class FDTFVDataBase;

class FDVerifier {
 public:
  static constexpr std::int32_t kS2 = FaceVerifierHolder::kS2;

  FDVerifier(FDTFVDataBase &data, std::int32_t kind) : holder(&data, kind) {}
  FDVerifier(const FDVerifier &) = delete;
  FDVerifier &operator=(const FDVerifier &) = delete;

  // 0.0 without a trained verifier.
  double score(std::int32_t first);
  bool isReady() const { return holder.isLoaded(); }
  // The holder's point pairs as eye pairs: three, each the eyes of view 1
  // for the trained verifier; an empty list when there are none.
  void canonicalEyePairs(FDEyePairList &output) const;

  std::int32_t kind() const { return holder.kind; }
  FDS2Verifier *s2() const {
    return holder.kind == kS2 ? static_cast<FDS2Verifier *>(holder.getImplementation()) : nullptr;
  }
  const FaceVerifierHolder &getHolder() const { return holder; }

 private:
  FaceVerifierHolder holder;
};
