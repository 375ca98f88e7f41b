// What makes the dust kind of the defect capabilities: its record, its
// numbers and its texts, read by the templates that the five kinds share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DRsettings.h"
#include "OrvDefectField.h"
#include "OrvError.h"

// Holds no data of its own: the templates take this struct as an argument and read its constants
// at compile time, so a change here reaches the dust parameter file, settings, operand,
// implementation and facade together. Static constexpr members are inline under C++17 and need no
// definition in the .cpp file.
struct OrvDustKind {
  using Record = DRdustSettings;

  // The key for the facade's settings when the source type does not supply one.
  static constexpr const char *word = "dust";

  static constexpr const char *dpiClass = "OrvDustDPI";
  static constexpr const char *dpiHeader = "OrvDustDPI:";
  // Also passed by makeDefaults as the source name in its engine errors.
  static constexpr const char *dpiFile = "src\\libDr.orvane\\OrvDustDPI";
  // The same text that makeDefaults reports; the red-eye kind marks its path constructor with
  // "(path)" instead.
  static constexpr const char *pathFunction = "OrvDustDPI::OrvDustDPI";
  // A label only: the function that readFile calls is readDustSettingsFile.
  static constexpr const char *readerName = "readDustSettings";
  // Set per kind: true for dust and red eye, false for scratch.
  static constexpr bool copyKeepsStatus = true;

  // OrvDefectSettingsT puts this in its errors, for the class and again for the constructor.
  static constexpr const char *settingsClass = "OrvDustSettings";

  static constexpr const char *operandClass = "OrvDustOperand";
  // This number and the tag below differ from those of red eye (827, 1225) and scratch (828,
  // 1226).
  static constexpr std::int32_t kindNumber = 826;
  static constexpr std::int32_t groupTag = 1224;
  static constexpr const char *defaultLabel = "Unknown dust label";
  static constexpr const char *dupFailure = "Failed in 'new OrvDustOperand'";
  static constexpr const char *operandHeader = "OrvDustOperand, Name = ";
  static constexpr const char *operandFile = "src\\libDr.orvane\\OrvDustOperand";
  // False as for scratch; red eye has true.
  static constexpr bool dupRefusesError = false;

  static constexpr const char *implClass = "OrvDustCapabilityImpl";
  static constexpr const char *printTitle = "Current Dust Settings:";
  static constexpr const char *listHeading = "<Rectangle,Dust Settings:";
  static constexpr const char *operandAllocFailure = "Failed in 'new OrvDustOperand'";
  static constexpr const char *packAllocFailure = "Failed in 'new OrvCapabilityParameterPack'";
  static constexpr const char *implFile = "src\\libDr.orvane\\OrvDustCapabilityImpl";

  static constexpr const char *facadeClass = "OrvDustCapability";
  static constexpr const char *facadeFile = "src\\libDr.orvane\\OrvDustCapability";
  static constexpr const char *implAllocFailure = "Failed in 'new OrvDustCapabilityImpl'";
  static constexpr const char *facadeAllocFailure = "Failed in 'new OrvDustCapability'";
  // Whether the facade picks its settings by the scene's source type (else
  // under the word, then the default).
  static constexpr bool keyBySourceType = true;

  // The order must follow the values of the record's type, counted from 0.
  static constexpr const char *typeNames[] = {"DUST_DARK", "DUST_LIGHT", "DUST_MIXED"};
  // One entry ties a printed name to a record member by its byte offset and number format. The
  // type entry adds its names, the first named value 0, the count 3 and the text for values
  // without a name: 1 gives typeNames[1 - 0], DUST_LIGHT, while 3 is past the end. Because of
  // offsetof, moving a member within the record needs no change here, but i32 or f32 must match
  // the member's type.
  static constexpr OrvDefectField fields[] = {
      {"type", offsetof(Record, type), OrvDefectFieldKind::i32, typeNames, 0, 3, "type = unknown ("},
      {"darkThreshold", offsetof(Record, darkThreshold), OrvDefectFieldKind::i32},
      {"lightThreshold", offsetof(Record, lightThreshold), OrvDefectFieldKind::i32},
      {"darkAdaptation", offsetof(Record, darkAdaptation), OrvDefectFieldKind::i32},
      {"lightAdaptation", offsetof(Record, lightAdaptation), OrvDefectFieldKind::i32},
      {"filterSize", offsetof(Record, filterSize), OrvDefectFieldKind::i32},
      {"avgRatio", offsetof(Record, avgRatio), OrvDefectFieldKind::f32},
      {"darkStdDev", offsetof(Record, darkStdDev), OrvDefectFieldKind::f32},
      {"lightStdDev", offsetof(Record, lightStdDev), OrvDefectFieldKind::f32},
      {"dilationFactor", offsetof(Record, dilationFactor), OrvDefectFieldKind::i32},
      {"erosionWidth", offsetof(Record, erosionWidth), OrvDefectFieldKind::i32},
      {"erosionHeight", offsetof(Record, erosionHeight), OrvDefectFieldKind::i32},
      {"nErosionPixels", offsetof(Record, nErosionPixels), OrvDefectFieldKind::i32},
      {"naveNum", offsetof(Record, naveNum), OrvDefectFieldKind::i32},
  };
  // Follows the table by itself; 14 entries now.
  static constexpr std::int32_t fieldCount = sizeof fields / sizeof fields[0];

  // The parameter file's defaults: no error, or code 1 with the engine's
  // status (the record is then zero).
  static OrvErrorPtr makeDefaults(Record &record);
  // The settings-file reader: 0, or the reader's failure.
  static std::int32_t readFile(const char *path, Record *record);
};
