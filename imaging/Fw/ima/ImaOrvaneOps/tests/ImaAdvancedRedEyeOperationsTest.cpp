// The advanced red-eye nodes without the trained data: registry entries,
// set-up refusals with their texts, the red-eye record's and the parameter
// set's text forms, the correction's levels and rescaling, a correction of
// a red pupil given as a single defect, and copies that outlive their
// source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ImaAdvancedRedEyeCorrectionOp.h"
#include "ImaAdvancedRedEyeCorrectionOperation.h"
#include "ImaAdvancedRedEyeDetectionOperation.h"
#include "ImaRedEyeParametersText.h"
#include "ImaSimpleRenderedItemContainer.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "RE_Candidate.h"
#include "RE_CorrectFixtures.h"
#include "RE_SkinRegion.h"
#include "getAttributeValue.h"
#include "orvEngineState.h"
#include "redEyeGraphFixtures.h"
#include "temp_dir.h"

namespace ima_advanced_red_eye_operations_test {

using namespace red_eye_graph_fixtures;
using Detection = DroskSmartPtr<ImaAdvancedRedEyeDetectionOperation>;
using Correction = DroskSmartPtr<ImaAdvancedRedEyeCorrectionOperation>;

// Set-up has to run before the status is asked for, since these refusals are raised there. A good
// node gives {0, ""}; otherwise the pair holds the error's code and its full message.
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &node) {
  node.ensureSetUp();
  if (node.isStatusGood()) return {0, ""};
  DroskError error;
  node.getStatusError(error);
  return {error.getCode(), error.getMessage()};
}

// The length is compared first because the subtraction is unsigned: with a text shorter than `end`
// it would wrap, and compare would throw for a start beyond the text.
bool ends(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A good set-up for an empty `end`, else 600 with a message ending so.
void expectSetUp(ImaTransform &node, const std::string &end) {
  // Comparing the tail alone leaves the text that comes before it in the message free to vary.
  const auto status = statusOf(node);
  if (end.empty()) {
    EXPECT_EQ(status.first, 0u) << status.second;
  } else {
    EXPECT_EQ(status.first, 600u);
    EXPECT_TRUE(ends(status.second, end)) << status.second;
  }
}

// The set goes in as a bare pointer and stays the caller's, so it has to outlive the node.
Detection detectionOver(const DroskSmartPtr<ImaTransform> &source, RE_Parameters *set) {
  return Detection(new ImaAdvancedRedEyeDetectionOperation(source, set, false));
}

// The second input, the one for defects, is left null here, so the node can work only from the
// list in `defects`. As with the detection, the set is lent and must outlive the node.
Correction correctionOver(const DroskSmartPtr<ImaTransform> &source, RE_Parameters *set,
                          const ImaRedEyeDefectList &defects = {}, const std::vector<double> &levels = {}) {
  return Correction(
      new ImaAdvancedRedEyeCorrectionOperation(source, DroskSmartPtr<ImaTransform>(), defects, set, levels));
}

TEST(ImaAdvancedRedEyeOperations, RegisteredWithTheirDefaults) {
  ImaTransformRegistryEntry *detect = findTransformByShortName("AdvancedRedEyeDetection");
  ASSERT_NE(detect, nullptr);
  EXPECT_STREQ(detect->className(), "ImaAdvancedRedEyeDetectionOperation");
  const DroskSmartPtr<ImaTransform> d = detect->create();
  EXPECT_EQ(getAttributeValue<RE_Parameters *>(d.get(), "parameters"), nullptr);
  EXPECT_FALSE(getAttributeValue<bool>(d.get(), "manual"));
  EXPECT_EQ(getAttributeValue<std::string>(d.get(), "imageName"), "");
  // -1 tells a node that has counted nothing from one that found no faces.
  EXPECT_EQ(dynamic_cast<ImaAdvancedRedEyeDetectionOperation &>(*d).faceCount, -1);
  EXPECT_GE(d->findOutputIndex("out"), 0);
  EXPECT_GE(d->findInputIndex("in"), 0);

  ImaTransformRegistryEntry *correct = findTransformByShortName("AdvancedRedEyeCorrection");
  ASSERT_NE(correct, nullptr);
  EXPECT_STREQ(correct->className(), "ImaAdvancedRedEyeCorrectionOperation");
  const DroskSmartPtr<ImaTransform> c = correct->create();
  // Attributes are fetched by index, so their order is fixed here along with their names:
  // inserting one before the last, or reordering them, fails this loop.
  const char *const names[] = {"defects", "parameters", "levels", "imageName"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(c->getAttributeByIndex(i)->getName(), names[i]);
  EXPECT_TRUE(getAttributeValue<ImaRedEyeDefectList>(c.get(), "defects").empty());
  EXPECT_TRUE(getAttributeValue<std::vector<double>>(c.get(), "levels").empty());
  // This is the same index that the bad-status message below prints as "Input defects(index 1)".
  EXPECT_EQ(c->findInputIndex("defects"), 1);
}

// For most of these fields -1 stands for a value not yet given, because 0 could be a real type,
// candidate or method. faceVerifier and the centre start at 0 instead. The doubles can be compared
// exactly, since -1.0 and 0.0 have exact representations.
TEST(ImaAdvancedRedEyeOperations, RecordDefaults) {
  const ImaRedEyeDefect record;
  EXPECT_EQ(record.defectType, -1);
  EXPECT_EQ(record.whichCandidate, -1);
  EXPECT_EQ(record.whichGrowMethod, -1);
  EXPECT_EQ(record.indicatorScore, -1.0);
  EXPECT_EQ(record.IrisTotalProb, -1.0);
  EXPECT_EQ(record.faceVerifier, 0.0);
  EXPECT_EQ(record.x_center, 0);
}

TEST(ImaAdvancedRedEyeOperations, DetectionSetUpRefusals) {
  auto set = re_correct_fixtures::correctionParameters();
  // The three scales are set to 1 because the detection refuses a set in which any of them is
  // zero.
  set->L_scale = set->S_scale = set->T_scale = 1.0;
  // In this set L_scale alone is zero while the other two are 1, so the refusal shows that a
  // single zero scale is enough.
  auto zeroL = re_correct_fixtures::correctionParameters();
  zeroL->L_scale = 0;
  zeroL->S_scale = zeroL->T_scale = 1.0;
  const std::string who = " Class Name:ImaAdvancedRedEyeDetectionOperation";
  // The table keeps bare pointers to the two sets, which live to the end of the test. An empty
  // `end` marks a case that must set up well: bytes, and shorts with a colour space made for 4095.
  const struct {
    DroskSmartPtr<ImaTransform> source;
    RE_Parameters *set;
    std::string end;
  } cases[] = {
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), set.get(), ""},
      {sourceOf(picture(8, 8, 3, ImaDataType::Short), rgb(4095)), set.get(), ""},
      {sourceOf(picture(8, 8, 3, ImaDataType::Float)), set.get(), who + " -- must be unsigned char or short."},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar),
                ConstDroskSmartPtr<ImaColorSpace>(new ImaFpxYCbCrColorSpace(0, 255))),
       set.get(), who + " -- must be in an RGB-like colorspace."},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), nullptr,
       "parameters must point to a valid ImaRedEyeParameters structure"},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), zeroL.get(),
       "ImaRedEyeParameters structure has one or more zero L/S/T_scale. "},
  };
  for (const auto &c : cases) {
    // A failure is labelled with the expected text; for the accepted cases that label is empty.
    SCOPED_TRACE(c.end);
    expectSetUp(*detectionOver(c.source, c.set), c.end);
  }
}

