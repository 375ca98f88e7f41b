// The paths' pack utilities: a new pack, a capability's export appended
// (or not, when it has none), the first enabled of several capabilities
// exported, every capability's data collection, and the exceptions they
// turn into errors.
#include <gtest/gtest.h>

#include <list>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "OrvCapabilityParameterPack.h"
#include "OrvLut.h"
#include "OrvSceneOfOrderFixture.h"
#include "pathUtils.h"

namespace path_utils_test {

// A scene capability that exports a pack of one operand under its name
// (or nothing), records its calls in a shared log, and fails or throws
// on demand.
struct Capability : OrvSceneCapability {
  // Chooses what act does when exportPack or collectData calls it: none succeeds, error returns an
  // error of code 42, and the other four each throw a different kind of exception.
  enum class Fault { none, error, badAlloc, droskError, standard, other };

  Capability(std::string name_, std::vector<std::string> &log_) : name(std::move(name_)), log(log_) {}

  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return true; }

  OrvErrorPtr collectData(OrvSceneImpl::ImageList &, OrvSceneImpl::Portfolio &) override {
    // The call is logged before act runs, so a collection that fails or throws still shows in the
    // log.
    log.push_back("collect " + name);
    return act();
  }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    log.push_back("export " + name);
    // The fault comes before the pack is touched, so a failing export leaves the caller's pointer
    // as it was.
    if (OrvErrorPtr error = act(); error != orvNoError) return error;
    // Success with the pointer left alone is what the tests call an empty export.
    if (exportsNothing) return orvNoError;
    pack = OrvCapabilityParameterPackPtr(new OrvCapabilityParameterPack(name));
    const short entry = 0;
    // Each part holds exactly one operand, so a pack's operand count equals the number of parts
    // appended to it.
    pack->addOperand(OrvOperandPtr(new OrvLut<short>(806, name, 1, &entry, 0)));
    return orvNoError;
  }

  OrvErrorPtr act() {
    switch (fault) {
      case Fault::none:
        return orvNoError;
      case Fault::error:
        return OrvError::create(42, "Capability::act", "failed on purpose", "here", 7);
      case Fault::badAlloc:
        throw std::bad_alloc();
      case Fault::droskError:
        throw DroskError("Component", 9, "there", 11);
      case Fault::standard:
        throw std::runtime_error("went wrong");
      case Fault::other:
        // An int is not a std::exception, so only a catch-all handler can take it.
        throw 5;
    }
    // Every enumerator returns or throws above; this return keeps any other value from running off
    // the end of the function.
    return orvNoError;
  }

  std::string name;
  // A reference to the fixture's vector, shared by all capabilities of a test, so that the order
  // of calls across them can be checked. The vector must outlive every call made on them.
  std::vector<std::string> &log;
  Fault fault = Fault::none;
  bool exportsNothing = false;
};

class PathUtils : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  PathUtils() : OrvSceneOfOrderFixture("paths") {}

  // The pointer handed to the frame takes over the new object. The reference returned lets a test
  // set a fault or switch after registration, and is valid while the frame holds the capability.
  Capability &add(const std::string &name) {
    auto *made = new Capability(name, log);
    EXPECT_TRUE(frame->registerCapability(name, OrvCapabilityPtr(made)) == orvNoError);
    return *made;
  }
  DroskSmartPtr<OrvParameterPack> newPack() {
    DroskSmartPtr<OrvParameterPack> pack;
    OrvErrorPtr error;
    opuInitParamPack(error, pack);
    EXPECT_TRUE(error == orvNoError);
    return pack;
  }
  // The names of the pack's capability packs, in order.
  static std::vector<std::string> namesIn(const DroskSmartPtr<OrvParameterPack> &pack) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < pack->getNumberOfCapabilityParameterPacks(); ++i) {
      OrvCapabilityParameterPackPtr part;
      EXPECT_TRUE(pack->getNthCapabilityParameterPack(i, part) == orvNoError);
      names.push_back(part->getName());
    }
    return names;
  }

  std::vector<std::string> log;
};

TEST_F(PathUtils, InitReplacesWhatThePointerHeld) {
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  // Holding the first pack keeps its memory in use, so the new pack cannot get the same address
  // and the comparison below means something.
  DroskSmartPtr<OrvParameterPack> old = pack;
  OrvErrorPtr error;
  opuInitParamPack(error, pack);
  EXPECT_TRUE(error == orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_NE(pack.get(), old.get());
  EXPECT_EQ(pack->getNumberOfOperands(), 0);
}

// The names are added against the alphabet, "b" before "a", so that an order by name would fail
// the test.
TEST_F(PathUtils, AppendAddsTheExportInCallOrder) {
  Capability &first = add("b");
  Capability &second = add("a");
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  OrvErrorPtr error;
  // This pointer is made from the address of a capability that the frame holds too, so both have
  // to share a count kept in the object itself.
  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(&first), &pack, false);
  EXPECT_TRUE(error == orvNoError);
  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(&second), &pack, true);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(namesIn(pack), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(pack->getNumberOfOperands(), 2);
}

TEST_F(PathUtils, AnEmptyExportIsSkippedOnlyWhenAllowed) {
  Capability &empty = add("e");
  empty.exportsNothing = true;
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  OrvErrorPtr error;
  // The last argument decides what a null export means: with true it is skipped and the call
  // succeeds, with false it is refused with code 105. The pack stays empty either way.
  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(&empty), &pack, true);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);

  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(&empty), &pack, false);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(messageOf(error).find("Parameter cppPtr is null."), std::string::npos);
  EXPECT_NE(messageOf(error).find("opuAppendParamPack"), std::string::npos);
  EXPECT_EQ(pack->getNumberOfCapabilityParameterPacks(), 0);
}

