/*
 * Keeps a fixed list of photographs and serves it in two ways. For the rolls, each photograph
 * becomes a scene and then one or two frames at set exposures. For rendering, a photograph is
 * looked up on disk, decoded, fitted to the frame and multiplied by its light, with both the
 * decoded and the fitted picture kept for later calls. The scene's name ties the two together: a
 * scene carries it, and the list can be searched by it.
 */
#include "photo_scenes.h"

#include "scene_roll.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace korvel::synthetic {

namespace {

constexpr const char *kSkimage = "python3-skimage";
constexpr const char *kSkimageData = "/usr/lib/python3/dist-packages/skimage/data/";
constexpr const char *kMate = "mate-backgrounds";
constexpr const char *kMateNature = "/usr/share/backgrounds/mate/nature/";

// A tungsten lamp's warmth and the cool of open shade, as tints of the
// light the photograph shows.
constexpr Rgb kWarmLight = {1.0f, 0.80f, 0.55f};
constexpr Rgb kCoolLight = {0.78f, 0.90f, 1.0f};

// Joined as plain text, so the folder has to end in a slash.
std::string in(const char *folder, const char *file) { return std::string(folder) + file; }

// The off exposures the photographs take in turn.
constexpr int kPhotoOffStops[] = {-2, 1, -1, 2};

// `held` and `tuning` choose which halves of the list go in. Each photograph gives a frame at 0
// stops and, with `off_frames`, a second one off exposure.
SetRoll photo_roll(std::string name, FilmStock film, RawKind kind, bool held, bool tuning, bool off_frames) {
  SetRoll roll{std::move(name), std::move(film), kind, {}};
  // Counts the photographs taken, not those passed over, so the off exposures go round evenly:
  // eight photographs use each of the four twice.
  std::size_t n = 0;
  for (const PhotoScene &p : photo_scenes()) {
    if (p.held_out ? !held : !tuning) continue;
    const Scene scene = photo_as_scene(p);
    roll.frames.push_back({scene, 0, 0.0, p.held_out});
    if (off_frames) roll.frames.push_back({scene, kPhotoOffStops[n % std::size(kPhotoOffStops)], 0.0, p.held_out});
    ++n;
  }
  mix_set_frames(roll.frames);
  return roll;
}

}  // namespace

// Built anew at each call. Names have to differ, since a lookup returns the first match and the
// fitted pictures are kept by name. Reordering the list changes which off exposure a photograph
// gets.
std::vector<PhotoScene> photo_scenes() {
  // An entry that stops early keeps the light at 1, 1, 1 and is not held out; the held-out ones
  // spell the light because the flag comes after it.
  return {
      // Tuning: the portrait, the cup, the rocket and the garage of the first
      // report of colours too strong, and nature pictures of each character.
      {"photo_garage", "normal", kSkimage, in(kSkimageData, "motorcycle_left.png")},
      {"photo_water_drop", "high_key", kMate, in(kMateNature, "Aqua.jpg")},
      {"photo_storm", "low_key", kMate, in(kMateNature, "Storm.jpg")},
      {"photo_cup", "warm", kSkimage, in(kSkimageData, "coffee.png")},
      {"photo_garage_shade", "cool", kSkimage, in(kSkimageData, "motorcycle_right.png"), kCoolLight},
      {"photo_leaf", "foliage", kMate, in(kMateNature, "Blinds.jpg")},
      {"photo_portrait", "skin", kSkimage, in(kSkimageData, "astronaut.png")},
      {"photo_rocket_night", "night", kSkimage, in(kSkimageData, "rocket.jpg")},
      // Held out.
      {"photo_ladybird", "normal", kMate, in(kMateNature, "LadyBird.jpg"), {1, 1, 1}, true},
      {"photo_pale_wood", "high_key", kMate, in(kMateNature, "Wood.jpg"), {1, 1, 1}, true},
      {"photo_wet_leaves", "low_key", kMate, in(kMateNature, "RainDrops.jpg"), {1, 1, 1}, true},
      {"photo_dune", "warm", kMate, in(kMateNature, "Dune.jpg"), {1, 1, 1}, true},
      {"photo_flower_shade", "cool", kMate, in(kMateNature, "Garden.jpg"), kCoolLight, true},
      {"photo_meadow", "foliage", kMate, in(kMateNature, "GreenMeadow.jpg"), {1, 1, 1}, true},
      {"photo_cat", "skin", kSkimage, in(kSkimageData, "chelsea.png"), {1, 1, 1}, true},
      {"photo_night_sky", "night", kSkimage, in(kSkimageData, "hubble_deep_field.jpg"), {1, 1, 1}, true},
  };
}

