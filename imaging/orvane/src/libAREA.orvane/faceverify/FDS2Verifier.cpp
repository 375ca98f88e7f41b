/*
 * Loads the trained verifier's files into memory and sizes the buffers that scoring rewrites. load
 * first drops the earlier tables and counts and records the owner, because the readers take their
 * default folder from it. It then reads the attribute list, the score tables and the decoders in
 * that order. The first failure ends it with false, before the owner's view count and levels are
 * touched.
 */
#include "FDS2Verifier.h"

#include <charconv>

#include "DroskPlatform.h"
#include "FDTFVDataBase.h"
#include "FDTextScanner.h"
#include "orvReadTextFile.h"

// Each entry must equal gridRows * gridColumns of the same attribute in the scoring code, 9 * 7 =
// 63 for the third. The score reads table[pattern * positions + position], so a mismatch would
// pick wrong codes or run past the table.
const std::array<std::int32_t, FDS2Verifier::kAttributes> FDS2Verifier::kPositions = {
    12, 12, 63, 63, 80, 80, 9, 20, 80, 88, 20, 63, 80, 20, 63, 80, 99};

namespace fd_s2_verifier {

// "<folder>/S2/<name>", the separator always "/" whatever the folder ends
// with; paths are strings, so no length limit cuts them short.
std::string trainingPath(const std::string &folder, const std::string &name) { return folder + "/S2/" + name; }

// to_chars writes no terminating zero, so result.ptr marks the end of the digits; "hA" and 3 give
// "hA3".
std::string numbered(const std::string &stem, std::int32_t n) {
  char digits[16];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, n);
  return stem + std::string(digits, result.ptr);
}

bool readText(const std::string &path, std::string &text) {
  return orvReadTextFile(path, text) == OrvTextFileStatus::read;
}

}  // namespace fd_s2_verifier

// load clears ready and returns its outcome; this assignment sets the flag that score checks.
FDS2Verifier::FDS2Verifier(FDTFVDataBase &owner) { ready = load(owner); }

std::string FDS2Verifier::folderOf(const char *folder) const {
  if (folder != nullptr) return folder;
  return owner != nullptr ? owner->trainingDir : std::string();
}

bool FDS2Verifier::load(FDTFVDataBase &newOwner) {
  ready = false;
  patchWidth = patchHeight = featureCount = codeStride = entryCount = 0;
  features.clear();
  codes.clear();
  attributeEntries.clear();
  for (auto &table : tables) table.clear();
  for (auto &decoder : decoders) decoder.clear();
  tableSizes.fill(0);
  attributeCount = kAttributes;
  decoderLength = kDecoderLength;
  // The owner must be set before the readers run, since their null folder is resolved through it.
  owner = &newOwner;
  if (owner->patches.empty()) owner->allocatePatches();
  attributeFileName = "attributeFileL";
  tableStem = "hA";
  decoderStem = "decoderA";
  if (!readAttributeFile(nullptr, nullptr)) return false;
  if (!readTables(nullptr, nullptr, nullptr)) return false;

  owner->setViews();
  owner->views = 1;
  owner->acceptLevel = 200.0;
  // A negative level is multiplied by four in scoreFloor, so this one gives a score floor of
  // -11080.
  owner->rejectBase = -2770.0;
  allocateWorkspace();
  return true;
}

void FDS2Verifier::allocateWorkspace() {
  patchWidth = 64;
  patchHeight = 64;
  featureCount = kFeatureCount;
  codeStride = kCodeStride;
  features.assign(static_cast<std::size_t>(kFeatureCount), 0.0f);
  // Ten planes are five gain steps times an inner and an outer plane. They lie kCodeStride apart,
  // so the last one ends at 10 * 2720 = 27200, inside the 27310 bytes taken here.
  codes.assign(static_cast<std::size_t>(10 * kFeatureCount), 0);
}

