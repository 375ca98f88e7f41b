// Result codes of the scene-balance routines.
#pragma once

#include <cstdint>

enum SbaCode : std::int32_t {
  kSbaOk = 0,
  kSbaBadArgument = 6300,
  kSbaNoRealRoots = 6301,
  kSbaNoSetupFile = 6302,
  kSbaBadSetupFile = 6303,
  kSbaNoHistogramStorage = 6304,
  kSbaNoPlanes = 6305,
  kSbaNoSetupStorage = 6306,
  kSbaNoPcode = 6307,
  kSbaNoOrderStatistics = 6308,
  kSbaNoFrames = 6309,
  kSbaNoWorkRecord = 6310,
  kSbaNoSwitches = 6311,
  kSbaBadPcode = 6312,
  kSbaProgramFailed = 6313,
  kSbaPcwfOutOfRange = 6333,
  kSbaGridWithoutPixels = -160,
  kSbaCellTooBright = -155,
};

// Codes of the program section and its runs (negative).
enum SbaProgramCode32 : std::int32_t {
  kPcodeNoZoneStorage = -1,
  kPcodeNoHistogramStorage = -3,
  kPcodeNoProgramStorage = -4,
  kPcodeNoWordStorage = -5,
  kPcodeBadBlock = -6,
  kPcodeBadItemKind = -7,
  kPcodeNoStack = -8,
  kPcodeNoBinStorage = -9,
  kPcodeBadVersion = -10,
  kPcodeNoTableStorage = -11,
  kPcodeNoLookupStorage = -12,
  kPcodeBadSelector = -13,
  kPcodeNoNetworkStorage = -14,
  kPcodeNoNetworkValues = -15,
  kPcodeNoNetworkSizes = -16,
  kPcodeNoNetworkWeights = -17,
  kPcodeBadChannel = -21,
  kPcodeUnknownItemKind = -22,
  kPcodeStackEmpty = -23,
  kPcodeStackFull = -24,
  // A declaration that does not fit what the runner can hold safely: a
  // section that ends early, an index outside its block's count or given
  // twice, a zero width or divisor, a network whose counts disagree, a zone
  // with more than 75 items.
  kPcodeBadDeclaration = -25,
  kPcodeBadSource = -100,
  kPcodeDivideByZero = -101,
  kPcodeBadCount = -105,
  kPcodeNoActivationStorage = -106,
  kPcodeNoOutputStorage = -107,
  kPcodeNetworkMismatch = -108,
  kPcodeBadOpcode = -110,
  // A program that runs or skips past its last word.
  kPcodePastEnd = -111,
  // An index (program, item, zone, feature, histogram, network, table or
  // external table) outside what the pcode declared or the run was given.
  kPcodeBadIndex = -112,
};
