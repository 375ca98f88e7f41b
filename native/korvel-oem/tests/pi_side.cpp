/*
 * Carries each operation of the battery out in two ways: on the host with native pointers and
 * direct calls, and in an emulated process with 32-bit addresses and words. A script first makes
 * blocks, then the records that point at them, then passes both to a call by export name, and
 * afterwards reads the blocks back to see what the call wrote. Handles belong to the side that
 * made them, since one side stores an index in them and the other an address.
 */
#include "pi_side.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>

#include "PIExports.h"
#include "OrvaneStartRollOnPath.h"
#include "PIFileExports.h"
#include "failure.h"
#include "ima_session.h"
#include "temp_dir.h"

namespace korvel {
namespace {

// The words of a record from the first field after its two plane pointers
// on: both builds lay them out alike, 32-bit words one after the other,
// to the end of the 32-bit record (`guest_size` bytes).
template <class Record>
std::vector<std::uint8_t> words_after_pointers(const Record &fields, std::size_t guest_size) {
  // Takes the address of `width` rather than a fixed offset, because the host's two pointers
  // before it need not be 4 bytes wide.
  const auto *from = reinterpret_cast<const std::uint8_t *>(&fields.width);
  // `guest_size` counts the guest's two 4-byte pointers, so 8 comes off: a 104-byte record gives
  // 96 bytes. Whatever the host record holds beyond that is not copied.
  return std::vector<std::uint8_t>(from, from + (guest_size - 8));
}

// Keeps every block until the side is destroyed. Growing the vector moves only the owning
// pointers, not the arrays, so addresses already written into records stay good.
class HostSide : public PiSide {
 public:
  explicit HostSide(const std::filesystem::path &base) : base_(base.string()) {}

  PiBlock block(std::span<const std::uint8_t> bytes) override {
    // Never empty, so that a block always has an address of its own.
    blocks_.push_back(std::make_unique<std::uint8_t[]>(bytes.size() + 8));
    // An empty span may carry a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(blocks_.back().get(), bytes.data(), bytes.size());
    return PiBlock{blocks_.size() - 1};
  }
  // An unknown handle throws from `at`, but `n` is not checked: the caller must keep it within the
  // block's size.
  std::vector<std::uint8_t> bytes(PiBlock block, std::size_t n) override {
    const std::uint8_t *at = blocks_.at(block.at).get();
    return std::vector<std::uint8_t>(at, at + n);
  }
  // Names below the folder as the guest gives them, with backslashes: the
  // library takes its names for Windows names on the host too.
  PiBlock name(const std::u16string &below) override {
    // Each char of the folder's path becomes one UTF-16 unit without decoding, which is right for
    // ASCII paths.
    return text(std::u16string(base_.begin(), base_.end()) + below);
  }
  PiBlock planar_image(const PIPlanarImage &fields, PiBlock in, PiBlock out) override {
    // Works on a copy, so the caller's `fields` keep their own pointers and can be given to the
    // other side too.
    PIPlanarImage record = fields;
    record.inPlanes = reinterpret_cast<std::int16_t *>(address(in));
    record.outPlanes = reinterpret_cast<std::int16_t *>(address(out));
    return block({reinterpret_cast<const std::uint8_t *>(&record), sizeof record});
  }
  PiBlock adjust_params(const PIColorAdjustParams &fields, PiBlock in, PiBlock out) override {
    PIColorAdjustParams record = fields;
    record.inPlanes = reinterpret_cast<std::int16_t *>(address(in));
    record.outPlanes = address(out);
    return block({reinterpret_cast<const std::uint8_t *>(&record), sizeof record});
  }
  PiBlock image_info(const PIImageInfo &fields, const std::array<std::optional<PiBlock>, 3> &texts) override {
    PIImageInfo record = fields;
    // A missing text becomes a null pointer in the record, as the guest side writes a zero address
    // for it.
    const auto text_at = [this](const std::optional<PiBlock> &b) {
      return b ? reinterpret_cast<const char16_t *>(address(*b)) : nullptr;
    };
    record.softwareVersion = text_at(texts[0]);
    record.model = text_at(texts[1]);
    record.sideFileName = text_at(texts[2]);
    return block({reinterpret_cast<const std::uint8_t *>(&record), sizeof record});
  }

