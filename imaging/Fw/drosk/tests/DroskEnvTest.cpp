// Process settings. The store is shared by the whole process, so every test
// puts back what it changes.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "DroskEnv.h"
#include "DroskTextConversion.h"

namespace drosk_env_test {

// Records what a setting tells it, and its own deletion.
struct Journal {
  std::vector<std::string> events;
  // Overwritten by each valueChanged, so it describes the latest change only.
  bool updatingSeen = false;
};

// Holds a plain pointer to the journal, and even the destructor writes through it, so the journal
// has to outlive the callback.
class RecordingCallback : public DroskEnvCallback {
 public:
  explicit RecordingCallback(Journal *journal) : journal_(journal) {}
  ~RecordingCallback() override { journal_->events.push_back("deleted"); }
  void valueRead(const std::u16string &, const std::u16string &value) override {
    journal_->events.push_back("read " + narrow(value));
  }
  void valueChanged(const std::u16string &, const std::u16string &value) override {
    journal_->events.push_back("changed " + narrow(value));
    // Asked from inside the notification because the mark is tied to the store in progress; a test
    // that asked after the set had returned could not see it.
    journal_->updatingSeen = DroskEnv::updatingOnThisThread();
  }
  void settingRemoved(const std::u16string &, const std::u16string &value) override {
    journal_->events.push_back("removed " + narrow(value));
  }

