// The faces a verification returns, in the order found, with a cursor on
// one of them (the one last appended, sought or rewound to).
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "FDFaceCandidate.h"
#include "FDPointList.h"

class FDFaceCandidateList {
 public:
  FDFaceCandidateList() : cursor(candidates.end()) {}
  FDFaceCandidateList(const FDFaceCandidateList &) = delete;
  FDFaceCandidateList &operator=(const FDFaceCandidateList &) = delete;

  // A candidate whose landmarks are all (0, 0) but the two eyes, both eyes'
  // third value z; it becomes the cursor. Throws std::length_error ("list<T>
  // too long") when the list can't grow.
  void append(float r1, float c1, float r2, float c2, double z, double score);
  // Cursor on element i (0 <= i < size); i == size leaves no cursor; any
  // other i changes nothing.
  void seek(std::int32_t i);
  // Removes the cursor element and rewinds to the first.
  void eraseCurrent();
  // 0.0 when empty or when the cursor candidate is not valid.
  double currentScore();
  bool currentValid() const;
  // A new one-point list of the cursor candidate's eye (third value
  // truncated), null when there is no cursor candidate.
  std::unique_ptr<FDPointList> currentEye1();
  std::unique_ptr<FDPointList> currentEye2();
  void clear();

  std::int32_t size() const { return static_cast<std::int32_t>(candidates.size()); }
  std::int32_t index() const { return cursorIndex; }
  std::int32_t count() const { return countValue; }
  const FDFaceCandidate *current() const { return cursor == candidates.end() ? nullptr : &*cursor; }

 private:
  // With no cursor position yet, the first element.
  void rewindIfUnset();
  static std::unique_ptr<FDPointList> eyeList(const FDEye &eye);

  std::list<FDFaceCandidate> candidates;
  std::list<FDFaceCandidate>::iterator cursor;
  std::int32_t cursorIndex = -1;
  std::int32_t countValue = 0;
};
