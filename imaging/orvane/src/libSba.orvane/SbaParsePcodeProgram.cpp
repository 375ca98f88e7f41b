/*
 * Turns a stream of 16-bit words into the tables of an SbaPcodeProgram. The main loop reads a
 * block code, hands the block to its parser and goes on until the end code 255 or the first error.
 * All block parsers share one SbaPcodeWords cursor, so each must consume exactly its own words or
 * the next code is read from the wrong place. A table pointer that is already set marks its block
 * as read, which is how a repeated block is refused. After an error the tables built so far stay
 * in the program, and SbaFreePcodeProgram releases them.
 */
#include <cstdlib>
#include <cstring>

#include "SbaCodes.h"
#include "SbaPcodeProgram.h"
#include "SbaPcodeWords.h"

namespace sba_parse_pcode_program {

// Four sets of five words: first row, first column, last row, last column, value.
constexpr std::int32_t kZoneWords = 20;
// The most items one zone may list; parseItems refuses the 76th.
constexpr std::int32_t kMaxZoneItems = 75;

// Parameters that follow an item of each kind.
constexpr std::int32_t kItemParameters[12] = {0, 0, 0, 0, 1, 7, 1, 0, 4, 0, 0, 5};

// Asks for at least one element, so an empty block still gets a table pointer. Null then means
// only that storage ran out, and a declared empty block still counts as read.
template <typename T>
T *zeroed(std::int32_t n) {
  return static_cast<T *>(std::calloc(n > 0 ? static_cast<std::size_t>(n) : 1, sizeof(T)));
}

// Reads a block's count and checks that none was read before.
std::int32_t countOf(SbaPcodeWords &words, const void *existing, std::int32_t &n) {
  if (existing != nullptr || !words.next(n) || n < 0) return kPcodeBadDeclaration;
  return kSbaOk;
}

// An entry index inside the block's count, given once.
bool freshIndex(std::int32_t index, std::int32_t n, const bool *used) { return index >= 0 && index < n && !used[index]; }

// Each entry is an index, a kind and twenty words, of which one set of five is kept, or a single
// mask word.
std::int32_t parseZones(SbaPcodeProgram &p, SbaPcodeWords &words, std::int32_t selector) {
  std::int32_t n = 0;
  if (countOf(words, p.zones, n) != kSbaOk) return kPcodeBadDeclaration;
  if ((p.zones = zeroed<SbaZone>(n)) == nullptr) return kPcodeNoZoneStorage;
  p.zoneCount = n;
  // A zone has no field that shows it was filled, since kind 0 is valid, so separate marks catch a
  // repeated index.
  bool *used = zeroed<bool>(n);
  if (used == nullptr) return kPcodeNoZoneStorage;
  std::int32_t result = kSbaOk;
  for (std::int32_t e = 0; e < n && result == kSbaOk; ++e) {
    std::int32_t index = 0, kind = 0, rectangle[kZoneWords];
    // The twenty words are checked for together here, which is why the loop below ignores the
    // result of next.
    if (!words.next(index) || !words.next(kind) || !words.has(kZoneWords) || !freshIndex(index, n, used)) {
      result = kPcodeBadDeclaration;
      break;
    }
    for (std::int32_t &w : rectangle) words.next(w);
    used[index] = true;
    SbaZone &zone = p.zones[index];
    zone.kind = kind;
    // A zone of kind 2 is given by a mask, held in the first word; the other nineteen are read and
    // dropped.
    if (kind == 2) {
      zone.mask = rectangle[0];
      continue;
    }
    // Where the set for each selector starts: selector 1 takes words 10 to 14, selector 2 words 5
    // to 9. Kind 0 uses the first set whatever the selector.
    static constexpr std::int32_t kSetOffset[4] = {0, 10, 5, 15};
    const std::int32_t *set = rectangle + (kind == 0 ? 0 : kSetOffset[selector]);
    zone.firstRow = set[0], zone.firstColumn = set[1], zone.lastRow = set[2], zone.lastColumn = set[3];
    zone.value = set[4];
  }
  // Errors inside the loop leave through result instead of returning, so the marks are released on
  // those paths too.
  std::free(used);
  return result;
}

// A block of entries of `Words` words each, the first the entry's index
// within the block's count: `take` checks an entry and fills its slot.
template <std::int32_t Words, typename T, typename Take>
std::int32_t parseEntries(SbaPcodeWords &words, T *&table, std::int32_t &count, std::int32_t noStorage, Take take) {
  std::int32_t n = 0;
  if (countOf(words, table, n) != kSbaOk) return kPcodeBadDeclaration;
  if ((table = zeroed<T>(n)) == nullptr) return noStorage;
  // Set only once the table exists, so the count never describes a table that was not allocated.
  count = n;
  for (std::int32_t e = 0; e < n; ++e) {
    std::int32_t v[Words];
    // The whole entry is read before its index is checked. Whether the slot is already filled is
    // left to take, which knows the field that shows it.
    for (std::int32_t &w : v)
      if (!words.next(w)) return kPcodeBadDeclaration;
    if (v[0] < 0 || v[0] >= n) return kPcodeBadDeclaration;
    const std::int32_t result = take(table[v[0]], v);
    if (result != kSbaOk) return result;
  }
  return kSbaOk;
}

std::int32_t parseHistograms(SbaPcodeProgram &p, SbaPcodeWords &words) {
  return parseEntries<4>(words, p.histograms, p.histogramCount, kPcodeNoHistogramStorage,
                         [](SbaHistogram &h, const std::int32_t *v) -> std::int32_t {
                           // A set bins pointer means the index was used before. SbaHistogramQuery
                           // relies on the other two checks: percentile reads bin 0 unasked, and
                           // binOf divides by the width.
                           if (h.bins != nullptr || v[1] < 1 || v[3] == 0) return kPcodeBadDeclaration;
                           if ((h.bins = zeroed<std::int16_t>(v[1])) == nullptr) return kPcodeNoBinStorage;
                           h.count = v[1], h.first = v[2], h.width = v[3];
                           return kSbaOk;
                         });
}

std::int32_t parseWeightTables(SbaPcodeProgram &p, SbaPcodeWords &words) {
  return parseEntries<8>(words, p.weightTables, p.weightTableCount, kPcodeNoTableStorage,
                         [](SbaWeightTable &t, const std::int32_t *v) -> std::int32_t {
                           // rows stays 0 until the slot is filled, and a filled one has at least
                           // 1, so it doubles as the mark for a repeated index.
                           if (t.rows != 0 || v[1] < 1 || v[2] < 1 || v[3] == 0 || v[5] == 0)
                             return kPcodeBadDeclaration;
                           t = {v[1], v[2], v[3], v[4], v[5], v[6], v[7], nullptr};
                           return kSbaOk;
                         });
}

std::int32_t parseLookupTables(SbaPcodeProgram &p, SbaPcodeWords &words) {
  return parseEntries<5>(words, p.lookupTables, p.lookupTableCount, kPcodeNoLookupStorage,
                         [](SbaLookupTable &t, const std::int32_t *v) -> std::int32_t {
                           // length serves as the mark here, in the same way as rows above.
                           if (t.length != 0 || v[1] < 1 || v[3] == 0) return kPcodeBadDeclaration;
                           t = {v[1], v[2], v[3], v[4], nullptr};
                           return kSbaOk;
                         });
}

// A count stored as a float and used truncated.
std::int32_t countValue(float value) {
  // 2.9 gives 2. Negative values, values from 100000 up and NaN give -1, which the callers' range
  // checks refuse.
  return value >= 0.0f && value < 100000.0f ? static_cast<std::int32_t>(value) : -1;
}

// Reads m floats laid out as layer count, layer sizes, weight count, weights, scales. Example: 2
// layers of sizes 3 and 1 need (3 + 1) × 1 = 4 weights and 2 × (3 + 1) = 8 scales, so m must be 2
// + 2 + 4 + 8 = 16.
std::int32_t parseNetwork(SbaNetwork &net, SbaPcodeWords &words) {
  std::int32_t m = 0;
  if (!words.next(m) || m < 2 || !words.has(2 * m)) return kPcodeBadDeclaration;
  float *values = zeroed<float>(m);
  if (values == nullptr) return kPcodeNoNetworkValues;
  for (std::int32_t i = 0; i < m; ++i) {
    std::int32_t bits = 0;
    // Each float takes two words; the check for 2 × m words above covers all of these reads.
    words.next32(bits);
    std::memcpy(&values[i], &bits, sizeof(float));
  }
  // Starts as a bad declaration, so a failed check below simply falls through to the release of
  // values.
  std::int32_t result = kPcodeBadDeclaration;
  const std::int32_t layers = countValue(values[0]);
  // The second test keeps values[1 + layers], the weight count, inside the array.
  if (layers >= 2 && layers + 2 <= m) {
    net.layers = layers;
    net.sizes = zeroed<std::int32_t>(layers);
    bool sizesGood = net.sizes != nullptr;
    std::int32_t expected = 0;
    for (std::int32_t l = 0; sizesGood && l < layers; ++l) {
      net.sizes[l] = countValue(values[1 + l]);
      sizesGood = net.sizes[l] >= 1;
      // Every unit has one weight for each unit of the layer before it and one more.
      if (sizesGood && l > 0) expected += (net.sizes[l - 1] + 1) * net.sizes[l];
    }
    const std::int32_t weights = countValue(values[1 + layers]);
    // Tested first, because a failed allocation also leaves sizesGood false and would otherwise be
    // reported as a bad declaration.
    if (net.sizes == nullptr) {
      result = kPcodeNoNetworkSizes;
    } else if (sizesGood && weights == expected &&
               m == 2 + layers + weights + 2 * (net.sizes[0] + net.sizes[layers - 1])) {
      net.weightCount = weights;
      const std::int32_t pairs = 2 * (net.sizes[0] + net.sizes[layers - 1]);
      net.weights = zeroed<float>(weights);
      net.scales = zeroed<float>(pairs);
      if (net.weights == nullptr || net.scales == nullptr) {
        result = kPcodeNoNetworkWeights;
      } else {
        std::memcpy(net.weights, values + 2 + layers, sizeof(float) * static_cast<std::size_t>(weights));
        std::memcpy(net.scales, values + 2 + layers + weights, sizeof(float) * static_cast<std::size_t>(pairs));
        result = kSbaOk;
      }
    }
  }
  std::free(values);
  return result;
}

std::int32_t parseNetworks(SbaPcodeProgram &p, SbaPcodeWords &words) {
  std::int32_t n = 0;
  if (countOf(words, p.networks, n) != kSbaOk) return kPcodeBadDeclaration;
  if ((p.networks = zeroed<SbaNetwork>(n)) == nullptr) return kPcodeNoNetworkStorage;
  p.networkCount = n;
  for (std::int32_t e = 0; e < n; ++e) {
    std::int32_t index = 0;
    // A filled network has at least 2 layers, so a nonzero count marks a repeated index.
    if (!words.next(index) || index < 0 || index >= n || p.networks[index].layers != 0) return kPcodeBadDeclaration;
    const std::int32_t result = parseNetwork(p.networks[index], words);
    if (result != kSbaOk) return result;
  }
  return kSbaOk;
}

// Items carry no index of their own: their place in the block is their number. Each is attached to
// a zone already read, so the zone block has to come before this one.
std::int32_t parseItems(SbaPcodeProgram &p, SbaPcodeWords &words) {
  std::int32_t n = 0;
  if (countOf(words, p.items, n) != kSbaOk) return kPcodeBadDeclaration;
  if ((p.items = zeroed<SbaZoneItem>(n)) == nullptr) return kPcodeNoZoneStorage;
  p.itemCount = n;
  for (std::int32_t e = 0; e < n; ++e) {
    SbaZoneItem &item = p.items[e];
    if (!words.next(item.zone) || !words.next(item.channel) || !words.next(item.kind)) return kPcodeBadDeclaration;
    if (item.kind < 0 || item.kind > 11) return kPcodeUnknownItemKind;
    // The kind sets the entry's length: kind 5 reads seven parameters, kind 0 none. The range
    // check above keeps the table lookup in bounds.
    for (std::int32_t k = 0; k < kItemParameters[item.kind]; ++k)
      if (!words.next(item.parameter[k])) return kPcodeBadDeclaration;
    if (item.zone < 0 || item.zone >= p.zoneCount) return kPcodeBadDeclaration;
    SbaZone &zone = p.zones[item.zone];
    if (zone.itemCount >= kMaxZoneItems) return kPcodeBadDeclaration;
    // The zone keeps item numbers in reading order.
    zone.items[zone.itemCount++] = e;
  }
  return kSbaOk;
}

std::int32_t parsePrograms(SbaPcodeProgram &p, SbaPcodeWords &words) {
  std::int32_t n = 0;
  if (countOf(words, p.programs, n) != kSbaOk) return kPcodeBadDeclaration;
  if ((p.programs = zeroed<SbaProgramCode>(n)) == nullptr) return kPcodeNoProgramStorage;
  p.programCount = n;
  // All program words live in one copy, so the loaded program never refers
  // to the caller's block; its size is at most what is left of the section.
  const std::int32_t room = static_cast<std::int32_t>(words.end() - words.at());
  if ((p.words = zeroed<std::int16_t>(room)) == nullptr) return kPcodeNoWordStorage;
  std::int32_t used = 0;
  for (std::int32_t e = 0; e < n; ++e) {
    std::int32_t index = 0, flag = 0, length = 0;
    if (!words.next(index) || !words.next(flag) || !words.next(length) || length < 0 || !words.has(length))
      return kPcodeBadDeclaration;
    // Even a program of length 0 gets a pointer into the copy, so a set pointer reliably marks a
    // used index.
    if (index < 0 || index >= n || p.programs[index].words != nullptr) return kPcodeBadDeclaration;
    // Programs are packed one after another in reading order, whatever their index.
    std::memcpy(p.words + used, words.at(), sizeof(std::int16_t) * static_cast<std::size_t>(length));
    words.skip(length);
    // A flag other than 1 is stored as 0.
    p.programs[index] = {p.words + used, length, flag == 1 ? 1 : 0, 0};
    used += length;
    if (flag == 1) ++p.outputCount;
  }
  p.wordCount = used;
  return kSbaOk;
}

}  // namespace sba_parse_pcode_program

