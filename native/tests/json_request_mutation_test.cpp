// The C interface's JSON requests as damaged or hostile input: seeded
// mutants of an export request, an edit and the frame boxes are read the
// way the calls read them. Every number in a request is a field. A mutant
// must be read or refused with a `Failure`, within the guard's bounds; the
// frames of an export request read are always frames of the roll.
#include <gtest/gtest.h>


#include "edit_request.h"
#include "failure.h"
#include "json_reader.h"
#include "mutation_fields.h"

namespace korvel {
namespace {

using namespace korvel::testing;

constexpr std::size_t kFrames = 6;

TEST(JsonRequestMutation, SeededMutantsAreReadOrRefusedWithinBounds) {
  const struct {
    const char *name;
    std::string seed;
  } seeds[] = {
      {"export request",
       R"({"out":"/tmp/out","frames":[0,2,5],"sharpen":"medium","formats":["tiff","jpeg"],)"
       R"("edits":[{"red":12,"green":-3,"blue":0,"brightness":40,"contrast":-20,"sharpness":5,"saturation":2,)"
       R"("tone":"warm","rotation":90,"flipH":true},{},{"rotation":270,"flipV":true,"sharpen":"low"}]})"},
      {"edit", R"({"red":12.5,"green":"-37","blue":1e3,"saturation":-2,"tone":"sepia","rotation":180,"sharpen":"high"})"},
      {"frame boxes", "[[10, 20, 3000, 2000, 0.5], [3100, 20, 3000, 2000, -1.25], [6200.5, 20, 3000, 2000, 0]]"},
  };
  MutationGuard guard;
  // Requests are read from memory: no file at all.
  guard.confineTo({});
  for (const auto &seed : seeds) {
    MutationTally tally{std::string("JSON requests, ") + seed.name};
    tally.seeds = 1;
    readTwoGenerations(guard, tally, seed.name, seed.seed, textNumberFields(seed.seed), 300,
                       [&](const Mutant &mutant) {
                         try {
                           if (seed.name == std::string("frame boxes")) {
                             read_number_lists(mutant.bytes);
                           } else if (seed.name == std::string("edit")) {
                             const Json edit = parse_json(mutant.bytes);
                             parse_edit(edit, preview_sharpen_level(edit));
                           } else {
                             const ExportRequest request = read_export_request(parse_json(mutant.bytes), kFrames);
                             for (const std::size_t frame : request.frames) EXPECT_LT(frame, kFrames) << mutant.name;
                             EXPECT_EQ(request.edits.size(), request.frames.size()) << mutant.name;
                           }
                           return true;
                         } catch (const Failure &) {
                           return false;  // the reader's own refusal
                         }
                       });
    tally.finish(300 + secondGenerationCount(300));
  }
}

}  // namespace
}  // namespace korvel
