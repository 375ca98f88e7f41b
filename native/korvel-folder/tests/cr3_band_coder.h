// A CR3 band's lines coded as a camera's encoder codes them for the
// decoder's CR3 loader: each sample an adaptive Golomb code of its
// difference from the loader's prediction (a band of a plane's lowest
// level that supports partial decoding) or of itself (the others), runs of
// samples that repeat the one before as counts, and before each line, in a
// band that codes them, a change of its quantisation. The coder keeps the
// loader's own state (its lines, its run and code parameters) and takes
// each of its choices as the loader reads them; where the coding leaves a
// choice (a run's length) it codes the longest run.
#pragma once

#include <cstdint>
#include <vector>

#include "cr3_bit_writer.h"

namespace korvel::testing {

class Cr3BandCoder {
 public:
  // A band `width` samples wide, predicted or as it is, and of a predicted
  // band the plane's rounding (a mask of the low bits it drops; 0 for
  // none).
  Cr3BandCoder(std::uint32_t width, bool predicted, std::int32_t rounding = 0)
      : width_(static_cast<std::int32_t>(width)),
        predicted_(predicted),
        mask_(rounding),
        buffer_(3 * (std::size_t{width} + 2), 0) {}

  // A change of the band's quantisation, before its next line.
  void quantisation_change(std::int32_t change) {
    const std::uint32_t c = zigzag(change);
    out_.put_code(c, quantisation_k_, 23, 8);
    quantisation_k_ = next_k(quantisation_k_, static_cast<std::int32_t>(c));
  }

  // The band's next line, `width` values; a rounding band codes the
  // nearest it can reach (see `decoded`).
  void line(const std::vector<std::int32_t> &values) {
    v_ = values.data();
    decoded_ = values;
    at_ = 0;
    const std::int32_t length = width_ + 2;
    std::int32_t *params = buffer_.data();
    if (line_ == 0) {
      s_ = k_ = 0;
      line0_ = params;
      line1_ = params + length;
      line2_ = params + 2 * length;
      if (mask_ > 0) {
        rounded_bits_ = 1;
        if (mask_ & ~1)
          while (mask_ >> rounded_bits_) ++rounded_bits_;
      }
      !predicted_ ? top_line_as_is() : mask_ > 0 ? top_line_rounded() : top_line();
    } else {
      line0_ = (line_ & 1) ? params + length : params;
      line1_ = (line_ & 1) ? params : params + length;
      line2_ = params + 2 * length;
      !predicted_ ? line_as_is() : mask_ > 0 ? line_rounded() : line_predicted();
    }
    ++line_;
  }

  // The last line's samples as the loader decodes them.
  const std::vector<std::int32_t> &decoded() const { return decoded_; }

  // What was coded, the last byte filled out with zeros.
  std::vector<std::uint8_t> bytes() const { return out_.bytes(); }

