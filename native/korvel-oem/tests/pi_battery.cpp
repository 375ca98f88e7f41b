/*
 * Calls the PI exports with small synthetic inputs through a PiSide and records their return
 * codes, and the bytes left in the side's blocks, in a PiResults. Inputs come from literals, fixed
 * formulas and seeded generators, so two sides running the same entries start from the same
 * values. The entry list sets the order: PIBegin, then the roll, correction, scaling, adjust and
 * file entries, then PIEnd. The installation has to be laid out beforehand, because entries name
 * profiles below Config and save below out. Afterwards the log and the written files are read back
 * with folder names and clock readings replaced by fixed marks.
 */
#include "pi_battery.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

#include "PIColorCorrectParams.h"
#include "pi_engine_install.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// ---- inputs ----

constexpr std::int32_t kFrameWidth = 240, kFrameHeight = 160;

// Band-interleaved 12-bit planes: a wedge across, a ramp down and a darker
// square, each band offset by `offsets`.
std::vector<std::int16_t> frame(const int (&offsets)[3], int square_drop) {
  std::vector<std::int16_t> planes(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 3);
  const std::size_t plane = static_cast<std::size_t>(kFrameWidth) * kFrameHeight;
  for (std::int32_t y = 0; y < kFrameHeight; ++y)
    for (std::int32_t x = 0; x < kFrameWidth; ++x) {
      // Both bounds are exclusive, so the square covers x 61 to 119 and y 41 to 99, 59 samples a
      // side.
      const bool square = x > 60 && x < 120 && y > 40 && y < 100;
      // Integer arithmetic that multiplies before it divides, so the wedge keeps its fine steps.
      // At x = 90, y = 80 the level is 800 + 750 + 150 = 1700, and a drop of 500 makes it 1200.
      // Without the square the level runs from 800 to 3089.
      const int level = 800 + 2000 * x / kFrameWidth + 300 * y / kFrameHeight - (square ? square_drop : 0);
      // A band fills its whole plane before the next begins: with 38400 samples a plane, band 1
      // starts at index 38400. The clamp holds samples to 12 bits should a case use larger
      // offsets.
      for (std::size_t band = 0; band < 3; ++band)
        planes[band * plane + static_cast<std::size_t>(y) * kFrameWidth + x] =
            static_cast<std::int16_t>(std::clamp(level + offsets[band], 0, 4095));
    }
  return planes;
}

// Samples of `bands` planes of width x height, with `room` more samples
// after them, from a seeded generator below `limit`.
template <class T>
std::vector<T> noise(std::size_t n, std::uint32_t seed, std::uint32_t limit) {
  // The standard fixes this generator's sequence for a given seed, so the values repeat on any
  // platform. A standard distribution object would not promise that.
  std::mt19937 random(seed);
  std::vector<T> values(n);
  // The limit itself is excluded and must not be zero: 4096 gives 0 to 4095.
  for (T &v : values) v = static_cast<T>(random() % limit);
  return values;
}

// 8-bit planes with a smooth pattern per band, for the saves.
std::vector<std::uint8_t> picture(std::int32_t width, std::int32_t height, std::int32_t bands) {
  std::vector<std::uint8_t> planes(static_cast<std::size_t>(width) * height * bands);
  // Runs straight through the planes, so the loops must stay in band, row, column order. The last
  // sample of an 11 x 7 picture with three bands is 70 + 30 + 120 = 220; larger pictures wrap at
  // 256.
  std::size_t i = 0;
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) planes[i++] = static_cast<std::uint8_t>((x * 7 + y * 5 + b * 60) & 0xFF);
  return planes;
}

// ---- entries ----

void begin(PiSide &side, PiResults &results) {
  // The four profile paths lie below Config, the folder pi_battery_install copies in.
  results.code("PIBegin", side.call("PIBegin", {side.name(u""), 0, 0, 0, 0, 0, 0, side.text(u"\\Config\\ColorCorrection\\Romm.pf"),
                                                side.text(u"\\Config\\ColorCorrection\\Rpd.pf"),
                                                side.text(u"\\Config\\ColorCorrection\\sRGB.pf"),
                                                side.text(u"\\Config\\ColorCorrection\\ColRevLut1.pf"), 0}));
}

