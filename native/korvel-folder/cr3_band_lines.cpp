#include "cr3_band_lines.h"

#include <vector>

#include "cr3_codes.h"

namespace korvel {
namespace {

// A run of repeated samples past the end of its line, which the loader
// counts an error for (it leaves the plane there).
struct CodeOutOfLine {};
// A code of a change of quantisation whose parameter the loader counts an
// error for.
struct QuantisationCodeOutOfReach {};

// The loader's run lengths: what each one bit of a run adds at each state
// of its run parameter, and the bits of the remainder after it.
constexpr std::uint32_t kRunStep[32] = {1,    1,    1,    1,    2,     2,     2,     2,     4,     4,     4,
                                        4,    8,    8,    8,    8,     0x10,  0x10,  0x20,  0x20,  0x40,  0x40,
                                        0x80, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
constexpr std::uint32_t kRunBits[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,    2,    3,    3,    3,    3,
                                        4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

// The loader's arithmetic on samples, which crafted data can take past an
// integer's range, wraps there as the processor's does.
inline std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t magnitude(std::int32_t x) { return sub(x ^ (x >> 31), x >> 31); }


// The decoder's state for one band's lines, its line functions ported as
// they are (their names the loader's, less its prefix), over buffers laid
// out as its own: two lines of the band's width and two more samples, and
// for a band coded as itself a line of its code parameters.
class BandLines {
  // The loader's samples and code parameters are 32-bit integers. They are
  // kept here in a type of 64 bits that no other field of the walk has
  // (each the 32-bit value, sign-extended), so that a store of one cannot
  // alias the walk's own state, which the compiler then keeps in registers
  // across a line.
  using Sample = long long;

 public:
  BandLines(const Cr3Band &band, std::span<const std::uint8_t> data)
      : bits_(data),
        width_(static_cast<std::int32_t>(band.width)),
        predicted_(band.predicted),
        mask_(band.rounding),
        // Room past either end for what a damaged run may reach before
        // the loader's own checks end it.
        buffer_(3 * (std::size_t{band.width} + 2) + 2 * kSlack, 0) {}

  // Decodes the next of the band's lines (the walk asks for no more than it
  // has, where the loader checks that itself).
  void line() {
    const std::int32_t length = width_ + 2;
    Sample *params = buffer_.data() + kSlack;
    const bool top = cur_line_ == 0;
    if (top) {
      s_ = k_ = 0;
      rounded_bits_ = 1;
      if (mask_ & ~1)
        while (mask_ >> rounded_bits_) ++rounded_bits_;
    }
    // The line before in one half of the buffer, this one in the other, in
    // turns.
    line0_ = (cur_line_ & 1) ? params + length : params;
    line1_ = (cur_line_ & 1) ? params : params + length;
    line2_ = params + 2 * length;
    if (!predicted_)
      top ? top_line_as_is() : line_as_is();
    else if (mask_ <= 0)
      top ? top_line() : line_predicted();
    else
      top ? top_line_rounded() : line_rounded();
    ++cur_line_;
  }

  // The next line's change of quantisation.
  std::int32_t quantisation_change() {
    const std::uint32_t code = cr3_golomb(bits_, quantisation_k_, 23, 8);
    quantisation_k_ = cr3_next_k(quantisation_k_, static_cast<std::int32_t>(code));
    if (quantisation_k_ > 7) throw QuantisationCodeOutOfReach{};
    return cr3_signed(code);
  }

 private:
  static constexpr std::size_t kSlack = 8;

  // A code of the line's samples.
  std::uint32_t code() { return cr3_golomb(bits_, k_, 41, 21); }

  // A run's length, up to the `length` samples left of the line, as the
  // line functions count it: none when its first bit is 0. (They check its
  // end each in its own words, to the same effect.)
  std::int32_t run(std::int32_t length) {
    if (!bits_.bits(1)) return 0;
    std::int32_t n = 1;
    while (bits_.bits(1)) {
      n += static_cast<std::int32_t>(kRunStep[s_]);
      if (n > length) {
        n = length;
        break;
      }
      if (s_ < 31) ++s_;
      if (n == length) break;
    }
    if (n < length) {
      if (kRunBits[s_]) n += static_cast<std::int32_t>(bits_.bits(static_cast<int>(kRunBits[s_])));
      if (s_ > 0) --s_;
      if (n > length) throw CodeOutOfLine{};
    }
    return n;
  }

  // A run's samples, each the one before it.
  void repeat_left(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
      line1_[1] = line1_[0];
      ++line1_;
    }
  }

  // The loader's prediction of the next sample from the one before it and
  // the two above it.
  std::int32_t median_prediction() const {
    std::int32_t symb[4];
    const std::int32_t delta = sub(line0_[1], line0_[0]);
    symb[2] = line1_[0];
    symb[0] = symb[1] = add(delta, symb[2]);
    symb[3] = line0_[1];
    return symb[(((line0_[0] < line1_[0]) ^ (delta < 0)) << 1) + ((line1_[0] < line0_[1]) ^ (delta < 0))];
  }

  void symbol(bool median, bool not_end) {
    line1_[1] = median ? median_prediction() : line0_[1];
    std::uint32_t c = code();
    line1_[1] = add(line1_[1], cr3_signed(c));
    if (not_end) {
      const std::int32_t next_delta = mul(sub(line0_[2], line0_[1]), 2);
      c = (c + static_cast<std::uint32_t>(magnitude(next_delta))) >> 1;
      ++line0_;
    }
    k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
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
      const std::int32_t n = run(length);
      length -= n;
      line0_ += n;
      repeat_left(n);
      if (length > 0) symbol(false, length > 1);
    }
    if (length == 1) symbol(true, false);
    line1_[1] = add(line1_[0], 1);
  }

  void symbol_rounded(bool median = true, bool estimate = true) {
    const std::int32_t sym = median ? median_prediction() : line0_[1];
    const std::uint32_t c = code();
    std::int32_t value = cr3_signed(c);
    line1_[1] = add(add(mul(mul(mask_, 2), value), value >> 31), sym);
    if (estimate) {
      if (line0_[2] > line0_[1])
        value = add(sub(line0_[2], line0_[1]), mask_ - 1) >> rounded_bits_;
      else
        value = sub(0, add(sub(line0_[1], line0_[2]), mask_) >> rounded_bits_);
      k_ = cr3_next_k(k_, static_cast<std::int32_t>((c + 2 * static_cast<std::uint32_t>(magnitude(value))) >> 1), 15);
    } else {
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
    }
    ++line1_;
  }

  void line_rounded() {
    bool reached = false;
    line0_[0] = line0_[1];
    line1_[0] = line0_[1];
    std::int32_t length = width_;
    for (; length > 1; --length) {
      if (magnitude(sub(line0_[2], line0_[1])) > mask_) {
        symbol_rounded();
        ++line0_;
        reached = true;
      } else if (reached || magnitude(sub(line0_[0], line1_[0])) > mask_) {
        symbol_rounded();
        ++line0_;
        reached = false;
      } else {
        const std::int32_t n = run(length);
        length -= n;
        line0_ += n;
        repeat_left(n);
        if (length > 1) {
          symbol_rounded(false);
          ++line0_;
          reached = magnitude(sub(line0_[1], line0_[0])) > mask_;
        } else if (length == 1) {
          symbol_rounded(false, false);
        }
      }
    }
    if (length == 1) symbol_rounded(true, false);
    line1_[1] = add(line1_[0], 1);
  }

  void line_as_is() {
    std::int32_t i = 0;
    const auto as_is_code = [&](bool shifted) {
      const std::uint32_t c = code();
      line1_[i + 1] = shifted ? cr3_signed(c + 1) : cr3_signed(c);
      return c;
    };
    const auto next_k_as_is = [&](std::uint32_t c) {
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c));
      if (sub(line2_[i + 1], k_) <= 1) {
        if (k_ >= 15) k_ = 15;
      } else {
        ++k_;
      }
    };
    for (; i < width_ - 1; ++i) {
      if (line0_[i + 2] | line0_[i + 1] | line1_[i]) {
        next_k_as_is(as_is_code(false));
      } else {
        const std::int32_t n = run(width_ - i);
        if (n > 0) {
          for (std::int32_t j = 0; j < n; ++j) line1_[i + 1 + j] = line2_[i + j] = 0;
          i += n;
        }
        if (i >= width_ - 1) {
          if (i == width_ - 1) {
            const std::uint32_t c = as_is_code(true);
            k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
            line2_[i] = k_;
          }
          continue;
        }
        next_k_as_is(as_is_code(true));
      }
      line2_[i] = k_;
    }
    if (i == width_ - 1) {
      const std::uint32_t c = as_is_code(false);
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      line2_[i] = k_;
    }
  }

