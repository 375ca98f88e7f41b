#include "RE_ReadLabel.h"

#include <string>

#include "RE_TextTokens.h"

bool RE_ReadLabel(std::istream &in) {
  std::string word;
  if (!RE_ReadWord(in, word, kRE_MaxLabelLength)) {
    in.setstate(std::ios::failbit);
    return false;
  }
  // The word stopped at the limit: anything but a blank next means the
  // label is too long.
  using Traits = std::istream::traits_type;
  const int next = RE_PeekByte(in);
  if (next != Traits::eof() && next != ' ' && next != '\t' && next != '\n' && next != '\r' && next != '\v' &&
      next != '\f') {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}