  // Runs the export natively. The argument kinds are checked as they are read: a block where a
  // number is due, or too few arguments, throws, while surplus arguments are ignored.
  std::int32_t call(const std::string &name, std::initializer_list<PiArg> args) override {
    const std::vector<PiArg> a(args);
    const auto i = [&a](std::size_t k) { return std::get<std::int32_t>(a.at(k)); };
    // Pointer arguments are blocks, or the number 0 for null. Any other number fails the check,
    // since it could not be a host address.
    const auto p = [this, &a](std::size_t k) -> void * {
      if (const auto *word = std::get_if<std::int32_t>(&a.at(k))) {
        KORVEL_CHECK(*word == 0);  // a null pointer
        return nullptr;
      }
      return address(std::get<PiBlock>(a.at(k)));
    };
    const auto w = [&p](std::size_t k) { return static_cast<const char16_t *>(p(k)); };
    const auto planes16 = [&p](std::size_t k) { return static_cast<std::uint16_t *>(p(k)); };
    using Call = std::function<std::int32_t()>;
    // The table is rebuilt for each call because its entries refer to this call's arguments. Only
    // the entry found is run, so the others never read arguments of the wrong kind or count.
    const std::map<std::string, Call> calls = {
        {"PIBegin", [&] { return PIBegin(w(0), i(1), i(2), p(3), i(4), i(5), i(6), w(7), w(8), w(9), w(10), w(11)); }},
        {"PIEnd", [&] { return PIEnd(); }},
        {"PIOrvaneStartNewRoll", [&] { return PIOrvaneStartNewRoll(i(0), i(1)); }},
        {"OrvaneStartRollOnPath",
         [&] { return OrvaneStartRollOnPath(i(0), static_cast<const char *>(p(1))); }},
        {"PIOrvaneAddScene",
         [&] { return PIOrvaneAddScene(i(0), i(1), static_cast<PIPlanarImage *>(p(2))); }},
        {"PIOrvaneEndRoll", [&] { return PIOrvaneEndRoll(i(0), i(1)); }},
        {"PIOrvaneAnalyzeRoll", [&] { return PIOrvaneAnalyzeRoll(i(0)); }},
        {"PIOrvaneAnalyzeScene", [&] { return PIOrvaneAnalyzeScene(i(0), i(1)); }},
        {"PIOrvaneColorSceneBalancePlanar",
         [&] { return PIOrvaneColorSceneBalancePlanar(i(0), i(1), static_cast<PIPlanarImage *>(p(2))); }},
        {"PIOrvaneDeleteRoll", [&] { return PIOrvaneDeleteRoll(i(0)); }},
        {"PIOrvaneDeleteScene", [&] { return PIOrvaneDeleteScene(i(0), i(1)); }},
        {"PIColorCorrectColNegPlanarScan",
         [&] {
           return PIColorCorrectColNegPlanarScan(planes16(0), i(1), i(2), static_cast<PIColorCorrectParams *>(p(3)),
                                                 static_cast<const std::uint32_t *>(p(4)));
         }},
        {"PIColorCorrectColNegPlanarSave",
         [&] {
           return PIColorCorrectColNegPlanarSave(planes16(0), i(1), i(2), static_cast<PIColorCorrectParams *>(p(3)),
                                                 static_cast<const std::uint32_t *>(p(4)));
         }},
        {"PIColorCorrectColRevPlanar",
         [&] {
           return PIColorCorrectColRevPlanar(planes16(0), i(1), i(2), static_cast<PIColorCorrectParams *>(p(3)),
                                             static_cast<const std::uint32_t *>(p(4)));
         }},
        {"PIScaleAndRotatePlanar",
         [&] { return PIScaleAndRotatePlanar(planes16(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8)); }},
        {"PIRotatePlanar", [&] { return PIRotatePlanar(i(0), planes16(1), i(2), i(3), i(4)); }},
        {"PIColorAdjustPlanar", [&] { return PIColorAdjustPlanar(static_cast<PIColorAdjustParams *>(p(0))); }},
        {"PIFileSpecsPlanar_8",
         [&] {
           return PIFileSpecsPlanar_8(static_cast<std::int32_t *>(p(0)), static_cast<std::int32_t *>(p(1)),
                                      static_cast<std::int32_t *>(p(2)), w(3));
         }},
        {"PIFileOpenPlanar",
         [&] {
           return PIFileOpenPlanar(static_cast<std::int16_t *>(p(0)), w(1), static_cast<PIImageInfo *>(p(2)));
         }},
        {"PISaveFilePlanar_8",
         [&] {
           return PISaveFilePlanar_8(static_cast<const std::uint8_t *>(p(0)), i(1), i(2), i(3), w(4), i(5), i(6),
                                     i(7), static_cast<const PIImageInfo *>(p(8)));
         }},
    };
    const auto found = calls.find(name);
    if (found == calls.end()) throw Failure("no export " + name);
    return found->second();
  }

