/*
 * Owns the verifier and fills the patch buffers it scores. A crop turns one eye pair into one warp
 * per view through computeWarps and cuts the patches with them, a second time with the eyes
 * swapped when their order is open. The view count and the mirror and eye order flags set how many
 * buffers that takes, so they must not change between a crop and the scoring of its patches.
 */
#include "FDTFVData.h"

#include <cmath>
#include <stdexcept>

#include "warpPatches.h"

FDTFVData::FDTFVData(const std::string &folder, std::int32_t requested, std::int32_t verifierKind) {
  kind = verifierKind;
  trainingDir = folder;
  requestedViews = requested < 1 ? 3 : requested;
  views = 3;
  // The verifier loads from this object while it is being built, so the folder must be set before.
  // The view count also comes first, because a successful load of the trained verifier replaces it
  // with 1.
  verifier = std::make_unique<FDVerifier>(*this, kind);
  loaded = verifier->isReady();
}

double FDTFVData::score(std::int32_t first) { return verifier->score(first); }

bool FDTFVData::isReady() const { return verifier->isReady(); }

void FDTFVData::useRedEyeSettings() {
  reorientation = 0;
  eyeOrderKnown = true;
  mirroredViews = false;
  redEyeTuned = true;
  wideSearch = false;
}

FDEyePairList &FDTFVData::eyePairs() { return eyePairList; }

void FDTFVData::canonicalEyePairs(FDEyePairList &output) const { verifier->canonicalEyePairs(output); }

std::unique_ptr<FDWarpList> FDTFVData::computeWarps(FDEyePairList detected, FDEyePairList canonical,
                                                    std::uint8_t f, std::int32_t n) {
  auto warps = std::make_unique<FDWarpList>();
  const FDEyePair *pair = detected.at(0);
  const FDPoint *d1 = pair != nullptr ? pair->eye1.current() : nullptr;
  const FDPoint *d2 = pair != nullptr ? pair->eye2.current() : nullptr;
  // Without a detected pair or a view to compute, the result is an empty list, not null.
  if (n <= 0 || d1 == nullptr || d2 == nullptr) return warps;
  const float r1 = d1->row, c1 = d1->column, r2 = d2->row, c2 = d2->column;
  const float distance = std::sqrt((r1 - r2) * (r1 - r2) + (c1 - c2) * (c1 - c2));
  const float angle = static_cast<float>(std::atan2(static_cast<double>(static_cast<float>(f) * (r2 - r1)),
                                                    static_cast<double>(c2 - c1)));
  const float cosA = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float sinA = static_cast<float>(std::sin(static_cast<double>(angle)));
  for (std::int32_t i = 0; i < n; ++i) {
    const FDEyePair *view = canonical.at(i);
    const FDPoint *e1 = view != nullptr ? view->eye1.current() : nullptr;
    const FDPoint *e2 = view != nullptr ? view->eye2.current() : nullptr;
    if (e1 == nullptr || e2 == nullptr) throw std::out_of_range("canonical eye pairs without the pair of a view");
    const float p1 = e1->row, q1 = e1->column, p2 = e2->row, q2 = e2->column;
    const float canonicalDistance = std::sqrt((p1 - p2) * (p1 - p2) + (q1 - q2) * (q1 - q2));
    // This is distance / canonicalDistance: eyes 60 apart in the image and 30 apart in the patch
    // give 2.
    const float scale = 1.0f / (canonicalDistance * (1.0f / distance));
    // Chosen so that canonical eye 1 lands on detected eye 1. With level eyes, scale 2, eye 1 at
    // (100, 80) and canonical eye 1 at (20, 15), it is (60, 50). The tilt of the canonical pair is
    // not subtracted, so eye 2 fits exactly only when the canonical eyes share a row.
    const std::array<float, 2> translation{r1 - scale * (cosA * p1 + sinA * q1),
                                           c1 - scale * (-sinA * p1 + cosA * q1)};
    warps->append(scale, translation, angle, {cosA, sinA, -sinA, cosA}, i, f,
                  FDWarpEyes{*d1, *d2, *e1, *e2});
  }
  return warps;
}

template <class T>
void FDTFVData::cutViews(const IemTPlane<T> &source, FDEyePairList &pair, const FDEyePairList &canonical,
                         std::int32_t first, std::int32_t rows, std::int32_t columns) {
  std::unique_ptr<FDWarpList> warps = computeWarps(pair, canonical, 1, views);
  if (mirroredViews)
    warpPatchesMirrored(source, patches, first, patches, *warps, rows, columns);
  else
    warpPatches(source, patches, first, *warps, rows, columns);
}

template <class T>
void FDTFVData::crop(const IemTPlane<T> &source, const FDEyePairList &canonical, float r1, float c1, float r2,
                     float c2, std::int32_t rows, std::int32_t columns) {
  if (patches.empty()) allocatePatches();
  // Three mirrored views with an open eye order need 3 * 2 * 2 = 12 buffers.
  const std::int32_t slots = views * (mirroredViews ? 2 : 1) * (eyeOrderKnown ? 1 : 2);
  // A negative view count would give a negative slot number that passes the size test, so it is
  // tested on its own.
  if (views < 0 || slots > static_cast<std::int32_t>(patches.size()))
    throw std::out_of_range("more patches per eye pair than patch buffers");
  FDEyePairList pair;
  pair.setPair(r1, c1, r2, c2);
  patchSlots = slots;
  cutViews(source, pair, canonical, 0, rows, columns);
  if (!eyeOrderKnown) {
    pair.setPair(r2, c2, r1, c1);
    // An open order makes the slot number even, so the swapped patches start exactly behind the
    // first set, at buffer 6 of 12.
    cutViews(source, pair, canonical, patchSlots / 2, rows, columns);
  }
}

// The two overloads instantiate the crop template, whose body is visible only here; another sample
// type needs its own overload.
void FDTFVData::cropPatches(const IemTPlane<short> &source, const FDEyePairList &canonical, float r1, float c1,
                            float r2, float c2, std::int32_t rows, std::int32_t columns) {
  crop(source, canonical, r1, c1, r2, c2, rows, columns);
}

void FDTFVData::cropPatches(const IemTPlane<unsigned char> &source, const FDEyePairList &canonical, float r1,
                            float c1, float r2, float c2, std::int32_t rows, std::int32_t columns) {
  crop(source, canonical, r1, c1, r2, c2, rows, columns);
}
