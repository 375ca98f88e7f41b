// Holds the face verifier of the kind a face-detection data asks for, as a
// letter: an object of a class derived from the holder (whose own three
// fields stay empty) that owns the implementation, the trained S2 verifier
// for kind 1 and the pose verifier for any other kind. A holder made
// without an owner holds nothing and answers as not loaded.
#pragma once

#include <cstdint>
#include <memory>

#include "FDS2Verifier.h"
#include "FDTFVDataBase.h"
#include "PointPairList.h"
#include "PoseFaceVerifier.h"

class FaceVerifierHolder {
 public:
  static constexpr std::int32_t kS2 = 1;

  // The S2 verifier is built with its cascade off: every attribute is
  // always summed.
  FaceVerifierHolder(FDTFVDataBase *owner, std::int32_t kind);
  FaceVerifierHolder(const FaceVerifierHolder &) = delete;
  FaceVerifierHolder &operator=(const FaceVerifierHolder &) = delete;
  virtual ~FaceVerifierHolder() = default;

  // The letter's implementation, untyped: an FDS2Verifier for kind 1, a
  // PoseFaceVerifier otherwise; null without a letter.
  void *getImplementation() const { return letter ? letter->implementationAddress() : nullptr; }
  bool isLoaded() const;
  PointPairList getPointPairs() const;

  FDTFVDataBase *owner = nullptr;
  std::unique_ptr<FaceVerifierHolder> letter;
  // -1 without an owner.
  std::int32_t kind = -1;

 protected:
  FaceVerifierHolder() = default;
  virtual void *implementationAddress() const { return nullptr; }

 private:
  template <class Implementation>
  class Letter;
};

template <class Implementation>
class FaceVerifierHolder::Letter : public FaceVerifierHolder {
 public:
  explicit Letter(FDTFVDataBase &owner) : implementation(std::make_unique<Implementation>(owner)) {}

  std::unique_ptr<Implementation> implementation;

 protected:
  void *implementationAddress() const override { return implementation.get(); }
};

inline FaceVerifierHolder::FaceVerifierHolder(FDTFVDataBase *owner_, std::int32_t kind_) {
  if (owner_ == nullptr) return;
  if (kind_ == kS2) {
    auto s2 = std::make_unique<Letter<FDS2Verifier>>(*owner_);
    s2->implementation->cascade = false;
    letter = std::move(s2);
  } else {
    letter = std::make_unique<Letter<PoseFaceVerifier>>(*owner_);
  }
  kind = kind_;
  owner = owner_;
}

inline bool FaceVerifierHolder::isLoaded() const {
  if (getImplementation() == nullptr) return false;
  if (kind == kS2) return static_cast<const FDS2Verifier *>(getImplementation())->ready;
  return static_cast<const PoseFaceVerifier *>(getImplementation())->loaded;
}

inline PointPairList FaceVerifierHolder::getPointPairs() const {
  if (getImplementation() == nullptr) return PointPairList();
  if (kind == kS2) return static_cast<const FDS2Verifier *>(getImplementation())->getPointPairs();
  return static_cast<const PoseFaceVerifier *>(getImplementation())->getPointPairs();
}
