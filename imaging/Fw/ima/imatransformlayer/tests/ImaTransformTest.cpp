// The transform node: labels, connection-point lists, lazy set-up and its
// status, invalidation, copies, render clones and thread hooks.
#include <gtest/gtest.h>

#include <cstdio>

#include "ImaStreamData.h"
#include "TransformTestKit.h"
#include "declareAttribute.h"
#include "setAttributeValue.h"

namespace ima_transform_test {

using transform_test_kit::errorText;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

// This hides the kit's function of the same name and fills in the source name that most checks
// here expect. The call inside has to stay qualified, because an unqualified one would find this
// function again and never end.
void expectImaError(const std::function<void()> &call, std::uint32_t code, const std::string &text,
                    const char *file = "ImaTransform") {
  transform_test_kit::expectImaError(call, code, text, file);
}

// Builds the label(class) form in which the error messages refer to a transform.
std::string named(const ImaTransform &t) { return t.label + "(" + t.className() + ")"; }

TEST(ImaTransform, ANewTransformIsLabelledByItsAddressAndSetsUpOnce) {
  DroskSmartPtr<Probe> probe(new Probe());
  char expected[32];
  // The cast to the base comes first because the address of the ImaTransform part can differ from
  // that of the whole object. The format pads with zeros to 8 digits and grows for larger
  // addresses, so the length check below asks for at least 8.
  std::snprintf(expected, sizeof expected, "%08llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(static_cast<ImaTransform *>(probe.get()))));
  EXPECT_EQ(probe->label, expected);
  EXPECT_GE(probe->label.size(), 8u);
  // Construction alone does not run the set-up. The first question about the status does, and the
  // second one reuses the result, so the count stays at 1.
  EXPECT_EQ(probe->setups, 0);
  EXPECT_TRUE(probe->isStatusGood());
  EXPECT_TRUE(probe->isStatusGood());
  EXPECT_EQ(probe->setups, 1);
  EXPECT_STREQ(probe->getClassName(), probe->className());
  EXPECT_EQ(probe->getNumInputs(), 0);
}

TEST(ImaTransform, Labels) {
  DroskSmartPtr<Probe> probe(new Probe());
  // 255 characters is the longest label allowed; 256 is the first length refused.
  probe->setLabel(std::string(255, 'a'));
  EXPECT_EQ(probe->label.size(), 255u);
  const std::string start = std::string("An illegal label was provided to a ") + probe->className() + " transform.  ";
  expectImaError([&] { probe->setLabel(std::string(256, 'b')); }, 13,
                 start + "A transform label cannot contain more than 255 characters.");
  expectImaError([&] { probe->setLabel("say \"hi\""); }, 13, start + "A transform label cannot contain double-quotes.");
  // The label is checked before it is stored, so both refused calls leave the old one in place.
  EXPECT_EQ(probe->label, std::string(255, 'a'));
}

TEST(ImaTransform, PointsByIndexAndName) {
  DroskSmartPtr<Probe> t = makeProbe("T", 2, 1);
  DroskSmartPtr<Probe> other = makeProbe("U", 1, 1);
  EXPECT_EQ(t->getInputCP(1)->name, "in1");
  EXPECT_TRUE(t->hasInputNamed("in1"));
  EXPECT_FALSE(t->hasOutputNamed("in1"));
  EXPECT_EQ(t->findInputIndex("in1"), 1);
  EXPECT_EQ(t->findInputIndex(t->getInputCP(1)), 1);
  EXPECT_EQ(t->findOutputIndex(t->getOutputCP(0)), 0);
  // Points without an owner reach the branch of the messages that cannot name another transform.
  DroskSmartPtr<ImaInputConnectionPoint> orphanIn(new ImaSimpleInputCP<int>("lone"));
  DroskSmartPtr<ImaOutputConnectionPoint> orphanOut(new ImaSimpleOutputCP<int>("lone"));
  const std::string inStart = "The argument of ImaTransform::findInputIndex (called on transform " + named(*t) + ") ";
  const std::string outStart = "The argument of findOutputIndex, called against transform " + named(*t) + " ";
  struct Case {
    std::function<void()> call;
    std::uint32_t code;
    std::string text;
  };
  // The code tells the kind of lookup that failed: 51 for an index out of range, 52 for an unknown
  // name, 53 for a wrong input pointer and 108 for a wrong output pointer. The casts of nullptr
  // pick the overload that takes a point and not a name.
  const Case cases[] = {
      {[&] { t->getInputCP(-1); }, 51, "Transform T does not have an input CP with index -1; there are only 2 connection points"},
      {[&] { t->getInputCP(2); }, 51, "Transform T does not have an input CP with index 2; there are only 2 connection points"},
      {[&] { t->getOutputCP(1); }, 51, "Transform T does not have an output CP with index 1; there are only 1 connection points"},
      {[&] { t->findInputIndex("nope"); }, 52,
       "The argument (string value: nope) of ImaTransform::findInputIndex is not an input connection point of transform " +
           named(*t)},
      {[&] { t->findOutputIndex("nope"); }, 52,
       "String nope (the argument of findOutputIndex) is not the name of an output connection point for transform " +
           named(*t)},
      {[&] { t->findInputIndex(static_cast<const ImaInputConnectionPoint *>(nullptr)); }, 53, inStart + "is a NULL pointer"},
      {[&] { t->findInputIndex(other->getInputCP(0)); }, 53,
       inStart + "does not belong to the transform; it is a pointer to input CP in of transform " + named(*other)},
      {[&] { t->findInputIndex(orphanIn.get()); }, 53,
       inStart + "does not belong to the transform; it is a pointer to input CP lone which does not belong to a transform"},
      {[&] { t->findOutputIndex(static_cast<const ImaOutputConnectionPoint *>(nullptr)); }, 108, outStart + "is a NULL pointer"},
      {[&] { t->findOutputIndex(other->getOutputCP(0)); }, 108,
       outStart + "actually is connection point out of transform " + named(*other)},
      {[&] { t->findOutputIndex(orphanOut.get()); }, 108,
       outStart + "actually is connection point lone which does not belong to a transform"},
  };
  for (const Case &c : cases) expectImaError(c.call, c.code, c.text);
}

TEST(ImaTransform, AddingPointsIsRefusedInOrder) {
  DroskSmartPtr<Probe> t = makeProbe("T", 1, 1);
  DroskSmartPtr<Probe> other = makeProbe("U", 1, 1);
  // Both new points carry names that T already uses, so once the earlier checks have passed they
  // still fail on the name.
  DroskSmartPtr<ImaInputConnectionPoint> in(new ImaSimpleInputCP<int>("in"));
  DroskSmartPtr<ImaOutputConnectionPoint> out(new ImaSimpleOutputCP<int>("out"));
  DroskSmartPtr<ImaInputConnectionPoint> owned(other->getInputCP(0));
  DroskSmartPtr<ImaOutputConnectionPoint> ownedOut(other->getOutputCP(0));
  struct Case {
    std::function<void()> call;
    std::uint32_t code;
    std::string text;
  };
  // The points owned by U are also called in and out, like those of T. They are refused with 111
  // and 112 and not with 52, which shows that ownership is checked before the name.
  const Case cases[] = {
      {[&] { t->addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>()); }, 4,
       "NULL connection point pointer passed to transform T"},
      {[&] { t->addConnectionPoint(owned); }, 111,
       "Cannot add an input connection point (via ImaTransform::addConnectionPoint) to transform " + named(*t) +
           " because the connection point (named in) already belongs to transform " + named(*other)},
      {[&] { t->addConnectionPoint(ownedOut); }, 112,
       "Cannot add an output connection point (via ImaTransform::addConnectionPoint) to transform " + named(*t) +
           " because the connection point (named out) already belongs to transform " + named(*other)},
      {[&] { t->addConnectionPoint(in); }, 52,
       "Cannot add input connection point named in to transform T -- connection point name is already in use by this "
       "transform"},
      {[&] { t->addConnectionPoint(out); }, 52,
       "Cannot add output connection point named out to transform T -- connection point name is already in use by "
       "this transform"},
  };
  for (const Case &c : cases) expectImaError(c.call, c.code, c.text);
  // While the transform renders, the same two points are refused with 110 and 109, although their
  // names are taken as well. The rendering check thus comes before the name check.
  t->setRendering(true);
  expectImaError([&] { t->addConnectionPoint(in); }, 110,
                 "Cannot add an input connection point to transform " + named(*t) +
                     " because it is rendering (call of addConnectionPoint with CP named in)");
  expectImaError([&] { t->addConnectionPoint(out); }, 109,
                 "Cannot add an output connection point to transform " + named(*t) +
                     " because it is rendering (call of addConnectionPoint with CP named out)");
  t->setRendering(false);
  // A refused point leaves no trace: the lists keep their length, and the point still has no owner
  // and could be added elsewhere.
  EXPECT_EQ(t->inputCount(), 1u);
  EXPECT_EQ(t->outputCount(), 1u);
  EXPECT_EQ(in->owner, nullptr);
}

TEST(ImaTransform, RemovingPoints) {
  DroskSmartPtr<Probe> t = makeProbe("T", 2, 1);
  DroskSmartPtr<Probe> other = makeProbe("U", 1, 1);
  DroskSmartPtr<ImaInputConnectionPoint> orphan(new ImaSimpleInputCP<int>("lone"));
  // All bad input points give code 113 and bad output points give 115, so the ending of the text
  // is what tells null, a foreign point and a point without an owner apart.
  const std::string start =
      "In a call of ImaTransform::removeInputConnectionPoint for transform " + named(*t) + " the input connection point ";
  expectImaError([&] { t->removeInputConnectionPoint(static_cast<ImaInputConnectionPoint *>(nullptr)); }, 113,
                 start + "is NULL");
  expectImaError([&] { t->removeInputConnectionPoint(other->getInputCP(0)); }, 113,
                 start + "(named in) is not on the transforms input CP list; the input CP claims to belong to transform " +
                     named(*other));
  expectImaError([&] { t->removeInputConnectionPoint(orphan.get()); }, 113,
                 start + "(named lone) is not on the transforms input CP list; the input CP has no owning transform");
  const std::string outStart = "In a call of ImaTransform::removeOutputConnectionPoint for transform " + named(*t) +
                               " the output connection point ";
  expectImaError([&] { t->removeOutputConnectionPoint(nullptr); }, 115, outStart + "is NULL");
  expectImaError([&] { t->removeOutputConnectionPoint(other->getOutputCP(0)); }, 115,
                 outStart + "(named out) is not on the transforms output CP list; the output CP claims to belong to "
                            "transform " +
                     named(*other));

  // A point that somebody still holds: the warning, and it no longer
  // reaches the transform.
  DroskSmartPtr<ImaInputConnectionPoint> held(t->getInputCP(0));
  // The extra reference in held keeps the point alive after its removal, and that is what sets off
  // the warning.
  testing::internal::CaptureStdout();
  t->removeInputConnectionPoint(held.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Input connection point being removed will be dangling\n");
  EXPECT_EQ(held->owner, nullptr);
  ASSERT_EQ(t->inputCount(), 1u);
  // The list closes up after a removal, so the point that was at index 1 is now at index 0.
  EXPECT_EQ(t->getInputCP(0)->name, "in1");
  testing::internal::CaptureStdout();
  // This removes by index. Nobody else holds the point, so it can go without a warning.
  t->removeInputConnectionPoint(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  DroskSmartPtr<ImaOutputConnectionPoint> heldOut(t->getOutputCP(0));
  testing::internal::CaptureStdout();
  t->removeOutputConnectionPoint(heldOut.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Output connection point being removed will be dangling\n");
  EXPECT_EQ(heldOut->owner, nullptr);
}

TEST(ImaTransform, PointsOutlivingTheirTransformNoLongerReachIt) {
  DroskSmartPtr<ImaInputConnectionPoint> in;
  DroskSmartPtr<ImaOutputConnectionPoint> out;
  {
    DroskSmartPtr<Probe> t = makeProbe("T");
    in = t->getInputCP(0);
    out = t->getOutputCP(0);
  }
  // The transform died with its scope while these references kept the points alive. Their back
  // pointers must be null by then, or a later call would follow them into freed memory.
  EXPECT_EQ(in->owner, nullptr);
  EXPECT_EQ(out->owner, nullptr);
  DroskError status;
  // A point without an owner still answers a question about its status, with error 67.
  EXPECT_EQ(in->getStatusError(status).getCode(), 67u);
}

TEST(ImaTransform, SetUpFailuresBecomeTheStatus) {
  struct Case {
    Probe::Setup setup;
    std::uint32_t code;
    std::string text;  // after the header; empty: check the start only
  };
  DroskSmartPtr<Probe> probe = makeProbe("P", 0, 1);
  const Case cases[] = {
      {Probe::Setup::Throw, 125,
       "SetupTransform in transform " + named(*probe) + " failed with an exception and this message:\n"},
      {Probe::Setup::ThrowOther, 125, "SetupTransform failed with a non-Drosk exception"},
      {Probe::Setup::Bad, 7, "probe is bad"},
      {Probe::Setup::Silent, 100, "There is no status message in transform " + named(*probe)},
  };
  for (const Case &c : cases) {
    probe->setup = c.setup;
    // The reset makes the next status question run the set-up again in the mode just chosen. The
    // counter is cleared as well, so that the check for a single run counts this case alone.
    probe->resetSetup();
    probe->setups = 0;
    EXPECT_FALSE(probe->isStatusGood());
    // A failed set-up still counts as done. This is what keeps later status questions from running
    // it again.
    EXPECT_TRUE(probe->isSetUp());
    DroskError status;
    probe->getStatusError(status);
    EXPECT_EQ(status.getCode(), c.code);
    // When the set-up throws a library error, the status starts with a header naming the transform
    // and goes on with the text of that error. The start is compared and the rest searched for, as
    // whatever stands between them is not fixed here.
    if (c.setup == Probe::Setup::Throw) {
      const std::string text = errorText(status);
      EXPECT_EQ(text.substr(0, c.text.size()), c.text);
      EXPECT_NE(text.find("\nprobe threw"), std::string::npos) << "the set-up's own message follows";
    } else {
      EXPECT_EQ(errorText(status), c.text);
    }
    EXPECT_FALSE(probe->isStatusGood());
    EXPECT_EQ(probe->setups, 1) << "a failed set-up is not retried";
    // The bad status travels with the output's stream data.
    EXPECT_FALSE(probe->getOutputCP(0)->isStatusGood());
    DroskError travelled;
    EXPECT_EQ(probe->getOutputCP(0)->getStatusError(travelled).getCode(), c.code);
  }
}

TEST(ImaTransform, AnAttributeChangeResetsASetUpTransformAndTheGraphBelow) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> below = makeProbe("B");
  below->getInputCP(0)->connect(source->getOutputCP(0));
  declareAttribute<int>("n", 1, source.get());
  source->setup = Probe::Setup::Throw;
  EXPECT_FALSE(source->isStatusGood());
  // The failed status of the source does not make this probe bad; its own set-up succeeds. Asking
  // here also leaves it set up, without which the later check that it was reset would prove
  // nothing.
  EXPECT_TRUE(below->isStatusGood());
  // Never-set-up transforms ignore changes; set-up ones reset themselves.
  DroskSmartPtr<Probe> fresh = makeProbe("F", 0, 1);
  declareAttribute<int>("n", 1, fresh.get());
  // Nobody has asked fresh for its status, so it has nothing to reset, and the change must not
  // start a set-up either.
  setAttributeValue<int>(fresh.get(), "n", 2);
  EXPECT_EQ(fresh->setups, 0);
  // Changing this field alone resets nothing. The attribute change on the next line is what makes
  // the source run its set-up again.
  source->setup = Probe::Setup::Good;
  setAttributeValue<int>(source.get(), "n", 2);
  EXPECT_FALSE(source->isSetUp());
  EXPECT_FALSE(below->isSetUp()) << "the change travelled downstream";
  EXPECT_TRUE(source->isStatusGood());
  // One run failed before the change and one succeeded after it. The reset itself did not run the
  // set-up.
  EXPECT_EQ(source->setups, 2);
}

// A transform whose copy constructor forgets the transform part's.
class CarelessCopy : public ImaTransform {
 public:
  CarelessCopy() = default;
  // The base is built with its default constructor although this is a copy, the mistake that
  // requireCopyConstructed reports by throwing. DroskRefCount can be initialised here because it
  // is a virtual base, which the most derived class has to construct itself.
  CarelessCopy(const CarelessCopy &) : DroskRefCount<DroskMutex>(), ImaTransform() { requireCopyConstructed(); }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new CarelessCopy(*this)); }
  void setupTransform() override { clearStatus(); }
};

TEST(ImaTransform, CopiesCloneThePointsUnconnected) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> t = makeProbe("T", 2, 2);
  // Input 0 is connected so that its copy can be seen to come out unconnected. Caching is switched
  // off on one of the two outputs to show that the setting is copied for each output.
  t->getInputCP(0)->connect(source->getOutputCP(0));
  t->getOutputCP(1)->setCaching(false);
  t->metadataModeOverride = 3;
  t->metadataModeOverrideSet = true;
  DroskSmartPtr<ImaTransform> copy = t->clone();
  EXPECT_EQ(copy->label, "T");
  EXPECT_EQ(copy->metadataModeOverride, 3);
  EXPECT_TRUE(copy->metadataModeOverrideSet);
  ASSERT_EQ(copy->inputCount(), 2u);
  ASSERT_EQ(copy->outputCount(), 2u);
  EXPECT_EQ(copy->getInputCP(0)->name, "in");
  EXPECT_EQ(copy->getInputCP(0)->owner, copy.get());
  EXPECT_TRUE(copy->getInputCP(0)->isInput);
  EXPECT_EQ(copy->getInputCP(0)->getConnectedOutput(false), nullptr);
  // The copy has stream data of its own, so values and caching counts are not shared with the
  // original.
  EXPECT_NE(copy->getOutputCP(0)->streamData, t->getOutputCP(0)->streamData);
  EXPECT_TRUE(copy->getOutputCP(0)->caching);
  EXPECT_FALSE(copy->getOutputCP(1)->caching);
  // An output that caches counts as one caching request on its own stream data. With nothing
  // connected to the copy, the counts are 0 for the output that does not cache and 1 for the one
  // that does.
  EXPECT_EQ(copy->getOutputCP(1)->streamData->cachingRequests, 0);
  EXPECT_EQ(copy->getOutputCP(0)->streamData->cachingRequests, 1);
  DroskSmartPtr<CarelessCopy> careless(new CarelessCopy());
  expectImaError([&] { careless->clone(); }, 117,
                 "The ImaTransform derivative's copy constructor did not initialize it's ImaTransform part via the "
                 "ImaTransform copy constructor.");
}