void end(PiSide &side, PiResults &results) { results.code("PIEnd", side.call("PIEnd", {})); }

// One frame through a roll of the type, its capability set `set`, from
// start to delete.
struct RollCase {
  // The type goes into the planar record and, where no path is named, to the start call; the set
  // goes to the end-roll call. The two may differ, as in the CN-Premium case with type 1 and set
  // 2.
  std::int32_t roll_id, roll_type, set;
  int offsets[3];
  int square_drop;
  // An empty initializer for dmin gives three zeros; the cases that use it pass -1 for both codes.
  std::int32_t dmin[3], product_code, gen_code;
  // A path named instead of the one the roll type chooses.
  const char *path = nullptr;
};

// Takes one scene, numbered 1, through the life of a roll. Nothing returns early: a failing step
// is recorded and the later calls are still made, so their codes are part of the comparison too.
void roll(PiSide &side, PiResults &results, const RollCase &c) {
  const std::vector<std::int16_t> in = frame(c.offsets, c.square_drop);
  const PiBlock in_planes = side.values(in);
  // Filled with -1, which lies outside the 0 to 4095 that frame() produces, so samples the engine
  // leaves untouched can be told apart in the kept bytes.
  const PiBlock out_planes = side.values(std::vector<std::int16_t>(in.size(), -1));
  // Value-initialized, so fields not set below are zero rather than stack contents that would
  // differ from run to run.
  PIPlanarImage fields{};
  fields.width = kFrameWidth;
  fields.height = kFrameHeight;
  fields.rollType = c.roll_type;
  std::copy(std::begin(c.dmin), std::end(c.dmin), fields.dmin);
  fields.productCode = c.product_code;
  fields.genCode = c.gen_code;
  // One record ties both plane blocks together and serves twice, for adding the scene and for
  // balancing it.
  const PiBlock record = side.planar_image(fields, in_planes, out_planes);
  const std::int32_t id = c.roll_id;
  // A named path replaces the type only in this call; the record still carries the roll type.
  results.code("start", c.path != nullptr ? side.call("OrvaneStartRollOnPath", {id, side.narrow(c.path)})
                                          : side.call("PIOrvaneStartNewRoll", {id, c.roll_type}));
  results.code("add", side.call("PIOrvaneAddScene", {id, 1, record}));
  results.code("end roll", side.call("PIOrvaneEndRoll", {id, c.set}));
  results.code("analyse roll", side.call("PIOrvaneAnalyzeRoll", {id}));
  results.code("analyse scene", side.call("PIOrvaneAnalyzeScene", {id, 1}));
  results.code("balance", side.call("PIOrvaneColorSceneBalancePlanar", {id, 1, record}));
  results.code("delete scene", side.call("PIOrvaneDeleteScene", {id, 1}));
  results.code("delete roll", side.call("PIOrvaneDeleteRoll", {id}));
  // Two bytes a sample, 240 x 160 x 3 x 2 = 230400 in all. The block was made here and not by the
  // roll, so it is read after the roll is deleted.
  results.keep(side, "balanced planes", out_planes, in.size() * 2);
}

// Orange-masked negatives: red highest, blue lowest.
void negative_enhanced(PiSide &side, PiResults &results) {
  // Red peaks at 3089 + 900 = 3989, still below the 4095 clamp, so the wedge keeps its slope in
  // each band.
  roll(side, results, {1, 1, 1, {900, 300, 0}, 500, {300, 600, 900}, 6, 0});
}
void negative_premium_set(PiSide &side, PiResults &results) {
  // The one negative case with generation code 1; the others pass 0.
  roll(side, results, {2, 2, 2, {850, 320, 10}, 400, {280, 620, 880}, 6, 1});
}
void negative_fastray(PiSide &side, PiResults &results) {
  roll(side, results, {3, 3, 3, {900, 300, 0}, 600, {300, 600, 900}, 6, 0});
}
// A slide with a warm cast, and a camera frame with a cool one.
void slide(PiSide &side, PiResults &results) { roll(side, results, {4, 4, 4, {150, 0, -150}, 700, {}, -1, -1}); }
void camera(PiSide &side, PiResults &results) { roll(side, results, {5, 0, 0, {-120, 0, 160}, 500, {}, -1, -1}); }

