// The adaptive sharpening facade against a double of its implementation:
// what it forwards, what it catches, its guards and its print block.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "OrvAdaptSharpCapabilityT.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvEngineState.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_adapt_sharp_capability_test {

// The least the template asks of a parameter record: the facade's print default-constructs one and
// writes it with <<. The operator leaves out the last line end because the facade adds it.
struct Params {
  std::string key;
  double sigma = 0.9;
};
std::ostream &operator<<(std::ostream &stream, const Params &p) {
  return stream << "Params:\n  key = " << p.key << "\n  sigma = " << p.sigma;
}

// words has no initialiser, so the braces in "Results results{}" matter: without them the printed
// numbers would be indeterminate.
struct Results {
  std::int32_t words[4];
  std::string text;
};
std::ostream &operator<<(std::ostream &stream, const Results &r) {
  return stream << "Results: " << r.words[0] << " " << r.words[1] << " " << r.words[2] << " " << r.words[3] << " '"
                << r.text << "'";
}

enum class Throw { nothing, badAlloc, standard, other };

// Records what the facade hands it; each call answers as the test set it.
struct ImplDouble : OrvObject {
  // Static because the facade makes its implementation itself, so a test must set the answers
  // before an instance exists. They outlive a test, which is why the fixture resets them.
  static inline std::string folder;
  static inline OrvErrorPtr status;
  static inline OrvErrorPtr answer;
  static inline Throw throwing = Throw::nothing;

  static OrvErrorPtr initialize(const std::string &given) {
    folder = given;
    return answer;
  }
  // The key shows which way the facade went: the given record's key, or "selected" for a null one.
  // status is taken over only here, so setting it later does not reach a double that already
  // exists.
  ImplDouble(const OrvScenePtr &, const Params *given) {
    params.key = given != nullptr ? given->key : "selected";
    setStatus(status);
  }
  // Keeps the bare addresses, so that a test can tell forwarded arguments from copies. The
  // arguments are recorded before react may throw, while results changes only after it, so a
  // throwing call leaves the results as they were.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &table, const std::int16_t aShift[3],
                      const std::int16_t *lut, bool useToneDiffDelta) {
    sceneSeen = scene.get();
    tableSeen = table.get();
    shiftSeen = aShift;
    lutSeen = lut;
    flagSeen = useToneDiffDelta;
    react();
    results.words[0] = 1;
    results.text = "analysed";
    return answer;
  }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) {
    react();
    pack = OrvCapabilityParameterPackPtr(new OrvCapabilityParameterPack("adaptSharp"));
    return answer;
  }
  OrvErrorPtr getParams(Params &out) const {
    out = params;
    return orvNoError;
  }
  OrvErrorPtr getResults(Results &out) const {
    out = results;
    return orvNoError;
  }
  static void react() {
    switch (throwing) {
      case Throw::badAlloc:
        throw std::bad_alloc();
      case Throw::standard:
        throw std::runtime_error("boom");
      case Throw::other:
        // An int is not a std::exception, so only a catch-all handler can take it.
        throw 3;
      case Throw::nothing:
        break;
    }
  }

  Params params;
  Results results{};
  const OrvScene *sceneSeen = nullptr;
  const OrvNoiseTable *tableSeen = nullptr;
  const std::int16_t *shiftSeen = nullptr;
  const std::int16_t *lutSeen = nullptr;
  // Starts true so that the first expected value, false, can only come from a forwarded argument.
  bool flagSeen = true;
};

using Facade = OrvAdaptSharpCapabilityT<ImplDouble, Params, Results>;

class OrvAdaptSharpCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  // Runs before each test, so a status, answer or exception set by one test does not leak into the
  // next.
  OrvAdaptSharpCapabilityTest() : OrvSceneOfOrderFixture("adaptSharp") {
    ImplDouble::status = orvNoError;
    ImplDouble::answer = orvNoError;
    ImplDouble::throwing = Throw::nothing;
  }
  // The cast is unchecked and the result is dereferenced, so the facade must have an
  // implementation.
  static ImplDouble &implOf(Facade &facade) { return *static_cast<ImplDouble *>(facade.impl); }
  static std::string printed(Facade &facade) {
    std::ostringstream out;
    facade.print(out);
    return out.str();
  }
};

}  // namespace orv_adapt_sharp_capability_test