TEST(ImaAdvancedRedEyeOperations, CorrectionSetUpRefusals) {
  auto set = re_correct_fixtures::correctionParameters();
  const std::string who = " Class Name:ImaAdvancedRedEyeCorrectionOperation";
  const std::string badLevels = "levels must contain values between -1 and 1";
  // Both ends of the level range are allowed, as {-1.0, 1.0, 0.0} shows, while 1.0000001 is
  // already outside. In {0.5, -1.5} the first level is fine, so levels after the first must be
  // checked too. The null set comes with a level of 7.0, which is also out of range, yet the
  // expected text is the one about parameters: that check has to come first.
  const struct {
    DroskSmartPtr<ImaTransform> source;
    RE_Parameters *set;
    std::vector<double> levels;
    std::string end;
  } cases[] = {
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), set.get(), {-1.0, 1.0, 0.0}, ""},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), set.get(), {1.0000001}, badLevels},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), set.get(), {0.5, -1.5}, badLevels},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar)), nullptr, {7.0},
       "parameters must point to a valid ImaRedEyeParameters structure"},
      {sourceOf(picture(8, 8, 3, ImaDataType::Float)), set.get(), {}, who + " -- must be unsigned char or short."},
      {sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar),
                ConstDroskSmartPtr<ImaColorSpace>(new ImaFpxYCbCrColorSpace(0, 255))),
       set.get(), {}, who + " -- must be in an RGB-like colorspace."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.end);
    expectSetUp(*correctionOver(c.source, c.set, {}, c.levels), c.end);
  }
}