 private:
  std::uint8_t *address(PiBlock block) { return blocks_.at(block.at).get(); }

  std::string base_;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
};

class GuestSide : public PiSide {
 public:
  // The installation as B:, and a temporary folder of the side's own as T:
  // (the Exif writer keeps its file there while it writes).
  GuestSide(const std::filesystem::path &library, const std::filesystem::path &base)
      : session_(ima_session_open(library, "KorvelIMAu",
                                  {{}, {}, GuestFolders({{'B', base, true}, {'T', temporary_.path(), true, true}})})) {}

  PiBlock block(std::span<const std::uint8_t> bytes) override {
    // Asks for the same 8 bytes of slack as the host side, so an empty block has an address here
    // too.
    return PiBlock{emu_heap_alloc(*session_, static_cast<std::uint32_t>(bytes.size() + 8), bytes)};
  }
  std::vector<std::uint8_t> bytes(PiBlock block, std::size_t n) override {
    return emu_read_bytes(*session_, static_cast<std::uint32_t>(block.at), n);
  }
  // The folder is the root of drive B:, so "\\x.tif" becomes "B:\\x.tif".
  PiBlock name(const std::u16string &below) override { return text(u"B:" + below); }
  PiBlock planar_image(const PIPlanarImage &fields, PiBlock in, PiBlock out) override {
    return record(in, out, words_after_pointers(fields, 104));
  }
  PiBlock adjust_params(const PIColorAdjustParams &fields, PiBlock in, PiBlock out) override {
    return record(in, out, words_after_pointers(fields, 84));
  }
  // Laid out field by field, because the pointers stand in the middle of this record and the copy
  // used for the other two would not fit.
  PiBlock image_info(const PIImageInfo &fields, const std::array<std::optional<PiBlock>, 3> &texts) override {
    // 2 + 2 + 2 bytes, padding to 8, three pointers, then the flag.
    std::vector<std::uint8_t> bytes(24, 0);
    std::memcpy(bytes.data(), &fields.sourceKind, 2);
    std::memcpy(bytes.data() + 2, &fields.filmSize, 2);
    std::memcpy(bytes.data() + 4, &fields.frameNumber, 2);
    for (std::size_t k = 0; k < 3; ++k) {
      const auto at = static_cast<std::uint32_t>(texts[k] ? texts[k]->at : 0);
      // The texts go to offsets 8, 12 and 16, which leaves the flag at 20 and the record at 24
      // bytes.
      std::memcpy(bytes.data() + 8 + 4 * k, &at, 4);
    }
    std::memcpy(bytes.data() + 20, &fields.enhance, 4);
    return block(bytes);
  }
  // Flattens the arguments to 32-bit words in the order given: a block becomes its address, and -1
  // becomes 0xFFFFFFFF. Neither kind nor count is checked against the export here, so a wrong list
  // that the host side rejects would go through.
  std::int32_t call(const std::string &name, std::initializer_list<PiArg> args) override {
    std::vector<std::uint32_t> words;
    for (const PiArg &arg : args)
      words.push_back(std::holds_alternative<PiBlock>(arg) ? static_cast<std::uint32_t>(std::get<PiBlock>(arg).at)
                                                           : static_cast<std::uint32_t>(std::get<std::int32_t>(arg)));
    return static_cast<std::int32_t>(emu_call(*session_, emu_export_address(*session_, name), words));
  }

 private:
  // Puts the input address at offset 0 and the output address at 4, then the remaining words from
  // offset 8, as the 32-bit build expects.
  PiBlock record(PiBlock in, PiBlock out, std::vector<std::uint8_t> words) {
    std::vector<std::uint8_t> bytes(8);
    const auto a = static_cast<std::uint32_t>(in.at), b = static_cast<std::uint32_t>(out.at);
    std::memcpy(bytes.data(), &a, 4);
    std::memcpy(bytes.data() + 4, &b, 4);
    bytes.insert(bytes.end(), words.begin(), words.end());
    return block(bytes);
  }

  // Must stay declared before `session_`: members are built in this order, and the session's drive
  // T: needs the folder's path. Destruction runs the other way, so the session ends before its
  // folder goes.
  korvel::testing::TempDir temporary_;
  std::unique_ptr<EmuSession> session_;
};

}  // namespace

std::unique_ptr<PiSide> pi_host_side(const std::filesystem::path &base) { return std::make_unique<HostSide>(base); }

std::unique_ptr<PiSide> pi_guest_side(const std::filesystem::path &library, const std::filesystem::path &base) {
  return std::make_unique<GuestSide>(library, base);
}

}  // namespace korvel
