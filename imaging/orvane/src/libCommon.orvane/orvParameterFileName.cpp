/*
 * Tests file names by plain, case-sensitive searches, each starting where the one before it
 * matched.
 */
#include "orvParameterFileName.h"

// With word "tone", "orvane-tone-3.dpi" gives the key "tone-3"; `key` is untouched when the name
// is refused.
bool orvPlainScanKey(const std::string &name, const std::string &word, std::string &key) {
  const auto orvane = name.find("orvane");
  if (orvane == std::string::npos) return false;
  const auto dash = name.find('-', orvane);
  if (dash == std::string::npos) return false;
  const auto start = name.find(word, dash);
  if (start == std::string::npos) return false;
  const auto dot = name.find('.', start + word.size());
  if (dot == std::string::npos) return false;
  const auto extension = name.find("dpi", dot);
  // The first dot after the word must begin the ending, so "orvane-tone-1.2.dpi" is refused.
  if (extension != dot + 1 || extension + 3 != name.size()) return false;
  key = name.substr(start, dot - start);
  return true;
}

bool orvHasPrefixAndExtension(const std::string &name, const std::string &prefix, const std::string &extension) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const auto dot = name.find('.');
  if (dot == std::string::npos) return false;
  // `extension` is given without its dot and must equal everything after the first one.
  return name.compare(dot + 1, std::string::npos, extension) == 0;
}
