#include "orvFindMinArea4BaseSize.h"

#include "orvNoError.h"

namespace orvFindMinArea4BaseSizeFile {
// Absent values leave the buffer pointer null; a stored value of another
// size is an error of the lookup. Either way the value is not there.
bool findInt32(OrvSceneContext &context, const char *name, std::int32_t &value) {
  void *buffer = &value;
  return context.find(name, &buffer, sizeof value, true) == orvNoError && buffer != nullptr;
}
}  // namespace orvFindMinArea4BaseSizeFile

void orvFindMinArea4BaseSize(OrvSceneContextPtr context, std::int32_t &width, std::int32_t &height) {
  using orvFindMinArea4BaseSizeFile::findInt32;
  width = -1;
  height = -1;
  if (!context) return;
  std::int32_t foundWidth = 0, foundHeight = 0;
  if (findInt32(*context, "minArea4BaseWidth", foundWidth) && findInt32(*context, "minArea4BaseHeight", foundHeight) &&
      foundWidth > 0 && foundHeight > 0) {
    width = foundWidth;
    height = foundHeight;
  }
  context.release();
}