TEST(ImaAdvancedRedEyeOperations, CorrectionRefusesADefectsInputWithABadStatus) {
  auto set = re_correct_fixtures::correctionParameters();
  const DroskSmartPtr<ImaTransform> source = sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar));
  // The null set gives the detection a bad status, while the correction itself gets a good set.
  // The refusal can therefore come only from the node on its defects input.
  const Detection detect = detectionOver(source, nullptr);
  detect->setLabel("finder");
  const Correction correct(new ImaAdvancedRedEyeCorrectionOperation(
      source, DroskSmartPtr<ImaTransform>(detect.get()), {}, set.get(), {}));
  correct->setLabel("fixer");
  const auto status = statusOf(*correct);
  EXPECT_EQ(status.first, 600u);
  // The message names the refusing node by its label and class, then goes on to the input node's
  // own error, which the next check looks for. Whoever reads it learns both where the graph
  // stopped and why.
  EXPECT_NE(status.second.find("Input defects(index 1) of transform fixer(ImaAdvancedRedEyeCorrectionOperation) "
                               "has bad status: \n"),
            std::string::npos)
      << status.second;
  EXPECT_NE(status.second.find("parameters must point to a valid ImaRedEyeParameters structure"), std::string::npos);
}

TEST(ImaAdvancedRedEyeOperations, RecordTextRoundTrip) {
  ImaRedEyeDefect record;
  record.x_center = 412;
  record.y_center = -3;
  record.x_size = 2000;
  record.y_size = 1500;
  // Thirteen significant digits are more than a stream's default precision of 6 would write
  // (0.123457). The exact comparison after reading back holds only if the writer raises the
  // precision.
  record.Y_defect = 0.1234567890123;
  record.defectType = 2;
  record.whichCandidate = 5;
  record.whichGrowMethod = 3;
  record.indicatorScore = 0.75;
  record.irisStats.score = 17;
  record.IrisEuclideanDistace = 44.5;
  record.CandidateNumber = 9;
  record.Region = 4;
  std::ostringstream text;
  text << record;
  // The text form is a line per field: two tabs, the field's name letter for letter, " = " and the
  // value. Renaming a field in the text would make saved records unreadable under their old names.
  EXPECT_NE(text.str().find("\t\tx_center = 412\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\t\tIrisEuclideanDistace = 44.5\n"), std::string::npos);
  std::istringstream in(text.str());
  ImaRedEyeDefect back;
  in >> back;
  ASSERT_TRUE(in) << text.str();
  EXPECT_EQ(back.x_center, 412);
  EXPECT_EQ(back.y_center, -3);
  EXPECT_EQ(back.x_size, 2000);
  EXPECT_EQ(back.defectType, 2);
  EXPECT_EQ(back.whichCandidate, 5);
  EXPECT_EQ(back.whichGrowMethod, 3);
  EXPECT_EQ(back.Y_defect, record.Y_defect);
  EXPECT_EQ(back.irisStats.score, 17);
  EXPECT_EQ(back.CandidateNumber, 9);
  EXPECT_EQ(back.Region, 4);

  // A type of 7 is written but not accepted on reading. `back` still holds type 2 from the first
  // reading, so the -1 must have been stored by the reader and is not a leftover default.
  record.defectType = 7;
  std::ostringstream seven;
  seven << record;
  std::istringstream sevenIn(seven.str());
  sevenIn >> back;
  EXPECT_EQ(back.defectType, -1);
}

TEST(ImaAdvancedRedEyeOperations, ListTexts) {
  ImaRedEyeDefectList two(2);
  two[0].x_center = 1;
  two[1].x_center = 2;
  std::ostringstream text;
  writeAttributeValue(text, two);
  EXPECT_EQ(text.str().front(), '[');
  EXPECT_EQ(text.str().back(), ']');
  // Blanks before the bracket are skipped, but any other character there gives an empty list. So
  // does a list whose closing bracket is missing, even though a record has already begun.
  const struct {
    std::string text;
    std::size_t size;
  } cases[] = {{text.str(), 2}, {"[]", 0}, {"  []", 0}, {"x[]", 0}, {"", 0}, {"[\n\t\tx_center = 1", 0}};
  for (const auto &c : cases) {
    // The list starts with three records, so a size of 0 shows that the reader discards what was
    // there, even when the text is empty or malformed.
    ImaRedEyeDefectList read(3);
    std::istringstream in(c.text);
    readAttributeValue(in, read);
    EXPECT_EQ(read.size(), c.size) << c.text;
  }
  ImaRedEyeDefectList read;
  std::istringstream in(text.str());
  readAttributeValue(in, read);
  ASSERT_EQ(read.size(), 2u);
  // The second record read is the second one written: order survives the round trip.
  EXPECT_EQ(read[1].x_center, 2);
}

