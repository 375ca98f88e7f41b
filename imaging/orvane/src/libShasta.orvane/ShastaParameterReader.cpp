/*
 * Matches a line's name against a table built from the settings' field list, and stores the value
 * through that field's accessor. Names starting with "pfd." are handed to the filter's reader
 * before the table is searched. The outcome is told twice, by `found` and by the returned error,
 * which is empty unless a value failed to scan.
 */
#include "ShastaParameterReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DroskError.h"
#include "orvScanKey.h"
#include "shastaIsKey.h"
#include "PfdParameterReader.h"

namespace shasta_parameter_reader {

const char *const kShastaParameterReaderFile = "src\\libShasta.orvane\\ShastaParameterReader";

enum class Form { text, i32, f64, boolean };

// `field` returns an untyped address, and `form` alone tells `store` what to cast it to. The two
// must agree, or the value is written through the wrong type.
struct Key {
  const char *name;
  Form form;
  void *(*field)(ShastaParams &);
};

// The list's `kind` must be an enumerator of Form; the type, tag and value are not used here. A
// lambda without captures converts to the plain function pointer in Key.
#define SHASTA_KEY(kind, type, name, tag, value) {#name, Form::kind, [](ShastaParams &p) -> void * { return &p.name; }},
const Key kKeys[] = {SHASTA_PARAMS_FIELDS(SHASTA_KEY)};
#undef SHASTA_KEY

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The key as the value scanner names it: without the family it belongs to.
std::string shortName(const char *name) {
  // Serves the error text only; matching uses the full name. "highlightcompblend" becomes
  // "compblend".
  for (const char *prefix : {"exthighlight", "extshadow", "highlight", "shadow", "black"}) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) == 0) return name + length;
  }
  return name;
}

bool scanTruth(const char *value) {
  char word[16] = {};
  // The width of 15 leaves room for the terminating zero in the 16-byte buffer.
  if (std::sscanf(value, "%15s", word) == 1) {
    for (char &c : word) c = lower(c);
    if (std::strcmp(word, "true") == 0) return true;
  }
  long number = 0;
  // Any non-zero number is true. "false", "yes" and an empty value do not scan as a number and
  // give false, so a boolean key never reports an error.
  return std::sscanf(value, "%ld", &number) == 1 && number != 0;
}

// Whether the value reads in the key's form; stores it when it does.
bool store(const Key &key, const char *value, ShastaParams &params) {
  void *const field = key.field(params);
  switch (key.form) {
    case Form::text:
      *static_cast<std::string *>(field) = orvTextToLineEnd(value);
      return true;
    case Form::i32: {
      long number = 0;
      // Scanning stops at the first character that does not fit, so "12.7" stores 12.
      if (std::sscanf(value, "%ld", &number) != 1) return false;
      *static_cast<std::int32_t *>(field) = static_cast<std::int32_t>(number);
      return true;
    }
    case Form::f64:
      // Writes directly into the field; when no number is read the field keeps its earlier value.
      return std::sscanf(value, "%lf", static_cast<double *>(field)) == 1;
    case Form::boolean:
      *static_cast<bool *>(field) = scanTruth(value);
      return true;
  }
  return false;
}

}  // namespace shasta_parameter_reader

using namespace shasta_parameter_reader;

ShastaParameterReader::~ShastaParameterReader() = default;

// The first matching key decides the line, and a failed scan does not go on to later keys.
DroskErrorRef ShastaParameterReader::scanOneLine(const char *line, int lineNumber, const char *name, const char *value,
                                                  int &found) {
  found = 0;
  if (std::strncmp(name, "pfd.", 4) == 0)
    return PfdParameterReader(&params->pfd).scanOneLine(line, lineNumber, name + 4, value, found);
  for (const Key &key : kKeys) {
    if (!shastaIsKey(name, key.name)) continue;
    if (store(key, value, *params)) {
      found = 1;
      return DroskErrorRef();
    }
    found = -1;
    DroskErrorRef error(new DroskError("fleshParameterReader::scanParameterT", static_cast<std::uint32_t>(-1),
                                       kShastaParameterReaderFile, __LINE__));
    error->appendMessage("Can't scan value for '" + shortName(name) + "'.");
    return error;
  }
  // No key matched: `found` is still 0 and the empty error lets the caller go on.
  return DroskErrorRef();
}

DroskErrorRef ShastaParameterReader::scanScalarParameter(const char *line, int lineNumber, const char *name,
                                                        const char *value, int &taken) {
  return scanOneLine(line, lineNumber, name, value, taken);
}
