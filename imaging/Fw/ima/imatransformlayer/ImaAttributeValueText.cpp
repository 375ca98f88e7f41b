/*
 * Turns attribute values into text and back where the plain stream operators would not give the
 * wanted form. The quoted forms share readUpToQuote, and the number vectors share writeVector and
 * readVector. A list reader empties its value first, stops at the first character that does not
 * fit and keeps the elements read so far; it throws nothing itself, so the stream's state is the
 * only other sign of trouble.
 */
#include "ImaAttributeValueText.h"

#include <iomanip>

#include "DroskTextConversion.h"

namespace ima_attribute_value_text {

// Everything up to the next double quote (which is dropped), at most
// `limit` characters.
std::string readUpToQuote(std::istream &stream, std::streamsize limit) {
  std::string text;
  char c;
  while (static_cast<std::streamsize>(text.size()) < limit && stream.get(c) && c != '"') text.push_back(c);
  // When the text has exactly `limit` characters the loop ends before it reads the closing quote,
  // so the quote is taken here. A longer text leaves its remainder in the stream.
  if (static_cast<std::streamsize>(text.size()) == limit && stream.peek() == '"') stream.get();
  return text;
}

template <class E>
void writeVector(std::ostream &stream, const std::vector<E> &value) {
  stream << '[';
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i != 0) stream << ',';
    stream << value[i];
  }
  stream << ']';
}

template <class E>
void readVector(std::istream &stream, std::vector<E> &value) {
  value.clear();
  char c = 0;
  if (!(stream >> c) || c != '[') return;
  // Without this check "[]" would go on to read an element at the bracket and set the stream's
  // fail bit.
  if (stream.peek() == ']') {
    stream.get();
    return;
  }
  // The separator is read without skipping blanks: "[1, 2]" gives both numbers, but in "[1 ,2]"
  // the blank ends the list after 1. The closing bracket is consumed the same way.
  do {
    E element{};
    if (!(stream >> element)) return;
    value.push_back(element);
  } while (stream.get(c) && c == ',');
}

}  // namespace ima_attribute_value_text

// Written as an int, so a boolalpha flag on the stream has no effect.
void writeAttributeValue(std::ostream &stream, const bool &value) { stream << (value ? 1 : 0); }

void writeAttributeValue(std::ostream &stream, const unsigned char &value) { stream << static_cast<int>(value); }

void readAttributeValue(std::istream &stream, unsigned char &value) {
  int number = 0;
  // Reading straight into an unsigned char would take one character, the 4 of 42. A value of 300
  // is kept as 44, and a failed read changes nothing.
  if (stream >> number) value = static_cast<unsigned char>(number);
}

void writeAttributeValue(std::ostream &stream, const std::string &value) { stream << '"' << value << '"'; }

void readAttributeValue(std::istream &stream, std::string &value) {
  char opening;
  if (!(stream >> opening)) return;
  value = ima_attribute_value_text::readUpToQuote(stream, 255);
}

void writeAttributeValue(std::ostream &stream, const std::vector<int> &value) {
  ima_attribute_value_text::writeVector(stream, value);
}

void readAttributeValue(std::istream &stream, std::vector<int> &value) {
  ima_attribute_value_text::readVector(stream, value);
}

void writeAttributeValue(std::ostream &stream, const std::vector<double> &value) {
  ima_attribute_value_text::writeVector(stream, value);
}

void readAttributeValue(std::istream &stream, std::vector<double> &value) {
  ima_attribute_value_text::readVector(stream, value);
}

void writeAttributeValue(std::ostream &stream, const std::u16string &value) {
  stream << "L\"";
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i != 0) stream << ',';
    // The width lasts for one output only, so it is set again for each unit, after the prefix; 65
    // gives 0x0041. Base and fill are put back for whatever is written next.
    stream << "0x" << std::hex << std::nouppercase << std::setw(4) << std::setfill('0')
           << static_cast<unsigned>(value[i]) << std::dec << std::setfill(' ');
  }
  stream << '"';
}

void readAttributeValue(std::istream &stream, std::u16string &value) {
  value.clear();
  char c;
  if (!(stream >> c)) return;
  if (c == '"') {
    value = wideFromNarrow(ima_attribute_value_text::readUpToQuote(stream, 255));
    return;
  }
  if (c != 'L' || !stream.get(c) || c != '"') return;
  if (stream.peek() == '"') {
    stream.get();
    return;
  }
  do {
    unsigned unit = 0;
    // The base is set back to decimal on failure as well as on success, since it would otherwise
    // stay on the stream and alter later reads.
    if (!(stream >> std::hex >> unit)) {
      stream >> std::dec;
      return;
    }
    stream >> std::dec;
    value.push_back(static_cast<char16_t>(unit));
  } while (stream >> c && c == ',');
}

void writeAttributeValue(std::ostream &stream, const std::list<ptstring<char>> &value) {
  stream << '[';
  bool first = true;
  for (const ptstring<char> &element : value) {
    if (!first) stream << ',';
    first = false;
    stream << '"' << element.c_str() << '"';
  }
  stream << ']';
}

void readAttributeValue(std::istream &stream, std::list<ptstring<char>> &value) {
  value.clear();
  char c;
  if (!(stream >> c) || c != '[') return;
  if (stream.peek() == ']') {
    stream.get();
    return;
  }
  // Both reads here skip blanks, so unlike in readVector a blank before the comma does not end the
  // list.
  do {
    char opening;
    if (!(stream >> opening)) return;
    value.emplace_back(ima_attribute_value_text::readUpToQuote(stream, 1023));
  } while (stream >> c && c == ',');
}