using orv_adapt_sharp_capability_test::Facade;
using orv_adapt_sharp_capability_test::ImplDouble;
using orv_adapt_sharp_capability_test::OrvAdaptSharpCapabilityTest;
using orv_adapt_sharp_capability_test::Params;
using orv_adapt_sharp_capability_test::Results;
using orv_adapt_sharp_capability_test::Throw;

TEST_F(OrvAdaptSharpCapabilityTest, InitializeHandsTheImplementationItsFolder) {
  ASSERT_TRUE(Facade::initialize() == orvNoError);
  EXPECT_EQ(ImplDouble::folder, orvInstallFolder() + "\\dataPathItems\\adaptSharp");
  // Comparing the pointers, not the texts, also catches an error that was wrapped or rebuilt on
  // the way.
  ImplDouble::answer = OrvError::create(8, "OrvInitializeMapping::initialize", "mapping", "f", 1);
  EXPECT_EQ(Facade::initialize().get(), ImplDouble::answer.get()) << "the mapping's error unchanged";

  // Done last, since the checks above need the folder.
  orvInstallFolder().clear();
  const OrvErrorPtr missing = Facade::initialize();
  EXPECT_EQ(missing->getCode(), 8u);
  // The double's answer from above has code 8 as well, so it is this text that shows the error to
  // be the missing folder's.
  EXPECT_EQ(messageOf(missing), "Function: OrvAdaptSharpCapability::initialize: Can't find install directory!");
}

TEST_F(OrvAdaptSharpCapabilityTest, PrintsRecordAndEmptyResultsBeforeAnyAnalysis) {
  Facade facade(frame, "adaptSharp");
  // The two blanks after "#End" are intended: the facade writes "#End " and then "
  // OrvAdaptSharpCapability".
  EXPECT_EQ(printed(facade),
            "#Begin OrvAdaptSharpCapability: Version = 03.60\n"
            "Params:\n  key = selected\n  sigma = 0.9\n"
            "Results: 0 0 0 0 ''\n"
            "#End  OrvAdaptSharpCapability");
  Params given;
  given.key = "given";
  Params read;
  // The temporary facade lives until the end of this statement, which is enough because the double
  // copies its record into read.
  ASSERT_TRUE(Facade(frame, "adaptSharp", &given).getParams(read) == orvNoError);
  EXPECT_EQ(read.key, "given");
}

TEST_F(OrvAdaptSharpCapabilityTest, AnalyzeForwardsThePathsFourValuesInOrder) {
  Facade facade(frame, "adaptSharp");
  const OrvNoiseTablePtr table(new OrvNoiseTable(16, 3));
  const std::int16_t shifts[3] = {1, 2, 3};
  const std::int16_t lut[16] = {};
  // The keep-data switch of the facade has no say: the path's aggressive
  // choice arrives, whichever way the switch stands.
  for (const bool aggressive : {false, true})
    for (const bool keepData : {false, true}) {
      // All four combinations run, so a facade that passed this switch on in place of the argument
      // would fail whenever the two differ.
      facade.isDiagnosticsEnabled = keepData;
      ASSERT_TRUE(facade.analyze(frame, table, shifts, lut, aggressive) == orvNoError);
      const ImplDouble &impl = implOf(facade);
      EXPECT_EQ(impl.sceneSeen, frame.get());
      EXPECT_EQ(impl.tableSeen, table.get());
      EXPECT_EQ(impl.shiftSeen, shifts);
      EXPECT_EQ(impl.lutSeen, lut);
      EXPECT_EQ(impl.flagSeen, aggressive) << "keep-data " << keepData;
      EXPECT_TRUE(facade.isAnalysisComplete);
    }
  Results results{};
  ASSERT_TRUE(facade.getResults(results) == orvNoError);
  EXPECT_EQ(results.text, "analysed");

  ImplDouble::answer = OrvError::create(105, "ImplDouble::analyze", "refused", "f", 1);
  // The calls before succeeded and left the flag true, so the check below shows that a failure
  // clears it, not merely that it was never set.
  const OrvErrorPtr refused = facade.analyze(frame, table, shifts, nullptr, false);
  EXPECT_EQ(refused.get(), ImplDouble::answer.get()) << "no context added";
  EXPECT_FALSE(facade.isAnalysisComplete);
}

