/*
 * Turns the bracketed part of a path step into a list of occurrence indexes and walks that list.
 * parse cuts the brackets off the step, leaving the bare name, and either sets mAll for "*" or
 * adds each listed index. first and next then share one cursor and answer the indexes in the order
 * written, repeats included, with -1 at the end.
 */
#include "PmtOccurrenceSet.h"

#include <string>

namespace pmt_occurrence_set {

bool isSeparator(char c) { return c == ',' || c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits (empty counts as 0) within 31 bits.
bool readNumber(const std::string &text, std::size_t &at, std::int64_t &number) {
  number = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    number = number * 10 + (text[at] - '0');
    // Checked after each digit, so the 64-bit number cannot overflow however long the run is.
    if (number > 0x7FFFFFFF) return false;
  }
  return true;
}

}  // namespace pmt_occurrence_set

using pmt_occurrence_set::isDigit;
using pmt_occurrence_set::isSeparator;
using pmt_occurrence_set::readNumber;

void PmtOccurrenceSet::add(std::int32_t index) {
  mIndexes.push_back(index);
  mNone = false;
  mSingle = mIndexes.size() == 1;
}

std::int32_t PmtOccurrenceSet::first() {
  // With mNone set, first answers index 0 while next answers -1, so such a walk has exactly one
  // step.
  if (mNone) return 0;
  mCursor = 0;
  return next();
}

std::int32_t PmtOccurrenceSet::next() {
  if (mNone || mCursor >= static_cast<std::int32_t>(mIndexes.size())) return -1;
  return mIndexes[static_cast<std::size_t>(mCursor++)];
}

bool PmtOccurrenceSet::parse(ptstring<char> &step) {
  const ptstring<char>::size_type open = step.find('[', 0);
  if (open == ptstring<char>::npos) return true;
  const ptstring<char>::size_type close = step.find(']', open);
  if (open == 0 || close == ptstring<char>::npos || close == open + 1) return false;
  const std::string spec(step.c_str() + open + 1, close - open - 1);
  // From here on a false answer leaves the step already cut, and indexes added before the fault
  // stay in the set.
  step = step.substr(0, open);
  mNone = false;
  if (spec == "*") {
    mAll = true;
    return true;
  }
  for (const char c : spec)
    if (!isDigit(c) && c != '-' && !isSeparator(c)) return false;
  // The spec has at least one character here, because "[]" was refused above, so front and back
  // are valid.
  if (isSeparator(spec.front()) || isSeparator(spec.back())) return false;
  std::size_t at = 0;
  while (at < spec.size()) {
    std::int64_t low = 0, high = 0;
    if (!readNumber(spec, at, low)) return false;
    high = low;
    if (at < spec.size() && spec[at] == '-') {
      ++at;
      // An empty bound reads as 0, so "-5" names 0 to 5.
      if (!readNumber(spec, at, high)) return false;
    }
    // A reversed range names nothing.
    if (low <= high && mIndexes.size() + static_cast<std::size_t>(high - low) + 1 > kMaxIndexes) return false;
    // The 64-bit counter can step past 0x7FFFFFFF and end the loop.
    for (std::int64_t i = low; i <= high; ++i) add(static_cast<std::int32_t>(i));
    std::size_t separators = 0;
    for (; at < spec.size() && isSeparator(spec[at]); ++at) ++separators;
    // One or two separators may stand between items: "1-3, 5" adds 1, 2, 3 and 5, while "1-2-3"
    // fails at its second dash.
    if (at < spec.size() && (separators == 0 || separators > 2)) return false;
  }
  return true;
}