  void top_line() {
    line1_[0] = 0;
    std::int32_t length = width_;
    for (; length > 1; --length) {
      if (line1_[0]) {
        line1_[1] = line1_[0];
      } else {
        const std::int32_t n = run(length);
        if (n > 0) {
          length -= n;
          repeat_left(n);
          if (length <= 0) break;
        }
        line1_[1] = 0;
      }
      const std::uint32_t c = code();
      line1_[1] = add(line1_[1], cr3_signed(c));
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      ++line1_;
    }
    if (length == 1) {
      line1_[1] = line1_[0];
      const std::uint32_t c = code();
      line1_[1] = add(line1_[1], cr3_signed(c));
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      ++line1_;
    }
    line1_[1] = add(line1_[0], 1);
  }

  void top_line_rounded() {
    line1_[0] = 0;
    std::int32_t length = width_;
    const auto rounded_code = [&] {
      const std::uint32_t c = code();
      const std::int32_t value = cr3_signed(c);
      line1_[1] = add(line1_[1], add(mul(mul(mask_, 2), value), value >> 31));
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      ++line1_;
    };
    for (; length > 1; --length) {
      if (magnitude(line1_[0]) > mask_) {
        line1_[1] = line1_[0];
      } else {
        const std::int32_t n = run(length);
        length -= n;
        repeat_left(n);
        if (length <= 0) break;
        line1_[1] = 0;
      }
      rounded_code();
    }
    if (length == 1) rounded_code();
    line1_[1] = add(line1_[0], 1);
  }

