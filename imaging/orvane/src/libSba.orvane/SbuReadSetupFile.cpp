#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "DroskPlatformFileStart.h"
#include "SbaCodes.h"
#include "SbaEntries.h"
#include "SbaParams.h"
#include "sbaFosParamsOf.h"
#include "sbaPrefsRecordOf.h"

namespace sbu_read_setup_file {

// A setup file is a page of text; anything much larger is not one.
constexpr std::size_t kMostBytes = 65536;
constexpr std::int32_t kSectorWords = 24;
constexpr std::size_t kTableBytes = 50 * 83;

// The keys a setup file gives, with the number of 16-bit values each takes.
struct Key {
  const char *name;
  std::int32_t count;
  std::size_t offset;
};

const Key kKeys[] = {
    {"fpo", 3, offsetof(SbaParams, fpo)},
    {"fpa", 3, offsetof(SbaParams, fpa)},
    {"neu", 3, offsetof(SbaParams, neu)},
    {"neo", 3, offsetof(SbaParams, neo)},
    {"dmd", 3, offsetof(SbaParams, dmd)},
    {"pcls", 1, offsetof(SbaParams, pcls)},
    {"pcwf", 1, offsetof(SbaParams, pcwf)},
    {"ix_pcwf", 1, offsetof(SbaParams, ix_pcwf)},
    {"nonflashadj", 1, offsetof(SbaParams, nonFlashAdj)},
    {"fmt", 1, offsetof(SbaParams, fmt)},
    {"cmm", 1, offsetof(SbaParams, cmm)},
    {"fog", 1, offsetof(SbaParams, fog)},
    {"fxr", 1, offsetof(SbaParams, fxr)},
    {"blk", 1, offsetof(SbaParams, blk)},
    {"bxr", 1, offsetof(SbaParams, bxr)},
    {"ll1", 1, offsetof(SbaParams, ll1)},
    {"ll2", 1, offsetof(SbaParams, ll2)},
    {"mff", 1, offsetof(SbaParams, mff)},
    {"orderfpolowsatlimit", 1, offsetof(SbaParams, orderFpoLowSatLimit)},
    {"orderfpohighsatlimit", 1, offsetof(SbaParams, orderFpoHighSatLimit)},
    {"orderfpominweight", 1, offsetof(SbaParams, orderFpoMinWeight)},
    {"orderfpomaxweight", 1, offsetof(SbaParams, orderFpoMaxWeight)},
    {"orderfpouseexpandedsatlimit", 1, offsetof(SbaParams, orderFpoUseExpandedSatLimit)},
    {"neutralbutton", 1, offsetof(SbaParams, neutralButton)},
    {"neutralbalancepoint", 1, offsetof(SbaParams, neutralBalancePoint)},
};

struct Setup {
  SbaParams params;
  std::int16_t sectors[kSectorWords + 4];  // six sectors and four zero words
  bool hasSectors;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A word of the text: [begin, end).
struct Word {
  const char *begin;
  const char *end;
};

// The next word at or after `at` before `end`; false when none is left.
bool nextWord(const char *&at, const char *end, Word &word) {
  while (at < end && isBlank(*at)) ++at;
  if (at == end) return false;
  word.begin = at;
  while (at < end && !isBlank(*at)) ++at;
  word.end = at;
  return true;
}

// A whole signed decimal integer within the 16-bit range.
bool shortOf(const Word &word, std::int16_t &out) {
  const char *at = word.begin;
  const bool negative = at < word.end && *at == '-';
  if (at < word.end && (*at == '-' || *at == '+')) ++at;
  if (at == word.end) return false;
  std::int32_t value = 0;
  for (; at < word.end; ++at) {
    if (*at < '0' || *at > '9') return false;
    value = value * 10 + (*at - '0');
    if (value > 32768) return false;
  }
  if (negative) value = -value;
  if (value > 32767) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

// A decimal real: sign, digits with an optional point, an optional exponent.
// The digits make an exact integer that one multiplication or division by an
// exact power of ten scales, so both builds read the same double.
bool realOf(const Word &word, double &out) {
  const char *at = word.begin;
  const bool negative = at < word.end && *at == '-';
  if (at < word.end && (*at == '-' || *at == '+')) ++at;
  std::int64_t digits = 0;
  std::int32_t count = 0, scale = 0;
  bool point = false;
  for (; at < word.end && ((*at >= '0' && *at <= '9') || (*at == '.' && !point)); ++at) {
    if (*at == '.') {
      point = true;
      continue;
    }
    if (++count > 15) return false;
    digits = digits * 10 + (*at - '0');
    if (point) --scale;
  }
  if (count == 0) return false;
  if (at < word.end && (*at == 'e' || *at == 'E')) {
    Word exponent{at + 1, word.end};
    std::int16_t e = 0;
    if (!shortOf(exponent, e)) return false;
    scale += e;
    at = word.end;
  }
  if (at != word.end || scale > 22 || scale < -22) return false;
  double power = 1.0;
  for (std::int32_t i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10.0;
  double value = scale < 0 ? static_cast<double>(digits) / power : static_cast<double>(digits) * power;
  out = negative ? -value : value;
  return true;
}

bool nameIs(const Word &name, const char *key) {
  const std::size_t n = static_cast<std::size_t>(name.end - name.begin);
  if (std::strlen(key) != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = name.begin[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != key[i]) return false;
  }
  return true;
}

// `count` 16-bit values from the value text; extra words are ignored.
bool shortsOf(const char *at, const char *end, std::int32_t count, std::int16_t *out) {
  Word word{};
  for (std::int32_t i = 0; i < count; ++i)
    if (!nextWord(at, end, word) || !shortOf(word, out[i])) return false;
  return true;
}

// One line: "name = value", a "#" starting a comment. Names none of the
// keys are passed over, like the parameter file's other keys.
bool readLine(const char *begin, const char *end, Setup &setup) {
  for (const char *c = begin; c < end; ++c)
    if (*c == '#') end = c;
  const char *equals = begin;
  while (equals < end && *equals != '=') ++equals;
  if (equals == end) return true;
  const char *at = begin;
  Word name{};
  if (!nextWord(at, equals, name)) return true;
  Word rest{};
  if (nextWord(at, equals, rest)) return true;  // a name of two words is none of ours
  const char *value = equals + 1;
  char *record = reinterpret_cast<char *>(&setup.params);
  for (const Key &key : kKeys)
    if (nameIs(name, key.name))
      return shortsOf(value, end, key.count, reinterpret_cast<std::int16_t *>(record + key.offset));
  if (nameIs(name, "neutralunderconstraint") || nameIs(name, "neutraloverconstraint")) {
    Word word{};
    double *field = nameIs(name, "neutralunderconstraint") ? &setup.params.neutralUnderConstraint
                                                            : &setup.params.neutralOverConstraint;
    return nextWord(value, end, word) && realOf(word, *field);
  }
  if (nameIs(name, "sfs")) {
    setup.hasSectors = shortsOf(value, end, kSectorWords, setup.sectors);
    return setup.hasSectors;
  }
  return true;
}

// The file's bytes into `text` (a new block the caller frees).
std::int32_t readFile(const char *path, char *&text, std::size_t &size) {
  text = static_cast<char *>(std::malloc(kMostBytes + 1));
  if (text == nullptr) return kSbaNoSetupStorage;
  if (!drosk_platform::readFileStart(path, text, kMostBytes + 1, size)) return kSbaNoSetupFile;
  return size > kMostBytes ? kSbaBadSetupFile : kSbaOk;
}

}  // namespace sbu_read_setup_file

using namespace sbu_read_setup_file;

extern "C" std::int32_t IMA_CDECL SbuReadSetupFile(const char *path, SbaFOSParams *order, SbaPrefsRecord *prefs,
                                                   SbaAdjust *adjust, std::uint8_t **sfsTable) {
  if (path == nullptr || order == nullptr || prefs == nullptr || adjust == nullptr || sfsTable == nullptr)
    return kSbaBadArgument;
  char *text = nullptr;
  std::size_t size = 0;
  std::int32_t code = readFile(path, text, size);
  Setup setup;
  std::memset(&setup, 0, sizeof setup);
  for (std::size_t start = 0; code == kSbaOk && start < size;) {
    std::size_t stop = start;
    while (stop < size && text[stop] != '\n') ++stop;
    if (!readLine(text + start, text + stop, setup)) code = kSbaBadSetupFile;
    start = stop + 1;
  }
  std::free(text);
  if (code == kSbaOk && !setup.hasSectors) code = kSbaBadSetupFile;
  if (code != kSbaOk) return code;

  auto *table = static_cast<std::uint8_t *>(std::malloc(kTableBytes));
  if (table == nullptr) return kSbaNoSetupStorage;
  code = Makesfs(setup.sectors, table);
  if (code != kSbaOk) {
    std::free(table);
    return code;
  }
  *order = sbaFosParamsOf(setup.params);
  *prefs = sbaPrefsRecordOf(setup.params, table);
  // The correction target stays the caller's; no correction tables.
  adjust->unused0 = 0;
  adjust->unused2 = 0;
  adjust->tables = nullptr;
  *sfsTable = table;
  return kSbaOk;
}
