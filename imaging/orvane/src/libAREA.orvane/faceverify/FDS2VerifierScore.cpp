// The verifier's score: 17 attribute scores over the ternary codes of a
// patch, the left and right halves of the face each under the gain step
// that suits it best.
#include <algorithm>
#include <cstdint>

#include "FDS2Verifier.h"
#include "FDTFVDataBase.h"

namespace fd_s2_verifier_score {

// A band of levels 1 to 4 in the code planes: start and width.
struct Band {
  std::int32_t start;
  std::int32_t width;
};

constexpr Band band(std::int32_t level, bool vertical) {
  constexpr std::int32_t kHStarts[5] = {0, 0, 2048, 2560, 2688};
  const std::int32_t width = 64 >> level;
  return Band{kHStarts[level] + (vertical ? width * width : 0), width};
}

// One attribute: its bands (the second only for pairs), the divisors that
// map a sample to band positions (D for the first band, d for the second
// or only one), the sample grid, the left/right split and the position
// grid.
struct Attribute {
  Band first;
  Band second;
  std::int32_t firstDivisor;
  std::int32_t divisor;
  std::int32_t step;
  std::int32_t lastY;
  std::int32_t lastX;
  float split;
  std::int32_t cell;
  std::int32_t gridRows;
  std::int32_t gridColumns;
};

constexpr std::int32_t kFirstY = 9;
constexpr std::int32_t kFirstX = 11;

constexpr Attribute kAttributes[FDS2Verifier::kAttributes] = {
    {band(3, true), band(3, true), 8, 8, 8, 33, 27, 19.5f, 8, 4, 3},
    {band(3, false), band(3, false), 8, 8, 8, 33, 27, 19.5f, 8, 4, 3},
    {band(2, true), band(2, true), 4, 4, 4, 41, 35, 23.5f, 4, 9, 7},
    {band(2, false), band(2, false), 4, 4, 4, 41, 35, 23.5f, 4, 9, 7},
    {band(1, true), band(1, true), 2, 2, 2, 47, 39, 25.5f, 4, 10, 8},
    {band(1, false), band(1, false), 2, 2, 2, 47, 39, 25.5f, 4, 10, 8},
    {band(4, false), band(4, true), 16, 16, 16, 25, 27, 19.5f, 16, 3, 3},
    {band(3, true), band(3, false), 8, 8, 8, 41, 35, 23.5f, 8, 5, 4},
    {band(2, true), band(2, false), 4, 4, 4, 45, 39, 25.5f, 4, 10, 8},
    {band(1, true), band(1, false), 2, 2, 2, 49, 41, 26.5f, 4, 11, 8},
    {band(4, false), band(3, true), 16, 8, 8, 33, 27, 19.5f, 8, 5, 4},
    {band(3, true), band(2, true), 8, 4, 4, 41, 35, 23.5f, 4, 9, 7},
    {band(2, true), band(1, true), 4, 2, 2, 47, 39, 25.5f, 4, 10, 8},
    {band(4, true), band(3, false), 16, 8, 8, 33, 27, 19.5f, 8, 5, 4},
    {band(3, false), band(2, false), 8, 4, 4, 41, 35, 23.5f, 4, 9, 7},
    {band(2, false), band(1, false), 4, 2, 2, 47, 39, 25.5f, 4, 10, 8},
    {band(4, false), band(4, true), 1, 1, 2, 51, 43, 27.5f, 4, 11, 9},
};

constexpr std::int32_t at(const Band &b, std::int32_t i, std::int32_t j) { return b.start + i * b.width + j; }

// Eight ternary digits, d0 first, as one pattern value d0 + 3 d1 + ... +
// 2187 d7.
inline std::int32_t patternValue(const std::uint8_t (&d)[8]) {
  std::int32_t v = d[7];
  for (std::int32_t i = 6; i >= 0; --i) v = v * 3 + d[i];
  return v;
}

// The inner and outer code planes of each gain step.
struct Codes {
  const std::uint8_t *data;
  std::int32_t stride;
  std::uint8_t inner(std::int32_t s, std::int32_t offset) const { return data[2 * s * stride + offset]; }
  std::uint8_t outer(std::int32_t s, std::int32_t offset) const { return data[(2 * s + 1) * stride + offset]; }
};

// The digit recipes of the attribute families. They and the score's
// visitor are forced inline: they run 11570 times a patch, and left out of
// line they cost a third of the score's time.
struct BandPattern {
  Codes c;
  [[gnu::always_inline]] void operator()(const Attribute &t, std::int32_t s, std::int32_t y, std::int32_t x, std::uint8_t (&d)[8]) const {
    const std::int32_t i = y / t.divisor;
    const std::int32_t j = x / t.divisor;
    const Band &b = t.second;
    d[0] = c.outer(s, at(b, i, j));
    d[1] = c.inner(s, at(b, i, j + 1));
    d[2] = c.outer(s, at(b, i, j + 2));
    d[3] = c.inner(s, at(b, i + 1, j));
    d[4] = c.inner(s, at(b, i + 1, j + 1));
    d[5] = c.inner(s, at(b, i + 1, j + 2));
    d[6] = c.outer(s, at(b, i + 2, j));
    d[7] = c.outer(s, at(b, i + 2, j + 2));
  }
};

struct PairPattern {
  Codes c;
  [[gnu::always_inline]] void operator()(const Attribute &t, std::int32_t s, std::int32_t y, std::int32_t x, std::uint8_t (&d)[8]) const {
    const std::int32_t i = y / t.firstDivisor;
    const std::int32_t j = x / t.firstDivisor;
    const std::int32_t i2 = y / t.divisor;
    const std::int32_t j2 = x / t.divisor;
    const Band &A = t.first;
    const Band &B = t.second;
    d[0] = c.inner(s, at(A, i, j));
    d[1] = c.outer(s, at(A, i, j + 1));
    d[2] = c.inner(s, at(B, i2, j2));
    d[3] = c.outer(s, at(B, i2, j2 + 1));
    d[4] = c.outer(s, at(A, i + 1, j));
    d[5] = c.inner(s, at(A, i + 1, j + 1));
    d[6] = c.outer(s, at(B, i2 + 1, j2));
    d[7] = c.inner(s, at(B, i2 + 1, j2 + 1));
  }
};

struct AllBandsPattern {
  Codes c;
  [[gnu::always_inline]] void operator()(const Attribute &, std::int32_t s, std::int32_t y, std::int32_t x, std::uint8_t (&d)[8]) const {
    d[0] = c.inner(s, at(band(4, false), y / 16, x / 16));
    d[1] = c.outer(s, at(band(4, true), y / 16, x / 16));
    d[2] = c.inner(s, at(band(1, false), y / 2, x / 2));
    d[3] = c.outer(s, at(band(1, true), y / 2, x / 2));
    d[4] = c.inner(s, at(band(2, false), y / 4, x / 4));
    d[5] = c.outer(s, at(band(2, true), y / 4, x / 4));
    d[6] = c.inner(s, at(band(3, false), y / 8, x / 8));
    d[7] = c.outer(s, at(band(3, true), y / 8, x / 8));
  }
};

// Every sample of attribute a, in rows of y and by increasing x, under
// every gain step: visit(position index, left half, gain step, pattern).
template <class Pattern, class Visit>
void visitSamples(std::int32_t a, const Pattern &pattern, Visit &&visit) {
  const Attribute &attribute = kAttributes[a];
  std::uint8_t digits[8];
  for (std::int32_t y = kFirstY; y <= attribute.lastY; y += attribute.step) {
    const std::int32_t positionRow = std::min((y - kFirstY) / attribute.cell, attribute.gridRows - 1);
    for (std::int32_t x = kFirstX; x <= attribute.lastX; x += attribute.step) {
      const std::int32_t positionColumn = std::min((x - kFirstX) / attribute.cell, attribute.gridColumns - 1);
      const std::int32_t position = positionRow * attribute.gridColumns + positionColumn;
      const bool left = static_cast<float>(x) < attribute.split;
      for (std::int32_t s = 0; s < FDS2Verifier::kGainSteps; ++s) {
        pattern(attribute, s, y, x, digits);
        visit(position, left, s, patternValue(digits));
      }
    }
  }
}

template <class Pattern>
double scoreAttribute(const FDS2Verifier &verifier, std::int32_t a, const Pattern &pattern) {
  const std::uint8_t *table = verifier.tables[static_cast<std::size_t>(a)].data();
  const float *decoder = verifier.decoders[static_cast<std::size_t>(a)].data();
  const std::int32_t positions = FDS2Verifier::kPositions[static_cast<std::size_t>(a)];
  double left[FDS2Verifier::kGainSteps] = {};
  double right[FDS2Verifier::kGainSteps] = {};
  visitSamples(a, pattern, [&](std::int32_t position, bool isLeft, std::int32_t s, std::int32_t v) [[gnu::always_inline]] {
    (isLeft ? left : right)[s] += decoder[table[v * positions + position]];
  });
  return *std::max_element(left, left + FDS2Verifier::kGainSteps) +
         *std::max_element(right, right + FDS2Verifier::kGainSteps);
}

}  // namespace fd_s2_verifier_score