// The engine's other paths, which no roll type chooses, each on frames of
// its family's roll type and capability set; DC-Enhanced and DC-Fastray on
// slide frames, whose scenes carry the switch of the rendering tables'
// second building rule that those paths read.
void cn_premium(PiSide &side, PiResults &results) {
  roll(side, results, {6, 1, 2, {900, 300, 0}, 500, {300, 600, 900}, 6, 0, "CN-Premium"});
}
void cn_optical(PiSide &side, PiResults &results) {
  roll(side, results, {7, 1, 1, {880, 310, 5}, 450, {300, 600, 900}, 6, 0, "CN-Optical"});
}
void cp_restore(PiSide &side, PiResults &results) {
  roll(side, results, {8, 4, 4, {150, 0, -150}, 700, {}, -1, -1, "CP-Restore"});
}
void cp_fastray(PiSide &side, PiResults &results) {
  roll(side, results, {9, 4, 4, {100, 20, -120}, 600, {}, -1, -1, "CP-Fastray"});
}
void dc_balance(PiSide &side, PiResults &results) {
  roll(side, results, {10, 0, 0, {-120, 0, 160}, 500, {}, -1, -1, "DC-Balance"});
}
void dc_enhanced(PiSide &side, PiResults &results) {
  // The cast is cool, red 100 below and blue 140 above the level, although the record says roll
  // type 4.
  roll(side, results, {11, 4, 0, {-100, 10, 140}, 550, {}, -1, -1, "DC-Enhanced"});
}
void dc_fastray(PiSide &side, PiResults &results) {
  roll(side, results, {12, 4, 0, {-120, 0, 160}, 400, {}, -1, -1, "DC-Fastray"});
}
void archive(PiSide &side, PiResults &results) {
  roll(side, results, {13, 0, 0, {-50, 0, 50}, 500, {}, -1, -1, "Archive"});
}
void jpeg_deblock(PiSide &side, PiResults &results) {
  // With zero offsets the three planes are equal, which makes the frame neutral grey.
  roll(side, results, {14, 0, 0, {0, 0, 0}, 300, {}, -1, -1, "jpegDeblock"});
}

// The colour-negative correction under both names, and the reversal
// correction with and without a table, on sizes with and without a tail.
void colour_correction(PiSide &side, PiResults &results) {
  const std::vector<std::uint32_t> table = noise<std::uint32_t>(16384, 1812, 0xFFFFFFFFu);
  const PiBlock guest_table = side.values(table);
  struct Size {
    std::int32_t width, height;
  };
  // Raised before use and only for cases that run, so the eight cases take seeds 8 to 15. Adding a
  // case in the middle changes the inputs of those after it.
  std::uint32_t seed = 7;
  for (const char *name : {"PIColorCorrectColNegPlanarScan", "PIColorCorrectColNegPlanarSave",
                           "PIColorCorrectColRevPlanar"})
    for (const Size size : {Size{9, 2}, Size{16, 5}})
      for (const bool with_table : {true, false}) {
        // The two negative corrections run only with a table; the reversal correction runs both
        // ways.
        if (!with_table && std::string(name) != "PIColorCorrectColRevPlanar") continue;
        std::mt19937 random(++seed);
        PIColorCorrectParams params{};
        // Below 30000, so the values fit a signed 16-bit lane.
        for (auto &row : params.coefficients)
          for (auto &lanes : row)
            for (std::int16_t &c : lanes) c = static_cast<std::int16_t>(random() % 30000);
        // Gives -200 to 199. The draw is unsigned, so it is cast to int before the subtraction;
        // otherwise a draw of 5 would wrap instead of giving -195.
        for (auto &lanes : params.offsets)
          for (std::int16_t &o : lanes) o = static_cast<std::int16_t>(static_cast<int>(random() % 400) - 200);
        const auto planes = side.values(noise<std::uint16_t>(static_cast<std::size_t>(3 * size.width * size.height), seed, 4096));
        const PiBlock record = side.block({reinterpret_cast<const std::uint8_t *>(&params), sizeof params});
        const std::string label = std::string(name) + " " + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + (with_table ? "" : " no table");
        results.code(label, side.call(name, {planes, size.width, size.height, record,
                                             with_table ? PiArg(guest_table) : PiArg(0)}));
        results.keep(side, label + " planes", planes, static_cast<std::size_t>(3 * size.width * size.height) * 2);
        // The record is read back as well, so that a write into the parameters shows in the
        // comparison.
        results.keep(side, label + " record", record, sizeof params);
      }
}