PhotoScene photo_scene_named(const std::string &name) {
  // The list lives only as long as the loop, so the match is returned as a copy.
  for (const PhotoScene &p : photo_scenes())
    if (p.name == name) return p;
  throw std::invalid_argument("no photographic scene named " + name);
}

Scene photo_as_scene(const PhotoScene &photo) {
  // A character not listed here, a misspelt one included, counts as neutral.
  const bool fills = photo.character == "warm" || photo.character == "cool" || photo.character == "foliage" ||
                     photo.character == "skin";
  Scene s{photo.name, fills ? SceneGroup::subject : SceneGroup::neutral, photo.light, photo.light, photo.light,
          photo.held_out};
  // The name that photo_scene_named finds the photograph by.
  s.photograph = photo.name;
  return s;
}

std::shared_ptr<const LinearPicture> scene_photograph(const PhotoScene &photo, std::uint32_t width,
                                                      std::uint32_t height) {
  // One lock covers both maps and is held while decoding, so threads that want the same picture
  // don't decode it twice, though callers for other pictures wait as well.
  static std::mutex guard;
  // By path, at full size and without the light, so scenes and frame sizes can share one decoding.
  // Neither map drops anything while the program runs.
  static std::map<std::string, std::shared_ptr<const LinearPicture>> decoded;
  static std::map<std::string, std::shared_ptr<const LinearPicture>> fitted;
  // For example photo_cup@600x400. It takes the scene's name, not the file, because the light
  // belongs to the scene.
  const std::string key = photo.name + "@" + std::to_string(width) + "x" + std::to_string(height);
  std::lock_guard<std::mutex> lock(guard);
  if (auto f = fitted.find(key); f != fitted.end()) return f->second;
  const std::filesystem::path path = photograph_path(photo.package, photo.file);
  if (!decoded.contains(path.string())) {
    if (!std::filesystem::exists(path))
      throw std::runtime_error("photograph " + photo.name + ": no file " + path.string() +
                               "; run scripts/setup, which fetches Debian's " + photo.package +
                               " into the photographs cache (or set KORVEL_PHOTOGRAPHS to a folder of unpacked packages)");
    // The right side is evaluated first, so a read that throws leaves no empty entry and a later
    // call tries again.
    decoded[path.string()] = std::make_shared<const LinearPicture>(read_photograph(path));
  }
  LinearPicture picture = fit_picture(*decoded[path.string()], width, height);
  // The samples run red, green, blue, so i % 3 is the channel: a red of 0.5 in the cool light
  // becomes 0.39. Only the fitted picture is changed; the decoded one stays as read.
  for (std::size_t i = 0; i < picture.samples.size(); ++i) picture.samples[i] *= photo.light[i % 3];
  return fitted[key] = std::make_shared<const LinearPicture>(std::move(picture));
}

std::vector<Patch> photo_patches() {
  std::vector<Patch> chart = scene_patches();
  // The places belong to the full-frame layout and are cleared before the row is laid out; names
  // and colours stay.
  for (Patch &p : chart) p.left = p.top = p.right = p.bottom = 0;
  std::vector<Patch> placed;
  append_patch_row(placed, std::move(chart), 0.11, 0.10, 0.08, 0.80, 0.94);
  return placed;
}

std::vector<SetRoll> photo_rolls() {
  // Four stocks at least are needed, as they are taken by position.
  const std::vector<FilmStock> stocks = film_stocks();
  // The flags are held, tuning and off exposures. photo_roll gathers 16 frames for each roll: 8
  // photographs twice in the first three, all 16 once in the last.
  return {
      photo_roll("photo_tune_a", stocks[0], RawKind::camera, false, true, true),
      photo_roll("photo_tune_c", stocks[2], RawKind::linear, false, true, true),
      photo_roll("photo_held_b", stocks[1], RawKind::camera, true, false, true),
      photo_roll("photo_held_d", stocks[3], RawKind::camera, true, true, false),
  };
}

}  // namespace korvel::synthetic
