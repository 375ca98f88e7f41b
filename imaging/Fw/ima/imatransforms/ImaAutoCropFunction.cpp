/*
 * Converts a crop function pointer to and from attribute text, comparing against the one built-in
 * function by address when writing and by name when reading, so a number in the text never becomes
 * a callable pointer.
 */
#include "ImaAutoCropFunction.h"

#include <cstdint>
#include <string>

#include "ImaCropOperation.h"
#include "ImaError.h"

template <>
void writeAttributeValue<ImaAutoCropFunction>(std::ostream &stream, const ImaAutoCropFunction &value) {
  if (value == &ImaCropOperation::centerCrop) {
    stream << "centerCrop";
    return;
  }
  // A null pointer comes out as 0, which the reader accepts.
  stream << reinterpret_cast<std::uintptr_t>(value);
}

template <>
void readAttributeValue<ImaAutoCropFunction>(std::istream &stream, ImaAutoCropFunction &value) {
  // Peeking leaves the ending character in the stream. A word cut at 64 characters matches no
  // accepted name.
  std::string word;
  stream >> std::ws;
  // The word ends at a blank or at the statement's ";".
  while (word.size() < 64 && stream.peek() != std::char_traits<char>::eof() && stream.peek() != ';' &&
         stream.peek() != ' ' && stream.peek() != '\t' && stream.peek() != '\n' && stream.peek() != '\r')
    word += static_cast<char>(stream.get());
  if (word == "centerCrop") {
    value = &ImaCropOperation::centerCrop;
    return;
  }
  if (word == "0" || word == "NULL") {
    value = nullptr;
    return;
  }
  stream.setstate(std::ios::failbit);
  throw ImaError(13,
                 "An automatic crop function cannot be read from text: only centerCrop, NULL or 0 are accepted, not \"" +
                     word + "\"",
                 "ImaCropOperation", __LINE__);
}