// Every angle with every interpolation, down and up, one and three bands;
// then the quarter turns alone, on one, three and four bands.
void scale_and_rotate(PiSide &side, PiResults &results) {
  constexpr std::int32_t kWidth = 9, kHeight = 6;
  struct Target {
    std::int32_t width, height;
  };
  for (const std::int32_t bands : {1, 3})
    for (const Target target : {Target{5, 4}, Target{13, 8}})
      for (const std::int32_t angle : {0, 90, 180, 270})
        for (const std::int32_t interpolation : {0, 1, 2}) {
          // The result is read from the block that held the source, so it needs room for the
          // larger of the two. For three bands, 5x4 needs the source's 54 x 3 = 162 samples and
          // 13x8 needs 104 x 3 = 312.
          const std::size_t samples =
              static_cast<std::size_t>(std::max(kWidth * kHeight, target.width * target.height) * bands);
          const PiBlock planes = side.values(noise<std::uint16_t>(samples, static_cast<std::uint32_t>(angle + interpolation), 4096));
          const std::string label = "scale " + std::to_string(bands) + " bands to " + std::to_string(target.width) + "x" +
                                    std::to_string(target.height) + " turn " + std::to_string(angle) + " interpolation " +
                                    std::to_string(interpolation);
          results.code(label, side.call("PIScaleAndRotatePlanar", {planes, 1, kWidth, kHeight, target.width,
                                                                   target.height, bands, angle, interpolation}));
          results.keep(side, label, planes, samples * 2);
        }
  for (const std::int32_t bands : {1, 3, 4})
    for (const std::int32_t angle : {90, 180, 270}) {
      // A quarter turn swaps width and height but keeps the sample count, so no extra room is
      // needed.
      const std::size_t samples = static_cast<std::size_t>(kWidth * kHeight * bands);
      const PiBlock planes = side.values(noise<std::uint16_t>(samples, static_cast<std::uint32_t>(angle * bands), 4096));
      const std::string label = "rotate " + std::to_string(bands) + " bands " + std::to_string(angle);
      results.code(label, side.call("PIRotatePlanar", {angle, planes, kWidth, kHeight, bands}));
      results.keep(side, label, planes, samples * 2);
    }
}

// Working-space planes of either space to 8-bit sRGB, with and without
// the tone curve, with offsets, contrast, sharpening, each toning and
// saturations across their range.
void colour_adjust(PiSide &side, PiResults &results) {
  constexpr std::int32_t kWidth = 12, kHeight = 8;
  const std::size_t samples = static_cast<std::size_t>(kWidth * kHeight * 3);
  // Made once and handed to each case, while the output block is new for each.
  const PiBlock in = side.values(noise<std::int16_t>(samples, 99, 4096));
  struct Case {
    std::int32_t roll_type, tone, offsets[4], contrast, sharpen, toning, saturation;
  };
  // Labels count from 1 in this order, so "adjust 3" is roll type 4 with the tone curve, offsets
  // 20, -10, 5 and a common 15, and contrast 40. Insert new cases at the end to keep the labels.
  const Case cases[] = {
      {1, 0, {0, 0, 0, 0}, 0, 0, 0, 0},        {0, 0, {0, 0, 0, 0}, 0, 0, 0, 0},
      {4, 1, {20, -10, 5, 15}, 40, 0, 0, 0},  {1, 1, {0, 0, 0, -30}, -25, 80, 0, 3},
      {1, 0, {0, 0, 0, 0}, 0, 0, 1, 0},        {0, 0, {0, 0, 0, 0}, 0, 0, 2, -5},
      {3, 1, {5, 5, 5, 0}, 11, 50, 3, 5},      {2, 0, {0, 0, 0, 0}, 0, 0, 0, -2},
  };
  int n = 0;
  for (const Case &c : cases) {
    // A known fill, so bytes the call does not write compare equal on both sides.
    const PiBlock out = side.values(std::vector<std::uint8_t>(samples, 0xA5));
    PIColorAdjustParams fields{};
    fields.width = kWidth;
    fields.height = kHeight;
    fields.toneAdjust = c.tone;
    fields.redOffset = c.offsets[0];
    fields.greenOffset = c.offsets[1];
    fields.blueOffset = c.offsets[2];
    fields.commonOffset = c.offsets[3];
    fields.contrast = c.contrast;
    fields.sharpenAmount = c.sharpen;
    fields.rollType = c.roll_type;
    fields.toning = c.toning;
    fields.saturation = c.saturation;
    const std::string label = "adjust " + std::to_string(++n);
    results.code(label, side.call("PIColorAdjustPlanar", {side.adjust_params(fields, in, out)}));
    results.keep(side, label, out, samples);
  }
}