 private:
  static constexpr std::uint32_t kRunStep[32] = {1,    1,    1,    1,    2,     2,     2,     2,     4,     4,     4,
                                                 4,    8,    8,    8,    8,     0x10,  0x10,  0x20,  0x20,  0x40,  0x40,
                                                 0x80, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
  static constexpr int kRunBits[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  3,  3,
                                       4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

  static std::uint32_t zigzag(std::int32_t v) { return Cr3BitWriter::zigzag(v); }
  static std::int32_t next_k(std::int32_t k, std::int32_t code, std::int32_t most = 0) {
    return Cr3BitWriter::next_k(k, code, most);
  }
  static std::int32_t magnitude(std::int32_t x) { return x < 0 ? -x : x; }

  void put(std::uint32_t value, int bits) { out_.put(value, bits); }
  // A sample's code as the loader reads it at parameter `k`: past 40 zeros,
  // 21 bits.
  void code(std::uint32_t c) { out_.put_code(c, k_, 41, 21); }

  // A run of `n` samples of the `length` left, as the loader counts it.
  void run(std::int32_t n, std::int32_t length) {
    if (n == 0) {
      put(0, 1);
      return;
    }
    put(1, 1);
    std::int32_t m = 1;
    for (;;) {
      if (n < length && m + static_cast<std::int32_t>(kRunStep[s_]) > n) {
        put(0, 1);
        break;
      }
      put(1, 1);
      m += static_cast<std::int32_t>(kRunStep[s_]);
      if (m > length) {
        m = length;
        break;
      }
      if (s_ < 31) ++s_;
      if (m == length) break;
    }
    if (m < length) {
      if (kRunBits[s_]) put(static_cast<std::uint32_t>(n - m), kRunBits[s_]);
      if (s_ > 0) --s_;
    }
  }
  // The samples from the current one on that equal `value`, up to `most`.
  std::int32_t repeats(std::int32_t value, std::int32_t most) const {
    std::int32_t n = 0;
    while (n < most && v_[at_ + n] == value) ++n;
    return n;
  }

  // The loader's prediction of the next sample from the one before it and
  // the two above it.
  std::int32_t median_prediction() const {
    std::int32_t symb[4];
    const std::int32_t delta = line0_[1] - line0_[0];
    symb[2] = line1_[0];
    symb[0] = symb[1] = delta + symb[2];
    symb[3] = line0_[1];
    return symb[(((line0_[0] < line1_[0]) ^ (delta < 0)) << 1) + ((line1_[0] < line0_[1]) ^ (delta < 0))];
  }

  void symbol(bool median, bool not_end) {
    const std::int32_t prediction = median ? median_prediction() : line0_[1];
    std::uint32_t c = zigzag(v_[at_] - prediction);
    code(c);
    line1_[1] = v_[at_++];
    if (not_end) {
      c = (c + static_cast<std::uint32_t>(magnitude((line0_[2] - line0_[1]) * 2))) >> 1;
      ++line0_;
    }
    k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
    ++line1_;
  }

  void line_predicted() {
    std::int32_t length = width_;
    line1_[0] = line0_[1];
    for (; length > 1; --length) {
      if (line1_[0] != line0_[1] || line1_[0] != line0_[2]) {
        symbol(true, true);
        continue;
      }
      const std::int32_t n = copied_run(length);
      length -= n;
      line0_ += n;
      if (length > 0) symbol(false, length > 1);
    }
    if (length == 1) symbol(true, false);
    line1_[1] = line1_[0] + 1;
  }

  void top_line() {
    line1_[0] = 0;
    std::int32_t length = width_;
    for (; length > 1; --length) {
      std::int32_t prediction = line1_[0];
      if (line1_[0] == 0) {
        length -= copied_run(length);
        if (length <= 0) break;
        prediction = 0;
      }
      const std::uint32_t c = zigzag(v_[at_] - prediction);
      code(c);
      line1_[1] = v_[at_++];
      k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      ++line1_;
    }
    if (length == 1) {
      const std::uint32_t c = zigzag(v_[at_] - line1_[0]);
      code(c);
      line1_[1] = v_[at_++];
      k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      ++line1_;
    }
    line1_[1] = line1_[0] + 1;
  }

  // The sample's code of a rounding band: its difference from the
  // prediction in steps of twice the mask (a step less below, as the loader
  // reads it), the sample decoded written in the line.
  std::uint32_t rounded(std::int32_t prediction) {
    const std::int32_t step = 2 * mask_;
    const std::int32_t s = (v_[at_] - prediction) / step;
    const std::uint32_t c = zigzag(s);
    code(c);
    line1_[1] = decoded_[at_++] = prediction + step * s + (s >> 31);
    return c;
  }

  void symbol_rounded(bool median = true, bool estimate = true) {
    const std::uint32_t c = rounded(median ? median_prediction() : line0_[1]);
    if (estimate) {
      const std::int32_t ahead = line0_[2] > line0_[1] ? (line0_[2] - line0_[1] + mask_ - 1) >> rounded_bits_
                                                       : -((line0_[1] - line0_[2] + mask_) >> rounded_bits_);
      k_ = next_k(k_, static_cast<std::int32_t>((c + 2 * static_cast<std::uint32_t>(magnitude(ahead))) >> 1), 15);
    } else {
      k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
    }
    ++line1_;
  }

  // A run of the samples that repeat the one before, which the loader
  // copies.
  std::int32_t copied_run(std::int32_t length) {
    const std::int32_t n = repeats(line1_[0], length);
    run(n, length);
    for (std::int32_t i = 0; i < n; ++i) {
      line1_[1] = decoded_[at_++] = line1_[0];
      ++line1_;
    }
    return n;
  }

  void line_rounded() {
    bool reached = false;
    line0_[0] = line0_[1];
    line1_[0] = line0_[1];
    std::int32_t length = width_;
    for (; length > 1; --length) {
      if (magnitude(line0_[2] - line0_[1]) > mask_) {
        symbol_rounded();
        ++line0_;
        reached = true;
      } else if (reached || magnitude(line0_[0] - line1_[0]) > mask_) {
        symbol_rounded();
        ++line0_;
        reached = false;
      } else {
        const std::int32_t n = copied_run(length);
        length -= n;
        line0_ += n;
        if (length > 1) {
          symbol_rounded(false);
          ++line0_;
          reached = magnitude(line0_[1] - line0_[0]) > mask_;
        } else if (length == 1) {
          symbol_rounded(false, false);
        }
      }
    }
    if (length == 1) symbol_rounded(true, false);
    line1_[1] = line1_[0] + 1;
  }

  void top_line_rounded() {
    line1_[0] = 0;
    std::int32_t length = width_;
    for (; length > 1; --length) {
      std::int32_t prediction = line1_[0];
      if (magnitude(line1_[0]) <= mask_) {
        length -= copied_run(length);
        if (length <= 0) break;
        prediction = 0;
      }
      k_ = next_k(k_, static_cast<std::int32_t>(rounded(prediction)), 15);
      ++line1_;
    }
    // The last sample is coded on what its place in the line held.
    if (length == 1) {
      k_ = next_k(k_, static_cast<std::int32_t>(rounded(line1_[1])), 15);
      ++line1_;
    }
    line1_[1] = line1_[0] + 1;
  }

  void next_k_as_is(std::uint32_t c, std::int32_t i) {
    k_ = next_k(k_, static_cast<std::int32_t>(c));
    if (line2_[i + 1] - k_ <= 1) {
      if (k_ >= 15) k_ = 15;
    } else {
      ++k_;
    }
  }

  void line_as_is() {
    std::int32_t i = 0;
    for (; i < width_ - 1; ++i) {
      if (line0_[i + 2] | line0_[i + 1] | line1_[i]) {
        const std::uint32_t c = zigzag(v_[i]);
        code(c);
        line1_[i + 1] = v_[i];
        next_k_as_is(c, i);
      } else {
        at_ = static_cast<std::size_t>(i);
        const std::int32_t n = repeats(0, width_ - i);
        run(n, width_ - i);
        for (std::int32_t j = 0; j < n; ++j) line1_[i + 1 + j] = line2_[i + j] = 0;
        i += n;
        if (i >= width_ - 1) {
          if (i == width_ - 1) {
            const std::uint32_t c = zigzag(v_[i]) - 1;
            code(c);
            line1_[i + 1] = v_[i];
            k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
            line2_[i] = k_;
          }
          continue;
        }
        const std::uint32_t c = zigzag(v_[i]) - 1;
        code(c);
        line1_[i + 1] = v_[i];
        next_k_as_is(c, i);
      }
      line2_[i] = k_;
    }
    if (i == width_ - 1) {
      const std::uint32_t c = zigzag(v_[i]);
      code(c);
      line1_[i + 1] = v_[i];
      k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      line2_[i] = k_;
    }
  }

  void top_line_as_is() {
    line0_[0] = 0;
    line1_[0] = 0;
    std::int32_t length = width_;
    for (; length > 1; --length) {
      if (line1_[0]) {
        const std::uint32_t c = zigzag(v_[at_]);
        code(c);
        line1_[1] = v_[at_++];
        k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      } else {
        const std::int32_t n = repeats(0, length);
        run(n, length);
        length -= n;
        for (std::int32_t i = 0; i < n; ++i, ++at_) {
          line2_[0] = 0;
          line1_[1] = 0;
          ++line1_;
          ++line2_;
        }
        if (length <= 0) break;
        const std::uint32_t c = zigzag(v_[at_]) - 1;
        code(c);
        line1_[1] = v_[at_++];
        k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      }
      line2_[0] = k_;
      ++line2_;
      ++line1_;
    }
    if (length == 1) {
      const std::uint32_t c = zigzag(v_[at_]);
      code(c);
      line1_[1] = v_[at_++];
      k_ = next_k(k_, static_cast<std::int32_t>(c), 15);
      line2_[0] = k_;
      ++line1_;
    }
    line1_[1] = 0;
  }

  std::int32_t width_;
  bool predicted_;
  std::int32_t mask_, rounded_bits_ = 0;
  std::vector<std::int32_t> decoded_;
  std::vector<std::int32_t> buffer_;
  std::int32_t *line0_ = nullptr, *line1_ = nullptr, *line2_ = nullptr;
  const std::int32_t *v_ = nullptr;
  std::size_t at_ = 0;
  std::int32_t line_ = 0, s_ = 0, k_ = 0, quantisation_k_ = 0;
  Cr3BitWriter out_;
};

}  // namespace korvel::testing