TEST(ImaTransform, ADiamondIsClonedOnceForARender) {
  transform_test_kit::Diamond diamond;
  DroskSmartPtr<Probe> &s = diamond.s;
  DroskSmartPtr<Probe> &a = diamond.a;
  DroskSmartPtr<Probe> &b = diamond.b;
  DroskSmartPtr<Probe> &c = diamond.c;
  // The clone of the wanted output is connected to an input supplied by the caller. This probe
  // offers one, and the cloned graph is then walked upwards from it.
  DroskSmartPtr<Probe> sinkClone = makeProbe("sink", 1, 0);
  c->cloneForRender("out", sinkClone->getInputCP(0), nullptr);
  ImaTransform *cc = sinkClone->getInputCP(0)->getConnectedOutput(false)->owner;
  ASSERT_NE(cc, c.get());
  // The original remembers its clone. S is reached twice, through A and through B, and the second
  // visit has to find the clone made by the first, or the diamond would come apart into two
  // branches.
  EXPECT_EQ(cc, c->getRenderClone());
  EXPECT_EQ(cc->label, "C");
  ImaTransform *ac = cc->getInputCP(0)->getConnectedOutput(false)->owner;
  ImaTransform *bc = cc->getInputCP(1)->getConnectedOutput(false)->owner;
  EXPECT_EQ(ac, a->getRenderClone());
  EXPECT_EQ(bc, b->getRenderClone());
  ImaTransform *sc = ac->getInputCP(0)->getConnectedOutput(false)->owner;
  EXPECT_EQ(sc, bc->getInputCP(0)->getConnectedOutput(false)->owner) << "S cloned once";
  EXPECT_EQ(sc, s->getRenderClone());
  EXPECT_NE(sc, s.get());
  EXPECT_FALSE(sc->getOutputCP(0)->caching) << "render clones do not cache";
  // The inputs of the clones of A and B make one request each. The output adds none of its own, as
  // its caching is off.
  EXPECT_EQ(sc->getOutputCP(0)->streamData->cachingRequests, 2) << "only the two clone inputs ask";
  EXPECT_EQ(s->getOutputCP(0)->inputs.size(), 2u) << "the original graph is untouched";
  // Clearing starts at C and works up through the inputs, the way the cloning went. A pointer left
  // behind would still tie an original to the clone of this render.
  c->clearClonePtr(nullptr);
  for (ImaTransform *t : {static_cast<ImaTransform *>(s.get()), static_cast<ImaTransform *>(a.get()),
                          static_cast<ImaTransform *>(b.get()), static_cast<ImaTransform *>(c.get())})
    EXPECT_EQ(t->getRenderClone(), nullptr) << t->label;
}

TEST(ImaTransform, ThreadHooksReachTheWholeGraphAndTheListInOrder) {
  std::vector<std::string> log;
  transform_test_kit::Chain chain;
  for (Probe *p : {chain.s.get(), chain.a.get(), chain.b.get()}) p->log = &log;
  ImaTransform::ThreadList list;
  // The call starts in the middle of the chain and still collects S above and B below. The list
  // comes out with sources first.
  ImaTransform::callThreadStarting(chain.a.get(), 7, true, list);
  std::vector<std::string> labels;
  for (ImaTransform *t : list) labels.push_back(t->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"S", "A", "B"}));
  // This call gets no transform to start from and works from the list alone, so it needs the one
  // filled by callThreadStarting. The hooks run in list order, and the log holds nothing from the
  // starting call.
  ImaTransform::callThreadFinished(7, true, list);
  EXPECT_EQ(log, (std::vector<std::string>{"end S", "end A", "end B"}));
}

}  // namespace ima_transform_test