TEST(ImaAdvancedRedEyeOperations, ParameterSetTexts) {
  std::ostringstream none;
  // Both a null pointer and a set that names no file are written as two quoted "null" words, one
  // for the file and one for the root folder. The two cases cannot be told apart in the text.
  writeAttributeValue(none, static_cast<RE_Parameters *>(nullptr));
  EXPECT_EQ(none.str(), "\"null\" \"null\"");

  RE_Parameters *read = nullptr;
  std::istringstream nulls("\"null\" \"null\"");
  readAttributeValue(nulls, read);
  // Reading the null text does not give a null pointer back but a newly made set with default
  // values. The caller owns it, hence the unique_ptr.
  ASSERT_NE(read, nullptr);
  const std::unique_ptr<RE_Parameters> defaults(read);
  EXPECT_EQ(read->ParameterFileName, nullptr);
  std::ostringstream back;
  writeAttributeValue(back, read);
  EXPECT_EQ(back.str(), "\"null\" \"null\"");

  RE_Parameters *failed = nullptr;
  std::istringstream missing("\"/nonexistent/redeyeParameters.txt\" \"/nonexistent\"");
  try {
    readAttributeValue(missing, failed);
    ADD_FAILURE() << "a missing file loads";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 0u);
    EXPECT_NE(std::string(error.getMessage())
                  .find("Error: ImaRedEyeParameters object failed to initialize from file "
                        "/nonexistent/redeyeParameters.txt\nerror is "),
              std::string::npos)
        << error.getMessage();
  }
  // `failed` starts as null, so this is valid whether or not the reader stored a set before it
  // threw.
  delete failed;
}

// A saved graph's parameter set is read only from inside the engine's
// parameter folder: a file or root folder named anywhere else is refused
// before anything is opened; one inside is opened (and here missing).
TEST(ImaAdvancedRedEyeOperations, AParameterSetTextNamesOnlyFilesInsideTheParameterFolder) {
  // The file outside the folder really exists, so its refusal cannot be mistaken for a failure to
  // find it.
  korvel::testing::TempDir dir;
  dir.write("elsewhere/redeyeParameters.txt", "Boundary 1\n");
  const std::string install = (dir / "install").string(), parameters = install + "\\dataPathItems";
  // orvInstallFolder() gives a reference to state shared by the whole process. The old value is
  // kept and put back at the end, or later tests would see this test's folder.
  const std::string saved = orvInstallFolder();
  orvInstallFolder() = install;
  const std::string outside = (dir / "elsewhere" / "redeyeParameters.txt").string();
  // Returns the error's message, or an empty string if nothing was thrown. A name that is wrongly
  // accepted then fails the search for the refusal text instead of passing unnoticed.
  const auto message = [](const std::string &text) {
    RE_Parameters *read = nullptr;
    std::istringstream in(text);
    std::string thrown;
    try {
      readAttributeValue(in, read);
    } catch (const DroskError &error) {
      thrown = error.getMessage();
    }
    delete read;
    return thrown;
  };
  // In order: a file elsewhere, a root folder elsewhere, a path that climbs out with "..", a
  // device name inside the folder, a network share, and a sibling folder whose name merely begins
  // like the parameter folder's. The last one shows that comparing prefixes is not enough: the
  // match must end at a separator.
  const std::string hostile[] = {"\"" + outside + "\" \"" + parameters + "\\area\"",
                                 "\"" + parameters + "\\area\\p.txt\" \"" + (dir / "elsewhere").string() + "\"",
                                 "\"" + parameters + "\\..\\..\\elsewhere\\redeyeParameters.txt\" \"null\"",
                                 "\"" + parameters + "\\area\\NUL\" \"null\"",
                                 "\"\\\\server\\share\\redeyeParameters.txt\" \"null\"",
                                 "\"" + parameters + "s\\area\\p.txt\" \"null\""};
  for (const std::string &text : hostile)
    EXPECT_NE(message(text).find("error is a name outside the engine's parameter folder"), std::string::npos) << text;
  // Two checks are needed here. The name passes the folder rule and the load then fails because
  // the file does not exist, so the general failure text appears without the refusal text.
  const std::string inside = message("\"" + parameters + "\\area\\p.txt\" \"" + parameters + "\\area\"");
  EXPECT_NE(inside.find("failed to initialize from file"), std::string::npos) << inside;
  EXPECT_EQ(inside.find("outside the engine's parameter folder"), std::string::npos) << inside;
  // With no install folder set there is no parameter folder for a name to be inside, and the
  // outside file must still be refused rather than the rule being skipped.
  orvInstallFolder().clear();
  EXPECT_NE(message("\"" + outside + "\" \"null\"").find("outside the engine's parameter folder"), std::string::npos);
  orvInstallFolder() = saved;
}

