#include "ima_tamsorcms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "JxStatusCode.h"
#include "TamsorCms.h"
#include "ima_answer_parts.h"
#include "ima_text.h"
#include "jxLutShape.h"

namespace korvel {
namespace {

using namespace ima_answer_parts;

ColourHandles &handles(EmuSession &session) { return state(session).colour; }
ImportAnswer status(JxStatus value) { return ImportAnswer::of(static_cast<std::uint32_t>(value)); }

using OutWord = OutCell<std::uint32_t>;

// A call that makes a handle into the cell at argument `k`: the handle
// becomes the session's.
template <class Call>
ImportAnswer making(EmuSession &session, std::uint32_t k, Call call) {
  OutWord made(session, arg(session, k));
  const JxStatus result = call(made.host());
  if (result == kJxOk) handles(session).add(made.value());
  made.put_back();
  return status(result);
}

// A free of the handle in the cell at argument 0: the cell changes only
// when the host changed the handle it was given.
template <JxStatus (*Free)(JxHandle *)>
ImportAnswer answer_free(EmuSession &session) {
  const std::uint32_t cell = arg(session, 0);
  if (cell == 0) return status(Free(nullptr));
  const JxHandle given = handles(session).mine(emu_read_u32(session, cell));
  JxHandle handle = given;
  const JxStatus result = Free(&handle);
  if (handle != given) emu_write_u32(session, cell, handle);
  if (result == kJxOk) handles(session).drop(given);
  return status(result);
}

// ---- contexts and profiles ----

ImportAnswer answer_initialize(EmuSession &session) {
  return making(session, 0, [&](JxHandle *context) { return JxInitialize(context, arg(session, 1), arg(session, 2)); });
}

ImportAnswer answer_init_thread(EmuSession &session) {
  return status(JxInitThread(handles(session).mine(arg(session, 0)), arg(session, 1), arg(session, 2)));
}

ImportAnswer answer_term_thread(EmuSession &session) {
  return status(JxTermThread(handles(session).mine(arg(session, 0))));
}

// A name outside the granted folders is a file that could not be read.
ImportAnswer load_profile(EmuSession &session, bool wide) {
  const std::uint32_t name = arg(session, 1);
  const JxHandle context = handles(session).mine(arg(session, 0));
  return making(session, 3, [&](JxHandle *profile) {
    if (name == 0) return JxProfileLoadProfile(context, nullptr, 0, profile);
    const std::string text = wide ? ima_utf8_of_utf16(ima_read_wide(session, name, kTextLimit))
                                  : ima_utf8_of_latin1(emu_read_text(session, name, kTextLimit));
    const auto path = state(session).hooks.folders.resolve(text, false);
    if (!path) {
      if (profile != nullptr) *profile = 0;
      return static_cast<JxStatus>(kJxFileNotOpened);
    }
    return JxProfileLoadProfile(context, path->c_str(), 0, profile);
  });
}

ImportAnswer answer_load_profile(EmuSession &session) { return load_profile(session, false); }
ImportAnswer answer_load_profile_w(EmuSession &session) { return load_profile(session, true); }

// The profile's own size field bounds the copy, as it bounds the host's
// read; a size the host refuses is refused on the field alone.
ImportAnswer answer_load_from_buffer(EmuSession &session) {
  const std::uint32_t image = arg(session, 1);
  const JxHandle context = handles(session).mine(arg(session, 0));
  return making(session, 2, [&](JxHandle *profile) {
    if (image == 0) return JxProfileLoadFromBuffer(context, nullptr, profile);
    std::vector<std::uint8_t> bytes = emu_read_bytes(session, image, 4);
    const std::uint32_t size = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                               std::uint32_t{bytes[2]} << 8 | bytes[3];
    if (size >= 128 && size <= static_cast<std::uint32_t>(kJxMostProfileBytes)) {
      if (!emu_range_mapped(session, image, size)) return static_cast<JxStatus>(kJxBadArgument);
      bytes = emu_read_bytes(session, image, size);
    }
    return JxProfileLoadFromBuffer(context, bytes.data(), profile);
  });
}

// ---- transforms ----

ImportAnswer answer_xform_get(EmuSession &session) {
  const JxHandle profile = handles(session).mine(arg(session, 0));
  const auto style = static_cast<std::int32_t>(arg(session, 1)), type = static_cast<std::int32_t>(arg(session, 2));
  return making(session, 3, [&](JxHandle *xform) { return JxXformGet(profile, style, type, xform); });
}

ImportAnswer answer_xform_get_channels(EmuSession &session) {
  OutCell<std::int32_t> input(session, arg(session, 1)), output(session, arg(session, 2));
  const JxStatus result =
      JxXformGetChannels(handles(session).mine(arg(session, 0)), input.host(), output.host());
  input.put_back();
  output.put_back();
  return status(result);
}

ImportAnswer answer_xform_get_desc(EmuSession &session) {
  const std::uint32_t cell = arg(session, 1);
  JxXformDesc desc{};
  if (cell != 0) std::memcpy(&desc, emu_read_bytes(session, cell, sizeof desc).data(), sizeof desc);
  const JxStatus result = JxXformGetDesc(handles(session).mine(arg(session, 0)), cell == 0 ? nullptr : &desc);
  if (cell != 0)
    emu_write_bytes(session, cell, std::span(reinterpret_cast<const std::uint8_t *>(&desc), sizeof desc));
  return status(result);
}

ImportAnswer answer_combine(EmuSession &session) {
  const auto count = static_cast<std::int32_t>(arg(session, 0));
  const std::uint32_t list = arg(session, 1);
  std::vector<JxHandle> xforms;
  if (count > 0 && list != 0) {
    if (!emu_range_mapped(session, list, std::uint64_t{4} * static_cast<std::uint32_t>(count)))
      return status(kJxBadArgument);
    for (std::int32_t i = 0; i < count; ++i)
      xforms.push_back(handles(session).mine(emu_read_u32(session, list + 4 * static_cast<std::uint32_t>(i))));
  }
  OutCell<std::int32_t> failing(session, arg(session, 3));
  const ImportAnswer answer = making(session, 2, [&](JxHandle *combined) {
    return JxCombineXforms(count, list == 0 ? nullptr : xforms.data(), combined, failing.host(),
                           arg(session, 4), arg(session, 5));
  });
  failing.put_back();
  return answer;
}

// ---- image layouts ----

// One guest range that some channels' samples lie in, and its host copy.
struct Span {
  std::uint64_t begin;
  std::uint64_t end;
  std::vector<std::uint8_t> bytes;
};

struct GuestLayout {
  JxImageLayout host{};
  std::uint32_t channel[JxMaxLayoutChannels] = {};
};

GuestLayout read_layout(EmuSession &session, std::uint32_t address) {
  GuestLayout layout;
  const std::vector<std::uint8_t> words = emu_read_bytes(session, address, 64);
  std::int32_t head[6];
  std::memcpy(head, words.data(), sizeof head);
  layout.host = {head[0], head[1], head[2], head[3], head[4], head[5], {}};
  std::memcpy(layout.channel, words.data() + 24, sizeof layout.channel);
  return layout;
}

// The guest bytes that the samples of a layout's first `channels` channels
// cover, [begin, end); nothing when the layout is empty or malformed (the
// host refuses or skips it without reading a sample).
std::optional<std::pair<std::uint64_t, std::uint64_t>> sample_range(const GuestLayout &layout, std::int32_t c) {
  const JxImageLayout &l = layout.host;
  const std::int64_t size = l.sampleCode == JxSample8 ? 1 : 2;
  const std::int64_t last_x = std::int64_t{l.columns} - 1, last_y = std::int64_t{l.rows} - 1;
  const std::int64_t corners[] = {0, last_x * l.pixelStride, last_y * l.lineStride,
                                  last_x * l.pixelStride + last_y * l.lineStride};
  const std::int64_t low = *std::min_element(std::begin(corners), std::end(corners)) + layout.channel[c];
  const std::int64_t high = *std::max_element(std::begin(corners), std::end(corners)) + layout.channel[c] + size;
  if (low < 0 || high > (std::int64_t{1} << 32)) return std::nullopt;
  return std::make_pair(static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high));
}

bool well_formed(const JxImageLayout &layout) {
  return (layout.sampleCode == JxSample8 || layout.sampleCode == JxSample12In16 || layout.sampleCode == JxSample16) &&
         layout.columns > 0 && layout.rows > 0 && layout.channels >= 1 && layout.channels <= JxMaxLayoutChannels;
}

// Evaluates on host copies of the guest ranges the two layouts cover
// (ranges that overlap share one copy, so work in place stays in place),
// then writes the ranges back. A layout whose samples leave guest memory
// is refused as a bad argument where Windows would fault.
ImportAnswer answer_evaluate(EmuSession &session) {
  const std::uint32_t in_address = arg(session, 1), out_address = arg(session, 2);
  const JxHandle xform = handles(session).mine(arg(session, 0));
  if (in_address == 0 || out_address == 0) return status(JxEvaluate(xform, nullptr, nullptr, nullptr, nullptr));
  GuestLayout layouts[2] = {read_layout(session, in_address), read_layout(session, out_address)};
  static unsigned char untouched = 0;
  const bool copy = well_formed(layouts[0].host) && well_formed(layouts[1].host);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  for (GuestLayout &layout : layouts)
    for (std::int32_t c = 0; c < std::clamp(layout.host.channels, 0, JxMaxLayoutChannels); ++c) {
      // Null stays null for the host to refuse; the rest point somewhere
      // harmless until their copies exist.
      layout.host.channel[c] = layout.channel[c] == 0 ? nullptr : &untouched;
      if (!copy || layout.channel[c] == 0) continue;
      const auto range = sample_range(layout, c);
      if (!range || !emu_range_mapped(session, range->first, range->second - range->first))
        return status(kJxBadArgument);
      ranges.push_back(*range);
    }
  std::sort(ranges.begin(), ranges.end());
  std::vector<Span> spans;
  for (const auto &[begin, end] : ranges)
    if (!spans.empty() && begin <= spans.back().end)
      spans.back().end = std::max(spans.back().end, end);
    else
      spans.push_back({begin, end, {}});
  for (Span &span : spans)
    span.bytes = emu_read_bytes(session, static_cast<std::uint32_t>(span.begin), span.end - span.begin);
  for (GuestLayout &layout : layouts)
    for (std::int32_t c = 0; copy && c < layout.host.channels; ++c) {
      if (layout.channel[c] == 0) continue;
      const auto span = std::find_if(spans.begin(), spans.end(),
                                     [&](const Span &s) { return layout.channel[c] >= s.begin && layout.channel[c] < s.end; });
      // A negative step puts a channel's first sample inside its range,
      // not at its start.
      layout.host.channel[c] = span->bytes.data() + (layout.channel[c] - span->begin);
    }
  const JxStatus result = JxEvaluate(xform, &layouts[0].host, &layouts[1].host, nullptr, nullptr);
  for (const Span &span : spans) emu_write_bytes(session, static_cast<std::uint32_t>(span.begin), span.bytes);
  return status(result);
}

// ---- table forms ----

// The 32-bit record: kind, the four counts, the matrix, then the union
// from byte 44 (mft1: three addresses; mft2: two entry counts, three
// addresses).
constexpr std::uint32_t kLutBytes = 60;
constexpr std::uint32_t kLutUnion = 44;

struct LutTables {
  std::size_t element = 0;
  std::size_t counts[3] = {};
};

// The element size and element counts of the three tables; nothing for a
// record the library would refuse.
std::optional<LutTables> lut_tables(const JxLut &lut) {
  JxLutShape shape;
  if (!jxLutShape(lut, shape)) return std::nullopt;
  LutTables tables;
  tables.element = lut.kind == JxLutKind8 ? 1 : 2;
  tables.counts[0] = lut.inputChannels * shape.inputEntries;
  tables.counts[1] = shape.gridValues;
  tables.counts[2] = lut.outputChannels * shape.outputEntries;
  return tables;
}

// The host record of guest words; its table addresses point into `store`
// (null when a guest address is null).
JxLut host_lut(EmuSession &session, const std::vector<std::uint8_t> &words, std::vector<std::uint8_t> (&store)[3]) {
  JxLut lut{};
  std::memcpy(&lut, words.data(), kLutUnion);
  std::uint32_t tables[3];
  const std::uint32_t first = lut.kind == JxLutKind16 ? kLutUnion + 4 : kLutUnion;
  std::memcpy(tables, words.data() + first, sizeof tables);
  if (lut.kind == JxLutKind16) std::memcpy(&lut.mft2.inputEntries, words.data() + kLutUnion, 4);
  void *pointers[3] = {};
  if (const auto shape = lut_tables(lut))
    for (int t = 0; t < 3; ++t) {
      const std::uint64_t size = shape->counts[t] * shape->element;
      if (tables[t] == 0 || !emu_range_mapped(session, tables[t], size)) continue;
      store[t] = emu_read_bytes(session, tables[t], size);
      pointers[t] = store[t].data();
    }
  if (lut.kind == JxLutKind16) {
    lut.mft2.inputTables = static_cast<std::uint16_t *>(pointers[0]);
    lut.mft2.grid = static_cast<std::uint16_t *>(pointers[1]);
    lut.mft2.outputTables = static_cast<std::uint16_t *>(pointers[2]);
  } else {
    lut.mft1.inputTables = static_cast<std::uint8_t *>(pointers[0]);
    lut.mft1.grid = static_cast<std::uint8_t *>(pointers[1]);
    lut.mft1.outputTables = static_cast<std::uint8_t *>(pointers[2]);
  }
  return lut;
}

// The guest words of a host record, its tables copied to new guest blocks.
std::vector<std::uint8_t> guest_lut(EmuSession &session, const JxLut &lut) {
  std::vector<std::uint8_t> words(kLutBytes, 0);
  std::memcpy(words.data(), &lut, kLutUnion);
  const bool wide = lut.kind == JxLutKind16;
  const void *pointers[3] = {wide ? static_cast<const void *>(lut.mft2.inputTables) : lut.mft1.inputTables,
                             wide ? static_cast<const void *>(lut.mft2.grid) : lut.mft1.grid,
                             wide ? static_cast<const void *>(lut.mft2.outputTables) : lut.mft1.outputTables};
  if (wide) std::memcpy(words.data() + kLutUnion, &lut.mft2.inputEntries, 4);
  const auto shape = lut_tables(lut);
  for (int t = 0; t < 3; ++t) {
    if (pointers[t] == nullptr || !shape) continue;
    const auto *bytes = static_cast<const std::uint8_t *>(pointers[t]);
    const std::uint32_t block =
        emu_heap_alloc(session, std::span(bytes, shape->counts[t] * shape->element));
    std::memcpy(words.data() + (wide ? kLutUnion + 4 : kLutUnion) + 4 * t, &block, 4);
  }
  return words;
}

ImportAnswer answer_xform_to_lut(EmuSession &session) {
  const std::uint32_t record = arg(session, 1);
  JxLut lut{};
  OutWord words[6] = {{session, arg(session, 2)}, {session, arg(session, 3)}, {session, arg(session, 4)},
                      {session, arg(session, 5)}, {session, arg(session, 8)}, {session, arg(session, 9)}};
  const std::uint32_t points[2] = {arg(session, 6), arg(session, 7)};
  JxXYZ white{}, black{};
  for (int p = 0; p < 2; ++p)
    if (points[p] != 0)
      std::memcpy(p == 0 ? &white : &black, emu_read_bytes(session, points[p], sizeof(JxXYZ)).data(), sizeof(JxXYZ));
  const JxStatus result = JxXformToLut(handles(session).mine(arg(session, 0)), record == 0 ? nullptr : &lut,
                                       words[0].host(), words[1].host(), words[2].host(), words[3].host(),
                                       points[0] == 0 ? nullptr : &white, points[1] == 0 ? nullptr : &black,
                                       words[4].host(), words[5].host());
  if (result == kJxBadArgument) return status(result);
  if (record != 0) emu_write_bytes(session, record, guest_lut(session, lut));
  JxLutFree(&lut);
  for (OutWord &word : words) word.put_back();
  for (int p = 0; p < 2; ++p)
    emu_write_bytes(session, points[p],
                    std::span(reinterpret_cast<const std::uint8_t *>(p == 0 ? &white : &black), sizeof(JxXYZ)));
  return status(result);
}

// Arguments: context, the record's fifteen words, four values, two points
// of three words, two reserved words, the cell of the new transform.
ImportAnswer answer_xform_from_lut(EmuSession &session) {
  std::vector<std::uint8_t> words(kLutBytes);
  for (std::uint32_t w = 0; w < kLutBytes / 4; ++w) {
    const std::uint32_t word = arg(session, 1 + w);
    std::memcpy(words.data() + 4 * w, &word, 4);
  }
  std::vector<std::uint8_t> store[3];
  const JxLut lut = host_lut(session, words, store);
  std::uint32_t values[10];
  for (std::uint32_t v = 0; v < 10; ++v) values[v] = arg(session, 16 + v);
  const JxXYZ white = {static_cast<std::int32_t>(values[4]), static_cast<std::int32_t>(values[5]),
                       static_cast<std::int32_t>(values[6])};
  const JxXYZ black = {static_cast<std::int32_t>(values[7]), static_cast<std::int32_t>(values[8]),
                       static_cast<std::int32_t>(values[9])};
  const JxHandle context = handles(session).mine(arg(session, 0));
  return making(session, 28, [&](JxHandle *xform) {
    return JxXformFromLut(context, lut, values[0], values[1], values[2], values[3], white, black, arg(session, 26),
                          arg(session, 27), xform);
  });
}

// The guest's tables are blocks of the session's heap, which frees
// nothing: their addresses are cleared as the library clears its own.
ImportAnswer answer_lut_free(EmuSession &session) {
  const std::uint32_t record = arg(session, 0);
  if (record == 0) return status(JxLutFree(nullptr));
  const std::uint32_t kind = emu_read_u32(session, record);
  if (kind != JxLutKind8 && kind != JxLutKind16) return status(kJxBadLut);
  const std::uint32_t first = kind == JxLutKind16 ? kLutUnion + 4 : kLutUnion;
  for (std::uint32_t t = 0; t < 3; ++t) emu_write_u32(session, record + first + 4 * t, 0);
  return status(kJxOk);
}

ImportAnswer answer_error_text(EmuSession &session) {
  const auto size = static_cast<std::int32_t>(arg(session, 1));
  const std::uint32_t buffer = arg(session, 2);
  // Every text is short: a larger buffer holds it as a smaller one does.
  std::vector<char> text(static_cast<std::size_t>(std::clamp(size, 1, 512)), '\0');
  const JxStatus result =
      JxGetErrorText(static_cast<JxStatus>(arg(session, 0)), std::min(size, 512), buffer == 0 ? nullptr : text.data());
  if (result == kJxOk)
    emu_write_bytes(session, buffer, std::span(reinterpret_cast<const std::uint8_t *>(text.data()),
                                               std::strlen(text.data()) + 1));
  return status(result);
}

}  // namespace

