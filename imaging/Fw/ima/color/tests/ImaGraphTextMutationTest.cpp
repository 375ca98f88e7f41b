// The graph's text form as damaged or hostile input: seeded mutants of the
// texts that ICC transforms, the combine aggregate, the effect operation and
// a group of them write are read back. Every number in the texts is a field
// (counts such as "MaxICCProfiles" among them). A mutant must read into a
// transform or end in a DroskError, within the guard's bounds.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaError.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransform.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaTransformGroup.h"
#include "mutation_fields.h"

namespace ima_graph_text_mutation_test {

using namespace korvel::testing;

constexpr std::size_t kMutantsPerSeed = 200;

std::string written(const DroskSmartPtr<ImaTransform> &transform) {
  ImaSaveTransformVector list{{transform.get(), "0"}};
  std::ostringstream text;
  EXPECT_TRUE(transform->writeHeader(list, text, "0: Transform ", 0));
  return text.str();
}

TEST(ImaGraphTextMutation, SeededMutantsReadOrAreRefusedWithinBounds) {
  std::vector<std::pair<std::string, std::string>> seeds;
  // Each labelled: an aggregate's own label is its address, whose digits
  // would make the seed and so the mutants differ from run to run.
  for (const char *name : {"ICC Xform Combine", "ICCCombineAgg", "ICC Effect", "ICC Xform"}) {
    ImaTransformRegistryEntry *entry = findTransformByShortName(name);
    ASSERT_NE(entry, nullptr) << name;
    const DroskSmartPtr<ImaTransform> transform = entry->create();
    transform->setLabel(name);
    seeds.emplace_back(name, written(transform));
  }
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->setLabel("chain");
  for (const char *name : {"ICC Xform Combine", "ICC Effect"}) {
    const DroskSmartPtr<ImaTransform> member = findTransformByShortName(name)->create();
    member->setLabel(name);
    group->add(member, true);
  }
  seeds.emplace_back("group", written(DroskSmartPtr<ImaTransform>(group.get())));

  MutationGuard guard;
  // Read from memory: no file at all.
  guard.confineTo({});
  for (const auto &[seedName, seed] : seeds) {
    const std::vector<MutationField> fields = textNumberFields(seed);
    MutationTally tally{"graph text, " + seedName};
    tally.seeds = 1;
    readTwoGenerations(guard, tally, seedName, seed, fields, kMutantsPerSeed, [](const Mutant &mutant) {
      std::istringstream in(mutant.bytes);
      std::string id, word;
      in >> id >> word;
      ImaSaveTransformVector list;
      try {
        return !ImaTransform::readTransform(list, in).isNull();
      } catch (const DroskError &) {
        return false;  // the reader's own refusal
      }
    });
    tally.finish(kMutantsPerSeed + secondGenerationCount(kMutantsPerSeed));
  }
}

}  // namespace ima_graph_text_mutation_test
