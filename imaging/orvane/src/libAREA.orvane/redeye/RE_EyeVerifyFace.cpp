#include <algorithm>
#include <exception>
#include <memory>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "FDFaceDetector.h"
#include "IemTImage.h"
#include "RE_Eye.h"
#include "RE_Parameters.h"

namespace RE_EyeVerifyFace_file {

// The verifier's data hold the eye points and patch buffers of the one
// verification in progress, and every detector of the process shares them.
DroskProcessWide<DroskMutex> verifierLock;

}  // namespace RE_EyeVerifyFace_file

double RE_Eye::Verify_Face(const JImage8 &image, RE_EyePair &pair, FDFaceDetector &verifier) {
  if (parameters == nullptr) return pair.sFaceVerifier = 0.0;
  const RE_Parameters &p = *parameters;
  {
    DroskMutexLock hold(&RE_EyeVerifyFace_file::verifierLock.get());
    double found = 0.0;
    if (p.faceVerifierData != nullptr && image.isUsable()) {
      try {
        p.faceVerifierData->eyePairs().setPair(static_cast<float>(pair.leftDefect.eye[1] - 1),
                                               static_cast<float>(pair.leftDefect.eye[0] - 1),
                                               static_cast<float>(pair.rightDefect.eye[1] - 1),
                                               static_cast<float>(pair.rightDefect.eye[0] - 1));
        std::uint8_t *block = image.plane(1);
        const IemTImage<unsigned char> shared(1, image.height, image.width, &block, false);
        const std::unique_ptr<FDFaceCandidateList> result = verifier.verifyEyePairs(shared);
        if (result) found = result->currentScore();
      } catch (const std::exception &) {
        // A verification that cannot run leaves the pair unconfirmed.
        found = 0.0;
      }
    }
    pair.faceVerifier = found;
  }
  pair.sFaceVerifier = 0.0;
  // A threshold of 0 would divide by zero: no verifier score can pass it.
  if (p.FaceVerifierType == 2 && p.MinFaceDetectorScore != 0.0)
    pair.sFaceVerifier = std::max(0.0, (p.MinFaceDetectorScore - pair.faceVerifier) / p.MinFaceDetectorScore);
  return pair.sFaceVerifier;
}