// A picture saved as each type, then its size asked and the file opened
// with a side file; a BMP opened with the balance asked.
void files(PiSide &side, PiResults &results) {
  constexpr std::int32_t kWidth = 11, kHeight = 7;
  const PIImageInfo scan{1, 1, 7, nullptr, nullptr, nullptr, 1};
  // The texts travel beside the record, whose own pointers stay null; the third, the side file's
  // name, is absent here.
  const PiBlock scan_info = side.image_info(scan, {side.text(u"Korvel 1.0"), side.text(u"Scanner K"), std::nullopt});
  struct Save {
    const char16_t *name;
    std::int32_t type, bands, quality;
    bool info;
  };
  const Save saves[] = {{u"\\out\\a.jpg", 0, 3, 90, false}, {u"\\out\\a.tif", 1, 3, 90, false},
                        {u"\\out\\g.tif", 1, 1, 90, false}, {u"\\out\\a.bmp", 2, 3, 90, false},
                        {u"\\out\\e.jpg", 4, 3, 80, true},  {u"\\out\\never.png", 3, 3, 90, false}};
  for (const Save &s : saves) {
    // Narrows character by character, which suits the plain ASCII names in the table.
    const std::string file(s.name, s.name + std::char_traits<char16_t>::length(s.name));
    const PiBlock planes = side.values(picture(kWidth, kHeight, s.bands));
    results.code("save " + file, side.call("PISaveFilePlanar_8", {planes, kWidth, kHeight, s.bands, side.name(s.name),
                                                                 s.type, s.quality, 300,
                                                                 s.info ? PiArg(scan_info) : PiArg(0)}));
  }
  // Counts opens across files, not per file. If the first five saves succeed, the side files run
  // from "openeda" to "openedf", the BMP taking two.
  int opens = 0;
  for (const Save &s : saves) {
    const std::string file(s.name, s.name + std::char_traits<char16_t>::length(s.name));
    const PiBlock name = side.name(s.name);
    PiBlock cells[3];
    // Starting at -1 means a call that writes no size fails the check below, and the file is
    // skipped.
    for (PiBlock &cell : cells) cell = side.values(std::vector<std::int32_t>{-1});
    results.code("specs " + file, side.call("PIFileSpecsPlanar_8", {cells[0], cells[1], cells[2], name}));
    std::int32_t size[3];
    for (int k = 0; k < 3; ++k) {
      results.keep(side, "specs " + file + " " + std::to_string(k), cells[k], 4);
      // The label has to match the one just kept: the map's operator[] would otherwise insert an
      // empty vector, with no four bytes to copy.
      std::memcpy(&size[k], results.kept["specs " + file + " " + std::to_string(k)].data(), 4);
    }
    if (size[0] != kWidth || size[1] != kHeight) continue;  // not saved: nothing to open
    // Room for three bands whatever the file holds, 11 x 7 x 3 = 231 samples; any left unwritten
    // stay at -1.
    const std::size_t samples = static_cast<std::size_t>(kWidth * kHeight * 3);
    for (const std::int32_t enhance : {0, 1}) {
      // Only type 2, the BMP, is opened a second time with the balance.
      if (enhance == 1 && s.type != 2) continue;
      const PiBlock planes = side.values(std::vector<std::int16_t>(samples, -1));
      const PIImageInfo opened{0, 0, 0, nullptr, nullptr, nullptr, enhance};
      // A side file of its own for each open, so that all are compared.
      const std::u16string side_name = u"opened" + std::u16string(1, static_cast<char16_t>(u'a' + opens++));
      const PiBlock info = side.image_info(opened, {std::nullopt, std::nullopt, side.text(side_name)});
      const std::string label = "open " + file + (enhance ? " balanced" : "");
      results.code(label, side.call("PIFileOpenPlanar", {planes, name, info}));
      results.keep(side, label, planes, samples * 2);
    }
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to it stay
// valid. Position matters: an entry placed before "begin" or after "end" would run outside the
// session.
const std::vector<PiBatteryEntry> &pi_battery() {
  static const std::vector<PiBatteryEntry> entries = {
      {"begin", &begin},
      {"colour-negative roll", &negative_enhanced},
      {"colour-negative roll, premium set", &negative_premium_set},
      {"colour-negative roll, fast path", &negative_fastray},
      {"slide roll", &slide},
      {"camera roll", &camera},
      {"CN-Premium roll", &cn_premium},
      {"CN-Optical roll", &cn_optical},
      {"CP-Restore roll", &cp_restore},
      {"CP-Fastray roll", &cp_fastray},
      {"DC-Balance roll", &dc_balance},
      {"DC-Enhanced roll", &dc_enhanced},
      {"DC-Fastray roll", &dc_fastray},
      {"Archive roll", &archive},
      {"jpegDeblock roll", &jpeg_deblock},
      {"colour correction", &colour_correction},
      {"scale and rotate", &scale_and_rotate},
      {"colour adjust", &colour_adjust},
      {"files", &files},
      {"end", &end},
  };
  return entries;
}

void pi_battery_install(const fs::path &base) {
  // Comes first because it creates the base folder, which the copy below needs as a parent.
  pi_engine_install(base);
  // No overwrite option is given, so files already present under Config make the copy throw; use a
  // fresh base.
  fs::copy(fs::path(KORVEL_IMAU_ASSETS) / "Config", base / "Config", fs::copy_options::recursive);
  fs::create_directories(base / "out");
}

std::string pi_comparable_log(const fs::path &base, const std::string &folder) {
  // If the log cannot be opened the text is simply empty, and no error is raised.
  std::ifstream stream(base / "Logs" / "KorvelErrorLogPI.txt", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(stream), {});
  // The folder, and the separators of the names below it, in the guest's form.
  for (std::size_t at; (at = text.find(folder)) != std::string::npos;) {
    // The folder must not be empty, since an empty string is found every time and the loop would
    // not end.
    text.replace(at, folder.size(), "<base>");
    // Skips the six characters of "<base>", then turns slashes up to the next space or line end:
    // "<base>/Config/sRGB.pf" becomes "<base>\Config\sRGB.pf". Slashes elsewhere stay, as the date
    // pattern below relies on them.
    for (at += 6; at < text.size() && text[at] != '\n' && text[at] != ' '; ++at)
      if (text[at] == '/') text[at] = '\\';
  }
  text = std::regex_replace(text, std::regex("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"), "<date>");
  // The form ctime writes, where a one-digit day is padded with a space.
  return std::regex_replace(text, std::regex("\\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}"), "<time>");
}

std::map<std::string, std::string> pi_comparable_files(const fs::path &base) {
  std::map<std::string, std::string> files = pi_written_files(base);
  files.erase("orvaneInstallDir");
  for (auto it = files.begin(); it != files.end();)
    it = it->first.rfind("Config/", 0) == 0 ? files.erase(it) : std::next(it);
  // Dates as Exif and the side files write them.
  static const std::regex date("\\d{4}[:-]\\d\\d[:-]\\d\\d[ T]\\d\\d:\\d\\d:\\d\\d");
  // Runs over raw bytes, images included. Nineteen characters shrink to six, so later offsets
  // shift and the result serves for comparison, not for decoding.
  for (auto &[name, bytes] : files) bytes = std::regex_replace(bytes, date, "<date>");
  return files;
}

}  // namespace korvel
