/*
 * Holds a counted array of doubles and converts it between text, a byte image and memory. The path
 * constructor reads the whole file and passes it to operator>>, which reports failures through the
 * table's status. The cache form is written by copyToBytes into a buffer of byteSize() bytes and
 * read back by initializeFromBytes. Throughout, numEntries becomes positive only after the array
 * exists, and clear resets both together.
 */
#include "OrvCondProbTableDPI.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_cond_prob_table_dpi {

const char *const kOrvCondProbTableDPIFile = "src\\libFlesh.orvane\\OrvCondProbTableDPI";
const char *const kReader = "operator>>(istream &is, OrvCondProbTableDPI &dpi)";
const char *const kNoMemory = "Failed when allocating probability table";

// The line's tokens, split at blanks, tabs, "=", "," and line ends.
std::vector<std::string> tokensOf(const char *line) {
  std::vector<std::string> tokens;
  std::string token;
  for (const char *c = line;; ++c) {
    // The terminator counts as a separator, so the last token is stored before the return below.
    // The line "size = 3" gives "size" and "3", as runs of separators produce no empty tokens.
    const bool separator = *c == '\0' || std::strchr(" \t=,\r\n", *c) != nullptr;
    if (!separator) {
      token += *c;
      continue;
    }
    if (!token.empty()) tokens.push_back(token);
    token.clear();
    if (*c == '\0') return tokens;
  }
}

