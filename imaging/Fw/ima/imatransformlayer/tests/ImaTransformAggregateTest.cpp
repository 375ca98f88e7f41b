// Aggregates: membership by connected component, aliases and their
// errors, status, copies and render clones through the aliases.
#include <gtest/gtest.h>

#include <functional>

#include "ImaRenderContext.h"
#include "ImaTransformAggregate.h"
#include "ImaTransformGroup.h"
#include "TransformTestKit.h"

namespace ima_transform_aggregate_test {

using transform_test_kit::errorText;
using transform_test_kit::expectImaError;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;
using Aggregate = DroskSmartPtr<ImaTransformAggregate>;

// Small graphs of probes are put into aggregates to check who becomes a member, how alias points
// tie members to the outside, and what is refused with which code and text. Wrapped supplies the
// usual graph, a source, a group with one member and a reader, and the tests alter it step by
// step. Status, render clones and rendering are then followed through the same aliases. Many steps
// build on the state left by the step before, so their order matters.
Aggregate makeAggregate(const std::string &label) {
  Aggregate aggregate(new ImaTransformAggregate());
  aggregate->setLabel(label);
  return aggregate;
}

// Makes a second smart pointer from the raw address while the caller's pointer still holds the
// probe, which relies on the reference count being kept in the object itself.
DroskSmartPtr<ImaTransform> held(const DroskSmartPtr<Probe> &probe) { return DroskSmartPtr<ImaTransform>(probe.get()); }

// S outside feeding input alias "in" of G, whose member M feeds output
// alias "out", read by D outside.
struct Wrapped {
  // M is added while it has no connections, so it joins alone. The aliases come before the
  // connect() calls because point 0 on either side of the group exists only once an alias has made
  // it.
  Wrapped() {
    group->setLabel("G");
    group->add(held(m), true);
    group->aliasInput(m->getInputCP(0), "in");
    group->aliasOutput(m->getOutputCP(0), "out");
    group->connect(0, held(s), 0);
    d->connect(0, DroskSmartPtr<ImaTransform>(group.get()), 0);
  }
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> m = makeProbe("M");
  DroskSmartPtr<Probe> d = makeProbe("D", 1, 0);
  DroskSmartPtr<ImaTransformGroup> group{new ImaTransformGroup()};
};

TEST(ImaTransformAggregate, MembershipIsByConnectedComponent) {
  transform_test_kit::Chain chain;
  const Aggregate aggregate = makeAggregate("G");
  // Only A is named, yet S and B come along because they are connected to it.
  aggregate->add(held(chain.a), true);
  ASSERT_EQ(aggregate->memberCount(), 3u);
  for (ImaTransform *t : {static_cast<ImaTransform *>(chain.s.get()), static_cast<ImaTransform *>(chain.a.get()),
                          static_cast<ImaTransform *>(chain.b.get())})
    EXPECT_EQ(t->aggregate, aggregate.get()) << t->label;
  EXPECT_EQ(aggregate->getTransform("B").get(), chain.b.get());
  aggregate->add(held(chain.b), true);
  EXPECT_EQ(aggregate->memberCount(), 3u) << "a member is left alone";
  // Moved as a whole into another aggregate.
  const Aggregate other = makeAggregate("H");
  // Naming B moves the whole chain: G drops from 3 members to 0 and H gets all 3.
  other->add(held(chain.b), true);
  EXPECT_EQ(aggregate->memberCount(), 0u);
  EXPECT_EQ(other->memberCount(), 3u);
  EXPECT_EQ(chain.s->aggregate, other.get());
  // Removal also works on the component, so taking out S frees A and B as well.
  other->remove(held(chain.s), true);
  EXPECT_EQ(other->memberCount(), 0u);
  EXPECT_EQ(chain.a->aggregate, nullptr);
}

TEST(ImaTransformAggregate, MembershipRefusals) {
  Wrapped w;
  const Aggregate other = makeAggregate("H");
  // D reads an output of G: G is in D's component.
  expectImaError([&] { w.group->add(held(w.d), true); }, 64,
                 "An aggregate was directly or indirectly connected to a transform which was to be added to it");
  // The refusal comes before any membership changes: D still has no aggregate and the group still
  // has just M.
  EXPECT_EQ(w.d->aggregate, nullptr);
  EXPECT_EQ(w.group->memberCount(), 1u);
  expectImaError([&] { w.group->add(DroskSmartPtr<ImaTransform>(), true); }, 4,
                 "null pointer passed to ImaTransformAggregate::add");
  // Unlike add(), remove() accepts a null pointer and does nothing.
  w.group->remove(DroskSmartPtr<ImaTransform>(), true);
  expectImaError([&] { other->remove(held(w.m), true); }, 66, "Transform to be removed not a member of receiver");
  // While M is marked as rendering, it can neither leave its group nor be moved to another
  // aggregate; both attempts give code 8 and M stays where it was.
  w.m->setRendering(true);
  const std::string rendering = "Attempt to\tchange aggregation for a transform while it is actively rendering";
  expectImaError([&] { w.group->remove(held(w.m), true); }, 8, rendering);
  expectImaError([&] { other->add(held(w.m), true); }, 8, rendering);
  w.m->setRendering(false);
  EXPECT_EQ(w.m->aggregate, w.group.get());
  // With one member the only valid index is 0, so 1 tests just past the end and -1 just below the
  // start.
  for (std::int32_t index : {1, -1})
    expectImaError([&] { w.group->getMember(index); }, 7, "Bad index into aggregate");
  expectImaError([&] { w.group->getTransform("X"); }, 605,
                 "The transform aggregate labeled \"G\" does not contain a transform labeled \"X\" -- getTransform( ) "
                 "failed.");
}

TEST(ImaTransformAggregate, RemovingAllKeepsOnlyTheAliasesUsedOutside) {
  for (const bool prune : {false, true}) {
    Wrapped w;
    // A second alias of the same output of M. Nothing outside reads it, which makes it a candidate
    // for pruning, unlike "out".
    w.group->aliasOutput(w.m->getOutputCP(0), "spare");
    const DroskSmartPtr<Probe> other = makeProbe("N", 1, 0);
    w.group->add(held(other), true);
    // This input alias feeds N but has no source outside, the counterpart of "spare" on the input
    // side.
    w.group->aliasInput(other->getInputCP(0), "unused");
    w.group->removeAll(prune);
    // With or without pruning, the members are released, their links to the alias points are cut
    // and the lock on M's input is lifted.
    EXPECT_EQ(w.group->memberCount(), 0u);
    EXPECT_EQ(w.m->aggregate, nullptr);
    EXPECT_EQ(w.m->getInputCP(0)->connectedOutput, nullptr);
    EXPECT_FALSE(w.m->getInputCP(0)->aliasLocked);
    EXPECT_TRUE(w.m->getOutputCP(0)->inputs.empty());
    // Without pruning the alias points themselves survive: "in" and "unused", "out" and "spare".
    if (!prune) {
      EXPECT_EQ(w.group->inputCount(), 2u);
      EXPECT_EQ(w.group->outputCount(), 2u);
      continue;
    }
    // With pruning, "in" stays because S feeds it and "out" because D reads it; "unused" and
    // "spare" are dropped.
    ASSERT_EQ(w.group->inputCount(), 1u) << "fed from outside";
    EXPECT_EQ(w.group->getInputCP(0)->name, "in");
    ASSERT_EQ(w.group->outputCount(), 1u) << "read from outside";
    EXPECT_EQ(w.group->getOutputCP(0)->name, "out");
  }
}

TEST(ImaTransformAggregate, MovingAMemberUnaliasesItInTheOldAggregate) {
  Wrapped w;
  const Aggregate other = makeAggregate("H");
  // Joining H takes M out of G first, which must also undo M's aliases there; otherwise G's points
  // would still be wired to a transform that is no longer its member.
  other->add(held(w.m), true);
  EXPECT_EQ(w.group->memberCount(), 0u);
  EXPECT_EQ(w.m->getInputCP(0)->connectedOutput, nullptr);
  EXPECT_FALSE(w.m->getInputCP(0)->aliasLocked);
  EXPECT_EQ(w.m->getOutputCP(0)->inputs.size(), 0u);
  EXPECT_EQ(w.group->inputCount(), 1u) << "still fed from outside";
  EXPECT_EQ(w.group->outputCount(), 1u) << "still read from outside";
}

TEST(ImaTransformAggregate, InputAliasesAreSharedAndPrunedWhenUnused) {
  const Aggregate aggregate = makeAggregate("G");
  const DroskSmartPtr<Probe> first = makeProbe("A", 1, 0);
  const DroskSmartPtr<Probe> second = makeProbe("B", 1, 0);
  aggregate->add(held(first), true);
  aggregate->add(held(second), true);
  aggregate->aliasInput(first->getInputCP(0), "in");
  // The name is already in use, so this joins the existing alias instead of making a second one:
  // one input on the aggregate, two member inputs behind it.
  aggregate->aliasInput(second->getInputCP(0), "in");
  ASSERT_EQ(aggregate->inputCount(), 1u);
  ImaInputConnectionPoint *alias = aggregate->getInputCP(0);
  EXPECT_EQ(aggregate->getInputAlias(alias).size(), 2u);
  EXPECT_TRUE(first->getInputCP(0)->aliasLocked);
  // An input fed by an alias is locked against a direct disconnect(); it has to be released
  // through unaliasInput(), which also clears the lock.
  expectImaError([&] { first->getInputCP(0)->disconnect(); }, 60,
                 "Input connection point named \"in\" or its owner transform was not in a state where disconnect() is "
                 "allowed");
  // Pruning is asked for, but the alias goes only when no member input is left behind it and
  // nothing outside feeds it.
  aggregate->unaliasInput(first->getInputCP(0), true);
  EXPECT_EQ(aggregate->inputCount(), 1u) << "B still uses it";
  EXPECT_FALSE(first->getInputCP(0)->aliasLocked);
  // Fed from outside, the alias stays when its last member leaves it.
  const DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  aggregate->connect(0, held(source), 0);
  aggregate->unaliasInput(second->getInputCP(0), true);
  EXPECT_EQ(aggregate->inputCount(), 1u);
  // With the outside source gone, nothing protects the alias any more, so the next pruning call
  // can remove it.
  aggregate->getInputCP(0)->disconnect();
  // Here the alias is chosen by its index rather than its name, reusing the point that was left
  // without members.
  aggregate->aliasInput(second->getInputCP(0), 0);
  aggregate->unaliasInput(second->getInputCP(0), true);
  EXPECT_EQ(aggregate->inputCount(), 0u);
}

TEST(ImaTransformAggregate, AnOutputAliasIsFedByOneMemberOutput) {
  const Aggregate aggregate = makeAggregate("G");
  const DroskSmartPtr<Probe> first = makeProbe("A", 0, 1);
  const DroskSmartPtr<Probe> second = makeProbe("B", 0, 1);
  aggregate->add(held(first), true);
  aggregate->add(held(second), true);
  aggregate->aliasOutput(first->getOutputCP(0), "out");
  // Reusing the name of an output alias replaces its source, where an input alias would gain a
  // further member: B's output takes over and A's output loses its reader.
  aggregate->aliasOutput(second->getOutputCP(0), "out");
  ASSERT_EQ(aggregate->outputCount(), 1u);
  ImaOutputConnectionPoint *alias = aggregate->getOutputCP(0);
  EXPECT_EQ(aggregate->getOutputAlias(alias), second->getOutputCP(0));
  EXPECT_TRUE(first->getOutputCP(0)->inputs.empty());
  ImaTransform *owner = nullptr;
  // Resolving follows the alias to the real output and reports the transform that owns it through
  // the last argument.
  EXPECT_EQ(aggregate->resolveOutputAlias(alias, false, owner), second->getOutputCP(0));
  EXPECT_EQ(owner, second.get());
  // The aggregate's own alias point is passed here, whereas unaliasInput() takes the member's
  // input. Nothing outside reads the alias, so pruning removes it.
  aggregate->unaliasOutput(alias, true);
  EXPECT_EQ(aggregate->outputCount(), 0u);
}

TEST(ImaTransformAggregate, AliasErrors) {
  Wrapped w;
  ImaTransformGroup &g = *w.group;
  // X stays outside the group and serves the ownership errors; F becomes a member with no alias
  // and serves the errors about missing ones.
  const DroskSmartPtr<Probe> stranger = makeProbe("X");
  const DroskSmartPtr<Probe> free = makeProbe("F");
  g.add(held(free), true);
  ImaInputConnectionPoint *inAlias = g.getInputCP(0);
  ImaOutputConnectionPoint *outAlias = g.getOutputCP(0);
  // Ordinary points added after the aliases, so they sit at index 1 on either side: they belong to
  // the group but are not aliases.
  g.addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("plain")));
  g.addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<int>("plainOut")));
  ImaOutputConnectionPoint *plainOut = g.getOutputCP(1);
  // A point that was never added to a transform, for the error about a missing owner.
  ImaSimpleInputCP<int> orphan("orphan");
  struct Case {
    std::function<void()> call;
    std::uint32_t code;
    std::string text;
  };
  // An alias point is both an input and an output point, so a cross cast can hand the group's
  // input alias to a call that wants an output, and the reverse. Such a call compiles and passes
  // the null check, and is refused with 62 because the point is on the wrong side of its owner.
  const Case cases[] = {
      {[&] { g.aliasInput(nullptr, "in"); }, 53, "Null pointer passed to ImaTransformAggregate::aliasInput"},
      {[&] { g.aliasInput(free->getInputCP(0), 1); }, 3,
       "The second argument of aliasInput does not correspond to an alias"},
      {[&] { g.aliasOutput(nullptr, "out"); }, 53, "Null pointer passed to ImaTransformAggregate::aliasOutput"},
      {[&] { g.aliasOutput(free->getOutputCP(0), 1); }, 3,
       "The second argument of aliasOutput does not correspond to an alias"},
      {[&] { g.unaliasInput(nullptr, true); }, 53, "Null pointer passed to ImaTransformAggregate::unaliasInput"},
      {[&] { g.unaliasInput(&orphan, true); }, 4, "Connection point has no owner transform"},
      {[&] { g.unaliasInput(stranger->getInputCP(0), true); }, 65,
       "Connection point owner is not a member of this aggregate"},
      {[&] { g.unaliasInput(free->getInputCP(0), true); }, 58, "Specified input connection point is not connected"},
      {[&] { g.unaliasInput(g.getInputCP(1), true); }, 62,
       "Input connection point passed to unaliasInput is not really an input on its owner transform"},
      {[&] { g.unaliasOutput(nullptr, true); }, 53, "Null pointer passed to ImaTransformAggregate::unaliasOutput"},
      {[&] { g.unaliasOutput(stranger->getOutputCP(0), true); }, 65,
       "This aggregate does not own the specified output cp"},
      {[&] { g.unaliasOutput(dynamic_cast<ImaOutputConnectionPoint *>(inAlias), true); }, 62,
       "Connection point is not really an output connection point of this aggregate"},
      {[&] { g.unaliasOutput(plainOut, true); }, 56,
       "The connection point passed to ImaTransformAggregate::unaliasOuptut is not a valid alias connection point"},
      {[&] { g.getInputAlias(nullptr); }, 53, "Null pointer passed to ImaTransformAggregate::getInputAlias"},
      {[&] { g.getInputAlias(stranger->getInputCP(0)); }, 55, "Specified connection point is owned by someone else"},
      {[&] { g.getInputAlias(dynamic_cast<ImaInputConnectionPoint *>(outAlias)); }, 62,
       "Specified connection point is not really an input connection point of its owner transform"},
      {[&] { g.getInputAlias(g.getInputCP(1)); }, 56, "Specified connection point is not a valid alias cp"},
      {[&] { g.getOutputAlias(nullptr); }, 53, "Null pointer passed to ImaTransformAggregate::getOutputAlias"},
      {[&] { g.getOutputAlias(stranger->getOutputCP(0)); }, 55, "Specified connection point is owned by someone else"},
      {[&] { g.getOutputAlias(dynamic_cast<ImaOutputConnectionPoint *>(inAlias)); }, 62,
       "Specified connection point is not really an output connection point of its owner transform"},
      {[&] { g.getOutputAlias(plainOut); }, 56, "Specified connection point is not a valid alias cp"},
  };
  // The rows share one graph and run in order, so each refusal must leave it as it was or later
  // rows would meet a different state.
  for (const Case &c : cases) expectImaError(c.call, c.code, c.text);
  ImaTransform *owner = nullptr;
  // resolveOutputAlias() has codes of its own: null gives 4 here, where the alias calls above give
  // 53, and a foreign point gives 65, where getOutputAlias() gives 55.
  const Case resolving[] = {
      {[&] { g.resolveOutputAlias(nullptr, false, owner); }, 4, "NULL output cp"},
      {[&] { g.resolveOutputAlias(stranger->getOutputCP(0), false, owner); }, 65,
       "aggregate does not own the specified cp"},
      {[&] { g.resolveOutputAlias(plainOut, false, owner); }, 56, "Attempt to traverse alias which isn't an alias"},
  };
  for (const Case &c : resolving) expectImaError(c.call, c.code, c.text);
  // Without pruning the alias point remains but loses its source, which is the one state that
  // leads to code 57.
  g.unaliasOutput(outAlias, false);
  expectImaError([&] { g.resolveOutputAlias(outAlias, false, owner); }, 57,
                 "Alias connection point is not connected on left");
  // Nothing of the graph changed on the way, but what the last lines undid.
  EXPECT_EQ(w.m->getInputCP(0)->connectedOutput, dynamic_cast<ImaOutputConnectionPoint *>(inAlias));
  EXPECT_EQ(g.memberCount(), 2u);
}

