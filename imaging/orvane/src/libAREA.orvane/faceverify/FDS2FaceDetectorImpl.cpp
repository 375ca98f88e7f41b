/*
 * Scores eye pairs as faces: patches are cut from one plane of the image around a pair, the face
 * verification data scores them, and the result is appended to a candidate list the caller owns.
 * The verifying methods return null until the data is ready. Region verification crops the image,
 * runs the eye pair path on the part and shifts the eyes back. The data object holds the pairs,
 * their cursor and the patch slots, so runs sharing it must not overlap.
 */
#include "FDS2FaceDetectorImpl.h"

#include <algorithm>

#include "iemConvert.h"
#include "iemReorient.h"
#include "iemRopCrop.h"

FDS2FaceDetectorImpl::~FDS2FaceDetectorImpl() {
  // Data that is not owned stays with its owner and must outlive the calls made here.
  if (ownsData) delete data;
}

std::unique_ptr<FDWarpList> FDS2FaceDetectorImpl::computeWarps(const FDEyePairList &detected,
                                                               const FDEyePairList &canonical, std::uint8_t f,
                                                               std::int32_t n) {
  // Needs no data object, so unlike the two warp methods it also works when data is null.
  return FDTFVData::computeWarps(detected, canonical, f, n);
}

bool FDS2FaceDetectorImpl::warpMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination,
                                        std::int32_t first, FDPatchBuffers &mirrors, FDWarpList &warps,
                                        std::int32_t rows, std::int32_t columns) {
  if (data == nullptr) return false;
  warpPatchesMirrored(source, destination, first, mirrors, warps, rows, columns);
  return true;
}

bool FDS2FaceDetectorImpl::warp(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                                FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  if (data == nullptr) return false;
  warpPatches(source, destination, first, warps, rows, columns);
  return true;
}

namespace fd_s2_face_detector_impl {

// The plane the patches are cut from: the second of a colour image, the
// only one of a grey image, reoriented. Only that plane is reoriented and
// widened (8-bit planes are read as they are), which gives the samples a
// 16-bit copy of the whole image would give.
struct SourcePlane {
  explicit SourcePlane(const IemImage &image, std::int32_t reorientation) {
    image.checkValid("FDS2FaceDetectorImpl::verifyEyePairs");
    // Eye coordinates are later used on this plane unchanged, so they have to be given in the
    // reoriented frame.
    const IemPlane plane = iemReorient(image.getPlane(image.getNumPlanes() > 1 ? 1 : 0), reorientation);
    // Exactly one of the two members is filled; crop() tells which by testing whether bytes is
    // valid.
    if (plane.dataType() == IemByte)
      bytes = plane;
    else
      shorts = iemConvert(plane, IemShort);
  }
  void crop(FDTFVData &data, const FDEyePairList &canonical, float r1, float c1, float r2, float c2) const {
    if (bytes.isValid())
      data.cropPatches(bytes, canonical, r1, c1, r2, c2, FDTFVDataBase::kPatchSize, FDTFVDataBase::kPatchSize);
    else
      data.cropPatches(shorts, canonical, r1, c1, r2, c2, FDTFVDataBase::kPatchSize, FDTFVDataBase::kPatchSize);
  }

  IemTPlane<unsigned char> bytes;
  IemTPlane<short> shorts;
};

}  // namespace fd_s2_face_detector_impl

std::unique_ptr<FDFaceCandidateList> FDS2FaceDetectorImpl::verify(const IemImage &image, bool worst) {
  // Checked before the image is touched, so an unready verifier gives null while a ready one
  // without pairs gives an empty list.
  if (data == nullptr || !data->isReady()) return nullptr;
  auto candidates = std::make_unique<FDFaceCandidateList>();
  const fd_s2_face_detector_impl::SourcePlane source(image, data->reorientation);
  FDEyePairList &pairs = data->eyePairs();
  // Pair ids run from 0 to the pair count less one, so the loop index doubles as the id for at().
  // Each lookup also moves the cursor of the data's own list.
  const std::int32_t n = pairs.nextId();
  FDEyePairList canonical;
  data->canonicalEyePairs(canonical);
  double swappedScore = -1.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const FDEyePair *pair = pairs.at(i);
    const FDPoint *eye1 = pair != nullptr ? pair->eye1.current() : nullptr;
    const FDPoint *eye2 = pair != nullptr ? pair->eye2.current() : nullptr;
    // A skipped pair adds no candidate, so a candidate's position need not equal its pair's id.
    if (eye1 == nullptr || eye2 == nullptr) continue;
    const float r1 = eye1->row, c1 = eye1->column, r2 = eye2->row, c2 = eye2->column;
    // score() takes only a slot number, so this pair's patches must be cut before it is called;
    // the next pair's crop comes only after the scores are read.
    source.crop(*data, canonical, r1, c1, r2, c2);
    double score = data->score(0);
    if (worst) {
      if (!data->eyeOrderKnown) swappedScore = data->score(data->patchSlots / 2);
      score = std::min(score, swappedScore);
    } else if (!data->eyeOrderKnown) {
      // When the eye order is unknown, the slot halfway through is scored too and the better
      // result kept: 0.4 and 0.9 give 0.9.
      score = std::max(score, data->score(data->patchSlots / 2));
    }
    candidates->append(r1, c1, r2, c2, 0.0, score);
  }
  return candidates;
}

