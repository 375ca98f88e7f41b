// The area aggregate: the red eyes an operand gives, converted into one
// correction node; detection in the graph as two nodes on one input;
// refusals; copies; and the parameter set kept alive with the graph.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImaAdvancedRedEyeCorrectionOperation.h"
#include "ImaAdvancedRedEyeDetectionOperation.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "OrvAreaOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvImaAreaAggregate.h"
#include "RE_Parameters.h"
#include "aggregateTestChecks.h"
#include "getAttributeValue.h"

namespace orv_ima_area_aggregate_test {

// Owns a red-eye set as the capability's parameter file does, and tells
// when it goes.
class SetHolder : public OrvObject {
 public:
  // The flag is borrowed and written in the destructor, so it must outlive the last reference to
  // the holder. The parameters are a member, so their address is good only while the holder
  // exists.
  explicit SetHolder(bool *gone) : gone(gone) {}
  ~SetHolder() override { *gone = true; }
  RE_Parameters parameters;

 private:
  bool *gone;
};

// Every field gets a value of its own, so two fields swapped in the conversion would show.
// Position, type and level are the parts that the tests vary.
OrvAreaDefect defect(std::int16_t x, std::int32_t type, double level) {
  OrvAreaDefect d;
  d.centerX = x;
  d.centerY = 20;
  d.imageWidth = 640;
  d.imageHeight = 480;
  d.defectY = 0.3;
  d.skinSat = 0.2;
  d.interEyeDistance = 33;
  d.correctionLevel = level;
  d.indicatorScore = 0.9;
  d.defectSize = 12;
  d.facePrescale = 0.5;
  d.defectScore = 0.7;
  d.resultScore = 0.6;
  d.candidateNumber = 4;
  d.defectType = type;
  return d;
}

// The set is passed as a bare pointer, so the caller has to keep it alive. The image name is
// always filled in, which lets the tests see in which mode it reaches the nodes.
DroskSmartPtr<OrvAreaOperand> areaOperand(bool detect, RE_Parameters *set,
                                          const std::vector<OrvAreaDefect> &defects = {}) {
  DroskSmartPtr<OrvAreaOperand> area(new OrvAreaOperand());
  area->exportDetectionFlag = detect ? 1 : 0;
  area->reParameters = set;
  area->imageName = "frame3";
  area->defects = defects;
  return area;
}

TEST(OrvImaAreaAggregate, GivenRedEyesBecomeOneCorrection) {
  RE_Parameters set;
  const DroskSmartPtr<OrvAreaOperand> area =
      areaOperand(false, &set, {defect(100, 0, 0.25), defect(140, 1, -0.5), defect(300, 2, 1.0), defect(9, 7, 0.0)});
  // The base-class pointer is made from the raw pointer while area still holds the operand. That
  // works only because the reference count belongs to the object, not to each smart pointer.
  const DroskSmartPtr<OrvImaAreaAggregate> group(new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(area.get())));
  ASSERT_EQ(group->memberCount(), 1u);
  EXPECT_TRUE(group->getDetection().isNull());
  ImaOperation *correct = group->getCorrection().get();
  ASSERT_NE(correct, nullptr);
  EXPECT_EQ(correct->label, "areaCorrect");
  EXPECT_EQ(group->getInputCP(0)->name, "correctInput");
  EXPECT_EQ(group->getOutputCP(0)->name, "output");
  EXPECT_EQ(getAttributeValue<RE_Parameters *>(correct, "parameters"), &set);
  // The operand says "frame3", but a correction of given red eyes gets no name; with detection in
  // the graph both nodes carry it.
  EXPECT_EQ(getAttributeValue<std::string>(correct, "imageName"), "");
  // The levels travel in a list of their own, in the order of the red eyes, so entry i belongs to
  // record i. Negative and zero levels are kept as they are.
  EXPECT_EQ(getAttributeValue<std::vector<double>>(correct, "levels"), (std::vector<double>{0.25, -0.5, 1.0, 0.0}));
  const ImaRedEyeDefectList &records = getAttributeValue<ImaRedEyeDefectList>(correct, "defects");
  ASSERT_EQ(records.size(), 4u);
  // Types 0, 1 and 2 pass through, while the unknown 7 becomes -1. The red eye itself is not
  // dropped, so the records stay in step with the levels.
  const std::int32_t types[] = {0, 1, 2, -1};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].defectType, types[i]) << i;
  const ImaRedEyeDefect &first = records[0];
  EXPECT_EQ(first.x_center, 100);
  EXPECT_EQ(first.y_center, 20);
  EXPECT_EQ(first.x_size, 640);
  EXPECT_EQ(first.y_size, 480);
  EXPECT_EQ(first.Y_defect, 0.3);
  EXPECT_EQ(first.Sat_skin, 0.2);
  EXPECT_EQ(first.interEyeDistance, 33.0);
  EXPECT_EQ(first.indicatorScore, 0.9);
  EXPECT_EQ(first.DefectSize, 12.0);
  EXPECT_EQ(first.FacePrescale, 0.5);
  EXPECT_EQ(first.DefectScore, 0.7);
  EXPECT_EQ(first.ResultsScore, 0.6);
  EXPECT_EQ(first.CandidateNumber, 4);
  // The operand has no value for this field or the two after it; the record must hold these fixed
  // values rather than whatever was in memory.
  EXPECT_EQ(first.whichCandidate, -1);
  EXPECT_EQ(first.whichGrowMethod, 0);
  EXPECT_EQ(first.IrisTotalProb, -1.0);
}

