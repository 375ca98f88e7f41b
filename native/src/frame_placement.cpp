#include "frame_placement.h"

#include <algorithm>
#include <cmath>

#include "c_strings.h"
#include "failure.h"
#include "json_reader.h"

namespace korvel {

EngineId parse_engine_id(std::string_view text) {
  if (text == "quorix3premium") return EngineId::quorix3premium;
  if (text == "quorix24") return EngineId::quorix24;
  return EngineId::quorix3;
}

const char *engine_id_text(EngineId engine) {
  switch (engine) {
    case EngineId::quorix3premium: return "quorix3premium";
    case EngineId::quorix24: return "quorix24";
    case EngineId::quorix3: break;
  }
  return "quorix3";
}

Crop box_to_crop(const std::vector<double> &box, std::uint64_t h, std::uint64_t w) {
  auto at = [&](std::size_t i) { return i < box.size() ? box[i] : 0.0; };
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  // std::round rounds halves away from zero; the edges are not negative.
  auto pixel = [](double fraction, std::uint64_t size) {
    return static_cast<std::uint64_t>(std::round(fraction * static_cast<double>(size)));
  };
  double l = at(0), t = at(1), r = at(2), b = at(3);
  Crop crop;
  crop.h = h;
  crop.w = w;
  crop.left = pixel(unit(std::min(l, r)), w);
  crop.right = pixel(unit(std::max(l, r)), w);
  crop.top = pixel(unit(std::min(t, b)), h);
  crop.bottom = pixel(unit(std::max(t, b)), h);
  crop.angle = static_cast<float>(at(4));
  return crop;
}

Json place_frames(const char *boxes_arg, const char *engine_arg, ProgressCallback) {
  std::vector<std::vector<double>> boxes = read_number_lists(c_string_arg(boxes_arg));
  EngineId engine = parse_engine_id(c_string_arg(engine_arg));
  (void)engine;

  std::vector<Scan> scans;
  {
    std::lock_guard guard(roll_lock());
    auto &roll = open_roll_record();
    if (!roll) throw Failure("no roll open");
    roll->frames.reset();
    scans = roll->scans;
  }
  if (boxes.size() != scans.size()) {
    throw Failure(std::to_string(boxes.size()) + " boxes for " + std::to_string(scans.size()) + " scans");
  }
  std::vector<Crop> crops;
  crops.reserve(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) crops.push_back(box_to_crop(boxes[i], scans[i].h, scans[i].w));
  fail_not_built("cutting frames");
}

}  // namespace korvel
