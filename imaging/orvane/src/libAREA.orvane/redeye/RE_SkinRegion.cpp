/*
 * Builds, copies, prints and frees region records, singly or as one block of memory. New_List
 * allocates a count header with the records behind it and returns the address of record 0;
 * Delete_List and List_Size step back from that address to find the header, so they work only on
 * pointers from New_List. Construction leaves a record empty, and Initialize then gives it its
 * picture data, feature vector and LVQ input. To_Eye_Region and Take_Eye_Region carry data to the
 * eye-pair search and back.
 */
#include "RE_SkinRegion.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <new>

#include "RE_Parameters.h"

namespace RE_SkinRegion_file {

// The list keeps its record count in a header in front of the records.
struct ListHeader {
  // Counts the constructed records, entry 0 included, and so tells Delete_List how many
  // destructors to run.
  std::int32_t count;
  std::int32_t padding[3];
};
static_assert(sizeof(ListHeader) % alignof(RE_SkinRegion) == 0, "records must stay aligned after the header");

}  // namespace RE_SkinRegion_file

RE_SkinRegion::RE_SkinRegion() {
  std::memset(name, 0, sizeof name);
  Reset();
}

// The default constructor runs first because assignment replaces existing members: it needs an
// lvqInput and a face that are already constructed.
RE_SkinRegion::RE_SkinRegion(const RE_SkinRegion &other) : RE_SkinRegion() { *this = other; }

RE_SkinRegion::~RE_SkinRegion() { lvqInput.Release(); }

void RE_SkinRegion::Reset() {
  parameters = nullptr;
  compositeDiscriminant = 0.0;
  noPixels = noLines = sourceFlag = regionNumber = resultRank = nextRegion = lastRegion = confirmed = 0;
  level = 0.0;
  noPairs = 0;
  mergePartner = mergeRoot = 0;
  mergeFraction = mergeColorDistance = interEyeDistance = symmetry = 0.0;
  noExtraDefects = 0;
  sSym = sNoExtraDefects = score = 0.0;
  isRedeye = 0;
  selectionTime = detectionTime = correctionTime = totalTime = 0.0;
  candidatePairIndex = -1;
}

void RE_SkinRegion::setName(const char *text) {
  std::memset(name, 0, sizeof name);
  // At most 1023 bytes are copied into the 1024 zeroed ones, so a longer name is cut and still
  // ends in a zero.
  if (text != nullptr) std::memcpy(name, text, std::min(std::strlen(text), kNameLength));
}

RE_SkinRegion &RE_SkinRegion::operator=(const RE_SkinRegion &o) {
  if (this == &o) return *this;
  parameters = o.parameters;
  compositeDiscriminant = o.compositeDiscriminant;
  std::memcpy(name, o.name, sizeof name);
  noPixels = o.noPixels;
  noLines = o.noLines;
  sourceFlag = o.sourceFlag;
  regionNumber = o.regionNumber;
  resultRank = o.resultRank;
  nextRegion = o.nextRegion;
  lastRegion = o.lastRegion;
  confirmed = o.confirmed;
  level = o.level;
  noPairs = o.noPairs;
  mergePartner = o.mergePartner;
  mergeRoot = o.mergeRoot;
  mergeFraction = o.mergeFraction;
  mergeColorDistance = o.mergeColorDistance;
  interEyeDistance = o.interEyeDistance;
  symmetry = o.symmetry;
  noExtraDefects = o.noExtraDefects;
  face = o.face;
  candidatePairIndex = o.candidatePairIndex;
  pair = o.pair;
  resultFeatures = o.resultFeatures;
  lvqInput.Share(o.lvqInput);
  sSym = o.sSym;
  sNoExtraDefects = o.sNoExtraDefects;
  score = o.score;
  isRedeye = o.isRedeye;
  selectionTime = o.selectionTime;
  detectionTime = o.detectionTime;
  correctionTime = o.correctionTime;
  totalTime = o.totalTime;
  return *this;
}

std::int32_t RE_SkinRegion::Initialize(const RE_Parameters *set, const char *text, std::int16_t width,
                                       std::int16_t height, std::int16_t number, std::int16_t flag) {
  regionNumber = number;
  parameters = set;
  setName(text);
  noPixels = width;
  noLines = height;
  sourceFlag = flag;
  if (face.Bind(set) != 0) return -1;
  pair.Bind(set);
  resultFeatures.Release();
  resultFeatures.Init();
  // Allocate takes its size from these bounds, and Release and Init reset them, so they are set
  // last; 0..21 makes 22 elements.
  resultFeatures.lower = 0;
  resultFeatures.upper = 21;
  if (resultFeatures.Allocate() != 0) {
    face.features.Release();
    return -1;
  }
  for (std::int32_t i = 0; i <= 21; ++i) resultFeatures[i] = 0.0;
  if (lvqInput.Create(0, 2) != 0) {
    // The feature vectors obtained in the steps before are given back, so that a failed record
    // holds neither.
    face.features.Release();
    resultFeatures.Release();
    return -1;
  }
  lvqInput.Zero();
  return 0;
}

