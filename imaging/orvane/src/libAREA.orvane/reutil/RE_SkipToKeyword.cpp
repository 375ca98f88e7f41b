/*
 * Takes words up to and including the first match, so reading goes on just after it.
 */
#include "RE_SkipToKeyword.h"

#include <cstring>
#include <string>

#include "RE_TextTokens.h"

bool RE_SkipToKeyword(std::istream &in, const char *keyword) {
  const std::size_t length = std::strlen(keyword);
  std::string word;
  while (RE_ReadWord(in, word, kRE_MaxWordLength))
    if (word.compare(0, length, keyword) == 0) return true;
  return false;
}
