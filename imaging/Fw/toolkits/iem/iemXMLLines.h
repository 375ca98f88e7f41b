// The line readers of the toolkit's XML dialect. Each reads whole lines
// (at most 2047 characters) and looks for delimiters inside one line;
// failures throw "I/O error" naming what was expected and the line found.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "IemXMLBase.h"

// One line without its end.
std::string readXMLLine(std::istream &stream);
// The text between the first two double quotes at or after the first
// occurrence of `name` in the next line; with `restore` the stream goes
// back to the start of that line.
std::string readXMLAttribute(std::istream &stream, const std::string &name, bool restore);
// The next line's text between its first '<' and the next '>' must equal
// `tag`.
void readXMLTag(std::istream &stream, const std::string &tag, bool restore);
// The value of a line "<tag>value</tag>" (anything around the tags is
// ignored; the value is taken verbatim).
std::string parseXMLElementLine(const std::string &line, const std::string &tag);
std::string readXMLElement(std::istream &stream, const std::string &tag, bool restore);
// A start-tag line (its name is not compared) whose attributes read
// themselves from it in turn.
void readXMLStartTag(std::istream &stream, const std::string &tag,
                     const std::vector<DroskSmartPtr<IemXMLBase>> &attributes, bool restore);

// A value's text as T: text as is; int the leading decimal integer; double
// and float the leading number (narrowed for float); 0 when there is none.
template <class T>
T iemXMLConvert(const std::string &text);
template <>
std::string iemXMLConvert<std::string>(const std::string &text);
template <>
int iemXMLConvert<int>(const std::string &text);
template <>
double iemXMLConvert<double>(const std::string &text);
template <>
float iemXMLConvert<float>(const std::string &text);