TEST(ImaTransformAggregate, AggregateRequestsThatWouldComputeAreRefused) {
  Wrapped w;
  // Null arguments are enough, since the refusal comes before they matter.
  const std::pair<std::function<void()>, const char *> refused[] = {
      {[&] { w.group->computeData(nullptr, nullptr); }, "computeData"},
      {[&] { w.group->determineOp(ImaTileId(0, 0), 0); }, "determineOp"},
      {[&] { w.group->genRect(DroskSmartPtr<ImaRectBuffer>(), DroskSmartPtr<ImaImageRequestDesc>()); }, "genRect"},
      {[&] { w.group->genTile(DroskSmartPtr<ImaTile>(), DroskSmartPtr<ImaImageRequestDesc>()); }, "genTile"},
  };
  for (const auto &r : refused)
    expectImaError(r.first, 3, std::string("ImaTransformAggregate::") + r.second + "( ) should never be called");
}

TEST(ImaTransformAggregate, StatusIsThatOfWhatItDelivers) {
  Wrapped w;
  EXPECT_TRUE(w.group->isStatusGood());
  const DroskSmartPtr<Probe> other = makeProbe("N", 0, 1);
  w.group->add(held(other), true);
  w.group->aliasOutput(other->getOutputCP(0), "second");
  other->setup = Probe::Setup::Bad;
  // Setting the probe's field tells nobody, and the group has already worked out its status above.
  // Both the member and the group are invalidated so that the next query looks again.
  other->invalidate(true);
  w.group->invalidate(true);
  EXPECT_TRUE(w.group->isStatusGood()) << "one good output is enough";
  // Now the outputs behind "out" and "second" are both bad, so no good output is left and the
  // group turns bad.
  w.m->setup = Probe::Setup::Bad;
  w.m->invalidate(true);
  w.group->invalidate(true);
  EXPECT_FALSE(w.group->isStatusGood());
  DroskError status;
  // Both aliases are bad, yet the error names "second", the later one. Its text is a line for the
  // alias followed by the message of the member's output.
  EXPECT_EQ(w.group->getStatusError(status).getCode(), 123u);
  DroskError last;
  other->getOutputCP(0)->getStatusError(last);
  const std::string cls = w.group->className();
  EXPECT_EQ(errorText(status), "Bad status for outgoing alias second on G(" + cls + ")\n" + last.getMessage());
  // An alias fed by nothing.
  w.group->unaliasOutput(w.group->getOutputCP(1), false);
  // The point "second" still exists but has no source, so the error changes from 123 to 57 while
  // "out" stays bad through M.
  w.group->invalidate(true);
  EXPECT_FALSE(w.group->isStatusGood());
  EXPECT_EQ(w.group->getStatusError(status).getCode(), 57u);
  EXPECT_EQ(errorText(status), "No input connection for outgoing alias second on G(" + cls + ")");
}

