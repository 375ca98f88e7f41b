/*
 * Runs a DLL's analysis routine in an emulated x86 session and reads back a tone curve, two
 * histograms and a flag for a picture. The load turns the .dpi values into the routine's parameter
 * record, then allocates in guest memory the object, its buffers and room for the largest picture.
 * Each analysis reuses those allocations, overwrites the inputs and calls the routine. The readers
 * take whatever the last analysis left in the guest object, so they must follow it and come before
 * the next picture. All of this state sits in one context, which therefore serves one picture at a
 * time.
 */
#include "cna_stage.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "emu.h"
#include "guest_buffers.h"
#include "guest_bytes.h"
#include "failure.h"
#include "ima_layout.h"
#include "ima_session.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr const char *kCnaWho = "OEM CNA";
constexpr std::uint32_t kCnaRecordSize = 124;
constexpr std::int32_t kHistSize = 5000;
// Counts 16-bit curve entries, so 8192 bytes are read back; it is also how many luminance counts
// the result's histogram keeps.
constexpr std::size_t kTableLength = 4096;

using Kind = StageFieldKind;

// The keys in the order they are read, with their places in the record.
constexpr StageRecordField kRecordKeys[] = {
    {"redShift", 0, Kind::int16},
    {"greenShift", 2, Kind::int16},
    {"blueShift", 4, Kind::int16},
    {"histSize", 8, Kind::int32},
    {"bucketSize", 12, Kind::int32},
    {"minSlope", 16, Kind::real},
    {"maxSlope", 20, Kind::real},
    {"blend", 24, Kind::real},
    {"pivot", 28, Kind::int16},
    {"minPivotPercentile", 32, Kind::real},
    {"maxPivotPercentile", 36, Kind::real},
    {"thresholdMultiplier", 40, Kind::real},
    {"thresholdReductionFactor", 44, Kind::real},
    {"minPosThreshold", 48, Kind::int16},
    {"minLapPixelRatio", 52, Kind::real},
    {"smoothingSizeFactor", 56, Kind::real},
    {"laplacianHistSmoothingSigma", 60, Kind::real},
    {"coarseHistSmoothingSigma", 64, Kind::real},
    {"toneScaleSmoothingSigma", 68, Kind::real},
    {"darkMaxContrastGain", 72, Kind::real},
    {"lightMaxContrastGain", 76, Kind::real},
    {"darkMeanSigma", 80, Kind::real},
    {"lightMeanSigma", 84, Kind::real},
    {"minGaussSigma", 96, Kind::real},
    {"maxGaussSigma", 100, Kind::real},
    {"elmoNeutralLimit", 104, Kind::int16},
    {"elmoRedLimit", 106, Kind::int16},
    {"elmoGreenLimit", 108, Kind::int16},
    {"elmoBlueLimit", 110, Kind::int16},
    {"elmoSatThreshold", 112, Kind::int16},
    {"elmoCriticalPercent", 116, Kind::real},
};
// The last four bytes of the 124-byte record; set to a constant, not read from the .dpi.
constexpr std::uint32_t kAggressivenessOffset = 120;

// The image record's words that the routine reads.
constexpr std::uint32_t kRecordWidth = 12, kRecordHeight = 16, kRecordImage = 32, kImageRecordSize = 64;