TEST(OrvImaAreaAggregate, NoRedEyesGiveAnEmptyCorrection) {
  RE_Parameters set;
  const DroskSmartPtr<OrvImaAreaAggregate> group(
      new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(areaOperand(false, &set).get())));
  // The node is still built when there is nothing to correct, so the graph has the same shape with
  // or without red eyes. The temporary operand lives to the end of the statement, long enough for
  // the constructor.
  ASSERT_EQ(group->memberCount(), 1u);
  EXPECT_TRUE(getAttributeValue<ImaRedEyeDefectList>(group->getCorrection().get(), "defects").empty());
  EXPECT_TRUE(getAttributeValue<std::vector<double>>(group->getCorrection().get(), "levels").empty());
}

TEST(OrvImaAreaAggregate, DetectionInTheGraphFeedsTheCorrectionFromOneInput) {
  RE_Parameters set;
  // The operand carries one red eye although detection is on, so that the last check can tell
  // whether it was wrongly passed on.
  const DroskSmartPtr<OrvImaAreaAggregate> group(
      new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(areaOperand(true, &set, {defect(1, 0, 0.5)}).get())));
  ASSERT_EQ(group->memberCount(), 2u);
  ImaOperation *detect = group->getDetection().get();
  ImaOperation *correct = group->getCorrection().get();
  ASSERT_NE(detect, nullptr);
  EXPECT_EQ(detect->label, "areaDetect");
  EXPECT_EQ(correct->label, "areaCorrect");
  EXPECT_EQ(group->inputCount(), 1u);
  EXPECT_EQ(group->getInputCP(0)->name, "in");
  EXPECT_EQ(group->getOutputCP(0)->name, "out");
  // The one outer input stands for two inner ones: detection and correction must read the same
  // picture.
  EXPECT_EQ(group->getInputAlias(group->getInputCP(0)).size(), 2u);
  // The correction's second input takes the detection's output, so the red eyes reach it when the
  // graph runs and not as an attribute set beforehand.
  EXPECT_EQ(correct->getInputCP(1)->getConnectedOutput(true), detect->getOutputCP(0));
  for (ImaOperation *node : {detect, correct}) {
    EXPECT_EQ(getAttributeValue<RE_Parameters *>(node, "parameters"), &set);
    EXPECT_EQ(getAttributeValue<std::string>(node, "imageName"), "frame3");
  }
  // The set is a local variable of this test and is shared by both nodes, so a node that took
  // ownership would delete memory it must not.
  EXPECT_FALSE(dynamic_cast<ImaAdvancedRedEyeDetectionOperation &>(*detect).ownsParameters());
  // The operand's own red eyes are not used.
  EXPECT_TRUE(getAttributeValue<ImaRedEyeDefectList>(correct, "defects").empty());
}

