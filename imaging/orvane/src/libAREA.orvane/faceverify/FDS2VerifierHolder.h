// Holds the trained verifier that a verifier of kind 1 builds. Every
// attribute is always summed, so the verifier's cascade is switched off as
// soon as it is built.
#pragma once

#include "FDS2Verifier.h"

class FDTFVDataBase;

class FDS2VerifierHolder {
 public:
  explicit FDS2VerifierHolder(FDTFVDataBase &owner) : verifier(owner) { verifier.cascade = false; }

  FDS2Verifier verifier;
};