TEST(ImaTransformAggregate, WithOnlyInputsTheEndsOfItsPathsGiveTheStatus) {
  const Aggregate aggregate = makeAggregate("G");
  const DroskSmartPtr<Probe> middle = makeProbe("M");
  const DroskSmartPtr<Probe> end = makeProbe("E", 1, 0);
  end->connect(0, held(middle), 0);
  // Adding E brings M in through their connection. No output is aliased, so E, where the path from
  // "in" ends, decides the status.
  aggregate->add(held(end), true);
  aggregate->aliasInput(middle->getInputCP(0), "in");
  EXPECT_TRUE(aggregate->isStatusGood());
  end->setup = Probe::Setup::Bad;
  end->invalidate(true);
  aggregate->invalidate(true);
  EXPECT_FALSE(aggregate->isStatusGood());
  DroskError status, endStatus;
  aggregate->getStatusError(status);
  end->getStatusError(endStatus);
  EXPECT_EQ(status.getCode(), 123u);
  // With no output alias to name, the first line names the aggregate itself, and E's own message
  // follows.
  EXPECT_EQ(errorText(status),
            "Bad status for transform G(" + std::string(aggregate->className()) + ")\n" + endStatus.getMessage());
  EXPECT_TRUE(makeAggregate("E")->isStatusGood()) << "nothing at all is good";
}