TEST(OrvImaAreaAggregate, CopiesFindTheirMembers) {
  RE_Parameters set;
  // Both shapes are copied, since a copy has to find its correction among two members or as the
  // only one, and must not report a detection that is not there.
  for (bool detect : {true, false}) {
    SCOPED_TRACE(detect);
    const DroskSmartPtr<OrvImaAreaAggregate> group(
        new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(areaOperand(detect, &set).get())));
    const DroskSmartPtr<ImaTransform> copy = group->clone();
    auto &copied = dynamic_cast<OrvImaAreaAggregate &>(*copy);
    ASSERT_FALSE(copied.getCorrection().isNull());
    // The copy must point at its own node; a pointer still aimed at the original's member would
    // change or outlive the wrong graph.
    EXPECT_NE(copied.getCorrection().get(), group->getCorrection().get());
    EXPECT_EQ(copied.getCorrection()->label, "areaCorrect");
    EXPECT_EQ(copied.getDetection().isNull(), !detect);
    EXPECT_EQ(copied.memberCount(), detect ? 2u : 1u);
  }
}

TEST(OrvImaAreaAggregate, AnOperandOfAnotherClassIsRefused) {
  const DroskSmartPtr<OrvImaAreaAggregate> group(
      new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand())));
  // The constructor does not throw for a wrong operand. It leaves an aggregate that carries the
  // error, and callers have to check for it before they use the members.
  aggregate_test_checks::expectRefused(*group, 105, "OrvImaAreaAggregate::OrvImaAreaAggregate", "OrvOperandPtr is wrong type.");
  EXPECT_TRUE(group->getCorrection().isNull());
  // Its copy has nothing to find, and says so by having no members.
  const DroskSmartPtr<ImaTransform> copy = group->clone();
  EXPECT_TRUE(dynamic_cast<OrvImaAreaAggregate &>(*copy).getCorrection().isNull());
}

TEST(OrvImaAreaAggregate, TheParameterSetLivesAsLongAsTheGraph) {
  bool gone = false;
  DroskSmartPtr<ImaTransform> copy;
  {
    auto *holder = new SetHolder(&gone);
    const OrvObjectPtr held(holder);
    DroskSmartPtr<OrvAreaOperand> area = areaOperand(true, &holder->parameters);
    // The bare pointer in reParameters keeps nothing alive; this counted reference does. The
    // aggregate and its clone must carry it along, or the set would go at the end of the block.
    area->parametersHolder = held;
    const DroskSmartPtr<ImaTransform> group(new OrvImaAreaAggregate(DroskSmartPtr<OrvOperand>(area.get())));
    // Cloned while the original still exists, and kept in a variable outside the block, so that
    // the copy alone is left holding the set afterwards.
    copy = group->clone();
  }
  // The original group, the operand and the file are dropped by their
  // owners; the copy's borrowed set is still there.
  EXPECT_FALSE(gone);
  auto &copied = dynamic_cast<OrvImaAreaAggregate &>(*copy);
  EXPECT_NE(getAttributeValue<RE_Parameters *>(copied.getCorrection().get(), "parameters"), nullptr);
  // Drops the last reference, so the holder must go now and not leak. The reference named copied
  // is no longer valid after this, which is why the attribute is read first.
  copy.release();
  EXPECT_TRUE(gone);
}

}  // namespace orv_ima_area_aggregate_test
