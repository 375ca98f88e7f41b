#include "dye_fade.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvel::synthetic {

namespace {

// The densest a fresh slide's dyes get: a channel that passes less light
// than this is read as this dense.
constexpr double kMaxDensity = 3.5;

}  // namespace

std::vector<DyeFade> dye_fades() {
  return {
      // Tuning fades: the cyan dye fading most, in three strengths.
      {"light", {0.88f, 0.94f, 0.96f}, {0.00f, 0.01f, 0.03f}},
      {"medium", {0.72f, 0.86f, 0.92f}, {0.00f, 0.02f, 0.06f}},
      {"strong", {0.55f, 0.76f, 0.86f}, {0.01f, 0.03f, 0.10f}},
      // Held-out fades: a yellow dye fading most, and a heavier cyan loss
      // with a deeper stain.
      {"yellow_loss", {0.90f, 0.84f, 0.64f}, {0.00f, 0.02f, 0.04f}, true},
      {"heavy", {0.45f, 0.70f, 0.82f}, {0.02f, 0.04f, 0.14f}, true},
  };
}

DyeFade dye_fade_named(const std::string &name) {
  for (const DyeFade &f : dye_fades())
    if (f.name == name) return f;
  throw std::invalid_argument("no dye fade named " + name);
}

Rgb faded_light(const DyeFade &fade, const Rgb &light) {
  Rgb out{};
  for (int c = 0; c < 3; ++c) {
    const double density = std::min(kMaxDensity, -std::log10(std::max(static_cast<double>(light[c]), 1e-12)));
    out[c] = static_cast<float>(std::pow(10.0, -(fade.kept[c] * density + fade.stain[c])));
  }
  return out;
}

}  // namespace korvel::synthetic
