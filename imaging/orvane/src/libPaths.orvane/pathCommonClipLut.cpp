/*
 * Keeps the table in a function-local static, which C++ constructs once even with several threads.
 */
#include "pathCommonClipLut.h"

const ClipLut<short> &pathCommonClipLut() {
  static const ClipLut<short> table(12, 0, 4095);
  return table;
}