 private:
  Journal *journal_;
};

TEST(DroskEnv, SwitchesStartWithTheirValues) {
  const std::pair<const char16_t *, const char16_t *> switches[] = {
      {u"Optimization", u"true"}, {u"IntelJPEG", u"false"},    {u"ZnTiff", u"false"},
      {u"TiffMemMap", u"true"},   {u"ThumbnailRes", u"false"}, {u"ExifValidation", u"ExifTrustMetadata"},
      {u"IntegerKernel", u"false"}};
  for (const auto &[name, value] : switches) EXPECT_EQ(DroskEnv::get(name), value) << narrow(name);
  EXPECT_TRUE(DroskEnv::optimization());
  // The stored text and the flag agree from the start; the exported
  // interface switches both on when it starts.
  EXPECT_FALSE(DroskEnv::integerKernel());
  EXPECT_FALSE(DroskEnv::intelJpeg());
  EXPECT_TRUE(DroskEnv::tiffMemMap());
  EXPECT_FALSE(DroskEnv::disableThumbnail());
  // ExifTrustMetadata is the text that stands for 1, so the number agrees with the text in the
  // table above.
  EXPECT_EQ(DroskEnv::exifValidation(), 1);
}

TEST(DroskEnv, HostProbeKeepsFileNamesNarrow) {
  // regex_match has to cover the whole text: two eight-digit lowercase hexadecimal numbers with
  // one space between them. The ProcessorInfo cases further down feed texts of the same form back
  // in.
  EXPECT_TRUE(std::regex_match(narrow(DroskEnv::get(u"ProcessorInfo")), std::regex("0x[0-9a-f]{8} 0x[0-9a-f]{8}")));
  EXPECT_EQ(DroskEnv::get(u"OS"), u"Windows 95");
  // Follows from the OS text: "Windows NT" would turn wide file names on, "Windows 95" leaves them
  // off.
  EXPECT_FALSE(DroskEnv::wideFileNames());
  EXPECT_EQ(DroskEnv::get(u"Platform"), u"INTEL_MMX");  // every x86-64 processor has MMX
  EXPECT_TRUE(DroskEnv::isIntelMmx());
  EXPECT_EQ(DroskEnv::get(u"OSRevision"), u"0");
  EXPECT_FALSE(DroskEnv::get(u"OSMajorVersion").empty());
}

// Two texts have numbers of their own, 0 for ignoring and 2 for rejecting. An unknown text such as
// "anything" gives 1, the same as ExifTrustMetadata, and does not keep the number set before it.
TEST(DroskEnv, ExifValidationFollowsItsText) {
  const std::pair<const char16_t *, std::int32_t> cases[] = {
      {u"ExifIgnoreMetadata", 0}, {u"ExifRejectMetadata", 2}, {u"ExifTrustMetadata", 1}, {u"anything", 1}};
  for (const auto &[value, flag] : cases) {
    DroskEnv::set(u"ExifValidation", value);
    EXPECT_EQ(DroskEnv::exifValidation(), flag) << narrow(value);
  }
  // Puts the starting text back, which SwitchesStartWithTheirValues expects together with the
  // number 1.
  DroskEnv::set(u"ExifValidation", u"ExifTrustMetadata");
}

// Each case drives one setting through its on text and its off text and reads the flag after each.
// The off text of TiffMemMap is "no", which shows that a switch can be cleared by a text other
// than "false".
TEST(DroskEnv, FlagCallbacksFollowTheirSettings) {
  struct Case {
    const char16_t *name, *on, *off;
    bool (*flag)();
  };
  const Case cases[] = {{u"Platform", u"INTEL_MMX", u"INTEL_PC", DroskEnv::isIntelMmx},
                        {u"OS", u"Windows NT", u"Windows 95", DroskEnv::wideFileNames},
                        {u"Optimization", u"true", u"false", DroskEnv::optimization},
                        {u"IntegerKernel", u"true", u"false", DroskEnv::integerKernel},
                        {u"IntelJPEG", u"true", u"false", DroskEnv::intelJpeg},
                        {u"TiffMemMap", u"true", u"no", DroskEnv::tiffMemMap},
                        {u"ThumbnailRes", u"true", u"false", DroskEnv::disableThumbnail}};
  for (const Case &c : cases) {
    // A copy of the text, so the old value is still at hand after the two sets below.
    const std::u16string before = DroskEnv::get(c.name);
    DroskEnv::set(c.name, c.on);
    EXPECT_TRUE(c.flag()) << narrow(c.name);
    DroskEnv::set(c.name, c.off);
    EXPECT_FALSE(c.flag()) << narrow(c.name);
    DroskEnv::set(c.name, before);
  }
  // The loop has put "Windows 95" back, and the restoring set must have moved the flag back with
  // the text.
  EXPECT_FALSE(DroskEnv::wideFileNames());
}

TEST(DroskEnv, KeptValuesFollowTheirSettings) {
  // From the start they agree with the probed texts.
  EXPECT_EQ(std::to_string(DroskEnv::osMajorVersion()), narrow(DroskEnv::get(u"OSMajorVersion")));
  EXPECT_EQ(std::to_string(DroskEnv::osMinorVersion()), narrow(DroskEnv::get(u"OSMinorVersion")));
  EXPECT_EQ(DroskEnv::osRevision(), 0);
  EXPECT_FALSE(DroskEnv::znTiff());

  // The getters sit in one table as plain function pointers. The lambdas below capture nothing and
  // therefore convert to that type; the one for ZnTiff also casts its bool, so that 1 and 0 can be
  // compared like the version numbers.
  struct Case {
    const char16_t *name, *value;
    std::int32_t (*kept)();
    std::int32_t expected;
  };
  const auto major = [] { return DroskEnv::osMajorVersion(); };
  const auto minor = [] { return DroskEnv::osMinorVersion(); };
  const auto revision = [] { return DroskEnv::osRevision(); };
  const auto znTiff = [] { return static_cast<std::int32_t>(DroskEnv::znTiff()); };
  // Version texts are read as a leading signed number: "12abc" gives 12, "-3" gives -3, and
  // "none", which has no digits, gives 0. The switch compares exactly, so "TRUE" does not turn
  // ZnTiff on.
  const Case cases[] = {{u"OSMajorVersion", u"7", major, 7},     {u"OSMajorVersion", u"12abc", major, 12},
                        {u"OSMinorVersion", u"-3", minor, -3},   {u"OSMinorVersion", u"none", minor, 0},
                        {u"OSRevision", u"6", revision, 6},      {u"ZnTiff", u"true", znTiff, 1},
                        {u"ZnTiff", u"TRUE", znTiff, 0}};
  for (const Case &c : cases) {
    const std::u16string before = DroskEnv::get(c.name);
    DroskEnv::set(c.name, c.value);
    EXPECT_EQ(c.kept(), c.expected) << narrow(c.name) << " " << narrow(c.value);
    DroskEnv::set(c.name, before);
  }
  EXPECT_EQ(std::to_string(DroskEnv::osMajorVersion()), narrow(DroskEnv::get(u"OSMajorVersion")));
  EXPECT_FALSE(DroskEnv::znTiff());
}

// Only the second number differs between the well-formed rows. 0x00800000 alone gives INTEL_MMX
// without conditional moves, 0x00008000 alone gives conditional moves on INTEL_PC, and 0x00808000
// has both bits and gives both.
TEST(DroskEnv, ProcessorInfoDecidesThePlatformAndKeepsConditionalMoves) {
  const std::u16string probed = DroskEnv::get(u"ProcessorInfo");
  const bool probedMoves = DroskEnv::hasConditionalMoves();
  EXPECT_TRUE(probedMoves) << "every x86-64 processor has conditional moves";
  struct Case {
    const char16_t *info;
    const char16_t *platform;
    bool mmx, moves;
  };
  // The order of the rows matters. The two malformed texts expect INTEL_PC with conditional moves,
  // which is the state the 0x00008000 row leaves behind; moved elsewhere, they would need other
  // expectations.
  const Case cases[] = {
      {u"0x00000543 0x00000000", u"INTEL_PC", false, false},
      {u"0x00000543 0x00808000", u"INTEL_MMX", true, true},
      {u"0x00000543 0x00008000", u"INTEL_PC", false, true},
      // Not two numbers: nothing changes.
      {u"nonsense", u"INTEL_PC", false, true},
      {u"0x00000543", u"INTEL_PC", false, true},
      {u"0x00000543 0x00800000", u"INTEL_MMX", true, false},
  };
  // Nothing is restored between rows, because the malformed ones check that the previous state
  // survives.
  for (const Case &c : cases) {
    DroskEnv::set(u"ProcessorInfo", c.info);
    EXPECT_EQ(DroskEnv::get(u"Platform"), c.platform) << narrow(c.info);
    EXPECT_EQ(DroskEnv::isIntelMmx(), c.mmx) << narrow(c.info);
    EXPECT_EQ(DroskEnv::hasConditionalMoves(), c.moves) << narrow(c.info);
  }
  // Writing the probed text back is enough: Platform and both flags are derived from it again, as
  // the checks below confirm.
  DroskEnv::set(u"ProcessorInfo", probed);
  EXPECT_EQ(DroskEnv::get(u"Platform"), u"INTEL_MMX");
  EXPECT_TRUE(DroskEnv::isIntelMmx());
  EXPECT_EQ(DroskEnv::hasConditionalMoves(), probedMoves);
}

// Follows a callback through its whole life in the store: a change, a read, the removal of its
// setting and its own deletion.
TEST(DroskEnv, EmptyValueRemovesTheSettingAndItsCallbacks) {
  Journal journal;
  DroskEnv::set(u"TestRemoval", u"one");
  // False means the store has taken the callback over, so the test does not delete it. The setting
  // must already exist, which is why "one" is stored first.
  EXPECT_FALSE(DroskEnv::registerCallback(u"TestRemoval", new RecordingCallback(&journal)));
  DroskEnv::set(u"TestRemoval", u"two");
  EXPECT_EQ(DroskEnv::get(u"TestRemoval"), u"two");
  // The removal reports the old text, "two", before the callback is deleted.
  DroskEnv::set(u"TestRemoval", u"");
  // An absent setting reads as empty, and the journal gets no further "read" because the callback
  // went with its setting.
  EXPECT_EQ(DroskEnv::get(u"TestRemoval"), u"");
  // "one" is missing because it was stored before the callback was registered; "read two" comes
  // from the get above, not from the set.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"changed two", "read two", "removed two", "deleted"}));
  DroskEnv::set(u"TestRemoval", u"");  // absent and empty: nothing
}

// True means the callback was not taken, so ownership stays here. The single "deleted" event comes
// from the delete below and shows that the failed registration did not delete it too.
TEST(DroskEnv, RegisteringForAnUnknownNameLeavesTheCallbackToTheCaller) {
  Journal journal;
  auto *callback = new RecordingCallback(&journal);
  EXPECT_TRUE(DroskEnv::registerCallback(u"NoSuchSetting", callback));
  delete callback;
  EXPECT_EQ(journal.events, std::vector<std::string>{"deleted"});
}

// A setter writes both the flag and the stored text and returns the new state, not the previous
// one: setOptimization(false) answers false although the flag was on. During its own store the
// thread is marked as updating, which the callback sees; a plain set leaves no mark.
TEST(DroskEnv, SetterKeepsItsFlagWhileItsOwnStoreNotifies) {
  Journal journal;
  EXPECT_FALSE(DroskEnv::registerCallback(u"IntelJPEG", new RecordingCallback(&journal)));
  EXPECT_TRUE(DroskEnv::setIntelJpeg(true));
  EXPECT_EQ(DroskEnv::get(u"IntelJPEG"), u"true");
  EXPECT_TRUE(DroskEnv::intelJpeg());
  EXPECT_TRUE(journal.updatingSeen);
  DroskEnv::set(u"IntelJPEG", u"false");  // an outside change runs the callbacks unmarked
  EXPECT_FALSE(journal.updatingSeen);
  EXPECT_FALSE(DroskEnv::intelJpeg());
  EXPECT_FALSE(DroskEnv::setIntelJpeg(false));
  EXPECT_TRUE(DroskEnv::setIntegerKernel(true));
  EXPECT_TRUE(DroskEnv::integerKernel());
  EXPECT_EQ(DroskEnv::get(u"IntegerKernel"), u"true");
  // This and the last line put back the starting values, false for IntegerKernel and true for
  // Optimization.
  DroskEnv::setIntegerKernel(false);
  EXPECT_FALSE(DroskEnv::setOptimization(false));
  EXPECT_FALSE(DroskEnv::optimization());
  DroskEnv::setOptimization(true);
}

// Callbacks run outside the store lock, so one may change other settings.
class ChainingCallback : public DroskEnvCallback {
 public:
  // Receives the new text, so storing "go" in the source writes "go!" to the target.
  void valueChanged(const std::u16string &, const std::u16string &value) override {
    DroskEnv::set(u"TestChainTarget", value + u"!");
  }
};

TEST(DroskEnv, CallbacksMayWriteSettings) {
  // The source has to exist before a callback can be registered for it. The target does not: the
  // callback's own set creates it.
  DroskEnv::set(u"TestChainSource", u"a");
  DroskEnv::registerCallback(u"TestChainSource", new ChainingCallback);
  DroskEnv::set(u"TestChainSource", u"go");
  EXPECT_EQ(DroskEnv::get(u"TestChainTarget"), u"go!");
  // Removing the source deletes its callback as well, so nothing is left to write the target once
  // the next line has cleared it.
  DroskEnv::set(u"TestChainSource", u"");
  DroskEnv::set(u"TestChainTarget", u"");
}

// Three treatments of a character that does not convert: with 0 and a fallback, the fallback
// replaces the whole result; with 0 alone the result is empty; with '?' just that character is
// replaced, giving "ab?c".
TEST(DroskTextConversion, NarrowFromWide) {
  EXPECT_EQ(narrowFromWide(u"ab\u4E00c", 0, "fallback"), "fallback");
  EXPECT_EQ(narrowFromWide(u"ab\u4E00c", 0), "");
  EXPECT_EQ(narrowFromWide(u"ab\u4E00c", '?'), "ab?c");
  EXPECT_EQ(narrowFromWide(u"plain", 0, "fallback"), "plain");
  // narrow writes UTF-8, so one accented character becomes two bytes.
  EXPECT_EQ(narrow(u"caf\u00E9"), "caf\xC3\xA9");
  EXPECT_EQ(narrow(u"\xD800"), "");  // a lone surrogate does not convert
  EXPECT_EQ(wideFromNarrow(""), u"");
  std::ostringstream stream;
  // Streaming wide text is lossier than narrow: the same accented character comes out as a
  // question mark.
  stream << std::u16string(u"x\u00E9y");
  EXPECT_EQ(stream.str(), "x?y");
}

}  // namespace drosk_env_test