RE_SkinRegion *RE_SkinRegion::New_List(const RE_Parameters *set, const char *text, std::int16_t width,
                                       std::int16_t height, std::int16_t flag) {
  using RE_SkinRegion_file::ListHeader;
  // Without parameters, or with a negative maximum, the list consists of entry 0 alone.
  const std::int32_t regions = set != nullptr ? std::max<std::int32_t>(set->MaxSkinRegions, 0) : 0;
  const std::size_t records = static_cast<std::size_t>(regions) + 1;
  void *block = ::operator new(sizeof(ListHeader) + records * sizeof(RE_SkinRegion), std::nothrow);
  if (block == nullptr) return nullptr;
  auto *header = static_cast<ListHeader *>(block);
  header->count = static_cast<std::int32_t>(records);
  auto *list = reinterpret_cast<RE_SkinRegion *>(header + 1);
  std::size_t made = 0;
  try {
    // The block is raw memory, so records are constructed in place; `made` counts the finished
    // ones.
    for (; made < records; ++made) new (list + made) RE_SkinRegion();
  } catch (...) {
    // Only finished records may be destroyed: if the constructor of record 3 throws, the count
    // becomes 3 and Delete_List destroys 2, 1 and 0.
    header->count = static_cast<std::int32_t>(made);
    Delete_List(list);
    return nullptr;
  }
  // Entry 0 is constructed but not initialised: its parameters stay null and its regionNumber 0.
  for (std::int32_t i = 1; i <= regions; ++i)
    if (list[i].Initialize(set, text, width, height, static_cast<std::int16_t>(i), flag) != 0) {
      Delete_List(list);
      return nullptr;
    }
  return list;
}

void RE_SkinRegion::Delete_List(RE_SkinRegion *list) {
  if (list == nullptr) return;
  auto *header = reinterpret_cast<RE_SkinRegion_file::ListHeader *>(list) - 1;
  // Records were made by placement new, so their destructors are called by hand, last to first.
  // The block is then freed through the header, the address that operator new returned.
  for (std::int32_t i = header->count - 1; i >= 0; --i) list[i].~RE_SkinRegion();
  ::operator delete(header);
}

std::int32_t RE_SkinRegion::List_Size(const RE_SkinRegion *list) {
  if (list == nullptr) return 0;
  return (reinterpret_cast<const RE_SkinRegion_file::ListHeader *>(list) - 1)->count - 1;
}

// A width set by setw holds for one output item only, hence its repetition before the numbers. The
// pair discriminant is computed while printing, whereas compositeDiscriminant is a stored field.
std::ostream &RE_SkinRegion::Print(std::ostream &out) {
  const auto w = [](int width) { return std::setw(width); };
  out << " Image " << w(20) << name;
  out << "\n NoPixels " << w(7) << noPixels << " NoLines " << w(7) << noLines;
  out << "\n Region " << w(3) << regionNumber << " Confirmed " << w(1) << confirmed << " Level " << w(1) << level
      << " Rank " << w(6) << resultRank << " Last " << w(6) << lastRegion << " Next " << w(6) << nextRegion;
  out << "\n SameAs " << w(4) << mergePartner << " MergeWith " << w(4) << mergeRoot;
  out << "\n MergeFraction " << w(7) << mergeFraction << " MergeColorDistance " << w(7) << mergeColorDistance
      << " NoPairs " << w(9) << noPairs;
  out.flush();
  out << "\n\n Face " << face;
  out << "\n" << pair;
  out << "\n CandidatePairIndex " << w(7) << candidatePairIndex;
  out << "\n Symmetry " << w(11) << symmetry << " NoExtraDefects " << noExtraDefects << " InterEyeDistance " << w(7)
      << interEyeDistance;
  out << "\n sSym " << w(7) << sSym << " sNoExtraDefects " << w(7) << sNoExtraDefects;
  out << "\n Score " << w(7) << score << " Discriminant " << w(7) << Pair_Discriminant();
  out << "\n\n CompositeDiscriminant " << w(7) << compositeDiscriminant << " IsRedeye " << w(7) << isRedeye << "\n";
  out << "\n\n SelectionTime " << w(7) << selectionTime << " DetectionTime " << w(7) << detectionTime
      << " CorrectionTime " << w(7) << correctionTime << " TotalTime " << w(7) << totalTime;
  return out;
}

RE_EyeRegion RE_SkinRegion::To_Eye_Region() const {
  RE_EyeRegion region;
  region.candidates = face.candidates;
  // The count is forced to 0 when there are no candidates, so that a loop over the count never
  // touches a null pointer.
  region.candidateCount = face.candidates != nullptr ? face.candidateCount : 0;
  region.prescale = face.prescale;
  region.noPairs = noPairs;
  region.candidatePairIndex = candidatePairIndex;
  region.pair = pair;
  region.interEyeDistance = interEyeDistance;
  return region;
}

// Brings back just the four fields the search fills in. Candidates and prescale are its input and
// stay as the face has them; the pair's score reaches `score` only through Take_Pair_Score.
void RE_SkinRegion::Take_Eye_Region(const RE_EyeRegion &searched) {
  noPairs = searched.noPairs;
  candidatePairIndex = searched.candidatePairIndex;
  pair = searched.pair;
  interEyeDistance = searched.interEyeDistance;
}