TEST(ImaTransformAggregate, ARenderCloneLeavesTheAggregateOut) {
  Wrapped w;
  // A pass-through beside the member.
  ImaOutputConnectionPoint *through = w.group->addOutputCP(
      DroskSmartPtr<ImaOutputConnectionPoint>(w.group->getOutputCP(0)->createAlias("through")));
  // An output alias can also act as an input point, so it is connected to the group's input alias:
  // "through" hands on what S delivers without passing M.
  dynamic_cast<ImaInputConnectionPoint &>(*through).connect(
      dynamic_cast<ImaOutputConnectionPoint *>(w.group->getInputCP(0)));
  const DroskSmartPtr<Probe> sink = makeProbe("sink", 2, 0);
  w.group->cloneForRender("out", sink->getInputCP(0), sink.get());
  // The second request meets S again by another path and must use the clone made by the first, or
  // the sink would read two separate copies of one source.
  w.group->cloneForRender("through", sink->getInputCP(1), sink.get());
  ImaTransform *memberClone = sink->getInputCP(0)->connectedOutput->owner;
  EXPECT_EQ(memberClone, w.m->getRenderClone());
  EXPECT_EQ(memberClone->label, "M");
  // The clone of M belongs to no aggregate and reads the clone of S directly, so neither the group
  // nor its alias points appear in the render graph.
  EXPECT_EQ(memberClone->aggregate, nullptr);
  ImaTransform *sourceClone = memberClone->getInputCP(0)->connectedOutput->owner;
  EXPECT_EQ(sourceClone, w.s->getRenderClone());
  EXPECT_EQ(sink->getInputCP(1)->connectedOutput->owner, sourceClone) << "straight to the producer outside";
  // Called with the same transform that asked for the clones; one call on the group reaches back
  // to both M and S.
  w.group->clearClonePtr(sink.get());
  EXPECT_EQ(w.m->getRenderClone(), nullptr);
  EXPECT_EQ(w.s->getRenderClone(), nullptr);
  // Both calls need to know the calling transform, so a null one is refused with code 4.
  expectImaError([&] { w.group->cloneForRender("out", sink->getInputCP(0), nullptr); }, 4,
                 "Transform which called cloneForRender( ) did not supply a pointer to itself");
  expectImaError([&] { w.group->clearClonePtr(nullptr); }, 4,
                 "Transform which called clearClonePtr( ) did not supply a pointer to itself");
}