TEST(ImaAdvancedRedEyeOperations, LevelsAreFilledAndApplied) {
  using Op = ImaAdvancedRedEyeCorrectionOp<std::uint8_t>;
  // Missing levels repeat the last one given: {0.1, -0.2} for 4 defects becomes {0.1, -0.2, -0.2,
  // -0.2}. With none given they are 0.0, which leaves the grown size as it is. A list longer than
  // the count is not shortened.
  const struct {
    std::vector<double> given;
    std::size_t count;
    std::vector<double> filled;
  } fills[] = {{{0.5}, 3, {0.5, 0.5, 0.5}},
               {{}, 2, {0.0, 0.0}},
               {{0.1, -0.2}, 4, {0.1, -0.2, -0.2, -0.2}},
               {{0.1, 0.2, 0.3}, 1, {0.1, 0.2, 0.3}}};
  for (const auto &f : fills) {
    // fillLevels changes its argument in place, so it works on a copy and the table stays
    // constant.
    std::vector<double> levels = f.given;
    Op::fillLevels(levels, f.count);
    EXPECT_EQ(levels, f.filled);
  }
  // A positive level moves from the grown size toward the largest: 40 + 0.5 * (61 - 40) = 50.5,
  // rounded to 51. A negative one shrinks the grown size toward nothing: 40 * (1 - 0.5) = 20, and
  // 41 * 0.5 = 20.5 gives 21. So -1 means no pixels, 0 the grown size and 1 the largest.
  const struct {
    std::int32_t grown, largest;
    double level;
    std::int32_t pixels;
  } levels[] = {{40, 61, 0.5, 51}, {40, 61, 1.0, 61}, {40, 61, -1.0, 0}, {40, 61, 0.0, 40}, {40, 61, -0.5, 20},
                {41, 61, -0.5, 21}};
  for (const auto &l : levels)
    EXPECT_EQ(Op::levelledPixels(l.grown, l.largest, l.level), l.pixels) << l.level << " of " << l.grown;
}

TEST(ImaAdvancedRedEyeOperations, RecordsAreRescaledToThePicture) {
  using Op = ImaAdvancedRedEyeCorrectionOp<std::uint8_t>;
  ImaRedEyeDefect record;
  record.x_center = 301;
  record.y_center = 207;
  record.x_size = 1000;
  record.y_size = 750;
  record.DefectSize = 30;
  record.FacePrescale = 0.5;
  record.interEyeDistance = 40;
  record.Region = 3;
  RE_Candidate candidate;
  RE_SkinRegion region;
  Op::fillCandidate(record, 2000, 1500, candidate, region);
  // The record was made on a 1000 x 750 picture and is applied at 2000 x 1500, a factor of 2 on
  // both axes: 301 becomes 602 and 207 becomes 414.
  EXPECT_EQ(candidate.seed[0], 602);
  EXPECT_EQ(candidate.seed[1], 414);
  EXPECT_EQ(candidate.detectionImageSize[0], 2000);
  // The defect's size is a pixel count, so it scales with the area: 30 * 2 * 2 = 120.
  EXPECT_EQ(candidate.size, 120.0);
  EXPECT_EQ(region.face.prescale, 1.0);
  EXPECT_EQ(region.interEyeDistance, 80.0);
  EXPECT_EQ(region.regionNumber, 3);
  // Centres are cut toward zero.
  Op::fillCandidate(record, 1500, 1000, candidate, region);
  // The axes have separate factors here. Across, 301 * 1500 / 1000 = 451.5 is cut to 451; down,
  // 207 * 1000 / 750 = 276 exactly.
  EXPECT_EQ(candidate.seed[0], 451);
  EXPECT_EQ(candidate.seed[1], 276);
  // The record's own picture, and a record without one, are taken as they are.
  record.x_size = 0;
  // y_size is still 750, so a zero width alone is enough to mark a record without a picture size.
  // Scaling by it would divide by zero; instead the centre and the size pass through unchanged.
  Op::fillCandidate(record, 1500, 1000, candidate, region);
  EXPECT_EQ(candidate.seed[0], 301);
  EXPECT_EQ(candidate.size, 30.0);
}

// A skin-coloured picture with a red pupil of radius 4 at (30, 30).
Buffer redPupil() {
  // The loops count from 0, so the disc around index 29 is centred on the 30th column and row, the
  // 30 that pupilRecord gives as its centre. The limit of 16 is the radius squared and covers 49
  // pixels.
  Buffer buffer = picture(60, 60, 3, ImaDataType::UnsignedChar);
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 60; ++x) {
      const bool red = (x - 29) * (x - 29) + (y - 29) * (y - 29) <= 16;
      std::uint8_t *at = buffer->data() + buffer->offsetOf(x, y);
      at[0] = red ? 180 : 200;
      at[1] = red ? 30 : 150;
      at[2] = red ? 30 : 120;
    }
  return buffer;
}

