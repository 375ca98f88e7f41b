/*
 * Rebuilds the true frame as an upright rectangle in raw pixels, scales the box's fractions to
 * those pixels and subtracts matching edges, ordered so that inside is positive on each side.
 */
#include "box_offsets.h"

#include <cmath>

namespace korvel::measure {

BoxOffsets box_offsets(const nlohmann::json &truth_frame, const nlohmann::json &box) {
  const double w = truth_frame["size"][0].get<double>(), h = truth_frame["size"][1].get<double>();
  const nlohmann::json &f = truth_frame["frame"];
  const double fl = f[0].get<double>(), ft = f[1].get<double>(), fr = f[2].get<double>(), fb = f[3].get<double>();
  // The true frame's centre, turned with the strip about the raw's centre.
  const double a = truth_frame["angle"].get<double>() * 3.14159265358979323846 / 180.0;
  const double ex = (fl + fr) / 2 - w / 2, ey = (ft + fb) / 2 - h / 2;
  // With y running down, a 900x600 raw whose frame centre lies (100, 0) off the middle has it at
  // (450, 400) after 90 degrees.
  const double tx = w / 2 + std::cos(a) * ex - std::sin(a) * ey, ty = h / 2 + std::sin(a) * ex + std::cos(a) * ey;
  const double half_w = (fr - fl) / 2, half_h = (fb - ft) / 2;
  const double bl = box[0].get<double>() * w, bt = box[1].get<double>() * h;
  const double br = box[2].get<double>() * w, bb = box[3].get<double>() * h;
  return {bl - (tx - half_w), (tx + half_w) - br, bt - (ty - half_h), (ty + half_h) - bb};
}

}  // namespace korvel::measure
