/*
 * Decodes a block of 16-bit words, in either byte order, into a newly allocated record. Defaults
 * are stored first, the tagged header blocks then overwrite some of them, and the program parser
 * carries on from where the header reader stopped. A failure in the header or program clears one
 * flag, and a single exit then frees the record.
 */
#include <cstdlib>
#include <cstring>

#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaEntries.h"
#include "SbaPcodeProgram.h"
#include "SbaPcodeWords.h"

namespace sba_decode_pcode {

constexpr std::int32_t kParamDefaults[45] = {518, 345, 518, 345, 105, 58, 330, 10, 330, 30,   150, 150, 150, 0, 605,
                                             258, 250, 50,  0,   0,   0,  100, 3,  10,  1500, 0,   0,   0,   0, 0,
                                             0,   0,   0,   0,   0,   0,  0,   0,  0,   0,    0,   0,   0,   0, 0};

// The shifts work on the unsigned value, so no sign bits enter from the left: 0xFB00 becomes
// 0x00FB, which is 251.
std::int16_t swapped(std::int16_t word) {
  const auto u = static_cast<std::uint16_t>(word);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(u << 8 | u >> 8));
}

// The position of tags 16 to 59 in the balance settings; −1 for tags
// without one.
std::int32_t paramOf(std::int32_t tag) {
  // Tags 16 and 33 each own two positions (0 and 1, 2 and 3), so tag 17 lands on 4. Tag 45 has no
  // position, which moves tag 46 to 31.
  if (tag == 16) return 0;
  if (tag == 33) return 2;
  if (tag >= 17 && tag <= 32) return tag - 13;
  if (tag >= 34 && tag <= 44) return tag - 14;
  if (tag >= 46 && tag <= 57) return tag - 15;
  if (tag == 58 || tag == 59) return tag == 58 ? 43 : 44;
  return -1;
}

// Reads the header blocks; leaves `words` after the end word.
bool readHeader(SbaPcode &pcode, SbaPcodeWords &words) {
  std::int32_t tag = 0, n = 0;
  if (!words.next(tag) || tag != 251 || !words.next(n) || !words.skip(n)) return false;
  for (;;) {
    std::int32_t word = 0;
    if (!words.has(1)) return false;
    // The end word carries no count, so it is recognised before a tag and count are read. Its high
    // byte must be zero: 0x01FA matches here but is refused below.
    if ((*words.at() & 0xFF) == 250) {
      words.next(word);
      return word == 250;
    }
    // Tags handled below take a fixed number of words; n matters just for the tags that are
    // skipped.
    if (!words.next(tag) || !words.next(n)) return false;
    if (tag >= 11 && tag <= 15) {
      if (!words.has(22)) return false;
      for (std::uint16_t &w : pcode.request[tag - 11].word) {
        std::int32_t v = 0;
        words.next(v);
        w = static_cast<std::uint16_t>(v);
      }
    } else if (tag == 16 || tag == 33) {
      std::int32_t v = 0;
      if (!words.next(v)) return false;
      const std::int32_t at = paramOf(tag);
      // The value is a percentage of 864, stored with its remainder: 60 gives 518 and 346. At 100
      // the remainder would be 0 and is stored as 1.
      pcode.params.value[at] = static_cast<std::int16_t>(SbaAxes::roundedDivide(v * 864, 100));
      const std::int32_t rest = SbaAxes::roundedDivide((100 - v) * 864, 100);
      pcode.params.value[at + 1] = static_cast<std::int16_t>(rest == 0 ? 1 : rest);
    } else if (tag == 58) {
      // Four words are consumed, of which the first and the fourth are kept.
      std::int32_t first = 0, second = 0;
      if (!words.next(first) || !words.skip(2) || !words.next(second)) return false;
      pcode.params.value[43] = static_cast<std::int16_t>(first);
      pcode.params.value[44] = static_cast<std::int16_t>(second);
    } else if (paramOf(tag) >= 0) {
      std::int32_t v = 0;
      if (!words.next(v)) return false;
      pcode.params.value[paramOf(tag)] = static_cast<std::int16_t>(v);
    } else if (!words.skip(n)) {
      return false;
    }
  }
}

}  // namespace sba_decode_pcode

using namespace sba_decode_pcode;

void SbaFreePcode(SbaPcode *pcode) {
  if (pcode == nullptr) return;
  SbaFreePcodeProgram(&pcode->program);
  std::free(pcode);
}

extern "C" std::int32_t IMA_CDECL SbaDecodePcode(const void *block, std::int32_t length, SbaPcode **result) {
  // A block of an odd length would leave half a word at its end.
  if (block == nullptr || result == nullptr || length < 2 || length % 2 != 0) return kSbaBadPcode;
  auto *pcode = static_cast<SbaPcode *>(std::calloc(1, sizeof(SbaPcode)));
  if (pcode == nullptr) return kSbaBadPcode;
  // Defaults go in before the header is read, so a tag absent from the block leaves its entries at
  // these values.
  for (SbaStatsRequest &request : pcode->request)
    for (std::uint16_t &w : request.word) w = 0xFFFF;
  for (std::int32_t i = 0; i < 45; ++i) pcode->params.value[i] = static_cast<std::int16_t>(kParamDefaults[i]);

  const std::int32_t count = length / 2;
  const auto *words = static_cast<const std::int16_t *>(block);
  std::int16_t *copy = nullptr;
  std::int16_t first = 0;
  std::memcpy(&first, block, sizeof first);
  // 251 is 0x00FB, so a first word of 0xFB00 marks a block in the opposite byte order.
  bool good = first == 251 || static_cast<std::uint16_t>(first) == 0xFB00;
  if (good && first != 251) {
    copy = static_cast<std::int16_t *>(std::malloc(sizeof(std::int16_t) * static_cast<std::size_t>(count)));
    good = copy != nullptr;
    // The swap goes into a copy, leaving the caller's block unchanged; testing good keeps the loop
    // from writing when the allocation failed.
    for (std::int32_t i = 0; good && i < count; ++i) copy[i] = swapped(words[i]);
    words = copy;
  }
  SbaPcodeWords reader(words, words + count);
  // One word between the header's end word and the program section is passed over.
  good = good && readHeader(*pcode, reader) && reader.skip(1);
  if (good) {
    pcode->program.position = reader.at();
    pcode->program.end = reader.end();
    good = SbaParsePcodeProgram(&pcode->program, 0) == kSbaOk && pcode->program.outputCount >= kSbaFewestPcodeOutputs &&
           pcode->program.outputCount <= kSbaMostPcodeOutputs;
    // The program keeps no pointer into the block.
    pcode->program.position = pcode->program.end = nullptr;
  }
  // The copy must outlive the parsing, which reads from it; for an unswapped block this frees a
  // null pointer, which does nothing.
  std::free(copy);
  if (!good) {
    SbaFreePcode(pcode);
    return kSbaBadPcode;
  }
  *result = pcode;
  return kSbaOk;
}
