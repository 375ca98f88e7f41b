// The text forms in which attributes write and read their values. Types
// without a form of their own here use their stream operators.
#pragma once

#include <istream>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "ptstring.h"

template <class T>
void writeAttributeValue(std::ostream &stream, const T &value) {
  stream << value;
}
template <class T>
void readAttributeValue(std::istream &stream, T &value) {
  stream >> value;
}

// 1 or 0; read as the stream reads a bool (a number).
void writeAttributeValue(std::ostream &stream, const bool &value);
// A decimal number; read as an int, kept truncated to the byte.
void writeAttributeValue(std::ostream &stream, const unsigned char &value);
void readAttributeValue(std::istream &stream, unsigned char &value);
// Between double quotes, nothing escaped; a read skips blanks, drops the
// opening character and takes at most 255 characters up to the next quote.
void writeAttributeValue(std::ostream &stream, const std::string &value);
void readAttributeValue(std::istream &stream, std::string &value);
// "[1,2,3]"; a read that does not start with "[" leaves the vector empty.
void writeAttributeValue(std::ostream &stream, const std::vector<int> &value);
void readAttributeValue(std::istream &stream, std::vector<int> &value);
void writeAttributeValue(std::ostream &stream, const std::vector<double> &value);
void readAttributeValue(std::istream &stream, std::vector<double> &value);
// L"0x0041,0x0042" (UTF-16 code units); a read also takes the narrow
// quoted form.
void writeAttributeValue(std::ostream &stream, const std::u16string &value);
void readAttributeValue(std::istream &stream, std::u16string &value);
// ["a","b"]; elements of at most 1023 characters.
void writeAttributeValue(std::ostream &stream, const std::list<ptstring<char>> &value);
void readAttributeValue(std::istream &stream, std::list<ptstring<char>> &value);
