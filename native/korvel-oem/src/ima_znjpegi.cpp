/*
 * Answers the guest's calls to the JPEG encoder and decoder classes by running a host coder for
 * each guest object. A constructor makes the host coder and files it in the session under the
 * object's guest address, which arrives in ECX; later calls find it by that address, and a
 * destructor drops it, so construction has to come first. Most answers pass through with_coder,
 * which copies the object's fields in before the host call and back out after it. Guest pointers
 * do not reach the host coder: buffers, lines and tables are copied across, and names, streams and
 * handles are first looked up in the session. The table at the end ties each mangled method name
 * to its answer.
 */
#include "ima_znjpegi.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "KorvelInternet.h"
#include "guest_jpeg_coders.h"
#include "ima_answer_parts.h"
#include "ima_kernel32.h"
#include "ima_text.h"

namespace korvel {
namespace {

using namespace ima_answer_parts;

// The library name under which virtual_table asks for the destructor stubs.
constexpr const char *kLibrary = "znjpegi.dll";

// Holds the two maps of host coders, keyed by guest address, and the two cached virtual table
// addresses, separately for each session.
JpegObjects::Table &coders(EmuSession &session) { return state(session).jpeg.table(); }

template <class Coder>
std::map<std::uint32_t, std::unique_ptr<Coder>> &items(EmuSession &session) {
  // The branches return maps of different types, so the choice has to be made at compile time;
  // with a plain if, the branch not taken would not compile.
  if constexpr (std::is_same_v<Coder, GuestJpegCompress>)
    return coders(session).compressors;
  else
    return coders(session).decompressors;
}

// Runs `call` on the host coder of the object in ECX between the two field
// copies; an object the session never constructed is a call out of order.
template <class Coder, class Call>
ImportAnswer with_coder(EmuSession &session, Call call) {
  // Thiscall passes the object's address in ECX, not on the stack, so arg(session, 0) is the
  // method's first declared argument.
  const std::uint32_t self = emu_read_reg(session, UC_X86_REG_ECX);
  auto &table = items<Coder>(session);
  const auto found = table.find(self);
  if (found == table.end()) return ImportAnswer::of(JpegBadCall);
  Coder &coder = *found->second;
  std::vector<std::uint8_t> object = emu_read_bytes(session, self, Coder::kGuestSize);
  // Values the guest holds in its object are taken over before the call, so the coder works with
  // them; fields_to then brings the object up to date, also when the call returns an error status.
  coder.settings_from(object);
  const std::uint32_t result = static_cast<std::uint32_t>(call(coder));
  coder.fields_to(object);
  // The first word, the pointer to the virtual table, is left as the guest has it; skipping four
  // bytes on both sides keeps the offsets in step.
  emu_write_bytes(session, self + 4, std::span(object).subspan(4));
  return ImportAnswer::of(result);
}

// ---- construction and destruction ----

// The guest's virtual table of a class: its two destructors (complete,
// then deleting) after the offset and type words, as the 32-bit build
// lays it out; the object's first word points at the destructors.
template <class Coder>
std::uint32_t virtual_table(EmuSession &session, const std::string &name) {
  // A reference into the session's state, so the address stored below is kept, and later objects
  // of the same class share one table.
  std::uint32_t &table = std::is_same_v<Coder, GuestJpegCompress> ? coders(session).compress_table
                                                                   : coders(session).decompress_table;
  // Zero means that no object of this class has been constructed in this session yet.
  if (table == 0) {
    table = emu_heap_alloc(session, 16);
    emu_write_u32(session, table + 8, ima_routine_stub(session, kLibrary, "_ZN" + name + "D1Ev"));
    emu_write_u32(session, table + 12, ima_routine_stub(session, kLibrary, "_ZN" + name + "D0Ev"));
  }
  // Objects point past the two leading words: for a block at 0x1000 the object holds 0x1008, where
  // the complete destructor stands, with the deleting one at 0x100C.
  return table + 8;
}

template <class Coder>
ImportAnswer answer_construct(EmuSession &session, const std::string &name) {
  // The guest has already set aside the object's memory; the constructor fills it in and makes the
  // host coder that stands behind it.
  const std::uint32_t self = emu_read_reg(session, UC_X86_REG_ECX);
  auto coder = std::make_unique<Coder>(static_cast<JpegImpl>(arg(session, 0)));
  std::vector<std::uint8_t> object(Coder::kGuestSize, 0);
  coder->fields_to(object);
  // Set after fields_to, so that the first word is the table's address whatever the coder put in
  // the image. The whole object is written here, first word included, unlike in with_coder.
  guest_jpeg::set_field(object, 0, virtual_table<Coder>(session, name));
  emu_write_bytes(session, self, object);
  // Constructing again at an address still in the map, as when guest memory is reused without a
  // destructor call, replaces the old host coder and ends it.
  items<Coder>(session)[self] = std::move(coder);
  return ImportAnswer::of(self);
}

// The class name carries its length, 12 letters here, as mangled names do, so that virtual_table
// can put the destructors' names together from it.
ImportAnswer answer_compress_construct(EmuSession &session) {
  return answer_construct<GuestJpegCompress>(session, "12JpegCompress");
}
ImportAnswer answer_decompress_construct(EmuSession &session) {
  return answer_construct<GuestJpegDecompress>(session, "14JpegDecompress");
}

// Both destructors end the host coder; the guest's heap frees nothing, so
// the deleting one has nothing more to do.
template <class Coder>
ImportAnswer answer_destroy(EmuSession &session) {
  // Erasing by key does nothing when the address has no coder, so a second destructor call is
  // harmless here.
  items<Coder>(session).erase(emu_read_reg(session, UC_X86_REG_ECX));
  return ImportAnswer::of(0);
}

// ---- guest memory ----

// The guest range [begin, end) of `count` lines of `line_bytes`, `stride`
// apart from `first`; nothing when it leaves guest memory.
std::optional<std::pair<std::uint32_t, std::uint32_t>> lines_range(EmuSession &session, std::uint32_t first,
                                                                   std::int64_t stride, std::uint64_t count,
                                                                   std::uint64_t line_bytes) {
  // With no lines, count - 1 below would wrap around, so an empty request ends here and counts as
  // having no range.
  if (count == 0 || line_bytes == 0) return std::nullopt;
  // The distance from the first line to the last, negative for a picture stored bottom up. With
  // first 0x1000, stride -16, 4 lines and 12 bytes a line, it is -48, which gives begin 0xFD0 and
  // end 0x100C: 60 bytes, with `first` 48 bytes into them.
  const std::int64_t last = stride * static_cast<std::int64_t>(count - 1);
  const std::int64_t begin = std::int64_t{first} + std::min<std::int64_t>(0, last);
  const std::int64_t end = std::int64_t{first} + std::max<std::int64_t>(0, last) + static_cast<std::int64_t>(line_bytes);
  // The bounds are held in 64 bits, so a range that starts below zero or ends past 4 GiB is
  // noticed here instead of wrapping into other guest memory.
  if (begin < 0 || end > (std::int64_t{1} << 32) ||
      !emu_range_mapped(session, static_cast<std::uint64_t>(begin), static_cast<std::uint64_t>(end - begin)))
    return std::nullopt;
  // An end of exactly 4 GiB becomes 0 here, yet the callers' 32-bit second - first still gives the
  // right length: 0 - 0xFFFFFFF0 is 16.
  return std::make_pair(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end));
}

// A guest name as the host name of its granted file, or an empty name,
// which opens nothing, so that the coder answers as for a file that does
// not open.
std::string granted_name(EmuSession &session, std::uint32_t address, bool writing) {
  // The guest's bytes are taken as Latin-1 and turned into UTF-8 before the name is looked up
  // among the granted folders; `writing` tells the lookup whether the file is to be written.
  const std::string name = ima_utf8_of_latin1(emu_read_text(session, address, kTextLimit));
  const auto path = state(session).hooks.folders.resolve(name, writing);
  return path ? path->string() : std::string();
}

// The host stream of a guest FILE record the session opened; null else.
std::FILE *guest_stream(EmuSession &session, std::uint32_t record) {
  const auto &streams = state(session).files.streams;
  const auto found = streams.find(record);
  return found == streams.end() ? nullptr : found->second;
}

// ---- the encoder ----

using Compress = GuestJpegCompress;

// The stream written so far goes back to the guest's buffer.
void return_output(EmuSession &session, Compress &coder) {
  // Zero while no output buffer has been accepted, so there is nothing to copy.
  if (coder.guest_output == 0) return;
  // The host buffer is as long as the one the guest named, so this limit keeps both the read and
  // the write within bounds. The copy starts at the first byte each time, so earlier parts are
  // written again along with the new ones.
  const std::size_t size = std::min(coder.getCompSize(), coder.output.size());
  emu_write_bytes(session, coder.guest_output, std::span(coder.output).first(size));
}

ImportAnswer answer_file_output_stream(EmuSession &session) {
  // A record the session did not open reaches the coder as a null stream.
  return with_coder<Compress>(session, [&](Compress &c) { return c.setFileOutput(guest_stream(session, arg(session, 0))); });
}

ImportAnswer answer_file_output_name(EmuSession &session) {
  const std::uint32_t name = arg(session, 0);
  return with_coder<Compress>(session, [&](Compress &c) {
    // The cast picks the overload that takes a name; a bare nullptr would fit the stream overload
    // as well.
    if (name == 0) return c.setFileOutput(static_cast<char *>(nullptr));
    std::string path = granted_name(session, name, true);
    return c.setFileOutput(path.data());
  });
}

ImportAnswer answer_buffer_output(EmuSession &session) {
  const std::uint32_t buffer = arg(session, 0), size = arg(session, 1);
  return with_coder<Compress>(session, [&](Compress &c) {
    // The old buffer is forgotten first, so that after a refused call return_output cannot write
    // to it.
    c.guest_output = 0;
    c.output.clear();
    if (buffer == 0 || !emu_range_mapped(session, buffer, size)) return c.setBufferOutput(nullptr, size);
    // The coder writes into this host block over later calls, so the vector must not be resized
    // while the coder holds its address.
    c.output.assign(size, 0);
    const JpegStatus status = c.setBufferOutput(c.output.data(), size);
    // Noted only on success; return_output takes a nonzero address as leave to write there.
    if (status == JpegOk) c.guest_output = buffer;
    return status;
  });
}

ImportAnswer answer_image_info(EmuSession &session) {
  const std::uint32_t width = arg(session, 0), height = arg(session, 1);
  // The parameter is 16 bits wide but fills a whole stack word, so the upper half is dropped:
  // 0x10003 counts as 3.
  const auto components = static_cast<std::uint16_t>(arg(session, 2));
  return with_coder<Compress>(session, [&](Compress &c) {
    // Kept for answer_write_lines, which needs the length of a line to know how much guest memory
    // to copy: 640 pixels of 3 components make 1920 bytes. The product is formed in 64 bits so
    // that it cannot wrap.
    c.line_bytes = std::uint64_t{width} * components;
    return c.setImageInfo(width, height, components, static_cast<JpegColorSpace>(arg(session, 3)));
  });
}

ImportAnswer answer_quant_table_in(EmuSession &session) {
  const std::uint32_t table = arg(session, 1);
  return with_coder<Compress>(session, [&](Compress &c) {
    // A quantization table has 64 entries, one for each coefficient of an 8 by 8 block, so 64
    // values are read whatever the other arguments say.
    const std::vector<std::uint16_t> values = table == 0 ? std::vector<std::uint16_t>() : emu_read_u16s(session, table, 64);
    return c.setJpegQuantTable(static_cast<std::int32_t>(arg(session, 0)), table == 0 ? nullptr : values.data(),
                               static_cast<std::int32_t>(arg(session, 2)));
  });
}

ImportAnswer answer_start_compress(EmuSession &session) {
  return with_coder<Compress>(session, [](Compress &c) { return c.startCompress(); });
}

ImportAnswer answer_write_lines(EmuSession &session) {
  // The stride comes before the count here, while answer_read_lines takes the count first; the
  // mangled names show the same order (ij here, ji there).
  const std::uint32_t rows = arg(session, 0), count = arg(session, 2);
  const auto stride = static_cast<std::int32_t>(arg(session, 1));
  OutCell<std::uint32_t> written(session, arg(session, 3)), next(session, arg(session, 4));
  const ImportAnswer answer = with_coder<Compress>(session, [&](Compress &c) {
    // A null pointer, an empty request and lines outside guest memory all end without a range, and
    // the coder is then given null and decides the status itself.
    const auto range = rows == 0 ? std::nullopt : lines_range(session, rows, stride, count, c.line_bytes);
    const std::vector<std::uint8_t> lines =
        range ? emu_read_bytes(session, range->first, range->second - range->first) : std::vector<std::uint8_t>();
    // The pointer has to stand at the guest's first line, which for a negative stride lies near
    // the end of the copy; from there the unchanged stride leads back through it.
    const JpegStatus status = c.writeScanLines(range ? lines.data() + (rows - range->first) : nullptr, stride, count,
                                               written.host(), next.host());
    // Done after every call, so the guest finds the stream so far in its buffer without waiting
    // for the stop.
    return_output(session, c);
    return status;
  });
  written.put_back();
  next.put_back();
  return answer;
}

ImportAnswer answer_stop_compress(EmuSession &session) {
  return with_coder<Compress>(session, [&](Compress &c) {
    // The stop comes before the copy, so that bytes the coder adds while finishing reach the guest
    // too.
    const JpegStatus status = c.stopCompress();
    return_output(session, c);
    return status;
  });
}

ImportAnswer answer_comp_size(EmuSession &session) {
  // Does not use with_coder: the method is const, so no fields need copying, and its result is a
  // size. An unknown object therefore gives 0, since JpegBadCall would read as a number of bytes.
  const std::uint32_t self = emu_read_reg(session, UC_X86_REG_ECX);
  const auto &table = items<Compress>(session);
  const auto found = table.find(self);
  return ImportAnswer::of(found == table.end() ? 0 : static_cast<std::uint32_t>(found->second->getCompSize()));
}

// ---- the decoder ----

using Decompress = GuestJpegDecompress;

ImportAnswer answer_file_input_stream(EmuSession &session) {
  return with_coder<Decompress>(session, [&](Decompress &c) { return c.setFileInput(guest_stream(session, arg(session, 0))); });
}

ImportAnswer answer_file_input_name(EmuSession &session) {
  const std::uint32_t name = arg(session, 0);
  return with_coder<Decompress>(session, [&](Decompress &c) {
    // The cast chooses among three overloads, for a stream, a name and an internet handle.
    if (name == 0) return c.setFileInput(static_cast<char *>(nullptr));
    std::string path = granted_name(session, name, false);
    return c.setFileInput(path.data());
  });
}

// The host resource behind an internet handle the session opened; any
// other handle reaches the coder as none, which it refuses.
ImportAnswer answer_url_input(EmuSession &session) {
  const InternetHandle handle = state(session).internet.mine(arg(session, 0));
  return with_coder<Decompress>(session, [&](Decompress &c) {
    // The handle is a number, not an address; it is widened to pointer size and passed as void *,
    // which selects the overload for internet input.
    return c.setFileInput(reinterpret_cast<void *>(static_cast<std::uintptr_t>(handle)));
  });
}

ImportAnswer answer_buffer_input(EmuSession &session) {
  const std::uint32_t data = arg(session, 0), size = arg(session, 1);
  return with_coder<Decompress>(session, [&](Decompress &c) {
    if (data == 0 || !emu_range_mapped(session, data, size)) return c.setBufferInput(nullptr, size);
    // The copy lives in the coder rather than in a local, so the address handed over stays good
    // after this call. Changes the guest makes to its buffer later are not seen.
    c.input = emu_read_bytes(session, data, size);
    return c.setBufferInput(c.input.data(), c.input.size());
  });
}

ImportAnswer answer_get_image_info(EmuSession &session) {
  OutCell<std::uint32_t> width(session, arg(session, 0)), height(session, arg(session, 1));
  OutCell<std::uint16_t> components(session, arg(session, 2));
  // A bool argument fills a stack word of which only the low byte counts, so 0x100 is false and
  // 0x101 is true.
  const bool reserved = (arg(session, 3) & 0xFF) != 0;
  const ImportAnswer answer = with_coder<Decompress>(
      session, [&](Decompress &c) { return c.getImageInfo(width.host(), height.host(), components.host(), reserved); });
  width.put_back();
  height.put_back();
  components.put_back();
  return answer;
}

ImportAnswer answer_scale_size(EmuSession &session) {
  OutCell<std::uint32_t> width(session, arg(session, 1)), height(session, arg(session, 2));
  const ImportAnswer answer = with_coder<Decompress>(session, [&](Decompress &c) {
    return c.getJpegScaleSize(static_cast<JpegScaleFactor>(arg(session, 0)), width.host(), height.host());
  });
  width.put_back();
  height.put_back();
  return answer;
}

ImportAnswer answer_dpi(EmuSession &session) {
  OutCell<std::uint16_t> x(session, arg(session, 0)), y(session, arg(session, 1)), unit(session, arg(session, 2));
  const ImportAnswer answer =
      with_coder<Decompress>(session, [&](Decompress &c) { return c.getDPI(x.host(), y.host(), unit.host()); });
  x.put_back();
  y.put_back();
  unit.put_back();
  return answer;
}

// The profile's block is the guest's to free: a copy on the guest heap.
ImportAnswer answer_icc_profile(EmuSession &session) {
  const std::uint32_t bytes_cell = arg(session, 0);
  OutCell<std::uint32_t> length(session, arg(session, 1));
  // Filled by the coder with a block of its own, which this function then has to free. Without a
  // cell for the address, the coder gets null and is asked for the length alone.
  unsigned char *bytes = nullptr;
  const ImportAnswer answer = with_coder<Decompress>(
      session, [&](Decompress &c) { return c.getICCProfile(bytes_cell == 0 ? nullptr : &bytes, length.host()); });
  // When there is no profile, the guest's cell is set to 0, so it does not keep an old address.
  if (bytes_cell != 0)
    emu_write_u32(session, bytes_cell,
                  bytes == nullptr ? 0 : emu_heap_alloc(session, std::span<const std::uint8_t>(bytes, length.value())));
  // Freed only after the guest's copy is made; when the coder gave no block, free does nothing
  // with the null.
  std::free(bytes);
  length.put_back();
  return answer;
}

ImportAnswer answer_quant_table_out(EmuSession &session) {
  const std::uint32_t table = arg(session, 1);
  // The guest's present values are read first because all 64 are written back below: entries the
  // coder does not fill, as after a failed call, return unchanged.
  std::vector<std::uint16_t> values = table == 0 ? std::vector<std::uint16_t>() : emu_read_u16s(session, table, 64);
  const ImportAnswer answer = with_coder<Decompress>(session, [&](Decompress &c) {
    return c.getJpegQuantTable(static_cast<std::int32_t>(arg(session, 0)), table == 0 ? nullptr : values.data());
  });
  // 64 values of two bytes each are 128 bytes.
  if (table != 0)
    emu_write_bytes(session, table, std::span(reinterpret_cast<const std::uint8_t *>(values.data()), 128));
  return answer;
}

ImportAnswer answer_scaling(EmuSession &session) {
  return with_coder<Decompress>(session,
                                [&](Decompress &c) { return c.setScaling(static_cast<JpegScaleFactor>(arg(session, 0))); });
}

ImportAnswer answer_output_space(EmuSession &session) {
  return with_coder<Decompress>(
      session, [&](Decompress &c) { return c.setOutputColorSpace(static_cast<JpegColorSpace>(arg(session, 0))); });
}

ImportAnswer answer_start_decompress(EmuSession &session) {
  return with_coder<Decompress>(session, [](Decompress &c) { return c.startDecompress(); });
}

// No more lines are asked of the host than the picture has, so that the
// range copied is the one the lines can reach.
ImportAnswer answer_read_lines(EmuSession &session) {
  const std::uint32_t rows = arg(session, 0), count = arg(session, 1);
  const auto stride = static_cast<std::int32_t>(arg(session, 2));
  OutCell<std::uint32_t> read(session, arg(session, 3)), next(session, arg(session, 4));
  const ImportAnswer answer = with_coder<Decompress>(session, [&](Decompress &c) {
    // For a count of 1000 and a picture 480 lines high, 480 are asked for. A height of 0 makes
    // this 0, and lines_range then gives no range.
    const std::uint32_t asked = std::min(count, c.outputHeight());
    const std::uint64_t line_bytes = std::uint64_t{c.outputWidth()} * c.outputComps();
    const auto range = rows == 0 ? std::nullopt : lines_range(session, rows, stride, asked, line_bytes);
    // The old contents are read although the lines are about to be overwritten, because the whole
    // range goes back afterwards. With a stride of 16 and lines of 12 bytes, the 4 bytes between
    // lines, and any lines the coder does not deliver, keep what the guest had there.
    std::vector<std::uint8_t> lines =
        range ? emu_read_bytes(session, range->first, range->second - range->first) : std::vector<std::uint8_t>();
    // Without a range the guest's own count is passed on along with the null pointer, so the coder
    // judges the call as it was made.
    const JpegStatus status = c.readScanLines(range ? lines.data() + (rows - range->first) : nullptr,
                                              range ? asked : count, stride, read.host(), next.host());
    if (range) emu_write_bytes(session, range->first, lines);
    return status;
  });
  read.put_back();
  next.put_back();
  return answer;
}

ImportAnswer answer_stop_decompress(EmuSession &session) {
  return with_coder<Decompress>(session, [](Decompress &c) { return c.stopDecompress(); });
}

// Neither a stop nor a reset takes the coder out of the session's map; only a destructor does, so
// the object can be used again.
ImportAnswer answer_reset_decompress(EmuSession &session) {
  return with_coder<Decompress>(session, [](Decompress &c) { return c.resetDecompress(); });
}

// Thiscall: the callee pops its argument words.
ImportRow method_row(std::uint32_t words, Answer answer) { return windows_row(words, answer); }

}  // namespace