const ImportLibraryTable &ima_tamsorcms_table() {
  static const ImportLibraryTable table = {
      {"JxInitialize", runtime_row(&answer_initialize)},
      {"JxTerminate", runtime_row(&answer_free<&JxTerminate>)},
      {"JxInitThread", runtime_row(&answer_init_thread)},
      {"JxTermThread", runtime_row(&answer_term_thread)},
      {"JxProfileLoadProfile", runtime_row(&answer_load_profile)},
      {"JxProfileLoadProfileW", runtime_row(&answer_load_profile_w)},
      {"JxProfileLoadFromBuffer", runtime_row(&answer_load_from_buffer)},
      {"JxProfileFree", runtime_row(&answer_free<&JxProfileFree>)},
      {"JxXformGet", runtime_row(&answer_xform_get)},
      {"JxXformFree", runtime_row(&answer_free<&JxXformFree>)},
      {"JxXformGetChannels", runtime_row(&answer_xform_get_channels)},
      {"JxXformGetDesc", runtime_row(&answer_xform_get_desc)},
      {"JxEvaluate", runtime_row(&answer_evaluate)},
      {"JxCombineXforms", runtime_row(&answer_combine)},
      {"JxXformToLut", runtime_row(&answer_xform_to_lut)},
      {"JxXformFromLut", runtime_row(&answer_xform_from_lut)},
      {"JxLutFree", runtime_row(&answer_lut_free)},
      {"JxGetErrorText", runtime_row(&answer_error_text)},
  };
  return table;
}

}  // namespace korvel
