// Instance documents (the metadata side files among them) as damaged or
// hostile input: seeded mutants of a document holding every leaf of the
// built-in definitions, its numbers as fields, are read into new trees and
// into a given one. A mutant must read, fail the stream, or raise PmtError,
// within the guard's bounds.
#include <gtest/gtest.h>

#include <sstream>

#include "PmtError.h"
#include "PmtFreshProcess.h"
#include "mutation_fields.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtReadInstance.h"
#include "pmtWriteInstance.h"

namespace pmt_instance_mutation_test {

using namespace korvel::testing;

TEST(PmtInstanceMutation, SeededMutantsReadOrAreRefusedWithinBounds) {
  pmtInFreshProcess([] {
    ASSERT_EQ(pmtInitialize(), 0);
    ZnSmartPtr<PmtMetadata> full = pmtCreateMetadataTree("");
    PmtMetadataListIterator all = full->getMetadataList(ptstring<char>("*[*]"), true, 0);
    for (ZnSmartPtr<PmtMetadata> leaf = all.first(); !leaf.isNull(); leaf = all.next())
      leaf->setValueText(leaf->mTypeCode == 20 ? u"text & <more>" : leaf->mTypeCode == 2 ? u"true" : u"7");
    std::ostringstream out;
    pmtWriteInstance(out, full);
    const std::string seed = out.str();
    MutationGuard guard;
    // Read from memory: no file at all, nor what an entity might name.
    guard.confineTo({});
    MutationTally tally{"metadata XML"};
    tally.seeds = 1;
    const std::size_t count = 200;
    readTwoGenerations(guard, tally, "instance", seed, textNumberFields(seed), count, [](const Mutant &mutant) {
      bool read = false;
      for (const bool intoGiven : {false, true}) {
        std::istringstream in(mutant.bytes);
        ZnSmartPtr<PmtMetadata> tree = intoGiven ? pmtCreateMetadataTree("") : ZnSmartPtr<PmtMetadata>();
        try {
          pmtReadInstance(in, tree);
          read = read || !in.fail();
        } catch (const PmtError &) {
          // Not well-formed: the reader's own refusal.
        }
      }
      return read;
    });
    tally.finish(count + secondGenerationCount(count));
  });
}

}  // namespace pmt_instance_mutation_test
