// Templates made on demand from the eye template's luminance image, and the
// nearest-neighbour resize and turn of zone images.
#include <cmath>
#include <memory>
#include <vector>

#include "RE_Parameters.h"
#include "RE_Rotate.h"

namespace re_parameters_make_template {

constexpr double kPi = 3.14159265358979323846;

std::int32_t fixed(double v) { return static_cast<std::int32_t>(std::lround(v * 65536.0)); }

// Nearest source index for output index i = 1..count over n, halves upward.
std::vector<std::int32_t> nearest(std::int32_t n, std::int32_t count) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i) {
    const double p = count > 1 ? static_cast<double>(n - 1) / (count - 1) * (i - 1) + 1.0 : 1.0;
    const auto lo = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::floor(p)));
    const auto hi = std::min<std::int32_t>(n, static_cast<std::int32_t>(std::ceil(p)));
    const double f = p - lo;
    out[static_cast<std::size_t>(i - 1)] = (1.0 - f > f) ? lo : hi;
  }
  return out;
}

}  // namespace re_parameters_make_template

std::int32_t RE_Parameters::makeTemplate(bool mirror, double tilt, double scale, JImage8 *&templ,
                                         JImage8 *&zones) const {
  namespace mt = re_parameters_make_template;
  templ = nullptr;
  zones = nullptr;
  if (eyeTemplateLuminance == nullptr || !eyeTemplateLuminance->isUsable()) return 0;
  const JImage8 &lum = *eyeTemplateLuminance;
  const std::int32_t w0 = lum.width;
  const std::int32_t h0 = lum.height;
  const double f = AimEyeDistance / TemplateEyeDistance * scale;
  const double theta = tilt * mt::kPi / 180.0;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double ow = f * (std::fabs(c) * w0 + std::fabs(s) * h0);
  const double oh = f * (std::fabs(c) * h0 + std::fabs(s) * w0);
  // An image of no samples cannot be held by the record: no template then.
  if (!(ow >= 1.0 && oh >= 1.0 && ow <= INT16_MAX && oh <= INT16_MAX)) return 0;
  const auto o = static_cast<std::int32_t>(ow);
  const auto t = static_cast<std::int32_t>(oh);
  std::unique_ptr<JImage8> outT(JImage8::create("template", o, t, 1, 255));
  std::unique_ptr<JImage8> outZ(JImage8::create("zones", o, t, 1, 3));
  if (!outT || !outZ) return 0;
  const double sign = mirror ? -1.0 : 1.0;
  const double k0 = -(o - 1) / 2.0;
  const double r0 = -(t - 1) / 2.0;
  // Positions in 16.16 fixed point: start of row 0, then the steps along a
  // row and from row to row.
  const std::int32_t dxCol = mt::fixed(sign * c / f);
  const std::int32_t dyCol = mt::fixed(s / f);
  const std::int32_t dxRow = mt::fixed(-sign * s / f);
  const std::int32_t dyRow = mt::fixed(c / f);
  std::int32_t rowX = mt::fixed((w0 - 1) / 2.0 + sign * (c * k0 - s * r0) / f);
  std::int32_t rowY = mt::fixed((h0 - 1) / 2.0 + (s * k0 + c * r0) / f);
  const std::int32_t xMax = (w0 - 1) * 65536;
  const std::int32_t yMax = (h0 - 1) * 65536;
  const std::int32_t third = xMax / 3;
  for (std::int32_t r = 0; r < t; ++r, rowX += dxRow, rowY += dyRow) {
    std::uint8_t *tOut = outT->row(r + 1);
    std::uint8_t *zOut = outZ->row(r + 1);
    std::int32_t x = rowX;
    std::int32_t y = rowY;
    for (std::int32_t k = 0; k < o; ++k, x += dxCol, y += dyCol) {
      if (x < 0 || x > xMax || y < 0 || y > yMax) {
        tOut[k] = 0;
        zOut[k] = 0;
        continue;
      }
      const std::int32_t xi = x >> 16;
      const std::int32_t yi = y >> 16;
      const std::int32_t fx = x & 0xFFFF;
      const std::int32_t fy = y & 0xFFFF;
      const bool lastColumn = xi == w0 - 1;
      const bool lastRow = yi == h0 - 1;
      const std::uint8_t *r0p = lum.row(yi + 1) + xi;
      const std::uint8_t *r1p = lastRow ? r0p : r0p + w0;
      // On the last column or row the fraction is 0 and the neighbour past
      // the edge is never read.
      const std::int32_t top = r0p[0] + (lastColumn ? 0 : (((r0p[1] - r0p[0]) * fx + 32768) >> 16));
      const std::int32_t bottom = lastRow ? 0 : r1p[0] + (lastColumn ? 0 : (((r1p[1] - r1p[0]) * fx + 32768) >> 16));
      tOut[k] = static_cast<std::uint8_t>(top + (((bottom - top) * fy + 32768) >> 16));
      zOut[k] = static_cast<std::uint8_t>(x < third ? 1 : (x >= 2 * third ? 3 : 2));
    }
  }
  templ = outT.release();
  zones = outZ.release();
  return 1;
}

JImage8 *RE_Parameters::resizeZones(const JImage8 &zones, std::int32_t width, std::int32_t height) {
  namespace mt = re_parameters_make_template;
  if (!zones.isUsable()) return nullptr;
  JImage8 *out = JImage8::create(zones.name, width, height, zones.planes, zones.maxValue);
  if (out == nullptr) return nullptr;
  const auto columns = mt::nearest(zones.width, width);
  const auto rows = mt::nearest(zones.height, height);
  // Both passes of the bilinear resize pick their nearer tap, which is one
  // source sample per output sample.
  for (std::int32_t p = 1; p <= zones.planes; ++p)
    for (std::int32_t y = 1; y <= height; ++y)
      for (std::int32_t x = 1; x <= width; ++x)
        out->at(x, y, p) = zones.at(columns[static_cast<std::size_t>(x - 1)], rows[static_cast<std::size_t>(y - 1)], p);
  return out;
}

std::int32_t RE_Parameters::rotateZones(JImage8 &zones, double cx, double cy, double angle) {
  std::unique_ptr<JImage8> copy(zones.clone());
  if (!copy) return -1;
  for (std::int32_t p = 1; p <= zones.planes; ++p)
    for (std::int32_t y = 1; y <= zones.height; ++y)
      for (std::int32_t x = 1; x <= zones.width; ++x) {
        const auto sx = static_cast<std::int32_t>(RE_Round(Rotate_X(x, y, cx, cy, angle)));
        const auto sy = static_cast<std::int32_t>(RE_Round(Rotate_Y(x, y, cx, cy, angle)));
        zones.at(x, y, p) = copy->isInside(sx, sy) ? copy->at(sx, sy, p) : 0;
      }
  return 0;
}
