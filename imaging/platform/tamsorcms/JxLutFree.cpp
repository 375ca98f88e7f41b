#include "JxStatusCode.h"

// Tables of either kind were made by JxXformToLut with new[] of their own
// element type.
JxStatus JxLutFree(JxLut *lut) {
  if (lut == nullptr) return kJxBadArgument;
  if (lut->kind == JxLutKind8) {
    delete[] lut->mft1.inputTables;
    delete[] lut->mft1.grid;
    delete[] lut->mft1.outputTables;
    lut->mft1.inputTables = lut->mft1.grid = lut->mft1.outputTables = nullptr;
    return kJxOk;
  }
  if (lut->kind == JxLutKind16) {
    delete[] lut->mft2.inputTables;
    delete[] lut->mft2.grid;
    delete[] lut->mft2.outputTables;
    lut->mft2.inputTables = lut->mft2.grid = lut->mft2.outputTables = nullptr;
    return kJxOk;
  }
  return kJxBadLut;
}
