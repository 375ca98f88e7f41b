// Whether a CR3 band's data decode as its lines, read as the decoder's CR3
// loader reads them.
//
// Each band of a plane of a tile is coded on its own: its lines one after
// another, each sample an adaptive Golomb code of its difference from a
// prediction (or of itself), runs of repeated samples as counts. The
// loader's bit reader goes on past the band's last byte as if its data
// went on as zeros, with no error, and over zeros it counts a code's
// zero bits from whatever a processor's register held: a band whose data
// end before its lines opens as a picture that changes from run to run. A
// band of the wavelet levels (a compressed raw, Canon's C-RAW) may code a
// change of its quantisation before each line, which the loader looks up
// in a table of six steps by octaves without a bound: data that drive it
// below 0 read before the table, and past 35 shift by a negative count or
// past an integer's bits. Neither can be seen without decoding the codes,
// so the band's lines are decoded here as the loader decodes them (its
// arithmetic to the bit), the samples' values only as far as the codes
// depend on them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korvel {

struct Cr3Band {
  std::uint32_t width = 0, lines = 0;
  // Coded against the line above and the sample before (the lowest band of
  // a plane that supports partial decoding), or each sample as itself.
  bool predicted = false;
  // The plane's rounding of a predicted band's samples (a mask of the low
  // bits dropped; 0 for none).
  std::int32_t rounding = 0;
  // A band of the wavelet levels, scaled by its quantisation step, and
  // whether each of its lines starts with a change of it.
  bool quantised = false, quantisation_coded = false;
  std::int32_t quantisation = 0;
};

// The quantisation values the loader's table of steps holds: six steps an
// octave over six octaves.
constexpr std::int32_t kCr3LeastQuantisation = 0, kCr3MostQuantisation = 35;

// What keeps `band`'s lines from decoding whole from `data` (its coded
// bytes, all of them): none when they do, else the fault, as words that
// follow the band's name and "'s" ("data end before its lines do").
std::optional<std::string> cr3_band_fault(const Cr3Band &band, std::span<const std::uint8_t> data);

}  // namespace korvel
