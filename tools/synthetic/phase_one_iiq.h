// A Phase One back's raw (IIQ) for tests: the back's header ("IIII" and
// its directory of entries), the raw's samples in one of the back's
// codings, and its calibration block when it has one. Codings 1 and 2
// scramble each pair of 16-bit samples with a key (bits of the one
// swapped with the other's by the coding's mask, then each taken through
// the key); coding 0 keeps them as they are. Coding 3 compresses the raw
// row by row: each row from a 32-bit word on, most significant bit first,
// every 8 photosites of it coded as the lengths of its two colours'
// differences and the differences, its last photosites short of 8 as
// 16 bits each; a table gives where each row starts. Coding 6 (IIQ S)
// codes each row from 16 bits of its own, then every 8 photosites as a
// code for each of its two colours (its 4 samples as differences of 4 bits
// or as 14 bits each) and one for the differences' bits, then the samples,
// its last photosites short of 8 as 14 bits each. It writes exactly what
// it is told, so tests can also make files damaged on purpose: its data
// are coding 6's when `sixth_coding` says so, whatever `format` it names.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace korvel::synthetic {

struct PhaseOneIiq {
  std::uint32_t width = 0, height = 0;  // the raw's photosites
  // Where the picture lies in the raw: its margins, and its size (the
  // rest of the raw when 0).
  std::uint32_t left = 0, top = 0, picture_width = 0, picture_height = 0;
  std::uint32_t format = 3;
  bool sixth_coding = false;
  std::uint16_t key_a = 0x1234, key_b = 0x5AC3;  // a scrambled coding's
  std::uint32_t black = 0;                        // the back's black level
  // Row-major, `width` x `height` photosites, as coded: 16 bits each, or
  // 14 in coding 3 (its loader unpacks them times four).
  std::vector<std::uint16_t> samples;
  // The calibration block as written (see `phase_one_calibration`); the
  // file has none when it is empty, and one of `calibration_length` bytes
  // (0 as written) when that is set.
  std::vector<std::uint8_t> calibration;
  std::int64_t calibration_length = -1;
};

std::vector<std::uint8_t> phase_one_iiq(const PhaseOneIiq &iiq);

// A real back's header (as metadata tools keep it: every entry as the back
// wrote it, the raw data taken out) made whole for coding 3: the raw's
// data, its table of rows and its tables of rows' and columns' black
// levels (all 0) written after it and its entries pointed at them; the
// raw's size, its coding and its calibration block are the header's.
std::vector<std::uint8_t> phase_one_iiq_of_header(std::vector<std::uint8_t> header,
                                                  const std::vector<std::uint16_t> &samples);

// A calibration block of the entries `entries` (each its tag and its
// value's bytes), as the backs write it: "IIII", the values one after
// another, then the directory of them.
std::vector<std::uint8_t> phase_one_calibration(
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> &entries);

// The rows of `samples` (`width` x `height`) in coding 3, or 6, one after
// another, each from a whole word; `row_offsets` gets where each starts.
std::vector<std::uint8_t> phase_one_compressed_rows(const std::vector<std::uint16_t> &samples, std::uint32_t width,
                                                    std::uint32_t height, std::vector<std::uint32_t> &row_offsets);
std::vector<std::uint8_t> phase_one_sixth_rows(const std::vector<std::uint16_t> &samples, std::uint32_t width,
                                               std::uint32_t height, std::vector<std::uint32_t> &row_offsets);

}  // namespace korvel::synthetic