// The colours are computed from the same pupil and skin values that redPupil paints, and the
// record's picture size is the picture's own 60 x 60, so nothing is rescaled. Fields not set here,
// such as whichGrowMethod, keep their default of -1.
ImaRedEyeDefect pupilRecord(std::int32_t type) {
  const RE_YHS defect = re_correct_fixtures::yhsOf(180, 30, 30), skin = re_correct_fixtures::yhsOf(200, 150, 120);
  ImaRedEyeDefect record;
  record.x_center = record.y_center = 30;
  record.x_size = record.y_size = 60;
  record.Y_defect = defect.Y;
  record.H_defect = defect.H;
  record.Sat_defect = defect.S;
  record.Y_skin = skin.Y;
  record.H_skin = skin.H;
  record.Sat_skin = skin.S;
  record.FacePrescale = 1.0;
  record.interEyeDistance = 20;
  record.defectType = type;
  return record;
}

// A pixel counts as red when its first band exceeds its second by more than 100. The pupil differs
// by 180 - 30 = 150 and the skin by 200 - 150 = 50, so only the pupil is counted.
std::int32_t redPixels(const Buffer &buffer) {
  std::int32_t count = 0;
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 60; ++x)
      if (sampleOf(buffer, x, y, 0) - sampleOf(buffer, x, y, 1) > 100) ++count;
  return count;
}

TEST(ImaAdvancedRedEyeOperations, ASingleDefectLosesItsRed) {
  auto set = re_correct_fixtures::correctionParameters();
  const Buffer input = redPupil();
  // The painted disc has 49 red pixels. This guards the checks below, which would hold trivially
  // on a picture without red.
  ASSERT_GT(redPixels(input), 40);
  for (std::int32_t type : {2, 1, 0}) {
    SCOPED_TRACE(type);
    // A type 1 record, and a type 0 record that ends the list, are
    // corrected alone.
    const Correction node = correctionOver(sourceOf(input), set.get(), {pupilRecord(type)}, {});
    const Buffer out = renderOf(DroskSmartPtr<ImaTransform>(node.get()));
    EXPECT_LT(redPixels(out), 5);
    ASSERT_EQ(node->correctedDefects.size(), 1u);
    // The record went in with a method of -1, so a value of 0 or more was filled in by the
    // correction. Its results are read from correctedDefects, which is filled during the render.
    EXPECT_GE(node->correctedDefects[0].whichGrowMethod, 0);
    EXPECT_EQ(node->correctedDefects[0].IrisTotalProb, -1.0);
    // Away from the eye nothing changes.
    EXPECT_EQ(sampleOf(out, 2, 2, 0), 200);
    EXPECT_EQ(sampleOf(out, 57, 57, 2), 120);
  }
  // Level -1 corrects no pixel.
  const Correction none = correctionOver(sourceOf(input), set.get(), {pupilRecord(2)}, {-1.0});
  EXPECT_EQ(redPixels(renderOf(DroskSmartPtr<ImaTransform>(none.get()))), redPixels(input));
}

TEST(ImaAdvancedRedEyeOperations, NoDefectsGiveTheInput) {
  auto set = re_correct_fixtures::correctionParameters();
  const Buffer input = redPupil();
  const Correction node = correctionOver(sourceOf(input), set.get());
  const Buffer out = renderOf(DroskSmartPtr<ImaTransform>(node.get()));
  // ASSERT stops at the first differing sample; a wrong render could otherwise report up to 60 *
  // 60 * 3 = 10800 failures.
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 60; ++x)
      for (std::int32_t b = 0; b < 3; ++b) ASSERT_EQ(sampleOf(out, x, y, b), sampleOf(input, x, y, b));
}

