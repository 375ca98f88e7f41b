#include "pmtValidateKey.h"

bool pmtValidateKey(ptstring<char> &key) {
  if (key.empty()) return true;
  const char *text = key.c_str();
  const ptstring<char>::size_type length = key.length();
  const char lead = text[0];
  const bool letter = (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z');
  if (!letter && lead != '?' && !(lead == '*' && key.find('.', 0) == ptstring<char>::npos)) {
    key = ptstring<char>();
    return true;
  }
  ptstring<char>::size_type star = ptstring<char>::npos;
  int stars = 0;
  for (ptstring<char>::size_type i = 0; i < length; ++i) {
    if (text[i] != '*') continue;
    if (i > 0 && text[i - 1] == '[' && i + 1 < length && text[i + 1] == ']') continue;
    ++stars;
    star = i;
  }
  if (stars == 0) return true;
  if (stars > 1) return false;
  if (star + 1 == length) return true;
  if (text[star + 1] != '[') return false;
  const ptstring<char>::size_type close = key.find(']', star + 1);
  return close != ptstring<char>::npos && close + 1 == length;
}
