// The face verifier of every kind but 1 (the "pose" verifier). This system
// has no trained pose data and no format for it, so a pose verifier never
// loads: face verification with it is refused as data that cannot be
// loaded, and its point pairs are its owner's canonical eye pairs.
#pragma once

#include "FDTFVDataBase.h"
#include "PointPairList.h"

class PoseFaceVerifier {
 public:
  explicit PoseFaceVerifier(FDTFVDataBase &owner) : owner(&owner) {}
  PoseFaceVerifier(const PoseFaceVerifier &) = delete;
  PoseFaceVerifier &operator=(const PoseFaceVerifier &) = delete;

  PointPairList getPointPairs() const { return owner->makePointPairs(); }

  FDTFVDataBase *owner;
  bool loaded = false;
};
