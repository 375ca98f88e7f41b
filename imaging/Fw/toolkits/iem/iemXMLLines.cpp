/*
 * Reads XML laid out with one tag or element to a line, by searching that line for delimiters
 * instead of parsing a document. Functions with a restore flag note the stream position, take a
 * line through readXMLLine and, if asked, go back, which lets a caller look ahead. Malformed lines
 * end in fail, which throws an I/O error. The iemXMLConvert specialisations turn an element's text
 * into a typed value.
 */
#include "iemXMLLines.h"

#include <climits>
#include <cstdlib>

#include "IemError.h"
#include "iemFormat.h"

namespace iem_xml_lines {

// Room for 2047 characters and the terminator. A longer line comes back cut at that length, with
// the stream's failbit set.
constexpr std::streamsize kLineBuffer = 2048;

// Messages may hold a whole line: composed without the formatter's bound.
[[noreturn]] void fail(const std::string &text, std::int32_t line) { throw IemError(IemErrIO, text, "IemXML", line); }

std::string startDelimiter(const std::string &tag) {
  return "IemXMLElement parse error. Couldn't find start delimiter for tag: " + tag;
}

std::string endDelimiter(const std::string &tag) {
  return "IemXMLElement parse error. Couldn't find end delimiter for tag: " + tag;
}

std::string mismatch(const std::string &tag, const std::string &found) {
  return "IemXMLElement parse error. Tag mismatch. Expected tag: " + tag + ". Found: " + found;
}

// The text between the line's first '<' and the next '>', whose place
// `close` receives; a missing delimiter throws.
std::string firstTag(const std::string &line, const std::string &tag, std::size_t &close) {
  // For "<Rows>12</Rows>" this returns "Rows" and sets close to 5.
  const std::size_t open = line.find('<');
  if (open == std::string::npos) fail(startDelimiter(tag), __LINE__);
  close = line.find('>', open);
  if (close == std::string::npos) fail(endDelimiter(tag), __LINE__);
  return line.substr(open + 1, close - open - 1);
}

void restoreIf(std::istream &stream, bool restore, std::istream::pos_type at) {
  if (!restore) return;
  // Has to come before the seek: reading a last line or an overlong one can leave state bits set,
  // and seekg does nothing on a stream whose failbit is set.
  stream.clear();
  stream.seekg(at);
}

}  // namespace iem_xml_lines

std::string readXMLLine(std::istream &stream) {
  char buffer[iem_xml_lines::kLineBuffer];
  // Keeps the result a valid empty string when there is nothing left to read.
  buffer[0] = '\0';
  stream.getline(buffer, iem_xml_lines::kLineBuffer);
  return buffer;
}

std::string readXMLAttribute(std::istream &stream, const std::string &name, bool restore) {
  using namespace iem_xml_lines;
  const std::istream::pos_type at = stream.tellg();
  const std::string line = readXMLLine(stream);
  const std::string prefix = "Error parsing string: " + line + " for " + name + " value.";
  // The name counts wherever it first appears in the line, and the value is the next quoted text
  // after it: "size" in <size value="3"> gives 3.
  const std::size_t found = line.find(name);
  if (found == std::string::npos) fail(prefix, __LINE__);
  const std::size_t open = line.find('"', found);
  if (open == std::string::npos) fail(prefix + " Couldn't find starting quotes.", __LINE__);
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) fail(prefix + " Couldn't find ending quotes.", __LINE__);
  // Reached only on success; after a parse error the stream stays past the line, even with restore
  // set.
  restoreIf(stream, restore, at);
  return line.substr(open + 1, close - open - 1);
}

void readXMLTag(std::istream &stream, const std::string &tag, bool restore) {
  using namespace iem_xml_lines;
  const std::istream::pos_type at = stream.tellg();
  std::size_t close = 0;
  const std::string found = firstTag(readXMLLine(stream), tag, close);
  // Everything between the brackets is compared, so a tag carrying attributes on its line is a
  // mismatch.
  if (found != tag) fail(mismatch(tag, found), __LINE__);
  restoreIf(stream, restore, at);
}

std::string parseXMLElementLine(const std::string &line, const std::string &tag) {
  using namespace iem_xml_lines;
  std::size_t close = 0;
  const std::string start = firstTag(line, tag, close);
  if (start != tag) fail(mismatch(tag, start), __LINE__);
  // The value ends at the first '<' after the start tag, so it cannot contain one, and entities
  // are returned as written. In "<Rows>12</Rows>" close is 5 and endOpen 8, which leaves the two
  // characters "12".
  const std::size_t endOpen = line.find('<', close);
  if (endOpen == std::string::npos) fail(endDelimiter(tag), __LINE__);
  const std::size_t endClose = line.find('>', endOpen);
  if (endClose == std::string::npos) fail(endDelimiter(tag), __LINE__);
  // The index is within the line, because a '>' was found after endOpen.
  if (line[endOpen + 1] != '/') fail("IemXMLElement parse error. Couldn't find end tag Tag: " + tag + ".", __LINE__);
  const std::string end = line.substr(endOpen + 2, endClose - endOpen - 2);
  if (end != tag) fail(mismatch(tag, end), __LINE__);
  return line.substr(close + 1, endOpen - close - 1);
}

std::string readXMLElement(std::istream &stream, const std::string &tag, bool restore) {
  const std::istream::pos_type at = stream.tellg();
  const std::string value = parseXMLElementLine(readXMLLine(stream), tag);
  iem_xml_lines::restoreIf(stream, restore, at);
  return value;
}

void readXMLStartTag(std::istream &stream, const std::string &tag,
                     const std::vector<DroskSmartPtr<IemXMLBase>> &attributes, bool restore) {
  using namespace iem_xml_lines;
  const std::istream::pos_type at = stream.tellg();
  std::size_t close = 0;
  firstTag(readXMLLine(stream), tag, close);
  if (!attributes.empty()) {
    // The delimiter check has consumed the line, so the stream goes back for the attributes
    // whatever `restore` says.
    restoreIf(stream, true, at);
    for (const DroskSmartPtr<IemXMLBase> &attribute : attributes) attribute->read(stream);
    // Moves past the tag's line, on the assumption that the attributes' reads left the stream on
    // it.
    readXMLLine(stream);
  }
  restoreIf(stream, restore, at);
}

template <>
std::string iemXMLConvert<std::string>(const std::string &text) {
  return text;
}

template <>
int iemXMLConvert<int>(const std::string &text) {
  // Text that does not begin with a number gives 0 and anything after the digits is ignored, so
  // "12abc" is 12. Values outside int are clamped: 3000000000 becomes 2147483647.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// As for int, text without a leading number gives 0 and trailing text is ignored; strtod takes the
// decimal point from the current C locale.
template <>
double iemXMLConvert<double>(const std::string &text) {
  return std::strtod(text.c_str(), nullptr);
}

template <>
float iemXMLConvert<float>(const std::string &text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
