// What makes the date kind of the defect capabilities: its record, its
// numbers and its texts, read by the templates that the five kinds share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DRsettings.h"
#include "OrvDefectField.h"
#include "OrvError.h"

// Has the same member names as the blemish kind, because the shared templates reach the constants
// by name. A constant added for one kind and used in a template must be added to the others as
// well, or the template does not compile for them.
struct OrvDateKind {
  using Record = DRdateSettings;

  // The word under which the facade looks for settings when the source type does not decide.
  static constexpr const char *word = "date";

  static constexpr const char *dpiClass = "OrvDateDPI";
  // Ends at the colon, without the blank that follows it in the blemish kind's header, so the text
  // printed after it joins on differently.
  static constexpr const char *dpiHeader = "OrvDateDPI:";
  static constexpr const char *dpiFile = "src\\libDr.orvane\\OrvDateDPI";
  // Names the constructor that takes a path. makeDefaults reports its errors under the plain
  // constructor name, so a message shows which of the two ways failed.
  static constexpr const char *pathFunction = "OrvDateDPI::OrvDateDPI(path)";
  static constexpr const char *readerName = "readDateSettings";
  // The blemish kind has false here; code shared by the kinds must ask the flag and not assume
  // either value.
  static constexpr bool copyKeepsStatus = true;

  static constexpr const char *settingsClass = "OrvDateSettings";

  static constexpr const char *operandClass = "OrvDateOperand";
  // One above the blemish kind's 824, as the group tag is one above its 1222.
  static constexpr std::int32_t kindNumber = 825;
  static constexpr std::int32_t groupTag = 1223;
  static constexpr const char *defaultLabel = "Unknown date label";
  static constexpr const char *dupFailure = "Failed in 'OrvDateOperand'";
  static constexpr const char *operandHeader = "OrvDateOperand, Name = ";
  static constexpr const char *operandFile = "src\\libDr.orvane\\OrvDateOperand";
  static constexpr bool dupRefusesError = false;

  static constexpr const char *implClass = "OrvDateCapabilityImpl";
  static constexpr const char *printTitle = "Current Date Settings:";
  static constexpr const char *listHeading = "<Rectangle,Date Settings>...";
  // This text and the allocation texts after it have no final period, unlike those of the blemish
  // kind, so one expected message can't serve both kinds.
  static constexpr const char *operandAllocFailure = "Failed in 'new OrvDateOperand'";
  static constexpr const char *packAllocFailure = "Failed in 'new OrvCapabilityParameterPack'";
  static constexpr const char *implFile = "src\\libDr.orvane\\OrvDateCapabilityImpl";

  static constexpr const char *facadeClass = "OrvDateCapability";
  static constexpr const char *facadeFile = "src\\libDr.orvane\\OrvDateCapability";
  static constexpr const char *implAllocFailure = "Failed in 'new OrvDateCapabilityImpl'";
  static constexpr const char *facadeAllocFailure = "Failed in 'new OrvDateCapability'";
  // Whether the facade picks its settings by the scene's source type (else
  // under the word, then the default).
  static constexpr bool keyBySourceType = true;

  // The rows mix 15 values of type i32 and nine of type f64, and the type must match the record's
  // member. histSmoothDim is a lone i32 between two f64 rows, and the four bytes after it belong
  // to no row; makeDefaults clears them. The charHeight row carries a second text, "charHeigh".
  // Initializers go by position, so the null and zero values before that text have to be written
  // out to reach its place.
  static constexpr OrvDefectField fields[] = {
      {"detectMode", offsetof(Record, detectMode), OrvDefectFieldKind::i32},
      {"color", offsetof(Record, color), OrvDefectFieldKind::i32},
      {"orientation", offsetof(Record, orientation), OrvDefectFieldKind::i32},
      {"charHeight", offsetof(Record, charHeight), OrvDefectFieldKind::i32, nullptr, 0, 0, nullptr, "charHeigh"},
      {"stringWidth", offsetof(Record, stringWidth), OrvDefectFieldKind::i32},
      {"aggression", offsetof(Record, aggression), OrvDefectFieldKind::i32},
      {"dilationFactor", offsetof(Record, dilationFactor), OrvDefectFieldKind::i32},
      {"fixMode", offsetof(Record, fixMode), OrvDefectFieldKind::i32},
      {"erosionWidth", offsetof(Record, erosionWidth), OrvDefectFieldKind::i32},
      {"erosionHeight", offsetof(Record, erosionHeight), OrvDefectFieldKind::i32},
      {"nErosionPixels", offsetof(Record, nErosionPixels), OrvDefectFieldKind::i32},
      {"kernelWidth", offsetof(Record, kernelWidth), OrvDefectFieldKind::i32},
      {"kernelHeight", offsetof(Record, kernelHeight), OrvDefectFieldKind::i32},
      {"threshold", offsetof(Record, threshold), OrvDefectFieldKind::i32},
      {"thresholdAdjFactor", offsetof(Record, thresholdAdjFactor), OrvDefectFieldKind::f64},
      {"histSmoothDim", offsetof(Record, histSmoothDim), OrvDefectFieldKind::i32},
      {"edgeFactor", offsetof(Record, edgeFactor), OrvDefectFieldKind::f64},
      {"minModeCountFactor", offsetof(Record, minModeCountFactor), OrvDefectFieldKind::f64},
      {"heightSlopFactor", offsetof(Record, heightSlopFactor), OrvDefectFieldKind::f64},
      {"minHeightFactor", offsetof(Record, minHeightFactor), OrvDefectFieldKind::f64},
      {"stringWidthRatio", offsetof(Record, stringWidthRatio), OrvDefectFieldKind::f64},
      {"widthSlopFactor", offsetof(Record, widthSlopFactor), OrvDefectFieldKind::f64},
      {"minWidthFactor", offsetof(Record, minWidthFactor), OrvDefectFieldKind::f64},
      {"charHeightRatio", offsetof(Record, charHeightRatio), OrvDefectFieldKind::f64},
  };
  // Counts the rows at compile time, 24 at present, so it can't drift from the table.
  static constexpr std::int32_t fieldCount = sizeof fields / sizeof fields[0];

  // The parameter file's defaults: no error, or code 1 with the engine's
  // status (the record is then zero).
  static OrvErrorPtr makeDefaults(Record &record);
  // The settings-file reader: 0, or the reader's failure.
  static std::int32_t readFile(const char *path, Record *record);
};