// A picture offered at two sizes (its full size and half of it), which
// notes the widths its tiles are made at.
class TwoSizeSource : public ImaImageSource {
 public:
  // The set of widths is held through a shared pointer so that clones of this source note their
  // tiles in the same set. The test can then read it through the original, whichever copy did the
  // work.
  TwoSizeSource(const Buffer &full, const Buffer &half)
      : full(full), half(half), widths(std::make_shared<std::set<std::int32_t>>()) {}
  // Both DroskRefCount and ImaTransform are virtual bases, so this class must initialise them
  // itself. The reference count is built anew, not taken from the other object, as the copy has
  // holders of its own.
  TwoSizeSource(const TwoSizeSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), full(other.full), half(other.half),
        widths(other.widths) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new TwoSizeSource(*this)); }
  void setupTransform() override {
    // A picture of a tenth of an inch per full-size pixel, sampled at both
    // sizes.
    const ImaRect &rect = full->getRect();
    // For the 80 x 60 picture this is 8 x 6 inches. Both resolutions describe that same area, so a
    // render at 40 x 30 can be served by the half picture.
    const DroskSmartPtr<ImaXyCoordSpace> space(
        new ImaXyCoordSpace(ImaValue(rect.width / 10.0, IMA_UNIT_INCH), ImaValue(rect.height / 10.0, IMA_UNIT_INCH)));
    space->addResolution(static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height));
    space->addResolution(static_cast<std::uint32_t>(half->getRect().width),
                         static_cast<std::uint32_t>(half->getRect().height));
    space->selectDefaultResolution();
    const ImaDataOrg &org = *full->getDataOrg();
    primaryOutput()->setAttributes(
        true, ConstDroskSmartPtr<ImaXyCoordSpace>(space.get()), rgb(),
        ConstDroskSmartPtr<ImaDataOrg>(
            new ImaSimpleDataOrg(rect.width, rect.height, org.getDataType(), org.numBands, PixelInterleaved)));
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    // The requested width is noted before the kernel is made. It also decides the picture: a width
    // equal to the half picture's selects that one and any other selects the full one, so the two
    // must differ in width.
    widths->insert(id.width);
    return DroskSmartPtr<ImaImageOp>(
        new ImaPairCopyOp(id.width == half->getRect().width ? half : full, ImaPairCopyOp::Options()));
  }

  Buffer full, half;
  std::shared_ptr<std::set<std::int32_t>> widths;
};

TEST(ImaAdvancedRedEyeOperations, DetectionLooksAtThePictureAtTheSizeTheCorrectionRenders) {
  auto set = re_correct_fixtures::correctionParameters();
  set->L_scale = set->S_scale = set->T_scale = 1.0;
  const DroskSmartPtr<TwoSizeSource> source(new TwoSizeSource(picture(80, 60, 3, ImaDataType::UnsignedChar),
                                                              picture(40, 30, 3, ImaDataType::UnsignedChar)));
  const DroskSmartPtr<ImaTransform> input(source.get());
  // Detection and correction hang on the same source, so a request from either of them shows up in
  // the one set of widths.
  const Detection detect = detectionOver(input, set.get());
  const Correction correct(new ImaAdvancedRedEyeCorrectionOperation(
      input, DroskSmartPtr<ImaTransform>(detect.get()), ImaRedEyeDefectList(), set.get(), std::vector<double>()));
  // A new render context and a null result buffer go into each call, so the test itself carries
  // nothing from one render to the next. What could carry over is what the nodes keep.
  const auto renderAt = [&](std::uint32_t width, std::uint32_t height) {
    correct->ensureSetUp();
    Buffer result;
    imaRenderToBuffer(result, correct->getPrimaryImageOutput(), Buffer(), width, height, 0, 1, 0,
                      DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
    return result;
  };
  const Buffer small = renderAt(40, 30);
  EXPECT_EQ(small->getRect().width, 40);
  // Had either node asked for the picture at its default size, 80 would be in the set as well.
  EXPECT_EQ(*source->widths, std::set<std::int32_t>{40}) << "neither node looked at the full picture";
  // The list found at the half size does not serve the full size: it is
  // found again there.
  const Buffer large = renderAt(80, 60);
  EXPECT_EQ(large->getRect().width, 80);
  // The set is never cleared, so 40 is still there from the first render and 80 is what the second
  // one added.
  EXPECT_EQ(*source->widths, (std::set<std::int32_t>{40, 80}));
}

TEST(ImaAdvancedRedEyeOperations, TheCorrectionRefusesAnItemThatIsNotATile) {
  auto set = re_correct_fixtures::correctionParameters();
  const DroskSmartPtr<ImaTransform> input = sourceOf(picture(8, 8, 3, ImaDataType::UnsignedChar));
  const Detection detect = detectionOver(input, set.get());
  const Correction correct(new ImaAdvancedRedEyeCorrectionOperation(
      input, DroskSmartPtr<ImaTransform>(detect.get()), ImaRedEyeDefectList(), set.get(), std::vector<double>()));
  correct->ensureSetUp();
  // A value item that claims the correction's output.
  ImaSimpleRenderedItemContainer<std::int32_t> foreign(correct->getOutputCP(correct->findOutputIndex("out")), false);
  const DroskSmartPtr<ImaSimpleRenderedItem<std::int32_t>> item = foreign.makeItem();
  ImaSmartRenderedItemVector dependencies;
  try {
    correct->prepareInputsForItem(DroskSmartPtr<ImaRenderedItem>(item.get()), dependencies);
    ADD_FAILURE() << "nothing raised";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 122u);
    EXPECT_NE(std::string(error.getMessage()).find("The rendered item for an output image was not a tile"),
              std::string::npos);
    // The reported source line is part of the expectation, so a change to the line number that the
    // error carries must be made here too.
    EXPECT_EQ(error.getLine(), 247);
  }
  // The refusal comes before any input is requested, so the caller is not left with a half-filled
  // list.
  EXPECT_EQ(dependencies.size(), 0u);
}

