// What makes the scratch kind of the defect capabilities: its record, its
// numbers and its texts, read by the templates that the five kinds share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DRsettings.h"
#include "OrvDefectField.h"
#include "OrvError.h"

// A set of compile-time constants passed as a template argument to the scratch parameter file,
// settings, operand, implementation and facade, which thereby agree on one record type and one
// field table. It has no instance data, and its static constexpr members are inline under C++17,
// so the .cpp file defines only the two functions.
struct OrvScratchKind {
  using Record = DRscratchSettings;

  // The facade's first key for this kind, since keyBySourceType is false below.
  static constexpr const char *word = "scratch";

  static constexpr const char *dpiClass = "OrvScratchDPI";
  static constexpr const char *dpiHeader = "OrvScratchDPI:";
  // Also passed by makeDefaults as the source name when detection cannot be set up.
  static constexpr const char *dpiFile = "src\\libDr.orvane\\OrvScratchDPI";
  // The same text that makeDefaults reports, so the text alone does not tell the two constructors
  // apart.
  static constexpr const char *pathFunction = "OrvScratchDPI::OrvScratchDPI";
  // A label only: the function that readFile calls is readScratchSettingsFile.
  static constexpr const char *readerName = "readScratchSettings";
  // False for this kind, true for dust and red eye, so shared parameter-file code must keep
  // handling both.
  static constexpr bool copyKeepsStatus = false;

  // OrvDefectSettingsT puts this in its errors, for the class and again for the constructor.
  static constexpr const char *settingsClass = "OrvScratchSettings";

  static constexpr const char *operandClass = "OrvScratchOperand";
  // This number and the tag below differ from those of dust (826, 1224) and red eye (827, 1225).
  static constexpr std::int32_t kindNumber = 828;
  static constexpr std::int32_t groupTag = 1226;
  static constexpr const char *defaultLabel = "Unknown scratch label";
  static constexpr const char *dupFailure = "Failed in 'new OrvScratchOperand'";
  static constexpr const char *operandHeader = "OrvScratchOperand, Name = ";
  static constexpr const char *operandFile = "src\\libDr.orvane\\OrvScratchOperand";
  // False as for dust; red eye has true.
  static constexpr bool dupRefusesError = false;

  static constexpr const char *implClass = "OrvScratchCapabilityImpl";
  static constexpr const char *printTitle = "Current Scratch Settings:";
  static constexpr const char *listHeading = "<Rectangle,Scratch Settings>...";
  static constexpr const char *operandAllocFailure = "Failed in 'new OrvScratchOperand'";
  static constexpr const char *packAllocFailure = "Failed in 'new OrvCapabilityParameterPack'";
  static constexpr const char *implFile = "src\\libDr.orvane\\OrvScratchCapabilityImpl";

  static constexpr const char *facadeClass = "OrvScratchCapability";
  static constexpr const char *facadeFile = "src\\libDr.orvane\\OrvScratchCapability";
  static constexpr const char *implAllocFailure = "Failed in 'new OrvScratchCapabilityImpl'";
  static constexpr const char *facadeAllocFailure = "Failed in 'new OrvScratchCapability'";
  // Whether the facade picks its settings by the scene's source type (else
  // under the word, then the default).
  static constexpr bool keyBySourceType = false;

  // Unlike the dust and red-eye types, these count from 1: the default type 3 is typeNames[3 - 1],
  // SCRATCH_LINE.
  static constexpr const char *typeNames[] = {"SCRATCH_SCUFF", "SCRATCH_GOUGE", "SCRATCH_LINE", "SCRATCH_PROCESS"};
  // Counted from 1 as well, so the default fixMode 2 is DR_PINWHEEL_FIX.
  static constexpr const char *fixModeNames[] = {"DR_EROSION_FIX", "DR_PINWHEEL_FIX"};
  // One entry ties a printed name to a record member by its byte offset and number format. The
  // type and fixMode entries also give their names, the first named value 1, the count, 4 or 2,
  // and the text for other values; a type of 0 or 5 therefore has no name. A name added above
  // needs the count raised here, and i32 or f32 must match the member's type.
  static constexpr OrvDefectField fields[] = {
      {"type", offsetof(Record, type), OrvDefectFieldKind::i32, typeNames, 1, 4, "type = Unknown ("},
      {"angle", offsetof(Record, angle), OrvDefectFieldKind::f32},
      {"thickness", offsetof(Record, thickness), OrvDefectFieldKind::i32},
      {"length", offsetof(Record, length), OrvDefectFieldKind::i32},
      {"stdDev", offsetof(Record, stdDev), OrvDefectFieldKind::f32},
      {"stdDevLo", offsetof(Record, stdDevLo), OrvDefectFieldKind::f32},
      {"stdDevHi", offsetof(Record, stdDevHi), OrvDefectFieldKind::f32},
      {"dilationFactor", offsetof(Record, dilationFactor), OrvDefectFieldKind::i32},
      {"darkThreshold", offsetof(Record, darkThreshold), OrvDefectFieldKind::i32},
      {"lightThreshold", offsetof(Record, lightThreshold), OrvDefectFieldKind::i32},
      {"darkAdaptation", offsetof(Record, darkAdaptation), OrvDefectFieldKind::i32},
      {"lightAdaptation", offsetof(Record, lightAdaptation), OrvDefectFieldKind::i32},
      {"filterSize", offsetof(Record, filterSize), OrvDefectFieldKind::i32},
      {"avgRatio", offsetof(Record, avgRatio), OrvDefectFieldKind::f32},
      {"fixMode", offsetof(Record, fixMode), OrvDefectFieldKind::i32, fixModeNames, 1, 2, "fixMode = unknown ("},
      {"erosionWidth", offsetof(Record, erosionWidth), OrvDefectFieldKind::i32},
      {"erosionHeight", offsetof(Record, erosionHeight), OrvDefectFieldKind::i32},
      {"nErosionPixels", offsetof(Record, nErosionPixels), OrvDefectFieldKind::i32},
  };
  // Follows the table by itself; 18 entries now.
  static constexpr std::int32_t fieldCount = sizeof fields / sizeof fields[0];

  // The parameter file's defaults: no error, or code 1 with the engine's
  // status (the record is then zero).
  static OrvErrorPtr makeDefaults(Record &record);
  // The settings-file reader: 0, or the reader's failure.
  static std::int32_t readFile(const char *path, Record *record);
};
