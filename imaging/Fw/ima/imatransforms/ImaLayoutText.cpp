/*
 * Converts an ImaLayout to and from its name through one table indexed by the enum value, and
 * gives attributes the same text form.
 */
#include "ImaLayoutText.h"

#include <istream>
#include <ostream>
#include <string>

namespace ima_layout_text {

const char *const kNames[] = {"PIXEL_INTERLEAVED", "LINE_INTERLEAVED", "BAND_INTERLEAVED", "SPELLED_OUT"};

}  // namespace ima_layout_text

std::ostream &operator<<(std::ostream &stream, ImaLayout layout) {
  const std::int32_t code = static_cast<std::int32_t>(layout);
  // The range check keeps the index inside the table: 2 prints BAND_INTERLEAVED, while 4 prints
  // UNKNOWN, a word the reader rejects.
  return stream << (code >= 0 && code <= 3 ? ima_layout_text::kNames[code] : "UNKNOWN");
}

std::istream &operator>>(std::istream &stream, ImaLayout &layout) {
  std::string word;
  stream >> word;
  for (std::int32_t i = 0; i < 4; ++i)
    if (word == ima_layout_text::kNames[i]) {
      layout = static_cast<ImaLayout>(i);
      return stream;
    }
  stream.setstate(std::ios::badbit);
  return stream;
}

void writeAttributeValue(std::ostream &stream, const ImaLayout &value) { stream << value; }

void readAttributeValue(std::istream &stream, ImaLayout &value) { stream >> value; }