TEST_F(OrvAdaptSharpCapabilityTest, ExceptionsBecomeTheGuardedErrors) {
  struct Case {
    Throw thrown;
    std::uint32_t code;
    const char *message;
  };
  // The blanks inside the texts count: " Caught std::exception: boom" follows "analyze: ", so the
  // whole message has two blanks there, while the bad_alloc text gives one.
  const Case cases[] = {
      {Throw::badAlloc, 202, "Caught bad_alloc."},
      {Throw::standard, 6, " Caught std::exception: boom"},
      {Throw::other, 1, " Caught Unknown exception. "},
  };
  // One facade serves all the cases. If a caught exception became its status, the second case
  // would answer with the first one's error.
  Facade facade(frame, "adaptSharp");
  const std::int16_t shifts[3] = {};
  for (const Case &c : cases) {
    ImplDouble::throwing = c.thrown;
    // An empty table pointer will do, because the double only notes the address.
    const OrvErrorPtr analysed = facade.analyze(frame, OrvNoiseTablePtr(), shifts, nullptr, false);
    EXPECT_EQ(analysed->getCode(), c.code);
    EXPECT_EQ(messageOf(analysed), std::string("Function: OrvAdaptSharpCapability::analyze: ") + c.message);
    EXPECT_FALSE(facade.isAnalysisComplete);
    OrvCapabilityParameterPackPtr pack;
    const OrvErrorPtr exported = facade.exportPack(pack);
    EXPECT_EQ(exported->getCode(), c.code);
    EXPECT_EQ(messageOf(exported), std::string("Function: OrvAdaptSharpCapability::export: ") + c.message);
  }
}

TEST_F(OrvAdaptSharpCapabilityTest, AcquireRegistersOnlyAWorkingFacade) {
  // The double takes this status in its constructor, so it is the construction inside acquire that
  // fails.
  ImplDouble::status = OrvError::create(1, "ImplDouble", "Scene does not belong to an order.", "f", 1);
  DroskSmartPtr<Facade> capability;
  const OrvErrorPtr failed = Facade::acquire(frame, "adaptSharp", capability);
  EXPECT_EQ(failed.get(), ImplDouble::status.get());
  EXPECT_FALSE(capability);

  ImplDouble::status = orvNoError;
  // Had the failed facade been registered under the name, this call would find it instead of
  // making a new one.
  ASSERT_TRUE(Facade::acquire(frame, "adaptSharp", capability) == orvNoError) << "a later acquire tries again";
  DroskSmartPtr<Facade> again;
  ASSERT_TRUE(Facade::acquire(frame, "adaptSharp", again) == orvNoError);
  // The same object both times: the second acquire finds the registered facade.
  EXPECT_EQ(again.get(), capability.get());
}

TEST_F(OrvAdaptSharpCapabilityTest, AFailedFacadeAnswersItsStatus) {
  ImplDouble::status = OrvError::create(1, "ImplDouble", "Can't get scene context.", "f", 1);
  // Constructing it directly still yields an object; the failure shows only in its status.
  Facade facade(frame, "adaptSharp");
  EXPECT_EQ(facade.getError().get(), ImplDouble::status.get());
  const std::int16_t shifts[3] = {};
  // The double's own answer is orvNoError in this test, so the error can only come from the
  // facade's check ahead of the forwarding.
  EXPECT_EQ(facade.analyze(frame, OrvNoiseTablePtr(), shifts, nullptr, false).get(), ImplDouble::status.get());
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(facade.exportPack(pack).get(), ImplDouble::status.get());
  // The heading is written before getParams is tried, so it stays; the failure then ends the print
  // without an "#End" line.
  EXPECT_EQ(printed(facade), "#Begin OrvAdaptSharpCapability: Version = 03.60\nError!\n");
}
