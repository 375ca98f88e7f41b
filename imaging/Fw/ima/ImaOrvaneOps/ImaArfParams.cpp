/*
 * Converts the Arf settings to and from text and fills in the default passes. The reader depends
 * on the order the writer uses: the pass count has to come before the passes, and the passes have
 * to come in rising order. It fills one working pass and adds it to the list when the next pass
 * number begins or the reading ends. The value parsers write their target only on success, so a
 * bad value leaves the field as it was.
 */
#include "ImaArfParams.h"
#include "imaReadNameValueLines.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace ima_arf_params {

// In the order of the enum, which starts at 1: index 0 is LEFT_TO_RIGHT. directionName and
// parseDirection both rely on this offset of one.
const char *const kDirectionNames[] = {"LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "TOP_TO_BOTTOM", "BOTTOM_TO_TOP"};

// A value outside 1 to 4 is written as "UNKNOWN!", which parseDirection refuses, so reading such
// text back stops at that line.
const char *directionName(std::int32_t dir) {
  return dir >= LEFT_TO_RIGHT && dir <= BOTTOM_TO_TOP ? kDirectionNames[dir - 1] : "UNKNOWN!";
}

// Numbers as a stream of C reads them: a leading number is enough.
bool parseDouble(const std::string &text, double &out) {
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod leaves `end` at the start when it converts nothing, which tells "abc" apart from a
  // genuine 0.
  if (end == text.c_str()) return false;
  out = value;
  return true;
}

bool parseLong(const std::string &text, long &out) {
  char *end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
  // earlier call would make a good number fail.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE) return false;
  out = value;
  return true;
}

// A 16-bit field refuses a number it cannot hold rather than wrapping it.
bool parseShort(const std::string &text, std::int16_t &out) {
  long value = 0;
  if (!parseLong(text, value) || value < -32768 || value > 32767) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

// Takes the text by value because it is upper-cased in place, so "left_to_right" matches too. In
// the numeric form "2" gives TOP_TO_BOTTOM, whose enum value is 3.
bool parseDirection(std::string text, ImaArfDirection &out) {
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::int32_t i = 0; i < 4; ++i)
    if (text == kDirectionNames[i]) {
      out = static_cast<ImaArfDirection>(i + 1);
      return true;
    }
  // The numeric form counts the same four from 0.
  long number = 0;
  if (!parseLong(text, number) || number < 0 || number > 3) return false;
  out = static_cast<ImaArfDirection>(number + 1);
  return true;
}

// "pass<k>.<field>": the number and the field name.
bool splitPassName(const std::string &name, long &number, std::string &field) {
  if (name.compare(0, 4, "pass") != 0) return false;
  std::size_t i = 4;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  // Refuses a name without digits ("pass.dir") and one without a dot after them ("pass12").
  // "pass12.dir" has i at 6 and yields 12 and "dir".
  if (i == 4 || i >= name.size() || name[i] != '.') return false;
  if (!parseLong(name.substr(4, i - 4), number)) return false;
  field = name.substr(i + 1);
  return true;
}

// `stop` means a value that did not parse, `last` the regular end of the record. The reader ends
// on both in the same way.
enum class Outcome { next, stop, last };

// A field name that matches no branch leaves `parsed` true, so the line is passed over and the
// reading goes on.
Outcome readPassField(const std::string &field, const std::string &value, ImaArfPass &pass, bool lastPass) {
  bool parsed = true;
  if (field == "dir")
    parsed = parseDirection(value, pass.dir);
  else if (field == "maxGradient")
    parsed = parseShort(value, pass.maxGradient);
  else if (field == "nGradientStops")
    parsed = parseDouble(value, pass.nGradientStops);
  else if (field == "stopValue")
    parsed = parseShort(value, pass.stopValue);
  else if (field == "lowGradientThreshold")
    parsed = parseShort(value, pass.lowGradientThreshold);
  else if (field == "highGradientThreshold")
    parsed = parseShort(value, pass.highGradientThreshold);
  else if (field == "maxBlurring")
    parsed = parseDouble(value, pass.maxBlurring);
  else if (field == "minBlurring") {
    // The writer puts minBlurring last in each pass, so in the last declared pass it closes the
    // record. A field of that pass placed after it would not be read.
    if (!parseDouble(value, pass.minBlurring)) return Outcome::stop;
    return lastPass ? Outcome::last : Outcome::next;
  }
  return parsed ? Outcome::next : Outcome::stop;
}

}  // namespace ima_arf_params

ImaArfParams::ImaArfParams() {
  const ImaArfDirection order[] = {LEFT_TO_RIGHT, TOP_TO_BOTTOM, BOTTOM_TO_TOP,
                                   RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP};
  for (std::int32_t i = 0; i < 6; ++i) {
    ImaArfPass pass;
    pass.dir = order[i];
    if (i >= 4) {
      pass.highGradientThreshold = 20;
      pass.maxBlurring = 0.8;
    }
    passes.push_back(pass);
  }
}