// The numbers are the argument words on the stack, without the object in ECX. As the callee pops
// them, a wrong number would leave the guest's stack pointer off after the call. Short types and
// bool take a full word too, so setImageInfo has 4. The destructor names must stay equal to those
// virtual_table builds, such as _ZN12JpegCompressD1Ev.
const ImportLibraryTable &ima_znjpegi_table() {
  static const ImportLibraryTable table = {
      {"_ZN12JpegCompressC1E8JpegImpl", method_row(1, &answer_compress_construct)},
      {"_ZN12JpegCompressD1Ev", method_row(0, &answer_destroy<Compress>)},
      {"_ZN12JpegCompressD0Ev", method_row(0, &answer_destroy<Compress>)},
      {"_ZN12JpegCompress13setFileOutputEP6_iobuf", method_row(1, &answer_file_output_stream)},
      {"_ZN12JpegCompress13setFileOutputEPc", method_row(1, &answer_file_output_name)},
      {"_ZN12JpegCompress15setBufferOutputEPhj", method_row(2, &answer_buffer_output)},
      {"_ZN12JpegCompress12setImageInfoEjjt14JpegColorSpace", method_row(4, &answer_image_info)},
      {"_ZN12JpegCompress17setJpegQuantTableEiPKti", method_row(3, &answer_quant_table_in)},
      {"_ZN12JpegCompress13startCompressEv", method_row(0, &answer_start_compress)},
      {"_ZN12JpegCompress14writeScanLinesEPKhijPjS2_", method_row(5, &answer_write_lines)},
      {"_ZN12JpegCompress12stopCompressEv", method_row(0, &answer_stop_compress)},
      {"_ZNK12JpegCompress11getCompSizeEv", method_row(0, &answer_comp_size)},
      {"_ZN14JpegDecompressC1E8JpegImpl", method_row(1, &answer_decompress_construct)},
      {"_ZN14JpegDecompressD1Ev", method_row(0, &answer_destroy<Decompress>)},
      {"_ZN14JpegDecompressD0Ev", method_row(0, &answer_destroy<Decompress>)},
      {"_ZN14JpegDecompress12setFileInputEP6_iobuf", method_row(1, &answer_file_input_stream)},
      {"_ZN14JpegDecompress12setFileInputEPc", method_row(1, &answer_file_input_name)},
      {"_ZN14JpegDecompress12setFileInputEPv", method_row(1, &answer_url_input)},
      {"_ZN14JpegDecompress14setBufferInputEPhj", method_row(2, &answer_buffer_input)},
      {"_ZN14JpegDecompress12getImageInfoEPjS0_Ptb", method_row(4, &answer_get_image_info)},
      {"_ZN14JpegDecompress16getJpegScaleSizeE15JpegScaleFactorPjS1_", method_row(3, &answer_scale_size)},
      {"_ZN14JpegDecompress6getDPIEPtS0_S0_", method_row(3, &answer_dpi)},
      {"_ZN14JpegDecompress13getICCProfileEPPhPj", method_row(2, &answer_icc_profile)},
      {"_ZN14JpegDecompress17getJpegQuantTableEiPt", method_row(2, &answer_quant_table_out)},
      {"_ZN14JpegDecompress10setScalingE15JpegScaleFactor", method_row(1, &answer_scaling)},
      {"_ZN14JpegDecompress19setOutputColorSpaceE14JpegColorSpace", method_row(1, &answer_output_space)},
      {"_ZN14JpegDecompress15startDecompressEv", method_row(0, &answer_start_decompress)},
      {"_ZN14JpegDecompress13readScanLinesEPhjiPjS1_", method_row(5, &answer_read_lines)},
      {"_ZN14JpegDecompress14stopDecompressEv", method_row(0, &answer_stop_decompress)},
      {"_ZN14JpegDecompress15resetDecompressEv", method_row(0, &answer_reset_decompress)},
  };
  return table;
}

}  // namespace korvel
