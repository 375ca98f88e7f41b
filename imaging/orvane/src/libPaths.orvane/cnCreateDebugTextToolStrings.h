// The debug-text step of the CN-Optical and CN-Fastray paths: which of
// the optional corrections ran ("ARF_ON", "CA_USED" and, where the path has
// falloff, "FALL_OFF_RAN"), as bits that the "dtt" table assigns to the
// path, left in the scene context as "debugTextTool1" (the path's letter,
// 'Z' for a source the table does not support) and "debugTextTool4" (the
// low 16 bits as four lower-case hexadecimal digits) and in the "dtt"
// capability. It does not look at the "dtt" switches.
#pragma once

#include <string>

#include "OrvScene.h"

struct CnDebugText {
  // The path's letter.
  char letter;
  // Whether the falloff capability is looked up and its run reported.
  bool reportsFalloff;
  // The path's source file for the error contexts.
  const char *file;
};

OrvErrorPtr cnCreateDebugTextToolStrings(const DroskSmartPtr<OrvScene> &scene, const std::string &pathName,
                                         const CnDebugText &text);
