// What the automatic red-eye capability hands to the render builder in the
// "area" pack: the eyes to correct, the red-eye parameter set to use, the
// size of the image they were found in, and whether the render step is to
// detect again. Read back from a tag stream, an operand finds its red-eye
// set again through the process-wide entry cache, by its AREA key.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvAreaCorrection.h"
#include "OrvAreaDefect.h"
#include "OrvNamedOperand.h"
#include "RE_Parameters.h"

class OrvAreaOperand : public OrvNamedOperand<OrvAreaOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 935;

  // The pack reader's blank, filled by extractTags.
  OrvAreaOperand() : OrvNamedOperand("area", 829) {}
  // `holder` keeps the object that owns `parameters` alive as long as the
  // operand (the installed parameter file, which the installation may drop
  // while an exported pack still lives); `results` the analysis's regions.
  OrvAreaOperand(OrvObjectPtr results, OrvObjectPtr holder, const std::vector<OrvAreaDefect> &defects,
                 bool exportDetectionFlag, RE_Parameters *parameters, std::int32_t detectWidth,
                 std::int32_t detectHeight, const std::string &parameterFilePath, const std::string &dpiDirectoryPath,
                 const std::string &key, const std::string &imageName);
  // From an analysis: one defect per eye of the corrections that is not
  // withdrawn.
  OrvAreaOperand(OrvObjectPtr results, OrvObjectPtr holder, const std::vector<OrvAreaCorrectionPtr> &corrections,
                 bool exportDetectionFlag, RE_Parameters *parameters, std::int32_t detectWidth,
                 std::int32_t detectHeight, const std::string &parameterFilePath, const std::string &dpiDirectoryPath,
                 const std::string &key, const std::string &imageName);
  // A copy without the analysis's regions.
  OrvAreaOperand(const OrvAreaOperand &other);

  // 202 "Failed in 'new OrvAreaOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  // The group, then: -1 without a key or with another number of defects
  // than the stream declares, or when the key's red-eye set cannot be had.
  std::int32_t extractTags(TagPacker &packer) override;

  void fields(OrvFieldVisitor &visitor);

  std::string imageName;
  std::vector<OrvAreaDefect> defects;
  OrvObjectPtr results;
  OrvObjectPtr parametersHolder;
  std::int32_t detectImageWidth = 0;
  std::int32_t detectImageHeight = 0;
  std::uint8_t exportDetectionFlag = 0;
  RE_Parameters *reParameters = nullptr;
  std::string parameterFilePath;
  std::string dpiDirectoryPath;
  std::string key;

 private:
  // While reading: the count the stream declares and the record that the
  // defect tags fill, kept from one defect to the next.
  std::int32_t expectedCount = 0;
  OrvAreaDefect working;
};
