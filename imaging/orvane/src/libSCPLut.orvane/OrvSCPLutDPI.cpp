/*
 * Holds a frame's table options and moves them between three forms: a text file of names and
 * values, the fields in memory, and a fixed 32-byte record. readAscii fills the fields line by
 * line and is where words and number ranges are checked. copyToBytes and initializeFromBytes share
 * one set of offsets and must change together. Copying, printing and both record methods list the
 * fields by hand, so a new field has to be added to each of them.
 */
#include "OrvSCPLutDPI.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_scp_lut_dpi {

const char *const kOrvSCPLutDPIFile = "src\\libSCPLut.orvane\\OrvSCPLutDPI";

// The words of a choice, by their value.
const char *const kOffsetWords[] = {"orv_scplut_scp_offset", "orv_scplut_dmin_pivot", "orv_scplut_zero_pivot"};
// The position in the array is the stored value: "orv_second_pass" is kept as 2.
const char *const kPassWords[] = {"orv_first_pass", "orv_lut_first_pass", "orv_second_pass"};

// Compares without regard to case; the casts keep characters above 127 within the range
// std::tolower accepts.
bool sameWord(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // True only when both words end together: "tru" against "true" leaves a terminator facing 'e'
  // and does not match.
  return *a == *b;
}

// The value of `word` among the three, or -1.
int choiceOf(const char *const (&words)[3], const char *word) {
  for (int i = 0; i < 3; ++i)
    if (sameWord(words[i], word)) return i;
  return -1;
}

// Copies bytes instead of casting the pointer, so the record needs no alignment. T fixes how many
// bytes are written, which is why the booleans are put as std::uint8_t.
template <class T>
void put(unsigned char *bytes, std::uint32_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

// The counterpart of put; T cannot be deduced here and must name the width that was written.
template <class T>
T take(const unsigned char *bytes, std::uint32_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

}  // namespace orv_scp_lut_dpi

using orv_scp_lut_dpi::choiceOf;
using orv_scp_lut_dpi::kOrvSCPLutDPIFile;
using orv_scp_lut_dpi::sameWord;

OrvSCPLutDPI::OrvSCPLutDPI() = default;

OrvSCPLutDPI::OrvSCPLutDPI(const std::string &path) { setStatus(readAscii(path)); }

// The fields first take their in-class defaults, then the assignment copies them, so operator= is
// the one list of fields to keep up to date for copies.
OrvSCPLutDPI::OrvSCPLutDPI(const OrvSCPLutDPI &other) : OrvDPI(other) { *this = other; }

// A field left out here would show its default in copies and clones, with no error to point at it.
OrvSCPLutDPI &OrvSCPLutDPI::operator=(const OrvSCPLutDPI &other) {
  OrvDPI::operator=(other);
  m_modifyDmin = other.m_modifyDmin;
  m_offsetOption = other.m_offsetOption;
  m_useSCPLut = other.m_useSCPLut;
  m_runSCPAfterLut = other.m_runSCPAfterLut;
  m_visualWeighting = other.m_visualWeighting;
  m_ntdChoice = other.m_ntdChoice;
  m_ctdChoice = other.m_ctdChoice;
  m_proportionalCorrection = other.m_proportionalCorrection;
  m_slopeDeltaThreshold = other.m_slopeDeltaThreshold;
  return *this;
}

OrvSCPLutDPI::~OrvSCPLutDPI() = default;

// Does not reset the record first: a key the file leaves out keeps the value the field had before
// the call. The error is only returned here; the constructor that takes a path makes it the
// status.
OrvErrorPtr OrvSCPLutDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvSCPLutDPI::readAscii", kOrvSCPLutDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, orvSCPLutDpiLines, kOrvSCPLutDPIFile,
        [&](OrvLineReader &, const char *, const char *name, const char *value) -> OrvErrorPtr {
          const auto is = [&](const char *key) { return sameWord(name, key); };
          // Any word other than "true" counts as false, so "1" or "yes" switches an option off
          // without an error.
          const auto yes = [&] { return sameWord(value, "true"); };
          if (is("modifydmin")) {
            m_modifyDmin = yes();
          } else if (is("usescplut")) {
            m_useSCPLut = yes();
          } else if (is("runscpafterlut")) {
            m_runSCPAfterLut = yes();
          } else if (is("visualweighting")) {
            m_visualWeighting = yes();
          } else if (is("offsetoption")) {
            // An unknown word leaves the offset option as it was, unlike the two pass choices
            // below, which go back to 0.
            if (const int choice = choiceOf(orv_scp_lut_dpi::kOffsetWords, value); choice >= 0)
              m_offsetOption = static_cast<std::int16_t>(choice);
          } else if (is("ntdchoice") || is("ctdchoice")) {
            const int choice = choiceOf(orv_scp_lut_dpi::kPassWords, value);
            (is("ntdchoice") ? m_ntdChoice : m_ctdChoice) = static_cast<std::int16_t>(choice < 0 ? 0 : choice);
          } else if (is("proportionalcorrection") || is("slopedeltathreshold")) {
            const bool proportional = is("proportionalcorrection");
            double number = 0.0;
            // Text that does not start with a number is passed over and the field keeps its value;
            // "1.5x" reads as 1.5.
            if (std::sscanf(value, "%lf", &number) != 1) return orvNoError;
            // Written so that a value that is not a number is refused too.
            if (!(number >= 0.0 && number <= 2.0))
              return OrvError::create(104, "OrvSCPLutDPI::readAscii",
                                      proportional ? "proportionalCorrection not in range [0,2]."
                                                   : "slopeDeltaThreshold not in range [0,2].",
                                      kOrvSCPLutDPIFile, __LINE__);
            (proportional ? m_proportionalCorrection : m_slopeDeltaThreshold) = number;
          } else {
            // An unknown key is an error, so a misspelt name is reported instead of leaving its
            // option at the default.
            return OrvError::createFromString(301, "OrvSCPLutDPI::readAscii",
                                              "Error during OrvSCPLutDPI::readAscii() for DPI " + path,
                                              kOrvSCPLutDPIFile, __LINE__);
          }
          return orvNoError;
        });
  });
}