TEST_F(PathUtils, ExportFirstEnabledTakesOnlyTheFirstThatPasses) {
  struct Case {
    const char *name;
    std::list<std::string> names;
    std::vector<std::string> exported;
  };
  Capability &off = add("off");
  off.isExportEnabled = false;
  // Nothing is set on these two, so the test also relies on export being enabled in a new
  // capability.
  add("on");
  add("later");
  // Unknown and disabled names are passed over without an error, and the order of the list
  // decides, not that of registration: "later" wins over "on" when it is named first. Finding
  // nothing to export is a success with an empty pack.
  const std::vector<Case> cases = {
      {"unknown first", {"unknown", "on", "later"}, {"on"}},
      {"disabled first", {"off", "later", "on"}, {"later"}},
      {"empty list", {}, {}},
      {"only disabled or unknown", {"off", "nope"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DroskSmartPtr<OrvParameterPack> pack = newPack();
    OrvErrorPtr error;
    opuExportFirstEnabled(error, frame, c.names, &pack);
    EXPECT_TRUE(error == orvNoError);
    EXPECT_EQ(namesIn(pack), c.exported);
  }
}

TEST_F(PathUtils, ExportFirstEnabledPassesTheExportFailureOn) {
  add("bad").fault = Capability::Fault::error;
  add("good");
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  OrvErrorPtr error;
  opuExportFirstEnabled(error, frame, {"bad", "good"}, &pack);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 42u);
  EXPECT_NE(messageOf(error).find("opuExportFirstEnabled"), std::string::npos);
  // "good" is missing from the log: the search ends at the first enabled capability even when its
  // export fails, and does not fall back to the next.
  EXPECT_EQ(log, (std::vector<std::string>{"export bad"}));
}

TEST_F(PathUtils, CollectDataVisitsEveryCapabilityUntilOneFails) {
  add("c");
  add("a");
  add("b");
  OrvErrorPtr error;
  opuCollectData(error, frame);
  EXPECT_TRUE(error == orvNoError);
  // Registered as c, a, b but visited by name, so the order of registration has no effect.
  EXPECT_EQ(log, (std::vector<std::string>{"collect a", "collect b", "collect c"}));

  log.clear();
  // Name order: "a", "b", "c"; the second fails and the third is not asked.
  dynamic_cast<Capability &>(*[&] {
    // The pointer the lambda returns lives until the end of the whole statement, long enough to
    // set the fault. The cast to a reference throws if the capability is of another class.
    OrvCapabilityPtr found;
    frame->findCapability("b", found);
    return found;
  }()).fault = Capability::Fault::error;
  opuCollectData(error, frame);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 42u);
  EXPECT_NE(messageOf(error).find("opuCollectData"), std::string::npos);
  EXPECT_EQ(log, (std::vector<std::string>{"collect a", "collect b"}));
}

TEST_F(PathUtils, CollectDataOnASceneWithoutCapabilitiesSucceeds) {
  OrvErrorPtr error;
  opuCollectData(error, frame);
  EXPECT_TRUE(error == orvNoError);
  EXPECT_TRUE(log.empty());
}

TEST_F(PathUtils, ExceptionsBecomeErrors) {
  struct Case {
    Capability::Fault fault;
    std::uint32_t code;
    const char *text;
  };
  // The code depends on the kind of exception, not on what it carries: the DroskError is built
  // with 9 but comes back as 1. Only the std::exception case has the exception's own text, "went
  // wrong", added to the message.
  const std::vector<Case> cases = {
      {Capability::Fault::badAlloc, 202, "Function: opuCollectData: Caught bad_alloc."},
      {Capability::Fault::droskError, 1, " Caught DroskError exception. "},
      {Capability::Fault::standard, 6, "Function: opuCollectData:  Caught std::exception: went wrong"},
      {Capability::Fault::other, 1, "Function: opuCollectData:  Caught Unknown exception. "},
  };
  // One capability serves all cases and only its fault changes, so an exception caught in one case
  // must not spoil the next collection.
  Capability &thrower = add("t");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    thrower.fault = c.fault;
    OrvErrorPtr error;
    opuCollectData(error, frame);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_NE(messageOf(error).find(c.text), std::string::npos) << messageOf(error);
  }
}

TEST_F(PathUtils, MissingArgumentsAreRefusedNotFollowed) {
  OrvErrorPtr error;
  opuCollectData(error, OrvScenePtr());
  EXPECT_EQ(error->getCode(), 105u);
  // Scene and pack are both missing here, so the check does not tell which of them is looked at
  // first.
  opuExportFirstEnabled(error, OrvScenePtr(), {"a"}, nullptr);
  EXPECT_EQ(error->getCode(), 105u);
  Capability &some = add("s");
  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(&some), nullptr, true);
  EXPECT_EQ(error->getCode(), 105u);
  DroskSmartPtr<OrvParameterPack> pack = newPack();
  // Allowing an empty export does not excuse a missing capability: the flag is true and the call
  // is still refused.
  opuAppendParamPack(error, DroskSmartPtr<OrvSceneCapability>(), &pack, true);
  EXPECT_EQ(error->getCode(), 105u);
}

}  // namespace path_utils_test
