// Groups: unique point names, copies with members, aliases and
// pass-throughs, and dissolving into the aggregate around them.
#include <gtest/gtest.h>

#include "ImaTransformGroup.h"
#include "TransformTestKit.h"

namespace ima_transform_group_test {

using transform_test_kit::expectImaError;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;
using Group = DroskSmartPtr<ImaTransformGroup>;

// Groups are checked for the names they hand out, for copies that stand apart from the original,
// and for ungroup(), which removes the group from between its members and their neighbours. Nested
// provides the graph for the last two: a chain of two members with aliases, a pass-through, a
// source and two readers. Each test builds its own, since ungrouping takes the group apart.
Group makeGroup(const std::string &label) {
  Group group(new ImaTransformGroup());
  group->setLabel(label);
  return group;
}

DroskSmartPtr<ImaTransform> counted(ImaTransform *transform) { return DroskSmartPtr<ImaTransform>(transform); }

void addOutputs(ImaTransformGroup &group, const std::vector<std::string> &names) {
  for (const std::string &name : names)
    group.addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<int>(name)));
}

TEST(ImaTransformGroup, UniqueNames) {
  const Group group = makeGroup("G");
  EXPECT_EQ(group->maxInputs(), -1);
  EXPECT_EQ(group->maxOutputs(), -1);
  EXPECT_TRUE(group->savesMembers());
  // In an empty group the name is free and comes back unchanged; once "neutral" is taken, the same
  // call below gives "neutral 2".
  EXPECT_EQ(group->makeUniqueOutputName("neutral"), "neutral");
  addOutputs(*group, {"neutral", "neutral 1", "exp 1", "exp+1 1"});
  group->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("in 4")));
  // makeUniqueName() adds a number even to a free name: it splits off a trailing number, adds one
  // and goes on until the result is free. "neutral" tries 1, which is taken, and gets 2; "a -3"
  // becomes "a -2"; "b 7z" is read as 7 and becomes "b 8", losing the z.
  const std::pair<std::string, std::string> outputs[] = {
      {"neutral", "neutral 2"}, {"exp", "exp 2"},         {"exp 1", "exp 2"},   {"exp+1", "exp+1 2"},
      {"neutral x", "neutral x 1"}, {"trail ", "trail 1"}, {"a -3", "a -2"}, {"b 7z", "b 8"},
  };
  for (const auto &[name, unique] : outputs) EXPECT_EQ(group->makeUniqueName(name, false), unique) << name;
  EXPECT_EQ(group->makeUniqueOutputName("neutral"), "neutral 2");
  // Inputs and outputs are looked up separately. From "in 3" the next number is 4, which an input
  // already has, so inputs get 5 while outputs can still use 4.
  EXPECT_EQ(group->makeUniqueName("in 3", true), "in 5");
  EXPECT_EQ(group->makeUniqueName("in 3", false), "in 4");
}

// S outside feeding input alias "in" of G, whose members A then B feed
// output alias "out" and A's output alias "side"; "through" passes "in"
// on; D and E read "out" and "through".
struct Nested {
  // B is connected to A first, so adding A brings both in. The order of the output points matters
  // too: "out" is 0, "side" is 1 and "through" is 2, the index E connects to.
  Nested() {
    b->connect(0, counted(a.get()), 0);
    group->add(counted(a.get()), true);
    group->aliasInput(a->getInputCP(0), "in");
    group->aliasOutput(b->getOutputCP(0), "out");
    group->aliasOutput(a->getOutputCP(0), "side");
    ImaOutputConnectionPoint *through = group->addOutputCP(
        DroskSmartPtr<ImaOutputConnectionPoint>(group->getOutputCP(0)->createAlias("through")));
    // The new output alias is used as an input point and fed from "in", so E receives S's output
    // without A or B in between.
    dynamic_cast<ImaInputConnectionPoint &>(*through).connect(
        dynamic_cast<ImaOutputConnectionPoint *>(group->getInputCP(0)));
    group->connect(0, counted(s.get()), 0);
    d->connect(0, counted(group.get()), 0);
    e->connect(0, counted(group.get()), 2);
  }
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> a = makeProbe("A");
  DroskSmartPtr<Probe> b = makeProbe("B");
  DroskSmartPtr<Probe> d = makeProbe("D", 1, 0);
  DroskSmartPtr<Probe> e = makeProbe("E", 1, 0);
  Group group = makeGroup("G");
};

