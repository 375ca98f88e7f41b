/*
 * Turns an area operand into a red-eye subgraph of one of two shapes, chosen by
 * exportDetectionFlag: a detection feeding a correction, or a single correction loaded with the
 * operand's own defects and levels. The constructor reports failures through setStatus and makes
 * the alias points last, after the members are configured and added. Members are reachable both
 * through the group and through the correction and detection handles, which a copy has to look up
 * again by label.
 */
#include "OrvImaAreaAggregate.h"

#include <new>
#include <string>
#include <vector>

#include "ImaAdvancedRedEyeCorrectionOperation.h"
#include "ImaAdvancedRedEyeDetectionOperation.h"
#include "OrvAreaOperand.h"
#include "OrvError.h"
#include "getAttributeValue.h"

namespace orv_ima_area_aggregate {

const char *const kOrvImaAreaFile = "orvane/src/libImaBuilder.orvane/OrvImaArea";
const char *const kFunction = "OrvImaAreaAggregate::OrvImaAreaAggregate";

// Both shapes start from this blank correction, without inputs, defects or levels, and fill it in
// afterwards. The nothrow form gives null only when the object's own storage cannot be had; an
// exception from the arguments or the constructor still leaves here and ends as status 1 in the
// caller's catch.
DroskSmartPtr<ImaOperation> newCorrection() {
  return DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaAdvancedRedEyeCorrectionOperation(
      DroskSmartPtr<ImaTransform>(), DroskSmartPtr<ImaTransform>(), ImaRedEyeDefectList(), nullptr,
      std::vector<double>()));
}

}  // namespace orv_ima_area_aggregate

// Copies field by field into the record the nodes take. The defect's correctionLevel has no place
// in it; the constructor collects the levels in a list of their own.
ImaRedEyeDefect OrvImaAreaAggregate::convert(const OrvAreaDefect &defect) {
  ImaRedEyeDefect record;
  record.x_center = defect.centerX;
  record.y_center = defect.centerY;
  // The record's x_size and y_size come from imageWidth and imageHeight; defectSize is a separate
  // measure and goes to DefectSize below.
  record.x_size = defect.imageWidth;
  record.y_size = defect.imageHeight;
  record.Y_defect = defect.defectY;
  record.H_defect = defect.defectH;
  record.Sat_defect = defect.defectSat;
  record.Y_skin = defect.skinY;
  record.H_skin = defect.skinH;
  record.Sat_skin = defect.skinSat;
  record.interEyeDistance = defect.interEyeDistance;
  record.Y_sigma = defect.ySigma;
  record.H_sigma = defect.hSigma;
  record.Sat_sigma = defect.satSigma;
  record.DefectSize = defect.defectSize;
  record.FacePrescale = defect.facePrescale;
  record.indicatorAverageDefectSize = defect.indicatorAverageDefectSize;
  record.indicatorSizeScore = defect.indicatorSizeScore;
  record.indicatorYScore = defect.indicatorYScore;
  record.indicatorHScore = defect.indicatorHScore;
  record.indicatorSatScore = defect.indicatorSatScore;
  record.indicatorFitScore = defect.indicatorFitScore;
  record.indicatorScore = defect.indicatorScore;
  record.DefectScore = defect.defectScore;
  record.ResultsScore = defect.resultScore;
  record.CandidateNumber = defect.candidateNumber;
  // A type outside the range from kFirstOfPair to kSingle is not copied, so the record keeps the
  // type it was constructed with.
  if (defect.defectType >= ImaRedEyeDefect::kFirstOfPair && defect.defectType <= ImaRedEyeDefect::kSingle)
    record.defectType = defect.defectType;
  // Not taken from the operand: each converted defect gets method 0.
  record.whichGrowMethod = 0;
  return record;
}

