// What makes the blemish kind of the defect capabilities: its record, its
// numbers and its texts, read by the templates that the five kinds share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DRsettings.h"
#include "OrvDefectField.h"
#include "OrvError.h"

// Serves as a template argument: everything in it is static, so the shared templates read it at
// compile time and no object is needed. The constants are constexpr members and thus implicitly
// inline, so the header can be included in many places without a separate definition.
struct OrvBlemishKind {
  using Record = DRblemishSettings;

  // The settings are looked up under this word when the source type does not decide, so changing
  // it changes which settings are found.
  static constexpr const char *word = "blemish";

  static constexpr const char *dpiClass = "OrvBlemishDPI";
  static constexpr const char *dpiHeader = "OrvBlemishDPI: ";
  // The doubled backslashes are escapes; the text holds single ones and has no file extension.
  // makeDefaults passes it on with its errors as the place of failure.
  static constexpr const char *dpiFile = "src\\libDr.orvane\\OrvBlemishDPI";
  // The same text that makeDefaults gives as its function name, so messages from both carry one
  // name. The date kind tells the two apart by adding "(path)".
  static constexpr const char *pathFunction = "OrvBlemishDPI::OrvBlemishDPI";
  static constexpr const char *readerName = "readBlemishSettings";
  // The date kind has true here, so the two kinds do not behave alike where a template asks for
  // this flag.
  static constexpr bool copyKeepsStatus = false;

  static constexpr const char *settingsClass = "OrvBlemishSettings";

  static constexpr const char *operandClass = "OrvBlemishOperand";
  // This number and the group tag below differ from the date kind's 825 and 1223. A new kind needs
  // numbers of its own if the two are to tell kinds apart.
  static constexpr std::int32_t kindNumber = 824;
  static constexpr std::int32_t groupTag = 1222;
  static constexpr const char *defaultLabel = "Unknown blemish label";
  static constexpr const char *dupFailure = "Failed in 'new OrvBlemishOperand'";
  static constexpr const char *operandHeader = "OrvBlemishOperand, Name = ";
  static constexpr const char *operandFile = "src\\libDr.orvane\\OrvBlemishOperand";
  static constexpr bool dupRefusesError = false;

  static constexpr const char *implClass = "OrvBlemishCapabilityImpl";
  static constexpr const char *printTitle = "Current Blemish Settings:";
  static constexpr const char *listHeading = "<Rectangle,Blemish Settings>...";
  // The allocation texts from here on end in a period, while dupFailure above and the date kind's
  // texts do not. Anything that compares messages depends on this.
  static constexpr const char *operandAllocFailure = "Failed in 'new OrvBlemishOperand'.";
  static constexpr const char *packAllocFailure = "Failed in 'new OrvCapabilityParameterPack'.";
  static constexpr const char *implFile = "src\\libDr.orvane\\OrvBlemishCapabilityImpl";

  static constexpr const char *facadeClass = "OrvBlemishCapability";
  static constexpr const char *facadeFile = "src\\libDr.orvane\\OrvBlemishCapability";
  static constexpr const char *implAllocFailure = "Failed in 'new OrvBlemishCapabilityImpl'.";
  static constexpr const char *facadeAllocFailure = "Failed in 'new OrvBlemishCapability'.";
  // Whether the facade picks its settings by the scene's source type (else
  // under the word, then the default).
  static constexpr bool keyBySourceType = true;

  // One row per record member: its name, its place in the record and its type. offsetof takes the
  // place from the record itself, so moving a member there needs no change here. The type is
  // written by hand and must match the member: a double marked i32 would be taken as four bytes
  // instead of eight. fomWeight is the one f64 among the rows. A member without a row is unknown
  // to code that goes by the table.
  static constexpr OrvDefectField fields[] = {
      {"lowSkinHue", offsetof(Record, lowSkinHue), OrvDefectFieldKind::i32},
      {"lowSkinLightness", offsetof(Record, lowSkinLightness), OrvDefectFieldKind::i32},
      {"lowSkinSaturation", offsetof(Record, lowSkinSaturation), OrvDefectFieldKind::i32},
      {"highSkinHue", offsetof(Record, highSkinHue), OrvDefectFieldKind::i32},
      {"highSkinLightness", offsetof(Record, highSkinLightness), OrvDefectFieldKind::i32},
      {"highSkinSaturation", offsetof(Record, highSkinSaturation), OrvDefectFieldKind::i32},
      {"dilationFactor", offsetof(Record, dilationFactor), OrvDefectFieldKind::i32},
      {"erosionWidth", offsetof(Record, erosionWidth), OrvDefectFieldKind::i32},
      {"erosionHeight", offsetof(Record, erosionHeight), OrvDefectFieldKind::i32},
      {"nErosionPixels", offsetof(Record, nErosionPixels), OrvDefectFieldKind::i32},
      {"aggression", offsetof(Record, aggression), OrvDefectFieldKind::i32},
      {"maxBlemMode", offsetof(Record, maxBlemMode), OrvDefectFieldKind::i32},
      {"fomWeight", offsetof(Record, fomWeight), OrvDefectFieldKind::f64},
      {"lowBlemScore", offsetof(Record, lowBlemScore), OrvDefectFieldKind::i32},
      {"lowMidBlemScore", offsetof(Record, lowMidBlemScore), OrvDefectFieldKind::i32},
      {"highMidBlemScore", offsetof(Record, highMidBlemScore), OrvDefectFieldKind::i32},
      {"highBlemScore", offsetof(Record, highBlemScore), OrvDefectFieldKind::i32},
      {"nonBlemAreaPct", offsetof(Record, nonBlemAreaPct), OrvDefectFieldKind::i32},
      {"minBndPct", offsetof(Record, minBndPct), OrvDefectFieldKind::i32},
      {"minBndPixels", offsetof(Record, minBndPixels), OrvDefectFieldKind::i32},
      {"nonBlemBndPct", offsetof(Record, nonBlemBndPct), OrvDefectFieldKind::i32},
      {"maxErosions", offsetof(Record, maxErosions), OrvDefectFieldKind::i32},
      {"blemThresholdDelta", offsetof(Record, blemThresholdDelta), OrvDefectFieldKind::i32},
      {"lowBlemThreshold", offsetof(Record, lowBlemThreshold), OrvDefectFieldKind::i32},
      {"highBlemThreshold", offsetof(Record, highBlemThreshold), OrvDefectFieldKind::i32},
  };
  // Derived from the table's size, so it follows when a row is added or removed; with the present
  // rows it is 25.
  static constexpr std::int32_t fieldCount = sizeof fields / sizeof fields[0];

  // The parameter file's defaults: no error, or code 1 with the engine's
  // status (the record is then zero).
  static OrvErrorPtr makeDefaults(Record &record);
  // The settings-file reader: 0, or the reader's failure.
  static std::int32_t readFile(const char *path, Record *record);
};