// The capability's dump contains this text and its test compares parts of it literally, so order
// and spacing matter. int{} prints the booleans as digits whatever the stream's boolalpha setting.
std::ostream &OrvSCPLutDPI::print(std::ostream &stream) {
  return stream << "OrvSCPLutDPI:\n"
                << "  m_useSCPLut = " << int{m_useSCPLut} << "\n"
                << "  m_modifyDmin = " << int{m_modifyDmin} << "\n"
                << "  m_offsetOption = " << m_offsetOption << "\n"
                << "  m_runSCPAfterLut = " << int{m_runSCPAfterLut} << "\n"
                << "  m_visualWeighting = " << int{m_visualWeighting} << "\n"
                << "  m_proportionalCorrection = " << m_proportionalCorrection << "\n"
                << "  m_slopeDeltaThreshold = " << m_slopeDeltaThreshold << "\n"
                << "  m_ntdChoice = " << m_ntdChoice << "\n"
                << "  m_ctdChoice = " << m_ctdChoice << "\n";
}

// The copy is allocated with new and belongs to the caller.
OrvDPI *OrvSCPLutDPI::clone() { return new OrvSCPLutDPI(*this); }

// The buffer must hold at least kByteSize bytes. Bytes 1, 7 and 12 to 15 are padding that keeps
// each value at a multiple of its own size; the last double fills bytes 24 to 31.
OrvErrorPtr OrvSCPLutDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSCPLutDPI::copyToBytes", "pBytes parameter is NULL", kOrvSCPLutDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  // Clearing first gives the padding a fixed value, so equal options give equal records.
  std::memset(out, 0, kByteSize);
  using orv_scp_lut_dpi::put;
  put<std::uint8_t>(out, 0, m_modifyDmin);
  put(out, 2, m_offsetOption);
  put<std::uint8_t>(out, 4, m_useSCPLut);
  put<std::uint8_t>(out, 5, m_runSCPAfterLut);
  put<std::uint8_t>(out, 6, m_visualWeighting);
  put(out, 8, m_ntdChoice);
  put(out, 10, m_ctdChoice);
  put(out, 16, m_proportionalCorrection);
  put(out, 24, m_slopeDeltaThreshold);
  return orvNoError;
}

// Replaces the nine fields only; the status and the base class part stay as they are.
OrvErrorPtr OrvSCPLutDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvSCPLutDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvSCPLutDPIFile,
                            __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  using orv_scp_lut_dpi::take;
  // Comparing with 0 turns any nonzero byte into true, so the bool never receives a raw byte
  // value.
  m_modifyDmin = take<std::uint8_t>(in, 0) != 0;
  m_offsetOption = take<std::int16_t>(in, 2);
  m_useSCPLut = take<std::uint8_t>(in, 4) != 0;
  m_runSCPAfterLut = take<std::uint8_t>(in, 5) != 0;
  m_visualWeighting = take<std::uint8_t>(in, 6) != 0;
  m_ntdChoice = take<std::int16_t>(in, 8);
  m_ctdChoice = take<std::int16_t>(in, 10);
  m_proportionalCorrection = take<double>(in, 16);
  m_slopeDeltaThreshold = take<double>(in, 24);
  return orvNoError;
}

std::uint32_t OrvSCPLutDPI::byteSize() { return kByteSize; }