OrvImaAreaAggregate::OrvImaAreaAggregate(const DroskSmartPtr<OrvOperand> &source) : operand(source) {
  using orv_ima_area_aggregate::kFunction;
  using orv_ima_area_aggregate::kOrvImaAreaFile;
  // The cast gives null for a null operand as well as for one of another class, so both end in
  // error 105.
  auto *area = dynamic_cast<OrvAreaOperand *>(source.get());
  if (area == nullptr) {
    setStatus(*OrvError::create(105, kFunction, "OrvOperandPtr is wrong type.", kOrvImaAreaFile, 53));
    return;
  }
  if (area->exportDetectionFlag != 0) {
    try {
      DroskSmartPtr<ImaOperation> detect(new (std::nothrow) ImaAdvancedRedEyeDetectionOperation(
          DroskSmartPtr<ImaTransform>(), nullptr, false));
      if (detect.isNull()) {
        setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaAdvancedRedEyeDetectionOperation'.",
                                    kOrvImaAreaFile, 72));
        return;
      }
      DroskSmartPtr<ImaOperation> correct = orv_ima_area_aggregate::newCorrection();
      if (correct.isNull()) {
        setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaAdvancedRedEyeCorrectionOperation'.",
                                    kOrvImaAreaFile, 84));
        return;
      }
      // Both objects were made as exactly these types just above, so the casts cannot give null;
      // they are needed because setParameters is called on the concrete classes.
      auto *detecting = dynamic_cast<ImaAdvancedRedEyeDetectionOperation *>(detect.get());
      auto *correcting = dynamic_cast<ImaAdvancedRedEyeCorrectionOperation *>(correct.get());
      correcting->setParameters(area->reParameters);
      detecting->setParameters(area->reParameters);
      findSimpleAttribute<std::string>(correcting, "imageName")->setValue(area->imageName);
      findSimpleAttribute<std::string>(detecting, "imageName")->setValue(area->imageName);
      // Input 1 of the correction takes the detection's result. Input 0 of both nodes stays free
      // for the picture and is aliased below.
      correct->connect(1, DroskSmartPtr<ImaTransform>(detect.get()), 0);
      // The handles are filled only once both nodes exist and are connected, so the early returns
      // above leave both of them null.
      detection = detect;
      correction = correct;
      detection->setLabel("areaDetect");
      correction->setLabel("areaCorrect");
      add(detection, false);
      add(correction, false);
      aliasInput(detection->getInputCP(0), "in");
      aliasInput(correction->getInputCP(0), "in");
      aliasOutput(correction->getOutputCP(0), "out");
    } catch (...) {
      // After an exception getCorrection and getDetection give null handles, even if the nodes
      // were already labelled or added.
      detection.release();
      correction.release();
      setStatus(*OrvError::create(1, kFunction, "Caught exception.", kOrvImaAreaFile, 150));
    }
    return;
  }
  try {
    ImaRedEyeDefectList defects;
    std::vector<double> levels;
    // One record and one level are pushed per defect, so levels[i] belongs to defects[i]; three
    // defects give three of each. Skipping an entry in one list alone would shift the levels onto
    // other eyes.
    for (const OrvAreaDefect &defect : area->defects) {
      defects.push_back(convert(defect));
      levels.push_back(defect.correctionLevel);
    }
    DroskSmartPtr<ImaOperation> correct = orv_ima_area_aggregate::newCorrection();
    if (correct.isNull()) {
      setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaAdvancedRedEyeCorrectionOperation'.",
                                  kOrvImaAreaFile, 186));
      return;
    }
    correction = correct;
    findSimpleAttribute<ImaRedEyeDefectList>(correction.get(), "defects")->setValue(defects);
    findSimpleAttribute<std::vector<double>>(correction.get(), "levels")->setValue(levels);
    dynamic_cast<ImaAdvancedRedEyeCorrectionOperation *>(correction.get())->setParameters(area->reParameters);
    correction->setLabel("areaCorrect");
    add(correction, false);
    aliasInput(correction->getInputCP(0), "correctInput");
    aliasOutput(correction->getOutputCP(0), "output");
  } catch (...) {
    correction.release();
    setStatus(*OrvError::create(1, kFunction, "Caught exception.", kOrvImaAreaFile, 231));
  }
}

OrvImaAreaAggregate::OrvImaAreaAggregate(const OrvImaAreaAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformGroup(other), operand(other.operand) {
  try {
    // The handles must refer to the nodes of the copied graph, not to those of the other group, so
    // they are looked up by the labels the constructor gave. Changing a label there means changing
    // it here.
    correction = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("areaCorrect").get()));
    const auto *area = dynamic_cast<const OrvAreaOperand *>(operand.get());
    // Only the detecting shape has an "areaDetect" member, so the flag is tested before looking
    // for it.
    if (area != nullptr && area->exportDetectionFlag != 0)
      detection = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("areaDetect").get()));
  } catch (...) {
    // A copy of a group that failed has no members to find.
  }
}

OrvImaAreaAggregate::~OrvImaAreaAggregate() {
  // The members go before the group's own teardown of its members.
  correction.release();
  detection.release();
}

DroskSmartPtr<ImaTransform> OrvImaAreaAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaAreaAggregate(*this));
}
