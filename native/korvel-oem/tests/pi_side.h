// One side of the interface's battery: the host build called natively or
// the 32-bit DLL in its emulated process, behind the same operations, so
// that one script drives both and what each side gave can be compared
// byte for byte. Blocks are the side's own memory (host blocks never move;
// guest blocks are guest addresses); the records that hold pointers are
// laid out as the side's build lays them out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "PIColorAdjustParams.h"
#include "PIImageInfo.h"
#include "PIPlanarImage.h"
#include "emu.h"

namespace korvel {

struct PiBlock {
  std::uint64_t at = 0;  // host: index of the block; guest: its address
};
using PiArg = std::variant<std::int32_t, PiBlock>;

class PiSide {
 public:
  virtual ~PiSide() = default;

  // A block holding the bytes.
  virtual PiBlock block(std::span<const std::uint8_t> bytes) = 0;
  virtual std::vector<std::uint8_t> bytes(PiBlock block, std::size_t n) = 0;
  // The installation's folder as this side names it, then a name below it
  // ("\\x.tif"), as a zero-ended UTF-16 text.
  virtual PiBlock name(const std::u16string &below) = 0;
  // The records; the pointer fields of `fields` are ignored, the blocks
  // given take their places; the software version, model and side-file
  // name of an image record are text blocks or null.
  virtual PiBlock planar_image(const PIPlanarImage &fields, PiBlock in, PiBlock out) = 0;
  virtual PiBlock adjust_params(const PIColorAdjustParams &fields, PiBlock in, PiBlock out) = 0;
  virtual PiBlock image_info(const PIImageInfo &fields, const std::array<std::optional<PiBlock>, 3> &texts) = 0;
  // An export of the interface (or OrvaneStartRollOnPath) by name; its
  // 32-bit answer.
  virtual std::int32_t call(const std::string &name, std::initializer_list<PiArg> args) = 0;

  template <class T>
  PiBlock values(const std::vector<T> &v) {
    return block({reinterpret_cast<const std::uint8_t *>(v.data()), v.size() * sizeof(T)});
  }
  // A zero-ended narrow text.
  PiBlock narrow(const std::string &text) {
    return block({reinterpret_cast<const std::uint8_t *>(text.c_str()), text.size() + 1});
  }
  PiBlock text(const std::u16string &text) {
    std::vector<char16_t> units(text.begin(), text.end());
    units.push_back(0);
    return values(units);
  }
};

// The host build of the interface, over host folder `base`.
std::unique_ptr<PiSide> pi_host_side(const std::filesystem::path &base);
// The DLL in a session with `base` granted as drive B: (writable).
std::unique_ptr<PiSide> pi_guest_side(const std::filesystem::path &library, const std::filesystem::path &base);

}  // namespace korvel