std::unique_ptr<FDFaceCandidateList> FDS2FaceDetectorImpl::verifyEyePairs(const IemImage &image) {
  return verify(image, false);
}

std::unique_ptr<FDFaceCandidateList> FDS2FaceDetectorImpl::verifyEyePairsWorst(const IemImage &image) {
  return verify(image, true);
}

// Scores an image that is already a face patch. It takes the first plane without reorientation and
// ignores the data's eye pairs; the eyes it reports are the canonical positions, not ones found in
// the image.
std::unique_ptr<FDFaceCandidateList> FDS2FaceDetectorImpl::verifyPatch(const IemImage &image) {
  if (data == nullptr || !data->isReady()) return nullptr;
  const IemTPlane<short> patch = iemConvert(image.getPlane(0), IemShort);
  // Both sides must measure 33 to 64 pixels; 32 and 65 are refused.
  const auto pads = [](std::int32_t n) { return n > 32 && n <= 64; };
  if (!pads(patch.getRows()) || !pads(patch.getCols())) return nullptr;
  auto candidates = std::make_unique<FDFaceCandidateList>();
  // Slot 0 must be filled before it is scored.
  data->setPatch(patch, 0);
  const double score = data->score(0);
  FDEyePairList canonical;
  data->canonicalEyePairs(canonical);
  const FDEyePair *first = canonical.at(0);
  const FDPoint *eye1 = first != nullptr ? first->eye1.current() : nullptr;
  const FDPoint *eye2 = first != nullptr ? first->eye2.current() : nullptr;
  if (eye1 == nullptr || eye2 == nullptr) return nullptr;
  candidates->append(eye1->row, eye1->column, eye2->row, eye2->column, 0.0, score);
  return candidates;
}

std::unique_ptr<FDFaceCandidateList> FDS2FaceDetectorImpl::verifyInRegion(const IemImage &image,
                                                                          std::unique_ptr<FDRegionList> regions) {
  if (data == nullptr || !data->isReady() || regions == nullptr) return nullptr;
  const FDRegion *region = regions->current();
  // Bounds are inclusive, so right may be at most the column count less one. Checking here keeps
  // the crop inside the image and its size at least one by one.
  if (region == nullptr || region->left < 0 || region->top < 0 || region->right < region->left ||
      region->bottom < region->top || region->right >= image.getCols() || region->bottom >= image.getRows())
    return nullptr;
  const FDRegion bounds = *region;
  // The added 1 follows from the inclusive bounds: left 10 and right 19 make 10 columns.
  const IemImage part =
      iemRopCrop(image, bounds.top, bounds.left, bounds.bottom - bounds.top + 1, bounds.right - bounds.left + 1);
  // The data's pairs are applied to the cropped part as they stand, so they must be relative to
  // the region's corner.
  std::unique_ptr<FDFaceCandidateList> found = verifyEyePairs(part);
  // currentValid() is false for an empty list, which also makes the dereference below sound.
  if (found == nullptr || !found->currentValid()) return nullptr;
  // Appending leaves the cursor on the newest candidate, so with several pairs the last one is
  // returned.
  const FDFaceCandidate &best = *found->current();
  auto moved = std::make_unique<FDFaceCandidateList>();
  const float top = static_cast<float>(bounds.top);
  const float left = static_cast<float>(bounds.left);
  // Shifts the eyes back to whole-image coordinates: with top 100 and left 200, an eye at (5, 7)
  // becomes (105, 207). A new list is built so that landmarks and centre are derived from the
  // shifted eyes too.
  moved->append(best.eye1.row + top, best.eye1.column + left, best.eye2.row + top, best.eye2.column + left, 0.0,
                best.score);
  return moved;
}