  void top_line_as_is() {
    line0_[0] = 0;
    line1_[0] = 0;
    std::int32_t length = width_;
    for (; length > 1; --length) {
      if (line1_[0]) {
        const std::uint32_t c = code();
        line1_[1] = cr3_signed(c);
        k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      } else {
        const std::int32_t n = run(length);
        length -= n;
        for (std::int32_t i = 0; i < n; ++i) {
          line2_[0] = 0;
          line1_[1] = 0;
          ++line1_;
          ++line2_;
        }
        if (length <= 0) break;
        const std::uint32_t c = code();
        line1_[1] = cr3_signed(c + 1);
        k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      }
      line2_[0] = k_;
      ++line2_;
      ++line1_;
    }
    if (length == 1) {
      const std::uint32_t c = code();
      line1_[1] = cr3_signed(c);
      k_ = cr3_next_k(k_, static_cast<std::int32_t>(c), 15);
      line2_[0] = k_;
      ++line1_;
    }
    line1_[1] = 0;
  }

  Cr3BitReader bits_;
  std::int32_t width_;
  bool predicted_;
  std::int32_t mask_, rounded_bits_ = 0;
  std::vector<Sample> buffer_;
  Sample *line0_ = nullptr, *line1_ = nullptr, *line2_ = nullptr;
  std::int32_t cur_line_ = 0, s_ = 0, k_ = 0, quantisation_k_ = 0;
};

}  // namespace

std::optional<std::string> cr3_band_fault(const Cr3Band &band, std::span<const std::uint8_t> data) {
  BandLines lines(band, data);
  std::int32_t quantisation = band.quantisation;
  const auto outside = [](std::int32_t q) { return q < kCr3LeastQuantisation || q > kCr3MostQuantisation; };
  try {
    for (std::uint32_t y = 0; y < band.lines; ++y) {
      if (band.quantised && band.quantisation_coded) quantisation += lines.quantisation_change();
      lines.line();
      if (band.quantised && band.width > 0 && outside(quantisation))
        return "data drive its quantisation to " + std::to_string(quantisation) + " at its line " +
               std::to_string(y + 1) + ", outside the decoder's steps (" + std::to_string(kCr3LeastQuantisation) +
               " to " + std::to_string(kCr3MostQuantisation) + ")";
    }
  } catch (const Cr3DataEnded &) {
    return "data end before its lines do";
  } catch (const CodeOutOfLine &) {
    return "codes run past its lines";
  } catch (const QuantisationCodeOutOfReach &) {
    return "codes of its quantisation grow past the decoder's reach";
  }
  return std::nullopt;
}

}  // namespace korvel
