#include "FDVerifier.h"

#include "FDTFVDataBase.h"

FDVerifier::FDVerifier(FDTFVDataBase &owner, std::int32_t kind) : data(&owner) {
  if (kind == kS2) {
    impl = std::make_unique<FDS2VerifierHolder>(owner);
    kindValue = kind;
  }
}

double FDVerifier::score(std::int32_t first) { return impl ? impl->verifier.score(first) : 0.0; }

bool FDVerifier::isReady() const { return impl && impl->verifier.ready; }

void FDVerifier::canonicalEyePairs(FDEyePairList &output) const {
  FDEyePairList pairs;
  if (impl && data->eye1Rows.size() > 1) {
    const float r1 = static_cast<float>(data->eye1Rows[1]);
    const float c1 = static_cast<float>(data->eye1Columns[1]);
    const float r2 = static_cast<float>(data->eye2Rows[1]);
    const float c2 = static_cast<float>(data->eye2Columns[1]);
    for (int i = 0; i < 3; ++i) pairs.append(r1, c1, r2, c2);
  }
  output = pairs;
}
