/*
 * Reads a parameter text file into a record and moves that record to and from raw bytes. readAscii
 * works in stages: readText loads the file under a size limit, parse walks its lines, and params
 * is replaced only once the whole file has parsed. Table data goes to TableReader, which takes its
 * lines from the same line reader as parse, so parse carries on after the last line the table
 * used. The parsing helpers return plain fault texts, and readAscii adds the line number and path.
 */
#include "OrvSharpenAdjustDPI.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "DroskPlatform.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvScanNumber.h"

namespace orv_sharpen_adjust_dpi {

const char *const kOrvSharpenAdjustDPIFile = "src\\libSharpenAdjust.orvane\\OrvSharpenAdjustDPI";
const char *const kReadAscii = "OrvSharpenAdjustDPI::readAscii";

// Exact names, "name = value" with its blanks, a line that does not scan
// stops the file (the class reports it).
constexpr OrvLinePolicy kLines{"OrvSharpenAdjustDPI", "readAscii", OrvLongLine::restIsNextLine, true, false, true,
                               OrvBadLine::refused};

// Fault texts start with a blank because readAscii appends them directly after the full stop of
// its own message.
const char *const kFormat = " Format is not 'paramName = paramValue'";

// Reads one table from the lines that follow (or, for an unnamed table,
// from `first` on); a fault's text, or null when the table read.
class TableReader {
 public:
  // Keeps a reference and a pointer, so both must outlive the reader, and the table needs room for
  // kEntries floats.
  TableReader(OrvLineReader &lines, float *table) : lines(lines), table(table) {}

  const char *read(const char *first) {
    if (first != nullptr)
      if (const char *fault = numbersOf(first)) return fault;
    char line[OrvLineReader::kLineBufferSize];
    // Stops as soon as 231 numbers are in, without touching the next line. Only the end of the
    // file may cut a table short; the entries not reached then keep what they held. Another
    // table's name before the 231st number is a fault, since its first word is no number.
    while (count < OrvSharpenAdjustParams::kEntries) {
      const OrvLineReader::Result result = lines.next(line);
      if (result == OrvLineReader::Result::broken) return " Bad stream status.";
      if (result == OrvLineReader::Result::end) return nullptr;
      if (const char *fault = numbersOf(line)) return fault;
    }
    return nullptr;
  }

 private:
  // The line's numbers, blank-separated, up to the first word that is no
  // number (which must not be the first).
  const char *numbersOf(const char *line) {
    // "0.5 1.5 note" stores two numbers and drops the rest of the line, while "note 0.5" is a
    // fault. A blank line adds nothing and is no fault.
    const char *at = line;
    const char *end = line + std::strlen(line);
    for (bool first = true;; first = false) {
      while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++at;
      if (at == end) return nullptr;
      float value = 0;
      // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
      const char *start = at != end && *at == '+' ? at + 1 : at;
      const std::from_chars_result scanned = std::from_chars(start, end, value);
      // A number out of float range sets ec and is treated like a word that is no number.
      if (scanned.ptr == start || scanned.ec != std::errc()) return first ? " Bad format in table data." : nullptr;
      // Checked before the store, so nothing is written past the table. It fires when the line
      // that fills the table holds more numbers than there are entries left.
      if (count >= OrvSharpenAdjustParams::kEntries) return " Table size is too large.";
      table[count++] = value;
      at = scanned.ptr;
    }
  }

