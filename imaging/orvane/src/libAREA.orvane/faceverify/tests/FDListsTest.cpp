/*
 * Drives the small containers of the face code through their edge cases: points, eye pairs, warps,
 * the contour table and face candidates. A case builds its own list, changes it by append, set,
 * seek or erase, and reads back entries, ids and counts. The cursor ties these calls together: it
 * picks the entry that a set call overwrites and that the current getters answer for, so the order
 * of calls inside a case is part of what is checked. The contour table fixes the layout that the
 * candidate cases read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "FDEyePairList.h"
#include "FDFaceCandidateList.h"
#include "FDFaceShape.h"
#include "FDPointList.h"
#include "FDWarpList.h"

TEST(FDPointList, SetOrCreateWritesTheCursorAndAppendMovesIt) {
  FDPointList points;
  EXPECT_EQ(points.current(), nullptr);
  EXPECT_EQ(points.setOrCreate(1.0f, 2.0f, 3), 0);
  EXPECT_EQ(points.append(4.0f, 5.0f, 6), 1);
  // The append left the cursor on point 1, so this overwrites (4, 5, 6) there and returns id 1.
  // Nothing is added, which is why nextId stays at 2.
  EXPECT_EQ(points.setOrCreate(7.0f, 8.0f, 9), 1);
  EXPECT_EQ(points.nextId(), 2);
  // A successful find also moves the cursor: current() read point 1 before this call and reads
  // point 0 after it.
  ASSERT_NE(points.find(0), nullptr);
  EXPECT_FLOAT_EQ(points.current()->row, 1.0f);
  EXPECT_EQ(points.find(5), nullptr);
  // Without a cursor the first point stands in.
  EXPECT_FLOAT_EQ(points.current()->row, 1.0f);
  EXPECT_FLOAT_EQ(points.find(1)->column, 8.0f);
  EXPECT_EQ(points.find(1)->third, 9);
}

TEST(FDEyePairList, SetPairOnAClearedListMakesOnePairThatLaterSetsOverwrite) {
  FDEyePairList pairs;
  pairs.append(1, 1, 1, 1);
  // The pair appended before the clear makes the id reset visible: the next setPair returns 0
  // again, not 1.
  pairs.clear();
  EXPECT_FALSE(pairs.isSet());
  EXPECT_EQ(pairs.setPair(10, 20, 30, 40), 0);
  EXPECT_EQ(pairs.nextId(), 1);
  EXPECT_EQ(pairs.setPair(11, 21, 31, 41), 0);
  EXPECT_EQ(pairs.nextId(), 1);
  EXPECT_TRUE(pairs.isSet());
  const FDEyePair *pair = pairs.at(0);
  ASSERT_NE(pair, nullptr);
  EXPECT_FLOAT_EQ(pair->eye1.current()->row, 11);
  EXPECT_FLOAT_EQ(pair->eye1.current()->column, 21);
  EXPECT_FLOAT_EQ(pair->eye2.current()->row, 31);
  EXPECT_FLOAT_EQ(pair->eye2.current()->column, 41);
}

TEST(FDEyePairList, AppendAfterSetPairCountsOnAndAtMovesTheCursor) {
  FDEyePairList pairs;
  EXPECT_EQ(pairs.setPair(1, 2, 3, 4), 0);
  EXPECT_EQ(pairs.append(5, 6, 7, 8), 1);
  EXPECT_EQ(pairs.nextId(), 2);
  FDEyePair *second = pairs.at(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 1);
  EXPECT_EQ(pairs.cursorPair(), second);
  EXPECT_FLOAT_EQ(second->eye2.current()->column, 8);
  // Above the count the cursor stays; at the count it is cleared.
  EXPECT_EQ(pairs.at(3), nullptr);
  EXPECT_EQ(pairs.cursorPair(), second);
  EXPECT_EQ(pairs.at(2), nullptr);
  EXPECT_EQ(pairs.cursorPair(), nullptr);
  // A cleared cursor makes setPair write the first pair.
  pairs.setPair(9, 9, 9, 9);
  EXPECT_FLOAT_EQ(pairs.at(0)->eye1.current()->row, 9);
  // Pair 1 keeps its row of 5, so the write above went to pair 0 alone.
  EXPECT_FLOAT_EQ(pairs.at(1)->eye1.current()->row, 5);
}

TEST(FDEyePairList, CopyIsDeepWithItsCursorOnTheFirstPair) {
  FDEyePairList pairs;
  pairs.setPair(1, 2, 3, 4);
  pairs.append(5, 6, 7, 8);
  FDEyePairList copy(pairs);
  EXPECT_EQ(copy.nextId(), 2);
  EXPECT_EQ(copy.cursorPair()->id, 0);
  // The copy's cursor is on pair 0, so this overwrites the copy's first pair. The source still
  // reads row 1 there, so the two lists share no points.
  copy.setPair(0, 0, 0, 0);
  EXPECT_FLOAT_EQ(pairs.at(0)->eye1.current()->row, 1);
  FDEyePairList empty;
  FDEyePairList emptyCopy(empty);
  EXPECT_EQ(emptyCopy.nextId(), 0);
  EXPECT_EQ(emptyCopy.at(0), nullptr);
}

TEST(FDWarpList, AppendCountsAndGetFindsById) {
  FDWarpList warps;
  // The last two entries are the canonical eyes; the fourth comes back below as canonicalEye2 with
  // column 35.
  FDWarpEyes eyes{{1, 2, 0, 0}, {3, 4, 0, 0}, {28, 20, 0, 0}, {28, 35, 0, 0}};
  EXPECT_EQ(warps.get(0), nullptr);
  warps.append(2.0f, {44.0f, 60.0f}, 0.0f, {1, 0, -0.0f, 1}, 0, 1, eyes);
  warps.append(3.0f, {1.0f, 2.0f}, 0.5f, {1, 0, 0, 1}, 1, 1, eyes);
  EXPECT_EQ(warps.count(), 2);
  const FDWarp *second = warps.get(1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->valid);
  EXPECT_FLOAT_EQ(second->scale, 3.0f);
  EXPECT_EQ(second->canonicalEye2.current()->third, 1);
  EXPECT_FLOAT_EQ(second->canonicalEye2.current()->column, 35.0f);
  EXPECT_EQ(warps.get(3), nullptr);
  warps.clear();
  EXPECT_EQ(warps.count(), 0);
}

TEST(FDFaceShape, ContoursHoldTheTableCountsAnd82Landmarks) {
  const FDFaceShape &shape = FDFaceShape::instance();
  // The counts add up to 116 for 82 landmarks, so contours share some of them and a landmark index
  // can occur more than once.
  const std::int32_t counts[FDFaceShape::kContours] = {1, 9, 5, 1, 9, 5, 9, 5, 5, 9, 9, 1, 3, 9, 9, 27};
  for (std::int32_t c = 0; c < FDFaceShape::kContours; ++c)
    EXPECT_EQ(static_cast<std::int32_t>(shape.contour(c).size()), counts[c]) << "contour " << c;
  EXPECT_EQ(shape.landmarkCount(), 82);
  EXPECT_EQ(shape.contour(0).front(), 0);
  EXPECT_EQ(shape.contour(3).front(), 1);
  // Indices run from 0, so 81 is the highest of the 82. It is the last but one entry of this
  // contour, which then closes on 56.
  EXPECT_EQ(shape.contour(15)[25], 81);
  EXPECT_EQ(shape.contour(15).back(), 56);
  EXPECT_EQ(shape.contour(8), (std::vector<std::int32_t>{23, 36, 35, 34, 27}));
}

TEST(FDFaceCandidateList, AppendedCandidateHasTheEyesAndTheirGeometry) {
  FDFaceCandidateList list;
  // Level eyes at (10, 20) and (10, 50) give distance 30, angle 0 and centre (10, 35). The face
  // size of 45 is 1.5 times the distance.
  list.append(10, 20, 10, 50, 7.0, 3.5);
  ASSERT_TRUE(list.currentValid());
  const FDFaceCandidate &c = *list.current();
  EXPECT_FLOAT_EQ(c.eyeDistance, 30.0f);
  EXPECT_FLOAT_EQ(c.faceSize, 45.0f);
  EXPECT_FLOAT_EQ(c.angle, 0.0f);
  EXPECT_FLOAT_EQ(c.centreRow, 10.0f);
  EXPECT_FLOAT_EQ(c.centreColumn, 35.0f);
  EXPECT_EQ(c.landmarkCount, 82);
  EXPECT_FLOAT_EQ(c.contourRows[0][0], 10.0f);
  EXPECT_FLOAT_EQ(c.contourColumns[0][0], 20.0f);
  EXPECT_FLOAT_EQ(c.contourColumns[3][0], 50.0f);
  for (std::int32_t contour = 0; contour < FDFaceShape::kContours; ++contour) {
    // Contours 0 and 3 have one point each and hold the two eyes. Eyes alone say nothing about the
    // other landmarks, so those stay zero.
    if (contour == 0 || contour == 3) continue;
    for (float v : c.contourRows[contour]) EXPECT_EQ(v, 0.0f);
    for (float v : c.contourColumns[contour]) EXPECT_EQ(v, 0.0f);
  }
  EXPECT_FLOAT_EQ(c.eye1.third, 7.0f);
  // The returned list belongs to the caller. The single 7.0 given to append serves both eyes and
  // reads back here as the integer 7.
  std::unique_ptr<FDPointList> eye2 = list.currentEye2();
  ASSERT_NE(eye2, nullptr);
  EXPECT_FLOAT_EQ(eye2->current()->column, 50.0f);
  EXPECT_EQ(eye2->current()->third, 7);
  EXPECT_DOUBLE_EQ(list.currentScore(), 3.5);
}

TEST(FDFaceCandidateList, CurrentScoreFollowsAppendEraseAndSeek) {
  FDFaceCandidateList list;
  list.append(1, 1, 1, 5, 0, 1.0);
  list.append(2, 1, 2, 5, 0, 2.0);
  list.append(3, 1, 3, 5, 0, 3.0);
  EXPECT_EQ(list.index(), 2);
  EXPECT_EQ(list.count(), 3);
  EXPECT_DOUBLE_EQ(list.currentScore(), 3.0);
  // Erasing the last of three candidates sends the cursor to the first one, not to its neighbour,
  // so the score goes from 3.0 to 1.0.
  list.eraseCurrent();
  EXPECT_EQ(list.index(), 0);
  EXPECT_EQ(list.count(), 2);
  EXPECT_DOUBLE_EQ(list.currentScore(), 1.0);
  list.seek(1);
  EXPECT_DOUBLE_EQ(list.currentScore(), 2.0);
  // With two candidates left, index 5 is past the end and the cursor stays on 1.
  list.seek(5);
  EXPECT_EQ(list.index(), 1);
  // The first erase removes the candidate with score 2.0 and returns to index 0; the second
  // empties the list, which index -1 marks.
  list.eraseCurrent();
  list.eraseCurrent();
  EXPECT_EQ(list.index(), -1);
  EXPECT_EQ(list.size(), 0);
}

TEST(FDFaceCandidateList, EmptyListAnswersZeroAndNoEyes) {
  FDFaceCandidateList list;
  EXPECT_DOUBLE_EQ(list.currentScore(), 0.0);
  EXPECT_EQ(list.currentEye1(), nullptr);
  EXPECT_EQ(list.currentEye2(), nullptr);
  EXPECT_FALSE(list.currentValid());
  list.eraseCurrent();
  EXPECT_EQ(list.size(), 0);
}

TEST(FDFaceCandidate, TooFewLandmarksLeaveItInvalidAndSetEyesIgnored) {
  FDFaceCandidate candidate;
  // One landmark short of the 82 that the shape needs.
  candidate.setFromLandmarks(std::vector<FDLandmark>(81), 5.0);
  EXPECT_FALSE(candidate.valid);
  // Without a full set of landmarks there is no place for the eyes, so the distance stays 0
  // instead of becoming 10.
  candidate.setEyes(FDEye{0, 0, 0}, FDEye{0, 10, 0}, 5.0);
  EXPECT_EQ(candidate.eyeDistance, 0.0f);
  FDEye a, b;
  double score = 0;
  EXPECT_FALSE(candidate.getEyes(a, b, score));
}