double FDS2Verifier::scoreFloor(double rejectLevel) { return rejectLevel >= 0.0 ? -2.0 * rejectLevel : 4.0 * rejectLevel; }

double FDS2Verifier::scoreBandAttribute(std::int32_t a) const {
  return fd_s2_verifier_score::scoreAttribute(*this, a, fd_s2_verifier_score::BandPattern{{codes.data(), codeStride}});
}

double FDS2Verifier::scoreOrientationPairAttribute(std::int32_t a) const { return scoreLevelPairAttribute(a); }

double FDS2Verifier::scoreLevelPairAttribute(std::int32_t a) const {
  return fd_s2_verifier_score::scoreAttribute(*this, a, fd_s2_verifier_score::PairPattern{{codes.data(), codeStride}});
}

double FDS2Verifier::scoreAllBandsAttribute(std::int32_t a) const {
  return fd_s2_verifier_score::scoreAttribute(*this, a,
                                              fd_s2_verifier_score::AllBandsPattern{{codes.data(), codeStride}});
}

void FDS2Verifier::attributePatterns(std::int32_t a, std::vector<SamplePatterns> &samples) const {
  samples.clear();
  const fd_s2_verifier_score::Codes c{codes.data(), codeStride};
  const auto collect = [&samples](std::int32_t position, bool left, std::int32_t s, std::int32_t v) {
    if (s == 0) samples.push_back(SamplePatterns{position, left, {}});
    samples.back().values[static_cast<std::size_t>(s)] = v;
  };
  if (a <= 5)
    fd_s2_verifier_score::visitSamples(a, fd_s2_verifier_score::BandPattern{c}, collect);
  else if (a <= 15)
    fd_s2_verifier_score::visitSamples(a, fd_s2_verifier_score::PairPattern{c}, collect);
  else
    fd_s2_verifier_score::visitSamples(a, fd_s2_verifier_score::AllBandsPattern{c}, collect);
}

double FDS2Verifier::score(std::int32_t k) {
  const double floor = scoreFloor(owner != nullptr ? owner->rejectBase : 0.0);
  double best = floor;
  // Without every table there is nothing to score with.
  if (!ready || owner == nullptr) return best;
  const std::int32_t n = owner->views * (owner->mirroredViews ? 2 : 1);
  for (std::int32_t j = 0; j < n; ++j) {
    const std::int32_t index = k + j;
    // Buffers outside the owner's twelve are never scored.
    if (index < 0 || index >= static_cast<std::int32_t>(owner->patches.size())) continue;
    computeFeatures(owner->patches[static_cast<std::size_t>(index)], features, featureCount);
    quantize();
    double sum = 0.0;
    for (std::int32_t a = 0; a < kAttributes; ++a) {
      if (a <= 5)
        sum += scoreBandAttribute(a);
      else if (a <= 9)
        sum += scoreOrientationPairAttribute(a);
      else if (a <= 15)
        sum += scoreLevelPairAttribute(a);
      else
        sum += scoreAllBandsAttribute(a);
    }
    if (sum > best) best = sum;
  }
  return best;
}
