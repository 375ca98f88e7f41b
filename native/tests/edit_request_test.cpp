// Reading the Edit object and the export request.
#include "edit_request.h"

#include <gtest/gtest.h>

#include "failure.h"
#include "failure_text.h"
#include "json_reader.h"

namespace korvel {
namespace {

// Runs JSON text through parse_json and parse_edit, which answers with an optional set of slider
// values and, apart from it, an orientation. The tests below rely on that split: rotation can be
// set while the edit stays empty. The level defaults to off, so that only the JSON itself can
// produce an edit.
ParsedEdit parsed(const char *json, SharpenLevel level = SharpenLevel::off) { return parse_edit(parse_json(json), level); }

// An absent edit and a red of 0 both come back as 0, so the cases that expect 0 do not tell the
// two apart.
std::int32_t red_of(const char *json) {
  auto edit = parsed(json).edit;
  return edit ? edit->red : 0;
}

TEST(EditRequest, SliderValuesAreConvertedRoundedAndClamped) {
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Numeric texts and booleans
  // convert, and other values count as 0. The limit has to apply before the conversion to an
  // integer, since 1e300 fits no int32. Keys are case-sensitive.
  const std::pair<const char *, std::int32_t> cases[] = {
      {R"({"red":12.5})", 12},   {R"({"red":13.5})", 14},     {R"({"red":"37.4"})", 37}, {R"({"red":"abc"})", 0},
      {R"({"red":true})", 1},    {R"({"red":false})", 0},     {R"({"red":2500})", 1000}, {R"({"red":-2500.7})", -1000},
      {R"({"red":null})", 0},    {R"({"red":[5]})", 0},       {R"({"red":{"a":1}})", 0}, {R"({"red":"-12.5"})", -12},
      {R"({"red":1e300})", 1000}, {R"({"red":"+7"})", 7},     {R"({"Red":50})", 0},
  };
  for (auto [json, expected] : cases) EXPECT_EQ(red_of(json), expected) << json;
}

TEST(EditRequest, SaturationHasItsOwnRange) {
  EXPECT_EQ(parsed(R"({"saturation":-9})").edit->saturation, -5);
  EXPECT_EQ(parsed(R"({"saturation":2.5})").edit->saturation, 2);
  EXPECT_EQ(parsed(R"({"saturation":3.5})").edit->saturation, 4);
}

TEST(EditRequest, AllSlidersAreRead) {
  auto edit = parsed(R"({"red":1,"green":2,"blue":3,"brightness":4,"contrast":5,"sharpness":6,"saturation":-1,"tone":"sepia"})").edit;
  ASSERT_TRUE(edit);
  // EditValues is filled by position: red, green, blue, brightness, contrast, sharpness,
  // saturation, tone. Each slider has a different value, so two swapped fields would fail here.
  EXPECT_EQ(*edit, (EditValues{1, 2, 3, 4, 5, 6, -1, 3}));
}

TEST(EditRequest, ToneIsExactAndLowerCase) {
  EXPECT_EQ(parsed(R"({"tone":"warm"})").edit->tone, 1);
  EXPECT_EQ(parsed(R"({"tone":"cold"})").edit->tone, 2);
  EXPECT_EQ(parsed(R"({"tone":"sepia"})").edit->tone, 3);
  // A tone that is not recognised sets nothing, and with no slider beside it there is no edit at
  // all.
  EXPECT_FALSE(parsed(R"({"tone":"Warm"})").edit);
  EXPECT_FALSE(parsed(R"({"tone":1})").edit);
}

TEST(EditRequest, RotationIsFlooredToQuarterTurns) {
  // Flooring goes downwards for negatives too: -45 falls to -90, which is 270. Only JSON integers
  // count, so 90.0 and "90" give 0. The large values need exact integer arithmetic:
  // 9000000000000000090 leaves 90 modulo 360, but a double would lose that 90. The largest
  // unsigned value must not wrap to -1, which would give 270.
  const std::pair<const char *, std::int32_t> cases[] = {
      {R"({"rotate":45})", 0},   {R"({"rotate":135})", 90},  {R"({"rotate":450})", 90},
      {R"({"rotate":-90})", 270}, {R"({"rotate":-45})", 270}, {R"({"rotate":90.0})", 0},
      {R"({"rotate":"90"})", 0}, {R"({"rotate":180})", 180}, {R"({"rotate":18446744073709551615})", 0},
      {R"({"rotate":9000000000000000090})", 90}, {R"({"rotate":-9000000000000000090})", 270},
  };
  for (auto [json, expected] : cases) EXPECT_EQ(parsed(json).orientation.rotation, expected) << json;
}

TEST(EditRequest, FlipsCountOnlyAsBooleans) {
  EXPECT_EQ(parsed(R"({"flip_h":true,"flip_v":false})").orientation, (Orientation{0, true, false}));
  EXPECT_EQ(parsed(R"({"flip_h":1,"flip_v":"true"})").orientation, (Orientation{0, false, false}));
  EXPECT_EQ(parsed(R"({"flip_v":true})").orientation, (Orientation{0, false, true}));
}

TEST(EditRequest, AnEmptyOrNonObjectEditIsNoAdjustment) {
  // A rotation alone is no adjustment, because it goes into the orientation.
  for (const char *json : {"{}", "[]", "null", "3", R"("red")", R"({"rotate":90})"}) EXPECT_FALSE(parsed(json).edit) << json;
  EXPECT_TRUE(parsed("[]").orientation.is_identity());
}

TEST(EditRequest, SharpenLevelReplacesTheSharpness) {
  auto medium = parsed("{}", SharpenLevel::medium).edit;
  ASSERT_TRUE(medium);
  // A level other than off creates an edit even from an empty object, with sharpness as its only
  // value that is not zero.
  EXPECT_EQ(*medium, (EditValues{0, 0, 0, 0, 0, 133, 0, 0}));
  // The level overrides the slider and is not added to it: -400 becomes 67.
  EXPECT_EQ(parsed(R"({"sharpness":-400})", SharpenLevel::low).edit->sharpness, 67);
  EXPECT_EQ(parsed("[1,2]", SharpenLevel::high).edit->sharpness, 200);
  EXPECT_EQ(parsed(R"({"sharpness":-400})", SharpenLevel::off).edit->sharpness, -400);
}

TEST(EditRequest, SharpenLevelTexts) {
  EXPECT_EQ(sharpen_level_of(parse_json(R"("low")")), SharpenLevel::low);
  EXPECT_EQ(sharpen_level_of(parse_json(R"("medium")")), SharpenLevel::medium);
  EXPECT_EQ(sharpen_level_of(parse_json(R"("high")")), SharpenLevel::high);
  EXPECT_EQ(sharpen_level_of(parse_json(R"("High")")), SharpenLevel::off);
  EXPECT_EQ(sharpen_level_of(parse_json("2")), SharpenLevel::off);
  EXPECT_EQ(preview_sharpen_level(parse_json(R"({"sharpen":"high"})")), SharpenLevel::high);
  EXPECT_EQ(preview_sharpen_level(parse_json(R"(["high"])")), SharpenLevel::off);
}

using testing::failure_text;

TEST(ExportRequest, TheFolderMustBeAText) {
  EXPECT_EQ(read_export_folder(parse_json(R"({"out":"/tmp/x"})")), "/tmp/x");
  // Unlike the sliders, the folder is not converted from other types: a number or null fails just
  // as a missing key does.
  for (const char *json : {"{}", R"({"out":3})", R"({"out":null})", "[]"})
    EXPECT_EQ(failure_text([&] { read_export_folder(parse_json(json)); }), "no output folder") << json;
}

TEST(ExportRequest, FramesKeepValidNumbersInOrder) {
  // With 4 frames the valid numbers are 0 to 3. Order and repeats are kept, and invalid entries
  // such as 2.0, "1" or 4 are dropped. An empty list, a value that is no list and a missing key
  // each mean all frames.
  const std::pair<const char *, std::vector<std::size_t>> cases[] = {
      {R"({"frames":[3,0,3]})", {3, 0, 3}},
      {R"({"frames":[2.0,-1,"1",4,1]})", {1}},
      {R"({"frames":[]})", {0, 1, 2, 3}},
      {R"({"frames":"all"})", {0, 1, 2, 3}},
      {"{}", {0, 1, 2, 3}},
      {R"({"frames":[18446744073709551615, 0]})", {0}},
  };
  for (const auto &[json, expected] : cases) EXPECT_EQ(read_export_frames(parse_json(json), 4), expected) << json;
  // A list that had entries but keeps none fails; it does not fall back to all frames.
  for (const char *json : {R"({"frames":[4,5,-1]})", R"({"frames":[1.5]})"})
    EXPECT_EQ(failure_text([&] { read_export_frames(parse_json(json), 4); }), "no frames to export") << json;
  EXPECT_EQ(failure_text([&] { read_export_frames(parse_json("{}"), 0); }), "no frames to export");
}

TEST(ExportRequest, EditsAreIndexedByFrameNumber) {
  const Json request = parse_json(R"({"edits":[{"red":100},{"green":5}],"frames":[0,3],"sharpen":"off"})");
  // The result has one entry per requested frame, in request order, but each is looked up by frame
  // number. Frame 3 lies past the two edits given, so edits[1] is empty and does not take the
  // green of 5.
  auto edits = read_export_edits(request, {0, 3}, read_export_sharpen(request));
  ASSERT_EQ(edits.size(), 2u);
  ASSERT_TRUE(edits[0].edit);
  EXPECT_EQ(edits[0].edit->red, 100);
  EXPECT_FALSE(edits[1].edit);

  auto sharpened = read_export_edits(parse_json(R"({"edits":{"0":{}}})"), {0}, SharpenLevel::low);
  ASSERT_TRUE(sharpened[0].edit);
  EXPECT_EQ(*sharpened[0].edit, (EditValues{0, 0, 0, 0, 0, 67, 0, 0}));
}

TEST(ExportRequest, FormatsKeepTheirTexts) {
  EXPECT_EQ(read_export_formats(parse_json(R"({"formats":["tiff",7,"jpeg"]})")),
            (std::vector<std::string>{"tiff", "jpeg"}));
  // When no text is left, the default is tiff. An unknown text such as "png" passes through here
  // and is refused only when the export turns it into a format.
  EXPECT_EQ(read_export_formats(parse_json(R"({"formats":[7]})")), std::vector<std::string>{"tiff"});
  EXPECT_EQ(read_export_formats(parse_json(R"({"formats":"jpeg"})")), std::vector<std::string>{"tiff"});
  EXPECT_EQ(read_export_formats(parse_json(R"({"formats":["png"]})")), std::vector<std::string>{"png"});
}

TEST(ExportRequest, TheWholeRequestChecksTheFolderFirst) {
  // Frame 9 is out of range for 2 frames as well, so this fixes which of the two failures is
  // reported.
  EXPECT_EQ(failure_text([&] { read_export_request(parse_json(R"({"frames":[9]})"), 2); }), "no output folder");
  ExportRequest request =
      read_export_request(parse_json(R"({"out":"o","frames":[1],"sharpen":"high","edits":[{},{"tone":"cold"}]})"), 2);
  EXPECT_EQ(request.folder, "o");
  EXPECT_EQ(request.frames, std::vector<std::size_t>{1});
  EXPECT_EQ(request.sharpen, SharpenLevel::high);
  ASSERT_EQ(request.edits.size(), 1u);
  // Entry 0 belongs to frame 1, the only one requested, so it holds the second edit: cold is tone
  // 2, and the high level sets sharpness to 200.
  EXPECT_EQ(*request.edits[0].edit, (EditValues{0, 0, 0, 0, 0, 200, 0, 2}));
  EXPECT_EQ(request.formats, std::vector<std::string>{"tiff"});
  EXPECT_EQ(request.record, "");
}

// The record where the export notes its frames: a text, or none.
TEST(ExportRequest, TheRecordIsATextOrNone) {
  EXPECT_EQ(read_export_record(parse_json(R"({"out":"o","record":"/s/exports/abc.json"})")), "/s/exports/abc.json");
  // A record of the wrong type counts as none and does not fail the request, unlike the folder.
  EXPECT_EQ(read_export_record(parse_json(R"({"out":"o","record":7})")), "");
  EXPECT_EQ(read_export_record(parse_json(R"({"out":"o"})")), "");
  EXPECT_EQ(read_export_record(parse_json(R"([1])")), "");
}

}  // namespace
}  // namespace korvel