bool FDS2Verifier::readAttributeFile(const char *folder, const char *name) {
  const std::string path =
      fd_s2_verifier::trainingPath(folderOf(folder), name != nullptr ? std::string(name) : attributeFileName);
  std::string text;
  if (!fd_s2_verifier::readText(path, text)) return false;
  FDTextScanner scanner(std::move(text));
  std::int32_t count = 0;
  // More entries than slots would write past the table; a count the file
  // does not hold is a damaged file, not an empty table.
  if (!scanner.next(count) || count < 0 || count > kAttributes) return false;
  // All 17 slots exist whatever the count; those beyond entryCount keep index -1.
  attributeEntries.assign(static_cast<std::size_t>(kAttributes), FDAttributeEntry{});
  entryCount = count;
  for (std::int32_t i = 0; i < count; ++i) {
    FDAttributeEntry entry;
    if (!scanner.next(entry.index) || !scanner.next(entry.threshold)) {
      attributeEntries.clear();
      entryCount = 0;
      return false;
    }
    attributeEntries[static_cast<std::size_t>(i)] = entry;
  }
  return true;
}

bool FDS2Verifier::readTables(const char *folder, const char *tableStemArg, const char *decoderStemArg) {
  const std::string base = folderOf(folder);
  const std::string tables_ = tableStemArg != nullptr ? std::string(tableStemArg) : tableStem;
  const std::string decoders_ = decoderStemArg != nullptr ? std::string(decoderStemArg) : decoderStem;
  for (std::int32_t a = 0; a < kAttributes; ++a) {
    // One byte per pattern and position, the positions of a pattern side by side: the first
    // attribute takes 6561 * 12 = 78732 bytes. File numbers start at 1, so attribute 0 comes from
    // "hA1".
    const std::size_t size = static_cast<std::size_t>(kPatterns) * static_cast<std::size_t>(kPositions[a]);
    drosk_platform::File file;
    if (!file.open(fd_s2_verifier::trainingPath(base, fd_s2_verifier::numbered(tables_, a + 1)), "rb"))
      return false;
    // A verifier loaded again reads into the storage its former tables
    // had: six megabytes taken afresh and cleared for every load cost more
    // than reading them.
    std::vector<std::uint8_t> &table = tables[static_cast<std::size_t>(a)];
    std::int32_t &tableSize = tableSizes[static_cast<std::size_t>(a)];
    table.resize(size);
    const std::size_t count = file.read(table.data(), size);
    file.close();
    // A short file would leave part of the table undefined.
    if (count != size) {
      table.clear();
      tableSize = 0;
      return false;
    }
    tableSize = static_cast<std::int32_t>(size);
  }
  for (std::int32_t a = 0; a < kAttributes; ++a) {
    std::string text;
    if (!fd_s2_verifier::readText(fd_s2_verifier::trainingPath(base, fd_s2_verifier::numbered(decoders_, a + 1)),
                                  text))
      return false;
    FDTextScanner scanner(std::move(text));
    // A table byte indexes the decoder directly, hence 256 values. They are gathered in a local
    // vector and moved in only when complete, so a file that breaks off never leaves a half-filled
    // decoder.
    std::vector<float> decoder(static_cast<std::size_t>(kDecoderLength));
    for (float &value : decoder)
      if (!scanner.next(value)) return false;
    decoders[static_cast<std::size_t>(a)] = std::move(decoder);
  }
  return true;
}

PointPairList FDS2Verifier::getPointPairs() const {
  PointPairList pairs;
  // Index 1 is read from all four lists, so each needs at least two entries.
  if (owner == nullptr || owner->eye1Rows.size() < 2 || owner->eye1Columns.size() < 2 || owner->eye2Rows.size() < 2 ||
      owner->eye2Columns.size() < 2)
    return pairs;
  const PointPair view1{static_cast<float>(owner->eye1Rows[1]), static_cast<float>(owner->eye1Columns[1]),
                        static_cast<float>(owner->eye2Rows[1]), static_cast<float>(owner->eye2Columns[1])};
  pairs.assign(3, view1);
  return pairs;
}