// An optionally signed decimal integer from the start of the token (0
// without digits); values beyond 32 bits are held at its limits.
std::int32_t countOf(const std::string &token) {
  // Parsing in 64 bits lets a value such as 3000000000 be recognised as too large and held at
  // INT32_MAX instead of wrapping.
  const long long value = std::strtoll(token.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// memcpy is used because the offsets need not suit the type: the doubles of the byte image start
// at byte 4.
template <class T>
void put(unsigned char *bytes, std::size_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace orv_cond_prob_table_dpi

using orv_cond_prob_table_dpi::kNoMemory;
using orv_cond_prob_table_dpi::kOrvCondProbTableDPIFile;
using orv_cond_prob_table_dpi::kReader;

OrvCondProbTableDPI::OrvCondProbTableDPI() = default;

OrvCondProbTableDPI::OrvCondProbTableDPI(const std::string &path) {
  setStatus(
      orvGuard({"OrvCondProbTableDPI::OrvCondProbTableDPI", kOrvCondProbTableDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
        std::string text;
        if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
          return OrvError::createFromString(301, "OrvCondProbTableDPI::OrvCondProbTableDPI",
                                            "Can't open '" + path + "' for reading.", kOrvCondProbTableDPIFile,
                                            __LINE__);
        std::istringstream stream(text);
        // The operator stores any failure in this object; the guarded block then returns that same
        // status to setStatus.
        stream >> *this;
        return getError();
      }));
}

// The assignment makes the deep copy of the values; the base class copy alone would leave this
// table empty.
OrvCondProbTableDPI::OrvCondProbTableDPI(const OrvCondProbTableDPI &other) : OrvDPI(other) { *this = other; }

OrvCondProbTableDPI &OrvCondProbTableDPI::operator=(const OrvCondProbTableDPI &other) {
  // Without this test, clear() would free the very values about to be copied.
  if (this == &other) return *this;
  OrvDPI::operator=(other);
  clear();
  if (other.numEntries <= 0 || !other.values) return *this;
  // A failed allocation leaves an empty table with status 202 instead of throwing, because
  // numEntries is still 0 here.
  values.reset(new (std::nothrow) double[static_cast<std::size_t>(other.numEntries)]);
  if (!values) {
    setStatus(OrvError::create(202, "OrvCondProbTableDPI::operator=", kNoMemory, kOrvCondProbTableDPIFile, __LINE__));
    return *this;
  }
  numEntries = other.numEntries;
  std::memcpy(values.get(), other.values.get(), sizeof(double) * static_cast<std::size_t>(numEntries));
  return *this;
}

OrvCondProbTableDPI::~OrvCondProbTableDPI() { clear(); }

void OrvCondProbTableDPI::clear() {
  values.reset();
  numEntries = 0;
}

// Reads line by line: a size line allocates the table, and a vals line consumes the rest of the
// text and ends the read. Errors are put in the table's status, so callers should look there and
// not at the stream.
std::istream &operator>>(std::istream &stream, OrvCondProbTableDPI &table) {
  using orv_cond_prob_table_dpi::tokensOf;
  const auto fail = [&](std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
    table.setStatus(OrvError::createFromString(code, function, message, kOrvCondProbTableDPIFile, line));
  };
  char line[OrvLineReader::kLineBufferSize];
  OrvLineReader lines(stream, orvCondProbTableLines);
  bool sized = false;
  while (lines.next(line) == OrvLineReader::Result::line) {
    std::vector<std::string> tokens = tokensOf(line);
    if (tokens.empty()) {
      fail(301, "OrvCondProbTableDPI::operator>> ", "Syntax error in DPI ", __LINE__);
      return stream;
    }
    std::string keyword = tokens[0];
    // Keywords match in any case. The cast to unsigned char is required, since std::tolower is
    // undefined for negative values other than EOF.
    for (char &c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (keyword == "size") {
      if (tokens.size() < 2) {
        fail(301, "OrvCondProbTableDPI::operator>> ", "Syntax error in DPI ", __LINE__);
        return stream;
      }
      // A repeated size line starts over with a new array and drops the earlier one.
      table.clear();
      const std::int32_t count = orv_cond_prob_table_dpi::countOf(tokens[1]);
      // A negative size is no table that memory could hold.
      if (count < 0) {
        fail(202, kReader, kNoMemory, __LINE__);
        return stream;
      }
      if (count > 0) {
        // The trailing parentheses zero the array, so entries the text does not supply read as
        // 0.0.
        table.values.reset(new (std::nothrow) double[static_cast<std::size_t>(count)]());
        if (!table.values) {
          fail(202, kReader, kNoMemory, __LINE__);
          return stream;
        }
      }
      table.numEntries = count;
      // Kept apart from numEntries because a size of 0 is valid and must still allow a vals line.
      sized = true;
    } else if (keyword == "vals") {
      if (!sized) {
        table.clear();
        fail(301, kReader, "Error reading file", __LINE__);
        return stream;
      }
      // Values start on the line after the keyword. With size 3, the text "0.1 0.2" gives 0.1,
      // 0.2, 0.0, while a fourth value would be ignored. A token that is not a number is stored as
      // 0.0.
      std::int32_t filled = 0;
      while (lines.next(line) == OrvLineReader::Result::line)
        for (const std::string &token : tokensOf(line))
          if (filled < table.numEntries) table.values[filled++] = std::strtod(token.c_str(), nullptr);
      return stream;
    } else {
      table.clear();
      fail(301, kReader, std::string("Unrecognized keyword in DPI at line: ") + line, __LINE__);
      return stream;
    }
  }
  return stream;
}

std::ostream &OrvCondProbTableDPI::print(std::ostream &stream) {
  stream << "\n[condProb Table] numEntries: " << numEntries;
  for (std::int32_t i = 0; i < numEntries && values; ++i) {
    // Also true for i = 0, which ends the heading line before the first value.
    if (i % 8 == 0) stream << "\n";
    stream << " " << values[i];
  }
  return stream << "\n";
}

// The caller owns the new object. If its array cannot be allocated, the copy is empty and carries
// the error as its status.
OrvDPI *OrvCondProbTableDPI::clone() { return new OrvCondProbTableDPI(*this); }

// The buffer must have room for byteSize() bytes. Three entries take 28: the count at 0 and the
// values at 4, 12 and 20.
OrvErrorPtr OrvCondProbTableDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvCondProbTableDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvCondProbTableDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  orv_cond_prob_table_dpi::put(out, 0, numEntries);
  for (std::int32_t i = 0; i < numEntries && values; ++i) orv_cond_prob_table_dpi::put(out, 4 + 8 * i, values[i]);
  return orvNoError;
}

// The buffer must hold the count and all the values it announces, as no length is passed. A null
// pointer leaves the table as it was, whereas a later failure leaves it empty. An empty table's
// image, with count 0, is refused here although copyToBytes can write it.
OrvErrorPtr OrvCondProbTableDPI::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvCondProbTableDPI::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", kOrvCondProbTableDPIFile, __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  std::int32_t count = 0;
  std::memcpy(&count, in, 4);
  clear();
  if (count <= 0)
    return OrvError::create(202, function, "CondProbTable does not have a positive number of entries.",
                            kOrvCondProbTableDPIFile, __LINE__);
  values.reset(new (std::nothrow) double[static_cast<std::size_t>(count)]);
  if (!values)
    return OrvError::create(202, function, "Failed when allocating table.", kOrvCondProbTableDPIFile, __LINE__);
  numEntries = count;
  std::memcpy(values.get(), in + 4, sizeof(double) * static_cast<std::size_t>(count));
  return orvNoError;
}

// An empty table still needs the 4 bytes of its count.
std::uint32_t OrvCondProbTableDPI::byteSize() { return 4 + 8 * static_cast<std::uint32_t>(numEntries > 0 ? numEntries : 0); }