TEST(ImaAdvancedRedEyeOperations, SummaryFileStaysInTheTemporaryFolder) {
  korvel::testing::TempDir dir;
  auto set = re_correct_fixtures::correctionParameters();
  re_correct_fixtures::setTmpDir(*set, dir.path().string());
  // This switch makes the correction write its summary, which goes to the folder set just above.
  set->Write_RE_Data = 1;
  // An empty image name gives the bare file name; otherwise the name and a hyphen go in front. A
  // slash in the name becomes an underscore, so "../escape" turns into ".._escape" and stays a
  // plain file name.
  const struct {
    const char *name;
    const char *file;
  } cases[] = {{"", "correctionSummary.txt"}, {"frame7", "frame7-correctionSummary.txt"},
               {"../escape", ".._escape-correctionSummary.txt"}};
  for (const auto &c : cases) {
    const Correction node = correctionOver(sourceOf(redPupil()), set.get(), {pupilRecord(2)}, {});
    // The name must be set before the render, because the summary is written while the correction
    // runs.
    findSimpleAttribute<std::string>(node.get(), "imageName")->setValue(c.name);
    renderOf(DroskSmartPtr<ImaTransform>(node.get()));
    std::ifstream summary(dir.path() / c.file);
    ASSERT_TRUE(summary) << c.file;
    std::string first, second;
    std::getline(summary, first);
    std::getline(summary, second);
    EXPECT_EQ(first, "****** Corrections via ImaAdvancedRedEyeCorrectionOp::genRect");
    EXPECT_EQ(second, "!!! Single Defect Corrected !!!");
  }
  // This is where the file would land if the slash in "../escape" were kept.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape-correctionSummary.txt"));
}

TEST(ImaAdvancedRedEyeOperations, CopiesOwnTheirSetAndOutliveTheSource) {
  const Buffer input = redPupil();
  // The copies are declared outside the block so that they live on when the originals and the lent
  // set are destroyed at its end.
  DroskSmartPtr<ImaTransform> correctCopy, detectCopy;
  {
    auto lent = re_correct_fixtures::correctionParameters();
    const Correction correct = correctionOver(sourceOf(input), lent.get(), {pupilRecord(2)}, {});
    const Detection detect = detectionOver(sourceOf(input), lent.get());
    // The original only borrows its set. A copy that borrowed it too would be left with a dangling
    // pointer after the block, which is why clones take ownership of a set of their own.
    EXPECT_FALSE(correct->ownsParameters());
    correctCopy = correct->clone();
    detectCopy = detect->clone();
  }
  auto &correct = dynamic_cast<ImaAdvancedRedEyeCorrectionOperation &>(*correctCopy);
  // This reference is valid only while detectCopy holds the node, so it must not be used after the
  // release further down.
  auto &detect = dynamic_cast<ImaAdvancedRedEyeDetectionOperation &>(*detectCopy);
  EXPECT_TRUE(correct.ownsParameters());
  EXPECT_TRUE(detect.ownsParameters());
  ASSERT_NE(correct.getParameters(), nullptr);
  // The lent set named no file: the copies have the engine's defaults.
  EXPECT_EQ(correct.getParameters()->ParameterFileName, nullptr);
  EXPECT_EQ(getAttributeValue<ImaRedEyeDefectList>(&correct, "defects").size(), 1u);
  // A lent set in place of an owned one is never freed by the node.
  auto other = re_correct_fixtures::correctionParameters();
  detect.setParameters(other.get());
  EXPECT_FALSE(detect.ownsParameters());
  EXPECT_EQ(detect.getParameters(), other.get());
  // Releasing the copy leaves the lent set to its owner (the sanitizers
  // would report a second free).
  detectCopy.release();
  // The copy corrects with its own set after its source is gone.
  correct.setPrimaryInput(sourceOf(input), 0);
  // The render needs a parameter set that is still alive. The lent one went with the block above,
  // so the copy can only be using its own.
  const Buffer out = renderOf(correctCopy);
  EXPECT_EQ(out->getRect().width, 60);
}

}  // namespace ima_advanced_red_eye_operations_test
