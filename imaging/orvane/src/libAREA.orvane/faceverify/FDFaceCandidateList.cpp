/*
 * Collects scored faces in a linked list and hands out the eyes and score of the one under the
 * cursor. The iterator and cursorIndex describe the same position and must change together; an
 * index of -1 means no position was set, which differs from a cursor standing at the end.
 */
#include "FDFaceCandidateList.h"

#include <stdexcept>
#include <vector>

void FDFaceCandidateList::append(float r1, float c1, float r2, float c2, double z, double score) {
  FDFaceCandidate candidate;
  std::vector<FDLandmark> landmarks(static_cast<std::size_t>(candidate.landmarkCount));
  // Landmarks 0 and 1 are the eyes in the face shape; the others stay at zero.
  landmarks[0] = FDLandmark{r1, c1};
  landmarks[1] = FDLandmark{r2, c2};
  candidate.setFromLandmarks(landmarks, score);
  if (candidates.size() >= candidates.max_size()) throw std::length_error("list<T> too long");
  candidates.push_back(std::move(candidate));
  // Moves the cursor to the new element, which the setEyes call below relies on. The candidate is
  // already valid by then, so its eyes are accepted.
  seek(size() - 1);
  countValue = size();
  cursor->setEyes(FDEye{r1, c1, 0.0f}, FDEye{r2, c2, 0.0f}, score);
  cursor->eye1.third = static_cast<float>(z);
  cursor->eye2.third = static_cast<float>(z);
}

void FDFaceCandidateList::seek(std::int32_t i) {
  // i == size() passes on purpose: the cursor then stands at the end and the index is not -1, so
  // the eye getters return null instead of rewinding.
  if (candidates.empty() || i < 0 || i > size()) return;
  cursor = candidates.begin();
  for (std::int32_t k = 0; k < i; ++k) ++cursor;
  cursorIndex = i;
}

void FDFaceCandidateList::eraseCurrent() {
  if (candidates.empty()) return;
  if (cursor != candidates.end()) candidates.erase(cursor);
  // erase() invalidates the old iterator, so the cursor has to be set again. With the cursor at
  // the end nothing is erased, yet it still rewinds.
  cursor = candidates.begin();
  cursorIndex = candidates.empty() ? -1 : 0;
  countValue = size();
}

void FDFaceCandidateList::rewindIfUnset() {
  if (cursorIndex == -1) {
    cursor = candidates.begin();
    cursorIndex = 0;
  }
}

double FDFaceCandidateList::currentScore() {
  if (candidates.empty()) return 0.0;
  rewindIfUnset();
  return cursor != candidates.end() && cursor->valid ? cursor->score : 0.0;
}

bool FDFaceCandidateList::currentValid() const {
  return !candidates.empty() && cursor != candidates.end() && cursor->valid;
}

std::unique_ptr<FDPointList> FDFaceCandidateList::eyeList(const FDEye &eye) {
  auto list = std::make_unique<FDPointList>();
  // The cast drops the fraction: a third value of 2.7 becomes 2.
  list->setOrCreate(eye.row, eye.column, static_cast<std::int32_t>(eye.third));
  return list;
}

std::unique_ptr<FDPointList> FDFaceCandidateList::currentEye1() {
  if (candidates.empty()) return nullptr;
  rewindIfUnset();
  return cursor == candidates.end() ? nullptr : eyeList(cursor->eye1);
}

std::unique_ptr<FDPointList> FDFaceCandidateList::currentEye2() {
  if (candidates.empty()) return nullptr;
  rewindIfUnset();
  return cursor == candidates.end() ? nullptr : eyeList(cursor->eye2);
}

void FDFaceCandidateList::clear() {
  candidates.clear();
  cursor = candidates.end();
  cursorIndex = -1;
  countValue = 0;
}