  OrvLineReader &lines;
  float *table;
  std::int32_t count = 0;
};

// The file's text after the size checks, or the error.
OrvErrorPtr readText(const std::string &path, std::string &text) {
  const auto fail = [&](const std::string &message) {
    return OrvError::createFromString(301, kReadAscii, message, kOrvSharpenAdjustDPIFile, __LINE__);
  };
  // A file far beyond the limit is refused before it is read into memory.
  std::int64_t size = 0;
  // When the size can't be found out this check is skipped and the read decides.
  if (drosk_platform::fileSize(path, size) && size > static_cast<std::int64_t>(OrvSharpenAdjustDPI::kMaxFileBytes))
    return fail("The ShapenAdjust DPI file, '" + path + "', is too large.");
  switch (orvReadTextFile(path, text)) {
    case OrvTextFileStatus::read:
      break;
    case OrvTextFileStatus::noSize:
    case OrvTextFileStatus::cannotOpen:
      return fail("Can't open '" + path + "'.");
    case OrvTextFileStatus::tooLarge:
    case OrvTextFileStatus::cannotRead:
      return fail("Can't read '" + path + "'.");
  }
  // Checks the text actually read, which covers a file whose size was unknown above or that grew
  // in between. Exactly 10240 bytes still passes.
  if (text.size() > OrvSharpenAdjustDPI::kMaxFileBytes)
    return fail("The ShapenAdjust DPI file, '" + path + "', is too large.");
  if (text.empty()) return fail("Can't read '" + path + "'.");
  return orvNoError;
}

// Reads the lines into `record` (which starts at the defaults); the fault's
// text, empty when the file read.
std::string parse(OrvLineReader &lines, OrvSharpenAdjustParams &record) {
  bool low = false, normal = false, high = false;
  char line[OrvLineReader::kLineBufferSize];
  char name[OrvLineReader::kLineBufferSize];
  char value[OrvLineReader::kLineBufferSize];
  for (;;) {
    const OrvLineReader::Result result = lines.next(line);
    if (result == OrvLineReader::Result::broken) return " Bad stream status.";
    if (result == OrvLineReader::Result::end) break;
    name[0] = value[0] = '\0';
    // %255s stores up to 256 bytes with the terminator, so name and value need at least that much
    // room. The name runs to the first blank: "noiseWeight = 1" gives two items, but
    // "noiseWeight=1" gives one and ends as a format fault below. A line of numbers also gives one
    // item.
    const int items = std::sscanf(line, "%255s = %255s", name, value);
    if (items == 2) {
      const struct {
        const char *name;
        float *field;
      } weights[] = {{"contrastWeight", &record.contrastWeight}, {"noiseWeight", &record.noiseWeight},
                     {"sharpeningWeight", &record.sharpeningWeight}, {"fleshWeight", &record.fleshWeight},
                     {"lowThreshold", &record.lowThreshold},       {"highThreshold", &record.highThreshold}};
      for (const auto &weight : weights) {
        if (std::strcmp(name, weight.name) != 0) continue;
        if (!orvScanNumber(value, *weight.field)) return std::string(" Can't read float value for ") + weight.name + ".";
      }
      // A "name = value" line with an unknown name gets here too and is passed over without a
      // fault.
      continue;
    }
    if (items != 1) return kFormat;
    const struct {
      const char *name;
      float *table;
      bool *seen;
    } tables[] = {{"aLowSharpeningTbl", record.aLowSharpeningTbl, &low},
                  {"aNormalSharpeningTbl", record.aNormalSharpeningTbl, &normal},
                  {"aHighSharpeningTbl", record.aHighSharpeningTbl, &high}};
    bool named = false;
    for (const auto &table : tables) {
      if (std::strcmp(name, table.name) != 0) continue;
      named = true;
      TableReader reader(lines, table.table);
      // Null because the numbers start on the line after the name. A table named twice is filled
      // again from its first entry.
      if (const char *fault = reader.read(nullptr)) return fault;
      *table.seen = true;
    }
    if (named) continue;
    // Numbers without a name are the normal table.
    TableReader reader(lines, record.aNormalSharpeningTbl);
    // Reported as a format fault whatever the reader found, because a line that gets here may just
    // as well be a misspelt table name.
    if (reader.read(line) != nullptr) return kFormat;
    normal = true;
  }
  // The one table a file must have, as the other two fall back on it.
  if (!normal) return " Couldn't find aNormalSharpeningTbl.";
  // Done after the last line, so the tables may come in any order in the file.
  if (!low) std::memcpy(record.aLowSharpeningTbl, record.aNormalSharpeningTbl, sizeof record.aLowSharpeningTbl);
  if (!high) std::memcpy(record.aHighSharpeningTbl, record.aNormalSharpeningTbl, sizeof record.aHighSharpeningTbl);
  return std::string();
}

OrvErrorPtr nullBuffer(const char *function) {
  return OrvError::create(105, function, "pBytes parameter is NULL", kOrvSharpenAdjustDPIFile, __LINE__);
}

}  // namespace orv_sharpen_adjust_dpi

using orv_sharpen_adjust_dpi::kOrvSharpenAdjustDPIFile;

OrvSharpenAdjustDPI::OrvSharpenAdjustDPI() = default;
OrvSharpenAdjustDPI::OrvSharpenAdjustDPI(const OrvSharpenAdjustDPI &other) : OrvDPI(), params(other.params) {}
OrvSharpenAdjustDPI::OrvSharpenAdjustDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvSharpenAdjustDPI::~OrvSharpenAdjustDPI() = default;

OrvErrorPtr OrvSharpenAdjustDPI::readAscii(const std::string &path) {
  using namespace orv_sharpen_adjust_dpi;
  return orvGuard({kReadAscii, kOrvSharpenAdjustDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvErrorPtr error = readText(path, text); error != orvNoError) return error;
    std::istringstream stream(text);
    OrvLineReader lines(stream, kLines);
    OrvSharpenAdjustParams record;
    if (const std::string fault = parse(lines, record); !fault.empty())
      return OrvError::createFromString(
          301, kReadAscii, "Error on line " + std::to_string(lines.lines()) + " in '" + path + "'." + fault,
          kOrvSharpenAdjustDPIFile, __LINE__);
    // Parsing fills a separate record, so a fault halfway through can't leave params partly
    // changed.
    params = record;
    return orvNoError;
  });
}

std::ostream &OrvSharpenAdjustDPI::print(std::ostream &stream) {
  return stream << "\n# OrvSharpenAdjustDPI:\n" << params;
}

OrvDPI *OrvSharpenAdjustDPI::clone() {
  try {
    // nothrow turns only a failed allocation into null; the catch does the same for an exception
    // from the constructor. Callers have to check for null.
    return new (std::nothrow) OrvSharpenAdjustDPI(*this);
  } catch (...) {
    return nullptr;
  }
}

OrvErrorPtr OrvSharpenAdjustDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr) return orv_sharpen_adjust_dpi::nullBuffer("OrvSharpenAdjustDPI::copyToBytes");
  // The struct is copied as raw memory, so bytes must have room for all 2796 bytes that byteSize
  // reports. Reordering or resizing a field changes this image.
  std::memcpy(bytes, &params, sizeof params);
  return orvNoError;
}

OrvErrorPtr OrvSharpenAdjustDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr) return orv_sharpen_adjust_dpi::nullBuffer("OrvSharpenAdjustDPI::initializeFromBytes");
  // Takes the values as they are, with no range check; the bytes must have the layout copyToBytes
  // writes.
  std::memcpy(&params, bytes, sizeof params);
  return orvNoError;
}
