/*
 * Checks the Edit value, which holds slider clicks, a rotation and two mirror flags, and whose
 * changes come back as new values. Its three written forms follow different rules. The key lists
 * all six sliders in table order, toJson() gives scaled settings and leaves out neutral ones, and
 * the session form keeps raw clicks in the order they were set and reads back to an equal Edit.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "edit/edit.h"
#include "edit/slider.h"

using korvel::Edit;
using korvel::Json;
using korvel::Slider;

namespace {

// Keeps the clicks in the order given, which the session tests depend on.
Edit withClicks(std::initializer_list<std::pair<const char *, int>> clicks, int rotate = 0, bool h = false,
                bool v = false) {
  Edit::Clicks list;
  for (auto [id, n] : clicks) list.emplace_back(QString::fromLatin1(id), n);
  return Edit(list, rotate, h, v);
}

TEST(Slider, TableHoldsTheSixSlidersInOrder) {
  const auto &all = Slider::all();
  // An assert, because the checks below index into the list.
  ASSERT_EQ(all.size(), 6u);
  QStringList ids;
  for (const Slider &s : all) ids << s.id;
  EXPECT_EQ(ids.join(','), "cr,mg,yb,dn,ct,sat");
  EXPECT_EQ(all[0].label, QString::fromUtf8("C \xC2\xB7 R"));
  EXPECT_EQ(Slider::find("dn")->unit, -25);
  EXPECT_EQ(Slider::find("sat")->limit, 5);
  EXPECT_EQ(*Slider::find("yb")->highColour, qRgb(0x1E, 0x5B, 0xD8));
  EXPECT_FALSE(Slider::find("ct")->lowColour.has_value());
  EXPECT_EQ(Slider::find("nope"), nullptr);
}

TEST(Edit, KeyOfTheEmptyEdit) { EXPECT_EQ(Edit().key(), "0,0,0,0,0,0|0|false|false"); }

TEST(Edit, KeyListsSlidersInTableOrder) {
  Edit edit = withClicks({{"sat", 2}, {"cr", -3}}, 90, true, false);
  EXPECT_EQ(edit.key(), "-3,0,0,0,0,2|90|true|false");
}

TEST(Edit, JsonExampleAndEmpty) {
  Edit edit = withClicks({{"cr", 2}, {"dn", -1}}, 90, true);
  // Clicks are multiplied by the slider's unit: two of cr give 50, and -1 of dn times its unit of
  // -25 gives 25. flip_v is false and so absent.
  EXPECT_EQ(edit.toJson().dump(), R"({"red":50,"brightness":25,"rotate":90,"flip_h":true})");
  EXPECT_EQ(Edit().toJson().dump(), "{}");
  EXPECT_EQ(withClicks({{"sat", 3}, {"mg", 1}}, 0, false, true).toJson().dump(),
            R"({"green":25,"saturation":3,"flip_v":true})");
}

TEST(Edit, JsonWithoutColourDropsSliderKeys) {
  EXPECT_EQ(withClicks({{"cr", 4}, {"ct", 2}}).toJson(false).dump(), "{}");
  EXPECT_EQ(withClicks({{"cr", 4}}, 180).toJson(false).dump(), R"({"rotate":180})");
}

TEST(Edit, ZeroClicksFromASessionRenderLikeNone) {
  Edit edit = Edit::fromSession(Json::parse(R"({"clicks":{"cr":0},"rotate":0})"));
  EXPECT_EQ(edit.key(), Edit().key());
  EXPECT_EQ(edit.toJson(), Edit().toJson());
  // hasColour() asks whether there is an entry, not whether it has an effect: a stored zero
  // answers true, though key and JSON match the empty edit.
  EXPECT_TRUE(edit.hasColour());
  EXPECT_FALSE(Edit().hasColour());
}

TEST(Edit, TurnedStaysWithin0To359) {
  // Negative sums have to wrap upwards: 90 - 180 is -90 and becomes 270, and 10 - 730 is -720, two
  // whole turns, and becomes 0.
  struct Case {
    int rotate, by, expected;
  } cases[] = {{90, -180, 270}, {90, 360, 90}, {0, -90, 270}, {270, 90, 0}, {10, -730, 0}, {0, 0, 0}};
  for (const Case &c : cases) EXPECT_EQ(Edit::upright(c.rotate).turned(c.by).rotate(), c.expected) << c.rotate << " " << c.by;
}

TEST(Edit, WithClicksRemovesZeroEntriesAndKeepsOrder) {
  Edit only = withClicks({{"sat", 2}});
  Edit cleared = only.withClicks("sat", 0);
  EXPECT_TRUE(cleared.clicks().empty());
  EXPECT_FALSE(cleared.toSession().contains("clicks"));

  Edit edit = withClicks({{"ct", 1}, {"cr", 2}}, 90, true);
  // ct keeps its first place when its count changes, and the new mg goes to the end.
  Edit changed = edit.withClicks("ct", 5).withClicks("mg", -1);
  EXPECT_EQ(changed.toSession().dump(), R"({"clicks":{"ct":5,"cr":2,"mg":-1},"rotate":90,"flip_h":true})");
  EXPECT_EQ(edit["ct"], 1);  // the old value is unchanged
}

TEST(Edit, WithColourOfTakesClicksOnly) {
  Edit mine = withClicks({{"cr", 1}}, 90, true, false);
  Edit other = withClicks({{"dn", 3}, {"sat", -2}}, 180, false, true);
  Edit result = mine.withColourOf(other);
  EXPECT_EQ(result.clicks(), other.clicks());
  EXPECT_EQ(result.rotate(), 90);
  EXPECT_TRUE(result.flipH());
  EXPECT_FALSE(result.flipV());
}

TEST(Edit, FlippedTogglesTheNamedAxes) {
  Edit edit = withClicks({{"cr", 1}}, 90, true, false);
  // The flags name the axes to toggle, not the state wanted: h was on and goes off, v was off and
  // goes on.
  Edit both = edit.flipped({.h = true, .v = true});
  EXPECT_FALSE(both.flipH());
  EXPECT_TRUE(both.flipV());
  EXPECT_EQ(edit.flipped({}), edit);
  EXPECT_EQ(both.clicks(), edit.clicks());
  EXPECT_EQ(both.rotate(), 90);
}

TEST(Edit, SessionFormRoundTrips) {
  Edit edit = withClicks({{"yb", -4}, {"cr", 7}}, 270, false, true);
  Json session = edit.toSession();
  EXPECT_EQ(session.dump(), R"({"clicks":{"yb":-4,"cr":7},"rotate":270,"flip_v":true})");
  EXPECT_EQ(Edit::fromSession(session), edit);
  // Unlike clicks and flips, rotate is written even when it is 0.
  EXPECT_EQ(Edit().toSession().dump(), R"({"rotate":0})");
}

TEST(Edit, SessionReaderDropsFractionsAndKeepsUnknownIds) {
  Edit edit = Edit::fromSession(Json::parse(R"({"clicks":{"zz":2.9,"cr":-1.7},"rotate":90.9,"flip_h":1,"flip_v":true})"));
  // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -1.7 gives -1.
  EXPECT_EQ(edit["zz"], 2);
  EXPECT_EQ(edit["cr"], -1);
  EXPECT_EQ(edit.rotate(), 90);
  EXPECT_FALSE(edit.flipH());  // only exactly true counts
  EXPECT_TRUE(edit.flipV());
  // A null member reads as if it were absent.
  EXPECT_EQ(Edit::fromSession(Json::parse(R"({"clicks":null,"rotate":null})")), Edit());
}

TEST(Edit, SessionReaderRefusesWrongTypes) {
  // 1e300 is a number, but far too large for an int count, so it is refused rather than cut down.
  for (const char *text : {R"({"clicks":[1]})", R"({"clicks":{"cr":"2"}})", R"({"rotate":"90"})", R"([])",
                           R"({"clicks":{"cr":1e300}})"}) {
    EXPECT_THROW(Edit::fromSession(Json::parse(text)), korvel::FormatError) << text;
  }
}

}  // namespace