TEST(ImaTransformGroup, ACopyHasClonesWiredAndAliasedAlike) {
  Nested n;
  const DroskSmartPtr<ImaTransform> made = n.group->clone();
  auto *copy = dynamic_cast<ImaTransformGroup *>(made.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->memberCount(), 2u);
  // The clones are found by label, so the test does not depend on the order of members in the
  // copy.
  const DroskSmartPtr<ImaTransform> a = copy->getTransform("A");
  const DroskSmartPtr<ImaTransform> b = copy->getTransform("B");
  EXPECT_NE(a.get(), n.a.get());
  EXPECT_EQ(a->aggregate, copy);
  EXPECT_EQ(b->getInputCP(0)->connectedOutput, a->getOutputCP(0));
  ASSERT_EQ(copy->inputCount(), 1u);
  // The cloned A must hang on the copy's own input alias; a link to the original's alias would tie
  // the two groups together.
  EXPECT_EQ(a->getInputCP(0)->connectedOutput, dynamic_cast<ImaOutputConnectionPoint *>(copy->getInputCP(0)));
  EXPECT_TRUE(a->getInputCP(0)->aliasLocked);
  ASSERT_EQ(copy->outputCount(), 3u);
  EXPECT_EQ(copy->getOutputAlias(copy->getOutputCP(0)), b->getOutputCP(0));
  EXPECT_EQ(copy->getOutputAlias(copy->getOutputCP(1)), a->getOutputCP(0));
  ImaTransform *owner = nullptr;
  // The copy has no source outside, so resolving the pass-through stops at its own input point,
  // with the copy as owner.
  EXPECT_EQ(copy->resolveOutputAlias(copy->getOutputCP(2), false, owner),
            dynamic_cast<ImaOutputConnectionPoint *>(copy->getInputCP(0)));
  EXPECT_EQ(owner, copy) << "the pass-through";
  EXPECT_EQ(n.group->memberCount(), 2u) << "the original keeps its members";
  EXPECT_EQ(n.a->aggregate, n.group.get());
}

TEST(ImaTransformGroup, UngroupingInsideAnAggregateJoinsConnectionsDirectly) {
  Nested n;
  const Group outer = makeGroup("O");
  // D is connected to the group, and the group to S and E, so naming D brings in all four. A and B
  // still count as members of the inner group only.
  outer->add(counted(n.d.get()), true);
  // S, the group, D and E: the group's members stay inside it.
  ASSERT_EQ(outer->memberCount(), 4u);
  // Set by hand so that a lock on the reader's input can be told apart from the lock that an alias
  // puts on a member's input.
  n.d->getInputCP(0)->aliasLocked = true;
  // Taken before ungroup(), because the group has no members left to ask for afterwards.
  const DroskSmartPtr<ImaTransform> first = n.group->getMember(0);
  const DroskSmartPtr<ImaTransform> second = n.group->getMember(1);
  n.group->ungroup();
  EXPECT_EQ(n.group->memberCount(), 0u);
  EXPECT_EQ(n.group->inputCount() + n.group->outputCount(), 0u);
  ASSERT_EQ(outer->memberCount(), 6u) << "the empty group stays for its owner to drop";
  EXPECT_EQ(outer->getMember(4).get(), first.get()) << "members appended in order";
  EXPECT_EQ(outer->getMember(5).get(), second.get());
  EXPECT_EQ(n.a->aggregate, outer.get());
  // With the alias points gone, each reader is joined to the real producer: A to S, D to B, and E
  // to S.
  EXPECT_EQ(n.a->getInputCP(0)->connectedOutput, n.s->getOutputCP(0));
  EXPECT_FALSE(n.a->getInputCP(0)->aliasLocked) << "the alias's own lock, which was clear";
  EXPECT_EQ(n.d->getInputCP(0)->connectedOutput, n.b->getOutputCP(0));
  EXPECT_TRUE(n.d->getInputCP(0)->aliasLocked) << "its lock kept";
  EXPECT_EQ(n.e->getInputCP(0)->connectedOutput, n.s->getOutputCP(0)) << "the pass-through joined to its producer";
}

TEST(ImaTransformGroup, UngroupingWithoutAnAggregateFreesTheMembers) {
  Nested n;
  n.group->ungroup();
  // With no aggregate around the group, the members end up in none, but the connections through
  // the aliases are still joined directly.
  EXPECT_EQ(n.a->aggregate, nullptr);
  EXPECT_EQ(n.b->aggregate, nullptr);
  EXPECT_EQ(n.d->getInputCP(0)->connectedOutput, n.b->getOutputCP(0));
  EXPECT_EQ(n.a->getInputCP(0)->connectedOutput, n.s->getOutputCP(0));
}

TEST(ImaTransformGroup, UngroupingWithARenderingMemberChangesNothing) {
  Nested n;
  // Only B is rendering, yet the whole operation is refused. The check has to come before the
  // first change, or the graph would be left half taken apart.
  n.b->setRendering(true);
  expectImaError([&] { n.group->ungroup(); }, 8,
                 "Transforms involved in ungroup operation must not be actively rendering", "ImaTransformGroup");
  n.b->setRendering(false);
  EXPECT_EQ(n.group->memberCount(), 2u);
  EXPECT_EQ(n.group->outputCount(), 3u);
  EXPECT_EQ(n.d->getInputCP(0)->connectedOutput, n.group->getOutputCP(0));
  EXPECT_TRUE(n.a->getInputCP(0)->aliasLocked);
}

}  // namespace ima_transform_group_test
