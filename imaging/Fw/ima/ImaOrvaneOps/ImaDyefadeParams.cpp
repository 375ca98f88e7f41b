/*
 * Compares, writes and reads the dye-fade values by walking two tables of keys and member
 * pointers. Because all three operations share the tables, a member added to the record must get
 * an entry, or it would be ignored by comparison and lost on saving. Writing picks the shortest of
 * two float precisions that restores the value; reading looks each key up and scans the text by
 * the type of the member found. Order in the tables sets the order of the written lines but does
 * not matter for reading.
 */
#include "ImaDyefadeParams.h"
#include "imaReadNameValueLines.h"

#include <charconv>
#include <cstring>
#include <string>

namespace ima_dyefade_params {

using P = ImaDyefadeParams;

// One field of the text form: its key and where it lives; exactly one of
// the member pointers is set.
struct Field {
  const char *key;
  // The pointer that is not null also tells the type, and so how the value is compared, written
  // and scanned.
  float P::*real;
  std::int32_t P::*whole;
  std::int16_t P::*narrow;
  bool P::*flag;
};

// Shortens the entries of float members, which make up most of the table.
constexpr Field real(const char *key, float P::*m) { return {key, m, nullptr, nullptr, nullptr}; }

// The written order of the fields (the record's own order differs).
const Field kFields[] = {
    real("redSlope", &P::redSlope),
    real("redOffset", &P::redOffset),
    real("greenSlope", &P::greenSlope),
    real("greenOffset", &P::greenOffset),
    real("blueSlope", &P::blueSlope),
    real("blueOffset", &P::blueOffset),
    {"bNeutralPlusSat", nullptr, nullptr, nullptr, &P::bNeutralPlusSat},
    real("blackOffset", &P::blackOffset),
    real("whiteGain", &P::whiteGain),
    real("neutralGamma", &P::neutralGamma),
    real("toneColorFactor", &P::toneColorFactor),
    real("satLpfSigma", &P::satLpfSigma),
    {"satLpfSize", nullptr, &P::satLpfSize, nullptr, nullptr},
    real("satMatrixCoeff", &P::satMatrixCoeff),
    {"maxValue", nullptr, nullptr, &P::maxValue, nullptr},
    real("gamma", &P::gamma),
    real("scale", &P::scale),
    real("mxbModifierValue", &P::mxbModifierValue),
    real("autoGoRedLo", &P::autoGoRedLo),
    real("autoRedHi", &P::autoRedHi),
    real("autoGoGrnLo", &P::autoGoGrnLo),
    real("autoGrnHi", &P::autoGrnHi),
    real("autoGoBluLo", &P::autoGoBluLo),
    real("autoBluHi", &P::autoBluHi),
    real("minLowEndRGBMean", &P::minLowEndRGBMean),
    real("param8_0", &P::param8_0),
    real("param5_2", &P::param5_2),
    real("param5_3", &P::param5_3),
    real("param5_4", &P::param5_4),
    real("variCurveR0", &P::variCurveR0),
    real("variCurveR1", &P::variCurveR1),
    real("variCurveR2", &P::variCurveR2),
    real("variCurveR3", &P::variCurveR3),
    real("variCurveG0", &P::variCurveG0),
    real("variCurveG1", &P::variCurveG1),
    real("variCurveG2", &P::variCurveG2),
    real("variCurveG3", &P::variCurveG3),
    real("variCurveB0", &P::variCurveB0),
    real("variCurveB1", &P::variCurveB1),
    real("variCurveB2", &P::variCurveB2),
    real("variCurveB3", &P::variCurveB3),
};

// The curves' white levels, written after the others and only when one of
// them is not at the top of the scale, so that texts written before they
// existed read back to the same values.
const Field kTopFields[] = {
    real("variCurveRedTop", &P::variCurveRedTop),
    real("variCurveGrnTop", &P::variCurveGrnTop),
    real("variCurveBluTop", &P::variCurveBluTop),
};

// Compares with a fresh record, so the defaults stay in one place. With one level at 250 and two
// at 255 the result is true, and all three lines are written.
bool topsSet(const P &p) {
  const P defaults;
  for (const Field &field : kTopFields)
    if (!(p.*field.real == defaults.*field.real)) return true;
  return false;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; the text must keep the sign too.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Six significant digits as a stream writes them by default, or nine where
// six would not read back to the same float.
std::string floatText(float value) {
  char text[64];
  for (const int digits : {6, 9}) {
    // For 0.84932f six digits give "0.84932", which reads back to the same bits and is used. For
    // one third they give "0.333333", which does not, so the second pass writes "0.333333343".
    // Both conversions ignore the locale, so the decimal sign is always a point.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    float back = 0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, back);
    // Nine significant digits are enough to tell any two floats apart, so the second pass needs no
    // check.
    if (digits == 9 || (read.ec == std::errc() && sameBits(back, value))) return std::string(text, written.ptr);
  }
  return std::string();
}

// A leading number is enough, as a C scan reads it; a leading '+' is
// allowed.
template <class T>
bool scanNumber(const std::string &text, T &out) {
  const char *first = text.c_str(), *last = first + text.size();
  // from_chars does not accept a plus sign itself, so it is stepped over.
  if (first != last && *first == '+') ++first;
  T value{};
  const std::from_chars_result read = std::from_chars(first, last, value);
  // Text with no number at its start fails, and so does a number out of the type's range: "70000"
  // for the 16-bit maxValue is refused, not wrapped. The output is assigned only after this test,
  // so a failed scan leaves the field as it was. "12abc" gives 12.
  if (read.ptr == first || read.ec != std::errc()) return false;
  out = value;
  return true;
}

// The word must be given in lower case, as only the text is folded. Just the start has to match,
// and only ASCII letters are folded, whatever the locale.
bool startsWithBlind(const std::string &text, const char *word) {
  const std::size_t n = std::strlen(word);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool scanFlag(const std::string &text, bool &out) {
  // The comma expression stores the flag and then returns true for a successful scan; the returned
  // value is not the flag itself.
  if (startsWithBlind(text, "true")) return out = true, true;
  if (startsWithBlind(text, "false")) return out = false, true;
  std::int32_t number = 0;
  if (!scanNumber(text, number)) return false;
  // Texts that use numbers for flags are accepted too: "0" is false, "2" is true.
  out = number != 0;
  return true;
}

// False when the value does not scan; an unknown key is no failure.
bool readField(P &p, const std::string &key, const std::string &value) {
  // This table holds float entries only, so the pointer is used without a test; an entry of
  // another type would break this loop and the others over the table.
  for (const Field &field : kTopFields)
    if (key == field.key) return scanNumber(value, p.*field.real);
  for (const Field &field : kFields) {
    if (key != field.key) continue;
    if (field.real != nullptr) return scanNumber(value, p.*field.real);
    if (field.whole != nullptr) return scanNumber(value, p.*field.whole);
    if (field.narrow != nullptr) return scanNumber(value, p.*field.narrow);
    // With the other three pointers null, the flag must be the one that is set.
    return scanFlag(value, p.*field.flag);
  }
  return true;
}

}  // namespace ima_dyefade_params

bool operator==(const ImaDyefadeParams &a, const ImaDyefadeParams &b) {
  for (const ima_dyefade_params::Field &field : ima_dyefade_params::kFields) {
    // Written as a negated == so that a NaN counts as different, which makes a record holding one
    // unequal even to itself.
    if (field.real != nullptr && !(a.*field.real == b.*field.real)) return false;
    if (field.whole != nullptr && a.*field.whole != b.*field.whole) return false;
    if (field.narrow != nullptr && a.*field.narrow != b.*field.narrow) return false;
    if (field.flag != nullptr && a.*field.flag != b.*field.flag) return false;
  }
  for (const ima_dyefade_params::Field &field : ima_dyefade_params::kTopFields)
    if (!(a.*field.real == b.*field.real)) return false;
  return true;
}

// Numbers are turned into strings before they reach the stream, so its precision and number format
// do not alter the saved text. The title line starts with '#', which the reader skips.
std::ostream &operator<<(std::ostream &stream, const ImaDyefadeParams &p) {
  stream << "# ImaDyefadeParams:\n";
  for (const ima_dyefade_params::Field &field : ima_dyefade_params::kFields) {
    stream << field.key << " = ";
    if (field.real != nullptr)
      stream << ima_dyefade_params::floatText(p.*field.real);
    else if (field.whole != nullptr)
      stream << std::to_string(p.*field.whole);
    else if (field.narrow != nullptr)
      stream << std::to_string(p.*field.narrow);
    else
      stream << (p.*field.flag ? "true" : "false");
    stream << "\n";
  }
  // The lines are left out when all three levels are at their defaults, so a reader gets them back
  // only if its record starts with those defaults.
  if (ima_dyefade_params::topsSet(p))
    for (const ima_dyefade_params::Field &field : ima_dyefade_params::kTopFields)
      stream << field.key << " = " << ima_dyefade_params::floatText(p.*field.real) << "\n";
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaDyefadeParams &p) {
  // The record is not reset first: a key absent from the text keeps the value it had, and a key
  // given twice ends with the later value. Read into a fresh record to get just what was saved.
  imaReadNameValueLines(stream, [&p](const std::string &name, const std::string &value) {
    return ima_dyefade_params::readField(p, name, value);
  });
  return stream;
}