TEST(ImaTransformAggregate, RenderingReachesTheMembersThroughTheAliases) {
  Wrapped w;
  const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  // Only D is told to start; the call travels upstream through "out" to M and through "in" to S,
  // and marks the group on the way.
  w.d->preRender(context);
  EXPECT_TRUE(w.group->isRendering());
  EXPECT_TRUE(w.m->isRendering());
  EXPECT_TRUE(w.s->isRendering());
  // A transform that is rendering keeps to its context, so a different one is refused with code 8.
  // The refused call leaves nothing to undo: the single postRender() below still ends rendering
  // everywhere.
  const DroskSmartPtr<ImaRenderContext> another(new ImaRenderContext());
  expectImaError([&] { w.group->preRender(another); }, 8,
                 "preRender() called with different render context when transform thinks it is already rendering");
  w.d->postRender();
  EXPECT_FALSE(w.group->isRendering());
  EXPECT_FALSE(w.m->isRendering());
  EXPECT_FALSE(w.s->isRendering());
}

TEST(ImaTransformAggregate, AMemberChangeReachesTheAggregate) {
  class Watching : public ImaTransformAggregate {
   public:
    void memberChanged(ImaTransform *member) override { changed.push_back(member->label); }
    std::vector<std::string> changed;
  };
  const DroskSmartPtr<Watching> aggregate(new Watching());
  const DroskSmartPtr<Probe> member = makeProbe("M", 1, 1);
  aggregate->add(held(member), true);
  member->ensureSetUp();
  member->inputChanged(member->getInputCP(0), true);
  // The comparison is with the whole vector, so the aggregate must have been told exactly once,
  // and about M.
  EXPECT_EQ(aggregate->changed, std::vector<std::string>{"M"});
}

}  // namespace ima_transform_aggregate_test
