/*
 * Tries up to four cache keys, from the most specific to the all-default one, and reads the first
 * that the cache holds. A lookup miss moves on to the next key, while a cache error ends the
 * search at once.
 */
#include "orvFetchFrameTable.h"

#include <cstdint>

#include "OrvCache.h"
#include "OrvCoreMisc.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_fetch_frame_table {

// A signed 16-bit code of the context, or -1 when it is not there.
std::int16_t codeOf(const OrvSceneContextPtr &context, const char *name) {
  std::int16_t value = -1;
  void *buffer = &value;
  if (context->find(name, &buffer, sizeof value, true) != orvNoError || buffer == nullptr) return -1;
  return value;
}

}  // namespace orv_fetch_frame_table

OrvErrorPtr orvFetchFrameTable(OrvSceneContextPtr context, const std::string &prefix, const std::string &extension,
                               OrvDPI &dpi, std::string &key) {
  key.clear();
  // Without a context or a cache the answer is the same as for no match: no error and an empty
  // key.
  if (!context || orvEngineCache == nullptr) return orvNoError;
  const std::int16_t product = orv_fetch_frame_table::codeOf(context, "productCode");
  const std::int16_t generation = orv_fetch_frame_table::codeOf(context, "genCode");
  const std::string scanner = OrvCoreMisc::getScannerName(context);
  const std::string productWord = product >= 0 ? std::to_string(product) : "default";
  // Product 5 with no generation gives "5" and "default", so the first two keys are equal and the
  // second lookup merely repeats the miss.
  const std::string generationWord = product >= 0 && generation >= 0 ? std::to_string(generation) : "default";
  const std::string words[4][3] = {{scanner, productWord, generationWord},
                                   {scanner, productWord, "default"},
                                   {scanner, "default", "default"},
                                   {"default", "default", "default"}};
  for (const auto &choice : words) {
    const std::string candidate = prefix + choice[0] + "-" + choice[1] + "-" + choice[2] + extension;
    // Reset for each key, because a miss is told by the token still being invalid, not by an
    // error.
    OrvCacheToken token = OrvInvalidToken;
    if (OrvErrorPtr error = orvEngineCache->lookup(token, candidate); error != orvNoError) return error;
    if (token == OrvInvalidToken) continue;
    if (OrvErrorPtr error = orvEngineCache->getByKey(candidate, dpi); error != orvNoError) return error;
    // Set only after the image was read, so a non-empty key means that `dpi` was filled from it.
    key = candidate;
    return orvNoError;
  }
  return orvNoError;
}
