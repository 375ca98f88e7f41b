#include "frame_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "c_strings.h"
#include "failure.h"
#include "frame_cutting.h"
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

namespace {

// The box editor lets a box reach past its scan (it keeps only the box's
// centre on it, and a turned box's corners leave it), so an edge may lie up
// to the scan's own size beyond it. Every maker of boxes keeps the angle
// within 45 degrees either way.
constexpr double kEdgeReach = 1.0;
constexpr int kMaxAngle = 45;

bool within(double value, double low, double high) { return value >= low && value <= high; }  // never for NaN

// The crop of the box in position `index` against its scan. A box is its four
// edges and, when given, its angle: anything else, an edge or an angle out of
// reach, or a box that covers no pixel of its scan would cut a frame of
// nothing or of a turn that is not a number.
Crop checked_crop(const std::vector<double> &box, std::size_t index, std::uint64_t h, std::uint64_t w) {
  const std::string name = "box " + std::to_string(index + 1);
  if (box.size() != 4 && box.size() != 5)
    throw Failure(name + " has " + std::to_string(box.size()) + (box.size() == 1 ? " value" : " values") + ", not 4 or 5");
  for (std::size_t i = 0; i < 4; ++i) {
    if (!within(box[i], -kEdgeReach, 1.0 + kEdgeReach))
      throw Failure(name + " reaches beyond its scan by more than the scan's size");
  }
  if (box.size() == 5 && !within(box[4], -kMaxAngle, kMaxAngle))
    throw Failure(name + " is turned by more than " + std::to_string(kMaxAngle) + " degrees");
  const Crop crop = box_to_crop(box, h, w);
  if (crop.right <= crop.left || crop.bottom <= crop.top) throw Failure(name + " covers no pixel of its scan");
  return crop;
}

}  // namespace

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

RollInput make_roll_input(const RollSnapshot &snapshot, std::span<const std::size_t> frames, EngineId engine) {
  KORVEL_CHECK(snapshot.frames.roll_input != nullptr);
  return make_roll_input(*snapshot.frames.roll_input, snapshot.frames.frame_widths, frames, engine);
}

Json engines_reply(const RollSettings &settings) {
  Json list = Json::array();
  for (const EngineOffer &offer : engines_on_offer(settings, kFilmColourNegative)) {
    list.push_back(Json{{"about", offer.about}, {"adjustable", offer.adjustable}, {"id", offer.id}, {"name", offer.name}});
  }
  return list;
}

FrameCut cut_frames_from_raws(const RollSettings &settings, const std::vector<Scan> &scans,
                              const std::vector<Crop> &crops, const Progress &progress,
                              const std::filesystem::path &roll_folder) {
  std::vector<SkewedBox> boxes;
  boxes.reserve(crops.size());
  for (const Crop &crop : crops) boxes.push_back({crop.top, crop.bottom, crop.left, crop.right, crop.angle});
  auto result = std::make_shared<const CutResult>(
      cut_raw_folder(settings, scans, boxes, kFilmColourNegative, progress, roll_folder));
  FrameCut cut;
  cut.input = result->input;
  cut.frame_widths = result->frame_widths();
  cut.rotations = result->rotations;
  // The assembly reads exactly the file this cut wrote, even if another cut
  // has put a newer one at its path meanwhile.
  cut.ribbon = map_cut_ribbon(*result);
  cut.result = std::move(result);
  return cut;
}

Json place_frames(const char *boxes_arg, const char *engine_arg, ProgressCallback callback) {
  return place_frames_with(boxes_arg, engine_arg, Progress(callback), cut_frames_from_raws);
}

Json place_frames_with(const char *boxes_arg, const char *engine_arg, const Progress &progress,
                       const FrameCutter &cut_frames) {
  std::vector<std::vector<double>> boxes = read_number_lists(c_string_arg(boxes_arg));
  EngineId engine = parse_engine_id(c_string_arg(engine_arg));

  // From here until the new placement is installed the frames are "not
  // placed"; the earlier placement is released outside the lock.
  RollSettings settings;
  std::filesystem::path folder;
  std::vector<Scan> scans;
  bool colour_lock = false;
  std::uint64_t generation = 0;
  std::optional<PlacedFrames> previous;
  {
    std::lock_guard guard(roll_lock());
    auto &roll = open_roll_record();
    if (!roll) throw Failure("no roll open");
    previous.swap(roll->frames);
    settings = roll->settings;
    folder = roll->folder;
    scans = roll->scans;
    colour_lock = roll->colour_lock;
    generation = roll->generation;
  }
  previous.reset();

  if (boxes.size() != scans.size()) {
    throw Failure(std::to_string(boxes.size()) + " boxes for " + std::to_string(scans.size()) + " scans");
  }
  std::vector<Crop> crops;
  crops.reserve(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) crops.push_back(checked_crop(boxes[i], i, scans[i].h, scans[i].w));

  FrameCut cut = cut_frames(settings, scans, crops, progress.stage(0.0, 0.8), folder);
  KORVEL_CHECK(cut.frame_widths.size() == scans.size() && cut.rotations.size() == scans.size());

  std::vector<std::size_t> all_frames(scans.size());
  for (std::size_t i = 0; i < all_frames.size(); ++i) all_frames[i] = i;
  RollInput input = make_roll_input(cut.input, cut.frame_widths, all_frames, engine);
  std::shared_ptr<CutRoll> cut_roll =
      assemble_cut_roll(settings, input, progress.stage(0.8, 0.2), cut.ribbon ? &*cut.ribbon : nullptr);
  set_colour_lock(*cut_roll, colour_lock);

  Json frames = Json::array();
  for (std::int32_t rotation : cut.rotations) frames.push_back(Json{{"rotate", rotation}});
  Json reply = ok_reply({{"adjustable", engine_adjustable(settings, engine)},
                         {"engine", engine_id_text(engine)},
                         {"engines", engines_reply(settings)},
                         {"frames", std::move(frames)}});

  PlacedFrames placed{cut.result, std::make_shared<const RollInput>(std::move(cut.input)), cut_roll, engine,
                      std::move(cut.frame_widths), next_roll_generation()};
  {
    std::lock_guard guard(roll_lock());
    auto &roll = open_roll_record();
    // Never install into a roll other than the one this call started from.
    if (!roll || roll->generation != generation) throw Failure("no roll open");
    // The colour lock may have been switched while the frames were cut.
    set_colour_lock(*cut_roll, roll->colour_lock);
    roll->frames = std::move(placed);
  }
  return reply;
}

}  // namespace korvel