using namespace sba_parse_pcode_program;

// The selector picks the rectangle set for parseZones. Words are read from position up to end, and
// running out before the end code is a bad declaration.
std::int32_t SbaParsePcodeProgram(SbaPcodeProgram *program, std::int32_t selector) {
  if (selector < 0 || selector > 3) return kPcodeBadSelector;
  SbaPcodeProgram &p = *program;
  SbaPcodeWords words(p.position, p.end);
  for (;;) {
    std::int32_t code = 0, result = kSbaOk;
    if (!words.next(code)) return kPcodeBadDeclaration;
    switch (code) {
      case 0: {
        std::int32_t rows = 0, columns = 0;
        if (!words.next(rows) || !words.next(columns) || !words.skip(2)) return kPcodeBadDeclaration;
        // The limits keep the cell count at 1,048,576 or less.
        if (rows < 1 || columns < 1 || rows > 1024 || columns > 1024) return kPcodeBadDeclaration;
        p.rows = rows, p.columns = columns, p.cells = rows * columns;
        break;
      }
      case 1: result = parseZones(p, words, selector); break;
      case 2: result = parseHistograms(p, words); break;
      case 3: result = parseWeightTables(p, words); break;
      case 4: result = parseNetworks(p, words); break;
      case 5: result = parseLookupTables(p, words); break;
      case 6: result = parseItems(p, words); break;
      case 7: result = parsePrograms(p, words); break;
      // These codes carry one word, which is passed over.
      case 16:
      case 17:
      case 18:
        if (!words.skip(1)) return kPcodeBadDeclaration;
        break;
      // A version is checked only where this block appears, and it must be 9.
      case 253: {
        std::int32_t version = 0;
        if (!words.next(version)) return kPcodeBadDeclaration;
        if (version != 9) return kPcodeBadVersion;
        break;
      }
      // Only a complete parse moves position, to the word after the end code; on an error it stays
      // at the start.
      case 255: p.position = words.at(); return kSbaOk;
      default: return kPcodeBadBlock;
    }
    if (result != kSbaOk) return result;
  }
}