// The width written is that of T, so callers fix the type explicitly (std::int32_t{1}, not 1).
// Nothing checks the range: offset plus that width must stay within the vector. Bytes go in host
// order, which has to match the little-endian guest.
template <class T>
void put(std::vector<std::uint8_t> &bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

void put_bytes(std::vector<std::uint8_t> &bytes, std::size_t offset, const std::vector<std::uint8_t> &field) {
  std::memcpy(bytes.data() + offset, field.data(), field.size());
}

std::uint32_t read_u32(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

void drop_stage_context(CnaContext *context) { delete context; }

// The lower-cased key is tried first, then the key as spelt. Only the first word of an entry
// counts. Trailing dots are dropped before parsing, so "5000." is read as "5000"; the untouched
// word is the second try, and the failure message quotes it.
double oem_cna_dpi_number(const DpiValues &values, const std::string &key) {
  const std::vector<std::string> *words = oem_dpi_words_of(values, oem_ascii_lower(key));
  if (words == nullptr) words = oem_dpi_words_of(values, key);
  if (words == nullptr) throw Failure(key + " missing from the CNA .dpi");
  const std::string &word = words->front();
  std::string trimmed = word;
  while (!trimmed.empty() && trimmed.back() == '.') trimmed.pop_back();
  if (const std::optional<double> number = oem_parse_float(trimmed)) return *number;
  if (const std::optional<double> number = oem_parse_float(word)) return *number;
  throw Failure(key + " = " + word + ": invalid float literal");
}

// Bytes that no key covers, such as 6 to 7 and 88 to 95, stay zero. A missing or unparsable key
// throws, so a record is either complete or not returned.
std::vector<std::uint8_t> oem_cna_params(const DpiValues &values) {
  std::vector<std::uint8_t> record(kCnaRecordSize, 0);
  for (const StageRecordField &k : kRecordKeys)
    put_bytes(record, k.offset, oem_field_bytes(k.kind, oem_cna_dpi_number(values, k.key)));
  put(record, kAggressivenessOffset, std::int32_t{1});
  return record;
}

CnaStage oem_cna_load(const fs::path &dll, const fs::path &dpi, std::size_t capacity) {
  const std::vector<std::uint8_t> record = oem_cna_params(oem_dpi_read(dpi));
  // Both sizes are taken back from the finished record, so the check below sees the integers the
  // routine will get.
  const auto hist_size = static_cast<std::int32_t>(read_u32(record, 8));
  const auto bucket_size = static_cast<std::int32_t>(read_u32(record, 12));
  const auto bucket = static_cast<std::uint32_t>(bucket_size);
  // The bucket size must divide 5000 exactly: 8 passes (625 × 8 = 5000), 7 fails (714 × 7 = 4998).
  // Zero is tested first, before the division. A negative size becomes a huge unsigned one, whose
  // quotient is 0, and fails too.
  if (bucket == 0 || hist_size != kHistSize || bucket * (std::uint32_t{kHistSize} / bucket) != kHistSize)
    throw Failure("CNA histSize " + std::to_string(hist_size) + " / bucketSize " + std::to_string(bucket_size) +
                  " not supported");

  CnaStage stage(new CnaContext);
  CnaContext &c = *stage;
  c.capacity = capacity;
  c.session = ima_session_open(dll, kCnaWho);
  EmuSession &session = *c.session;
  const ImaLayout layout = ImaLayout::read(session);
  const auto at = [&](const char *field) { return layout.at(std::string("OrvCnaCapabilityImpl.") + field); };
  if (layout.at("OrvCnaParams.size") != kCnaRecordSize)
    throw Failure(dll.string() + ": the CNA record is " + std::to_string(layout.at("OrvCnaParams.size")) +
                  " bytes, not 124");
  // These are offsets within the guest object, not addresses; each use adds c.object. The table
  // and the two histograms hold a guest pointer to follow, while the flag, threshold and sigmas
  // are values in place.
  c.params = at("params");
  c.threshold = at("threshold");
  c.edge_count = at("nEdgePixels");
  c.luminance = at("LuminanceHist");
  c.edges = at("EdgeHist");
  c.table = at("ToneScaleLut");
  c.flag = at("bElmoOccured");
  const char *sigma_fields[] = {"darkInSigma", "lightInSigma", "darkOutSigma", "lightOutSigma", "elmoPercent"};
  for (int k = 0; k < 5; ++k) c.sigmas[k] = at(sigma_fields[k]);
  c.entry = emu_export_address(session, "OrvCnaCapabilityImplRunAnalysis");

  // Sizes in 32-bit guest arithmetic; a capacity they cannot hold would
  // never fit the guest heap.
  if (capacity > std::numeric_limits<std::uint32_t>::max() / 6) throw Failure("emulated heap exhausted");
  const auto plane = static_cast<std::uint32_t>(capacity * 2);
  c.object = emu_heap_alloc(session, layout.at("OrvCnaCapabilityImpl.size"));
  emu_write_bytes(session, c.object + c.params, record);
  // In bytes, four to a bucket: a bucket size of 8 gives 625 buckets and 2500 bytes.
  const std::uint32_t buckets = (std::uint32_t{kHistSize} / bucket) * 4;
  oem_lay_out_buffers(session, layout, "OrvCnaCapabilityImpl", c.object,
                      {{"lumImage", plane},     {"LuminanceHist", 20000}, {"lapImage", plane},
                       {"EdgeHist", 20000},     {"smoothBuffer", 65536},  {"kernel", 65536},
                       {"fitBuffer", 65536},    {"intWork", 20000},       {"coarseHist", buckets},
                       {"toneWork", 20000},     {"inputDensity", 20000},  {"darkTarget", 20000},
                       {"lightTarget", 20000},  {"ToneScaleLut", 10000}});
  c.pixels = emu_heap_alloc(session, static_cast<std::uint32_t>(capacity * 6));
  c.image_record = emu_heap_alloc(session, kImageRecordSize);
  c.error_slot = emu_heap_alloc(session, 4);
  // Taken after the last lasting allocation. Anything allocated later lies above the mark and is
  // given up at the next analysis, so a new lasting buffer must be allocated before this line.
  c.heap_mark = session.heap_top;
  return stage;
}

std::vector<std::uint16_t> oem_cna_analyze(CnaContext &c, const AnalysisImage &frame, const PackedBalance &shifts) {
  const std::size_t rows = frame.rows, columns = frame.columns;
  if (rows < 3 || columns < 3 || rows * columns > c.capacity)
    throw Failure("CNA picture " + std::to_string(columns) + "x" + std::to_string(rows) + " out of range");
  if (frame.channels < 3) throw Failure("CNA picture of " + std::to_string(frame.channels) + " channels, not 3");
  EmuSession &session = *c.session;
  session.heap_top = c.heap_mark;

  const std::size_t n = rows * columns;
  std::vector<std::uint8_t> samples(6 * n);
  // Packs the first three channels and drops the others: with four channels, pixel 2 comes from
  // samples 8 to 10 and goes to bytes 12 to 17.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < 3; ++k) put(samples, 2 * (3 * i + k), frame.samples[frame.channels * i + k]);
  emu_write_bytes(session, c.pixels, samples);
  std::vector<std::uint8_t> record(kImageRecordSize, 0);
  put(record, kRecordWidth, static_cast<std::uint32_t>(columns));
  put(record, kRecordHeight, static_cast<std::uint32_t>(rows));
  put(record, kRecordImage, c.pixels);
  emu_write_bytes(session, c.image_record, record);
  // The picture's own shifts replace the first six bytes of the guest's parameter record, where
  // the .dpi's three shifts stood; the rest stays as loaded.
  std::vector<std::uint8_t> shift_bytes(6);
  for (std::size_t k = 0; k < 3; ++k) put(shift_bytes, 2 * k, shifts[k]);
  emu_write_bytes(session, c.object + c.params, shift_bytes);
  // The threshold, edge count and sigmas restart at -1, so no value of the previous picture
  // remains in them.
  emu_write_bytes(session, c.object + c.threshold, guest_bytes_of(std::int32_t{-1}));
  emu_write_bytes(session, c.object + c.edge_count, guest_bytes_of(std::int32_t{-1}));
  for (const std::uint32_t sigma : c.sigmas) emu_write_bytes(session, c.object + sigma, guest_bytes_of(-1.0f));
  emu_write_bytes(session, c.error_slot, guest_bytes_of(std::uint32_t{0}));
  // The object goes in ECX, as a 32-bit x86 member function expects its this pointer.
  emu_write_reg(session, UC_X86_REG_ECX, c.object);

  emu_call(session, c.entry, {c.error_slot, c.image_record});
  if (emu_read_u32(session, c.error_slot) != 0) throw Failure("CNA analysis returned an error");
  return emu_read_u16s(session, emu_read_u32(session, c.object + c.table), kTableLength);
}

CnaHistograms oem_cna_read_histograms(CnaContext &c) {
  EmuSession &session = *c.session;
  // Follows the field's pointer to 5000 four-byte counts, exactly the 20000 bytes allocated at
  // load.
  const auto histogram = [&](std::uint32_t field) {
    const std::vector<std::uint8_t> bytes =
        emu_read_bytes(session, emu_read_u32(session, c.object + field), 4 * kHistSize);
    std::vector<std::uint32_t> counts(kHistSize);
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = read_u32(bytes, 4 * i);
    return counts;
  };
  return {histogram(c.luminance), histogram(c.edges)};
}

bool oem_cna_read_flag(CnaContext &c) { return emu_read_bytes(*c.session, c.object + c.flag, 1)[0] != 0; }

CnaRecord oem_cna_result(CnaContext &c) {
  CnaRecord record;
  record.curve = emu_read_u16s(*c.session, emu_read_u32(*c.session, c.object + c.table), kTableLength);
  record.analysis = oem_cna_read_histograms(c);
  // Keeps the first 4096 of the 5000 luminance counts; the last 904 are found only in the analysis
  // histograms.
  record.histogram.assign(record.analysis.luminance.begin(), record.analysis.luminance.begin() + kTableLength);
  return record;
}

}  // namespace korvel
