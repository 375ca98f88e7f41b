// The noise filtering facade against a double of its implementation: what
// it forwards, what it catches, its guards and its print block.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "OrvNoiseFilteringCapabilityT.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_noise_filtering_capability_test {

// The default differs from the 30 that a test hands over, so a printed record shows which of the
// two the facade used.
struct Params {
  float coringLevel = 43.75f;
};
// Has to stand in the namespace of Params, where the facade's print finds it by argument-dependent
// lookup. It ends without a line break because print adds one before "#End".
std::ostream &operator<<(std::ostream &stream, const Params &p) {
  return stream << "Params:\n  coringLevel = " << p.coringLevel;
}

// Records what the facade hands it; each call answers as the test set it.
struct ImplDouble : OrvObject {
  // The settings are static because the facade makes its implementation itself: a test has no
  // instance to prepare beforehand.
  static inline OrvErrorPtr status;
  static inline OrvErrorPtr answer;
  static inline bool throwing = false;
  static inline int initialized = 0;

  static OrvErrorPtr initialize() {
    ++initialized;
    return answer;
  }
  // Throws before anything is stored when told to; otherwise a null record leaves the defaults,
  // and the set status becomes the object's own.
  ImplDouble(const OrvScenePtr &, const Params *given) {
    if (throwing) throw std::runtime_error("construction");
    if (given != nullptr) params = *given;
    setStatus(status);
  }
  // The pack is filled before the answer is returned, so a test can get a pack and an error
  // together.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) {
    if (throwing) throw std::runtime_error("export");
    pack = OrvCapabilityParameterPackPtr(new OrvCapabilityParameterPack("noiseFiltering"));
    return answer;
  }
  OrvErrorPtr getParams(Params &out) const {
    out = params;
    return orvNoError;
  }

  Params params;
};

using Facade = OrvNoiseFilteringCapabilityT<ImplDouble, Params>;

// Resets the shared settings before every test, so that none inherits a throwing double or an old
// error. The count of initialize calls is not reset, hence the comparison with an earlier count
// below.
class OrvNoiseFilteringCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvNoiseFilteringCapabilityTest() : OrvSceneOfOrderFixture("noiseFiltering") {
    ImplDouble::status = orvNoError;
    ImplDouble::answer = orvNoError;
    ImplDouble::throwing = false;
  }
  static std::string printed(Facade &facade) {
    std::ostringstream out;
    facade.print(out);
    return out.str();
  }
};

}  // namespace orv_noise_filtering_capability_test

using orv_noise_filtering_capability_test::Facade;
using orv_noise_filtering_capability_test::ImplDouble;
using orv_noise_filtering_capability_test::OrvNoiseFilteringCapabilityTest;
using orv_noise_filtering_capability_test::Params;

// Compares the pointers, not the texts: the facade must hand on the very same error object without
// wrapping it.
TEST_F(OrvNoiseFilteringCapabilityTest, InitializeIsTheImplementations) {
  ImplDouble::answer = OrvError::create(8, "ImplDouble::initialize", "Orvane cache does not exist.", "f", 1);
  const int before = ImplDouble::initialized;
  EXPECT_EQ(Facade::initialize().get(), ImplDouble::answer.get());
  EXPECT_EQ(ImplDouble::initialized, before + 1);
}

TEST_F(OrvNoiseFilteringCapabilityTest, PrintsTheRecordItWasGiven) {
  Params given;
  given.coringLevel = 30.0f;
  Facade facade(frame, "noiseFilter", &given);
  EXPECT_EQ(printed(facade),
            "#Begin OrvNoiseFilteringCapability Version = 01.01\n"
            "Params:\n  coringLevel = 30\n"
            "#End OrvNoiseFilteringCapability\n");
  // Without a record the facade passes null, and the double keeps its 43.75.
  Facade plain(frame, "noiseFilter");
  EXPECT_NE(printed(plain).find("coringLevel = 43.75\n"), std::string::npos);
}

// The facade's export has no catch of its own: an error comes back as the same object, and an
// exception goes through to the caller.
TEST_F(OrvNoiseFilteringCapabilityTest, ExportIsUnguarded) {
  Facade facade(frame, "noiseFilter");
  ImplDouble::answer = OrvError::create(202, "ImplDouble::export", "Failed in 'new OrvNoiseFilteringOperand'.", "f", 1);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(facade.exportPack(pack).get(), ImplDouble::answer.get());
  // Set only after the facade exists, because the same switch makes the double's constructor
  // throw.
  ImplDouble::throwing = true;
  EXPECT_THROW(facade.exportPack(pack), std::runtime_error);
}

TEST_F(OrvNoiseFilteringCapabilityTest, ConstructionAndAcquireCatchAll) {
  ImplDouble::throwing = true;
  Facade failed(frame, "noiseFilter");
  ASSERT_FALSE(failed.getError() == orvNoError);
  EXPECT_EQ(failed.getError()->getCode(), 1u);
  EXPECT_EQ(messageOf(failed.getError()),
            "Function: OrvNoiseFilteringCapability::OrvNoiseFilteringCapability: Caught exception.");
  // A facade that failed prints "Error!" and stops there, without the "#End" line.
  EXPECT_EQ(printed(failed), "#Begin OrvNoiseFilteringCapability Version = 01.01\nError!\n");
  OrvCapabilityParameterPackPtr pack;
  // The facade's own status is returned before the implementation is touched, so this is the
  // construction error itself.
  EXPECT_EQ(failed.exportPack(pack).get(), failed.getError().get());

  DroskSmartPtr<Facade> capability;
  const OrvErrorPtr refused = Facade::acquire(frame, "noiseFilter", capability);
  EXPECT_EQ(messageOf(refused),
            "Function: OrvNoiseFilteringCapability::OrvNoiseFilteringCapability: Caught exception.");
  EXPECT_FALSE(capability);

  ImplDouble::throwing = false;
  // Succeeds under the name that was just refused, which shows that the failed facade was not left
  // registered; the second acquire then finds the first one's object.
  ASSERT_TRUE(Facade::acquire(frame, "noiseFilter", capability) == orvNoError);
  DroskSmartPtr<Facade> again;
  ASSERT_TRUE(Facade::acquire(frame, "noiseFilter", again) == orvNoError);
  EXPECT_EQ(again.get(), capability.get());
}
