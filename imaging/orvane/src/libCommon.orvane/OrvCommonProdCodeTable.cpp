#include "OrvCommonProdCodeTable.h"

#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvLineReader.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_common_prod_code_table {

const char *const kOrvCommonProdCodeTableFile = "src\\libCommon.orvane\\OrvCommonProdCodeTable";
const char *const kInitialize = "OrvCommonProdCodeTable::initialize";
const char *const kFileName = "common-ProdCodeTable.dpi";

struct State {
  DroskMutex lock;
  std::atomic<bool> loaded{false};
  std::unique_ptr<std::int16_t[]> table;
};

DroskProcessWide<State> state;

bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r'; }

// A field as a decimal integer the way atoi reads it (a sign, then digits;
// no number reads as 0, a number past 32 bits stops growing), kept to 16
// bits as a signed 16-bit store keeps it. Written out so that the emulated
// build needs no number parsing of the runtime.
std::int16_t fieldValue(const char *field, const char *end) {
  bool negative = false;
  if (field < end && (*field == '+' || *field == '-')) negative = *field++ == '-';
  std::int64_t value = 0;
  for (; field < end && *field >= '0' && *field <= '9'; ++field)
    if (value <= INT_MAX) value = value * 10 + (*field - '0');
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu));
}

}  // namespace orv_common_prod_code_table

using orv_common_prod_code_table::kInitialize;
using orv_common_prod_code_table::kOrvCommonProdCodeTableFile;

void OrvCommonProdCodeTable::readRow(const char *line, std::int16_t *row) {
  std::int32_t column = 0;
  for (const char *c = line; *c != '\0' && column < kGenCodes;) {
    if (orv_common_prod_code_table::isSeparator(*c)) {
      ++c;
      continue;
    }
    const char *end = c;
    while (*end != '\0' && !orv_common_prod_code_table::isSeparator(*end)) ++end;
    row[column++] = orv_common_prod_code_table::fieldValue(c, end);
    c = end;
  }
}

void OrvCommonProdCodeTable::readRows(std::istream &text, std::int16_t *table) {
  char line[OrvLineReader::kLineBufferSize];
  OrvLineReader lines(text, orvProdCodeTableLines);
  for (std::int32_t row = 0; row < kProductCodes && lines.next(line) == OrvLineReader::Result::line; ++row)
    readRow(line, table + row * kGenCodes);
}

std::int16_t OrvCommonProdCodeTable::lookUp(const std::int16_t *table, std::int32_t productCode,
                                            std::int32_t genCode) {
  if (table == nullptr || productCode < 0 || productCode >= kProductCodes || genCode < 0 || genCode >= kGenCodes)
    return 0;
  return table[productCode * kGenCodes + genCode];
}

OrvErrorPtr OrvCommonProdCodeTable::initialize() {
  auto &shared = orv_common_prod_code_table::state.get();
  DroskMutexLock held(&shared.lock);
  if (shared.loaded.load(std::memory_order_acquire)) return orvNoError;
  return orvGuard({kInitialize, kOrvCommonProdCodeTableFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, kInitialize, "Can't find install directory!", kOrvCommonProdCodeTableFile, __LINE__);
    const std::string path = orvParameterFolder("common") + orv_common_prod_code_table::kFileName;
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, kInitialize, "Can't open '" + path + "'.", kOrvCommonProdCodeTableFile,
                                        __LINE__);
    std::unique_ptr<std::int16_t[]> table(new (std::nothrow) std::int16_t[kEntries]());
    if (!table)
      return OrvError::create(202, kInitialize, "Failure allocating memory for ProdCodeTable",
                              kOrvCommonProdCodeTableFile, __LINE__);
    std::istringstream stream(text);
    readRows(stream, table.get());
    shared.table = std::move(table);
    shared.loaded.store(true, std::memory_order_release);
    return orvNoError;
  });
}

std::int16_t OrvCommonProdCodeTable::getValue(std::int32_t productCode, std::int32_t genCode) {
  auto &shared = orv_common_prod_code_table::state.get();
  DroskMutexLock held(&shared.lock);
  if (!shared.loaded.load(std::memory_order_acquire)) initialize();
  return lookUp(shared.table.get(), productCode, genCode);
}

void OrvCommonProdCodeTable::unload() {
  auto &shared = orv_common_prod_code_table::state.get();
  DroskMutexLock held(&shared.lock);
  shared.loaded.store(false, std::memory_order_release);
  shared.table.reset();
}
