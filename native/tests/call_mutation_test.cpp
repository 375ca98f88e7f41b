// The C interface's calls on damaged or hostile input, whole: seeded
// mutants of the frame boxes, an edit and an export request go through
// pf_frame, pf_preview, pf_pick_neutral and pf_export on an open roll of
// synthetic raws, and mutants of a raw through pf_open and pf_scan_preview
// on a folder holding it. A reply must be a JSON object with "ok", and an
// "error" text when it is false; a byte call must hand over a block or fail
// with an empty length and a last error; all within the guard's bounds.
// An export writes where its request says: every request that still reads
// as an object has its output folder set back to the suite's own, so that
// no mutant writes anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dng.h"
#include "film_strip.h"
#include "json_reader.h"
#include "korvel_invert.h"
#include "mutation_fields.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using namespace korvel::testing;

const fs::path kAssets = KORVEL_ASSETS_DIR;

// The reply's text, released; true when it is a well-formed answer that
// said ok. A malformed reply fails the test.
bool answered(const std::string &what, char *reply) {
  const std::string text = reply;
  pf_free_string(reply);
  Json json;
  try {
    json = parse_json(text);
  } catch (const std::exception &error) {
    ADD_FAILURE() << what << ": the reply is no JSON: " << text;
    return false;
  }
  if (!json.is_object() || !json.contains("ok") || !json["ok"].is_boolean()) {
    ADD_FAILURE() << what << ": " << text;
    return false;
  }
  if (json["ok"].get<bool>()) return true;
  EXPECT_TRUE(json.contains("error") && json["error"].is_string() && !json["error"].get<std::string>().empty())
      << what << ": " << text;
  return false;
}

// A byte call's block, released; true when there was one. A failure must
// say nothing through the length and leave a last error.
bool handedOver(const std::string &what, std::uint8_t *bytes, std::size_t length) {
  if (bytes != nullptr) {
    EXPECT_GT(length, 0u) << what;
    pf_free_bytes(bytes, length);
    return true;
  }
  EXPECT_EQ(length, 0u) << what;
  char *error = pf_last_error();
  EXPECT_STRNE(error, "") << what;
  pf_free_string(error);
  return false;
}

class CallMutation : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_close();
    // Every profile, for edits that tone or saturate.
    fs::create_directories(resources_ / "profiles");
    for (const auto &entry : fs::directory_iterator(kAssets / "profiles"))
      fs::copy_file(entry.path(), resources_ / "profiles" / entry.path().filename());
  }
  void TearDown() override { pf_close(); }

  bool open(const fs::path &folder) {
    return answered("pf_open", pf_open(resources_.path().c_str(), work_.path().c_str(), folder.c_str(), nullptr));
  }

  TempDir resources_, work_, out_;
  MutationGuard guard_;
};

TEST_F(CallMutation, RequestMutantsAreAnsweredWithinBounds) {
  // Two small raws, one of each kind, each cut into its frame as larger
  // ones are: the calls' work grows with the frames, what they read of a
  // request does not.
  TempDir folder;
  syn::write_file(folder / "a.dng", syn::cfa_dng(syn::seen_by_camera(syn::standard_strip(96, 64))));
  syn::write_file(folder / "b.dng", syn::linear_dng(syn::standard_strip(80, 54)));
  const std::string opened = [&] {
    char *reply = pf_open(resources_.path().c_str(), work_.path().c_str(), folder.path().c_str(), nullptr);
    const std::string text = reply;
    pf_free_string(reply);
    return text;
  }();
  guard_.confineTo({resources_.path(), work_.path(), out_.path(), folder.path()});
  const Json scans = parse_json(opened)["scans"];
  Json boxes = Json::array();
  for (const Json &scan : scans) boxes.push_back(scan["box"]);
  ASSERT_EQ(boxes.size(), 2u) << opened;
  const std::string placed = boxes.dump();
  ASSERT_TRUE(answered("pf_frame", pf_frame(placed.c_str(), "quorix3", nullptr)));

  const std::string edit = R"({"red":12,"green":-3,"brightness":40,"contrast":-20,"saturation":2,"tone":"warm",)"
                           R"("rotation":90,"flipH":true,"sharpen":"low"})";
  const std::string request = R"({"out":"-","frames":[1,0],"sharpen":"medium","formats":["jpeg"],)"
                              R"("edits":[{"red":12,"rotation":270,"flipV":true},{"contrast":30}]})";
  const std::string out = out_.path().string();
  // The suite's own output folder for every request that reads as one.
  const auto confined = [&](const std::string &bytes) {
    try {
      Json json = parse_json(bytes);
      if (json.is_object()) {
        json["out"] = out;
        return json.dump();
      }
    } catch (const std::exception &) {
    }
    return bytes;
  };
  // Few mutants a call: each costs a render or a cut, and what the calls
  // read of a request has hundreds of mutants in the request readers' own
  // suite; these check that every answer reaches the caller well formed.
  const struct {
    const char *call;
    const std::string &seed;
    std::size_t mutants;
    std::function<bool(const Mutant &)> read;
  } calls[] = {
      {"pf_preview", edit, 30,
       [](const Mutant &m) {
         std::size_t length = 7;
         std::uint8_t *bytes = pf_preview(1, m.bytes.c_str(), 160, &length);
         return handedOver(m.name, bytes, length);
       }},
      {"pf_pick_neutral", edit, 10,
       [](const Mutant &m) { return answered(m.name, pf_pick_neutral(0, m.bytes.c_str(), 0.5, 0.5)); }},
      {"pf_export", request, 10,
       [&](const Mutant &m) { return answered(m.name, pf_export(confined(m.bytes).c_str(), nullptr)); }},
      // Last: a taken mutant places the roll anew.
      {"pf_frame", placed, 5,
       [](const Mutant &m) { return answered(m.name, pf_frame(m.bytes.c_str(), "quorix3", nullptr)); }},
  };
  for (const auto &call : calls) {
    ASSERT_TRUE(call.read({call.call, call.seed})) << call.call << ": the seed itself is refused";
    MutationTally tally{std::string("C interface, ") + call.call};
    tally.seeds = 1;
    readTwoGenerations(guard_, tally, call.call, call.seed, textNumberFields(call.seed), call.mutants, call.read);
    tally.finish(call.mutants + secondGenerationCount(call.mutants));
  }
}

TEST_F(CallMutation, RawMutantsOpenOrAreRefusedWithinBounds) {
  const syn::FilmStrip strip = syn::standard_strip(96, 64);
  const std::vector<std::uint8_t> dng = syn::linear_dng(strip);
  const std::string seed(dng.begin(), dng.end());
  TempDir folder;
  const fs::path path = folder / "m.dng";
  guard_.confineTo({resources_.path(), work_.path(), out_.path(), folder.path()});
  // Few: an open costs a tenth of a second under the sanitizers, and the
  // raw decoders have their own suite of hundreds.
  MutationTally tally{"C interface, pf_open of a raw"};
  tally.seeds = 1;
  constexpr std::size_t kMutants = 10;
  readTwoGenerations(guard_, tally, "linear DNG", seed, tiffFields(seed), kMutants, [&](const Mutant &mutant) {
    writeMutantFile(path, mutant.bytes);
    if (!open(folder.path())) return false;
    std::size_t length = 7;
    std::uint8_t *bytes = pf_scan_preview(0, 64, &length);
    handedOver(mutant.name, bytes, length);
    return true;
  });
  tally.finish(kMutants + secondGenerationCount(kMutants));
}

}  // namespace
}  // namespace korvel
