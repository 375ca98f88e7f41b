// What makes the red-eye kind of the defect capabilities: its record, its
// numbers and its texts, read by the templates that the five kinds share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DRsettings.h"
#include "OrvDefectField.h"
#include "OrvError.h"

// A set of compile-time constants that the red-eye parameter file, settings, operand,
// implementation and facade take as a template argument, so they agree on one record type and one
// field table. Nothing is ever stored in an instance, and the static constexpr members, inline
// under C++17, need no separate definition.
struct OrvRedEyeKind {
  using Record = DRredEyeSettings;

  // The key for the facade's settings when the source type does not supply one.
  static constexpr const char *word = "redeye";

  static constexpr const char *dpiClass = "OrvRedEyeDPI";
  static constexpr const char *dpiHeader = "OrvRedEyeDPI:";
  // Also passed by makeDefaults as the source name in both of its error paths.
  static constexpr const char *dpiFile = "src\\libDr.orvane\\OrvRedEyeDPI";
  // The "(path)" tells this constructor in an error from the default one, which makeDefaults names
  // without it.
  static constexpr const char *pathFunction = "OrvRedEyeDPI::OrvRedEyeDPI(path)";
  // A label only: the function that readFile calls is readRedEyeSettingsFile.
  static constexpr const char *readerName = "readRedEyeSettings";
  // True as for dust; scratch has false.
  static constexpr bool copyKeepsStatus = true;

  // OrvDefectSettingsT puts this in its errors, for the class and again for the constructor.
  static constexpr const char *settingsClass = "OrvRedEyeSettings";

  static constexpr const char *operandClass = "OrvRedEyeOperand";
  // This number and the tag below differ from those of dust (826, 1224) and scratch (828, 1226).
  static constexpr std::int32_t kindNumber = 827;
  static constexpr std::int32_t groupTag = 1225;
  static constexpr const char *defaultLabel = "Unknown redeye label";
  static constexpr const char *dupFailure = "Failed in 'new OrvRedEyeOperand'.";
  static constexpr const char *operandHeader = "OrvRedEyeOperand, Name = ";
  static constexpr const char *operandFile = "src\\libDr.orvane\\OrvRedEyeOperand";
  // True for this kind, false for dust and scratch, so shared operand code must keep handling
  // both.
  static constexpr bool dupRefusesError = true;

  static constexpr const char *implClass = "OrvRedEyeCapabilityImpl";
  static constexpr const char *printTitle = "Current Redeye Settings:";
  static constexpr const char *listHeading = "<Rectangle,Redeye Settings>...";
  static constexpr const char *operandAllocFailure = "Failed in 'new OrvRedEyeOperand'.";
  static constexpr const char *packAllocFailure = "Failed in 'new OrvCapabilityParameterPack'";
  static constexpr const char *implFile = "src\\libDr.orvane\\OrvRedEyeCapabilityImpl";

  static constexpr const char *facadeClass = "OrvRedEyeCapability";
  static constexpr const char *facadeFile = "src\\libDr.orvane\\OrvRedEyeCapability";
  static constexpr const char *implAllocFailure = "Failed in 'new OrvRedEyeCapabilityImpl'";
  static constexpr const char *facadeAllocFailure = "Failed in 'new OrvRedEyeCapability'";
  // Whether the facade picks its settings by the scene's source type (else
  // under the word, then the default).
  static constexpr bool keyBySourceType = true;

  // The order must follow the values of the record's type, counted from 0.
  static constexpr const char *typeNames[] = {"REDEYE_CYAN", "REDEYE_RED"};
  // One entry ties a printed name to a record member by its byte offset and number format. The
  // type entry also gives its names, the first named value 0, the count 2 and the text for other
  // values: 1 gives typeNames[1 - 0], REDEYE_RED, while 2 has no name. A name added above needs
  // the count raised here, and i32 or f32 must match the member's type.
  static constexpr OrvDefectField fields[] = {
      {"type", offsetof(Record, type), OrvDefectFieldKind::i32, typeNames, 0, 2, " type = UNKNOWN("},
      {"redRatio", offsetof(Record, redRatio), OrvDefectFieldKind::f32},
      {"numberOfEyes", offsetof(Record, numberOfEyes), OrvDefectFieldKind::i32},
      {"ignoreShape", offsetof(Record, ignoreShape), OrvDefectFieldKind::i32},
      {"modifyAreaPercent", offsetof(Record, modifyAreaPercent), OrvDefectFieldKind::i32},
      {"centerWt", offsetof(Record, centerWt), OrvDefectFieldKind::i32},
      {"area", offsetof(Record, area), OrvDefectFieldKind::i32},
      {"calcRatio", offsetof(Record, calcRatio), OrvDefectFieldKind::f32},
      {"detSearchSize", offsetof(Record, detSearchSize), OrvDefectFieldKind::i32},
      {"bodyLightnessFactor", offsetof(Record, bodyLightnessFactor), OrvDefectFieldKind::f32},
      {"borderLightnessFactor", offsetof(Record, borderLightnessFactor), OrvDefectFieldKind::f32},
      {"fixSearchSize", offsetof(Record, fixSearchSize), OrvDefectFieldKind::i32},
      {"adjRedRatio", offsetof(Record, adjRedRatio), OrvDefectFieldKind::f32},
  };
  // Follows the table by itself; 13 entries now.
  static constexpr std::int32_t fieldCount = sizeof fields / sizeof fields[0];

  // The parameter file's defaults: no error, or code 1 with the engine's
  // status (the record is then zero).
  static OrvErrorPtr makeDefaults(Record &record);
  // The settings-file reader: 0, or the reader's failure.
  static std::int32_t readFile(const char *path, Record *record);
};