bool operator==(const ImaArfPass &a, const ImaArfPass &b) {
  return a.dir == b.dir && a.maxGradient == b.maxGradient && a.nGradientStops == b.nGradientStops &&
         a.stopValue == b.stopValue && a.lowGradientThreshold == b.lowGradientThreshold &&
         a.highGradientThreshold == b.highGradientThreshold && a.maxBlurring == b.maxBlurring &&
         a.minBlurring == b.minBlurring;
}

bool operator==(const ImaArfParams &a, const ImaArfParams &b) {
  return a.lpfSigma == b.lpfSigma && a.lpfSize == b.lpfSize && a.blockSize == b.blockSize && a.minValue == b.minValue &&
         a.maxValue == b.maxValue && a.passes == b.passes;
}

std::ostream &operator<<(std::ostream &stream, const ImaArfParams &p) {
  stream << "# ImaArfParams:\n";
  stream << "lpfSigma = " << p.lpfSigma << "\n";
  stream << "lpfSize = " << p.lpfSize << "\n";
  stream << "blockSize = " << p.blockSize << "\n";
  stream << "minValue = " << p.minValue << "\n";
  stream << "maxValue = " << p.maxValue << "\n";
  stream << "nPasses = " << p.passes.size() << "\n";
  for (std::size_t i = 0; i < p.passes.size(); ++i) {
    const ImaArfPass &pass = p.passes[i];
    // Passes are numbered from 1 in the text, which is what the reader expects of the first one.
    const std::size_t k = i + 1;
    stream << "# Pass #" << k << ":\n";
    stream << "pass" << k << ".dir = " << ima_arf_params::directionName(pass.dir) << "\n";
    stream << "pass" << k << ".maxGradient = " << pass.maxGradient << "\n";
    stream << "pass" << k << ".nGradientStops = " << pass.nGradientStops << "\n";
    stream << "pass" << k << ".stopValue = " << pass.stopValue << "\n";
    stream << "pass" << k << ".lowGradientThreshold = " << pass.lowGradientThreshold << "\n";
    stream << "pass" << k << ".highGradientThreshold = " << pass.highGradientThreshold << "\n";
    stream << "pass" << k << ".maxBlurring = " << pass.maxBlurring << "\n";
    stream << "pass" << k << ".minBlurring = " << pass.minBlurring << "\n";
  }
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaArfParams &p) {
  // Emptied before the first line is read, so text without passes leaves none, not the six
  // defaults.
  p.passes.clear();
  ImaArfPass current;
  current.dir = LEFT_TO_RIGHT;
  long declared = 0;  // 0: not declared yet
  long number = 0;
  imaReadNameValueLines(stream, [&](const std::string &name, const std::string &value) {
    bool parsed = true;
    if (name == "lpfSigma") {
      parsed = ima_arf_params::parseDouble(value, p.lpfSigma);
    } else if (name == "lpfSize") {
      parsed = ima_arf_params::parseShort(value, p.lpfSize);
    } else if (name == "blockSize") {
      parsed = ima_arf_params::parseShort(value, p.blockSize);
    } else if (name == "minValue") {
      parsed = ima_arf_params::parseShort(value, p.minValue);
    } else if (name == "maxValue") {
      parsed = ima_arf_params::parseShort(value, p.maxValue);
    } else if (name == "nPasses") {
      long count = 0;
      // The count is accepted once and must be positive. A second nPasses line ends the reading,
      // so the limit the pass numbers are checked against cannot move.
      parsed = declared == 0 && ima_arf_params::parseLong(value, count) && count > 0;
      if (parsed) declared = count;
    } else {
      long passNumber = 0;
      std::string field;
      if (!ima_arf_params::splitPassName(name, passNumber, field) || passNumber > declared) return false;
      // With nPasses = 2, the first "pass1" line sets number to 1 and adds nothing. The first
      // "pass2" line adds the finished pass 1, and `current` goes on with its values as the start
      // of pass 2. A later "pass1" line matches neither case and ends the reading.
      if (passNumber == number + 1) {
        if (number > 0) p.passes.push_back(current);
        number = passNumber;
      } else if (passNumber != number) {
        return false;
      }
      const ima_arf_params::Outcome outcome = ima_arf_params::readPassField(field, value, current, number == declared);
      if (outcome == ima_arf_params::Outcome::stop || outcome == ima_arf_params::Outcome::last) return false;
    }
    return parsed;
  });
  // The pass being filled is not in the list yet, so it is added here, also when the reading broke
  // off inside it. The list can thus be shorter than the declared count.
  if (number > 0) p.passes.push_back(current);
  return stream;
}
