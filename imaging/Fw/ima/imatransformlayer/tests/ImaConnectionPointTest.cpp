// Connection points: connect and its refusals, disconnect, fan-out, change
// notices, status questions, caching requests and aliases.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ImaAliasCP.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleAliasCP.h"
#include "failing_allocations.h"
#include "ImaStreamData.h"
#include "TransformTestKit.h"

namespace ima_connection_point_test {

using transform_test_kit::errorText;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

// Builds the label(class name) form in which the status and removeConnection() errors name a
// transform.
std::string named(const ImaTransform &t) { return t.label + "(" + t.className() + ")"; }

// An alias is both an input and an output point, so the pointer type handed to
// addConnectionPoint() decides which role it takes in its owner. Here it becomes an input of the
// owner.
ImaInputConnectionPoint *addAliasAsInput(Probe &owner, const std::string &name) {
  return owner.addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleAliasCP<int>(name)));
}

// The counterpart for an output role. It returns the alias type itself, because the tests use both
// faces: connect() on its input side and being connected to on its output side. The raw pointer
// relies on the owner keeping the point alive.
ImaSimpleAliasCP<int> *addAliasAsOutput(Probe &owner, const std::string &name) {
  auto *alias = new ImaSimpleAliasCP<int>(name);
  owner.addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(alias));
  return alias;
}

// A graph in which every refusal of connect can be tried: top-level
// transforms A (source) and B, an aggregate G with members M and N, and a
// transform X in another aggregate H.
struct Wiring {
  // Runs after all transforms exist, then adds the aliases and makes the one connection, A to B,
  // that each refused call must leave standing.
  Wiring() {
    for (Probe *p : {a.get(), b.get(), g.get(), m.get(), n.get(), x.get(), h.get()}) p->log = &log;
    m->aggregate = g.get();
    n->aggregate = g.get();
    x->aggregate = h.get();
    gIn = addAliasAsInput(*g, "gin");
    gOut = addAliasAsOutput(*g, "gout");
    mOutAlias = addAliasAsOutput(*m, "mout alias");
    mInAlias = addAliasAsInput(*m, "min alias");
    b->getInputCP(0)->connect(a->getOutputCP(0));
    // Connecting B has already sent it a notice. Clearing the log here lets the cases demand an
    // empty one.
    log.clear();
  }
  ImaInputConnectionPoint *bIn() const { return b->getInputCP(0); }

  // Declared ahead of the transforms that point to it, so it is destroyed after them and a notice
  // sent during tear-down still has a log to go to.
  std::vector<std::string> log;
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B");
  DroskSmartPtr<Probe> g = makeProbe("G", 0, 0);
  DroskSmartPtr<Probe> m = makeProbe("M");
  DroskSmartPtr<Probe> n = makeProbe("N");
  DroskSmartPtr<Probe> x = makeProbe("X");
  DroskSmartPtr<Probe> h = makeProbe("H", 0, 0);
  // These four are plain pointers into points owned by G and M, filled in by the constructor body.
  ImaInputConnectionPoint *gIn;
  ImaSimpleAliasCP<int> *gOut;
  ImaSimpleAliasCP<int> *mOutAlias;
  ImaInputConnectionPoint *mInAlias;
};

// Starts with the quote that closes the last transform label, so the texts using it stop right
// after the label.
const std::string kRejected = "\" has been rejected.";

// Each case gets its own Wiring, is put into a state by prepare and makes one connect() that must
// throw. The state read before the call is then compared with the state after it: link, stream
// data, A's list of inputs, caching requests and notices.
TEST(ImaInputConnectionPoint, EveryRefusalOfConnectLeavesTheGraphAndSendsNoNotice) {
  struct Case {
    const char *what;
    std::function<void(Wiring &)> prepare;
    std::function<void(Wiring &)> call;
    // The codes group the refusals: 4 for a null or ownerless output, 59 for a locked or rendering
    // input, 50 for differing data types, 68 for a shared owner, 61 for different aggregates and
    // 62 for a point in the wrong role.
    std::uint32_t code;
    // The whole message is compared, spacing included, so a change of wording in connect() has to
    // be made here as well.
    std::function<std::string(Wiring &)> text;
  };
  const auto nothing = [](Wiring &) {};
  const Case cases[] = {
      {"null output", nothing, [](Wiring &w) { w.bIn()->connect(nullptr); }, 4,
       [](Wiring &) { return std::string("NULL connection point passed to connect() against \"in\" of transform \"B\""); }},
      {"alias locked", [](Wiring &w) { w.bIn()->aliasLocked = true; },
       [](Wiring &w) { w.bIn()->connect(w.x->getOutputCP(0)); }, 59,
       [](Wiring &) { return std::string("Cannot change connection information for cp named \"in\" of transform \"B\""); }},
      {"rendering", [](Wiring &w) { w.b->setRendering(true); },
       [](Wiring &w) { w.bIn()->connect(w.a->getOutputCP(0)); }, 59,
       [](Wiring &) { return std::string("Cannot change connection information for cp named \"in\" of transform \"B\""); }},
      {"incompatible", nothing,
       [](Wiring &w) {
         // Owned by A as a second output, so the missing-owner refusal cannot apply and the data
         // type is what stops the connection. A's first output, which B is connected to, keeps its
         // index.
         DroskSmartPtr<ImaOutputConnectionPoint> real(new ImaSimpleOutputCP<double>("real"));
         w.a->addConnectionPoint(real);
         w.bIn()->connect(real.get());
       },
       50,
       [](Wiring &) {
         // The names typeid gives differ between compilers, so the expected text asks for them
         // instead of spelling them out.
         return std::string("Input connection point named \"in\" whose data type is \"") + typeid(int).name() +
                "\" is not compatible with output connection point \"real\" whose data type is \"" +
                typeid(double).name() + "\"";
       }},
      {"output without owner", nothing,
       [](Wiring &w) {
         // Never added to a transform. It is destroyed when the exception leaves this lambda, so
         // the input must not have kept a pointer to it.
         DroskSmartPtr<ImaOutputConnectionPoint> lone(new ImaSimpleOutputCP<int>("lone"));
         w.bIn()->connect(lone.get());
       },
       4, [](Wiring &) { return std::string("Output connection point named \"lone\" has no owner transform"); }},
      {"same owner", nothing, [](Wiring &w) { w.bIn()->connect(w.b->getOutputCP(0)); }, 68,
       [](Wiring &) {
         // The one pairing within a transform that is allowed joins an aggregate's output to its
         // own input. B's ordinary input and output are the other way round, hence code 68.
         return std::string(
                    "An attempt is being made to connect two connection points which are owned by the same transform.  "
                    "This is only legal when creating a \"NULL\" alias across the inside of an aggregate, in which "
                    "case the connection point against which ImaInputConnectionPoint::connect( ) must be called is an "
                    "OUTPUT connection point of the aggregate AND the connection point passed to the connect call must "
                    "be an INPUT connection point on the aggregate (this is all legal, because alias connection points "
                    "are derived from compatible pairs of input and output connection points).  The connection between "
                    "the connection points \"in\" and \"out\" of the transform labeled \"B") +
                kRejected;
       }},
      {"different aggregates", nothing, [](Wiring &w) { w.bIn()->connect(w.x->getOutputCP(0)); }, 61,
       [](Wiring &) {
         // B is at top level while X belongs to H, so the two share no aggregate and neither
         // contains the other.
         return std::string(
             "The connection between the connection point named \"in\" of the transform labeled \"B\" and the connection "
             "point named \"out\" of the transform labeled \"X\" is illegal, because the transforms do not belong to the "
             "same transform aggregate");
       }},
      {"normal, receiver not an input", nothing, [](Wiring &w) { w.mOutAlias->connect(w.n->getOutputCP(0)); }, 62,
       [](Wiring &) {
         // M and N both belong to G, so the aggregates agree and the refusal is about the role:
         // the alias has an input face to call connect() on, but it was added to M as an output.
         return std::string(
                    "When connecting two transforms as part of a normal connection (as opposed to an alias operation), "
                    "the connection point against which ImaInputConnectionPoint::connect( ) is called must be an INPUT "
                    "of its owner transform.  The connection between the output connection point \"mout alias\" of the "
                    "transform labeled \"M\" and the connection point \"out\" of the transform labeled \"N") +
                kRejected;
       }},
      {"normal, passed point not an output", nothing,
       [](Wiring &w) { w.n->getInputCP(0)->connect(dynamic_cast<ImaOutputConnectionPoint *>(w.mInAlias)); }, 62,
       [](Wiring &) {
         // The mirror image: the alias can be cast to an output, but M holds it as an input. What
         // counts is the role in the owner, not the C++ type.
         return std::string(
                    "When connecting two transforms as part of a normal connection (as opposed to an alias operation), "
                    "the connection point passed to the call to ImaInputConnectionPoint::connect( ) must be an OUTPUT of "
                    "its owner transform.  The connection between the input connection point \"in\" of the transform "
                    "labeled \"N\" and the input connection point \"min alias\" of the transform labeled \"M") +
                kRejected;
       }},
      {"member to the aggregate's output", nothing, [](Wiring &w) { w.m->getInputCP(0)->connect(w.gOut); }, 62,
       [](Wiring &) {
         // The two points are a legal pair, but the call is made from the wrong end. An output
         // alias is created by calling connect() on gout, as the alias test below does.
         return std::string(
                    "An attempt is being made to connect an output connection point of an aggregate to a connection "
                    "point of atransform in that aggregate.  This is only legal when creating an output alias on the "
                    "aggregate, in which case the call to ImaInputConnectionPoint::connect( ) must be made against the "
                    "connection point of the aggregate, NOT the connection point of the transform in the aggregate (as "
                    "happened in this case).  The connection between connection point \"in\" of the transform labeled "
                    "\"M\" and the output connection point \"gout\" of the aggregate labeled \"G\" who happens to "
                    "contain the transform \"M") +
                kRejected;
       }},
      {"member output to the aggregate's input", nothing,
       [](Wiring &w) { w.mOutAlias->connect(dynamic_cast<ImaOutputConnectionPoint *>(w.gIn)); }, 62,
       [](Wiring &) {
         // The alias on M is used as receiver because a plain output has no connect(). The
         // aggregate's input is reached through its output face.
         return std::string(
                    "An attempt is being made to connect an input connection point of an aggregate to an output "
                    "connection point of atransform in that aggregate.  This is not legal. The only legal connections "
                    "to an aggregate's inputs which can be initiated by a connection point of a transform inside the "
                    "aggregate (as happened in this  case), are input aliases, in which case the connection point of "
                    "the transform in the aggregate must be an input for that transform (NOT an output as in this "
                    "case). The connection between the output connection point \"mout alias\" of the transform labeled "
                    "\"M\" and the input connection point \"gin\" of the aggregate labeled \"G\" who happens to contain "
                    "the transform \"M") +
                kRejected;
       }},
      {"aggregate input to a member", nothing,
       [](Wiring &w) { w.gIn->connect(w.m->getOutputCP(0)); }, 62,
       [](Wiring &) {
         // G's input may be fed from outside G. A member of G is inside it, so its output cannot
         // be the feed.
         return std::string(
                    "An attempt is being made to connect a connection point of a transform to an input connection point "
                    "of that transform's aggregate.  This is only legal when creating an input alias on the aggregate, "
                    "in which case the call to ImaInputConnectionPoint::connect( ) must be made against an input "
                    "connection point of the transform, NOT an input connection point of the aggregate.  When a connect "
                    "call is made against an input of an aggregate (as was true in this case), it must be in an attempt "
                    "to connect that input to something outside the aggregate.  The connection between the input \"gin\" "
                    "of the aggregate labeled \"G\" and the connection point \"out\" of the transform labeled \"M\" who "
                    "happens to reside in the aggregate \"G") +
                kRejected;
       }},
      {"aggregate output to a member input", nothing,
       [](Wiring &w) { w.gOut->connect(dynamic_cast<ImaOutputConnectionPoint *>(w.mInAlias)); }, 62,
       [](Wiring &) {
         // The receiver is right for an output alias, but the passed point is an input of M, and
         // an output alias needs a member's output behind it.
         return std::string(
                    "An attempt is being made to connect an input connection point of a transform to an output "
                    "connection point of that transform's aggregate.  This is not legal. The only legal connections to "
                    "an output alias of an aggregate are connections to inputs of transforms which are outside the "
                    "aggregate OR connections to outputs of transforms which are inside the aggregate.  These latter "
                    "types of connections, which represent output aliases, are created by calling "
                    "ImaInputConnectionPoint::connect against the output connection point of the aggregate (the output "
                    "connection point is an alias connection point, so it is also derived from "
                    "ImaInputConnectionPoint).  In this case, connect( ) _was_ called against the output of an "
                    "aggregate, but the connection point passed into the call was NOT an output connection point.  The "
                    "connection between the output \"gout\" of the aggregate labeled \"G\" and the input connection "
                    "point \"min alias\" of the transform labeled \"M\" who happens to reside in the aggregate \"G") +
                kRejected;
       }},
  };
  for (const Case &c : cases) {
    // Built anew for every case, so points added or flags set by one case cannot reach the next.
    Wiring w;
    c.prepare(w);
    // With false, the directly connected point is returned without looking through aliases.
    ImaOutputConnectionPoint *before = w.bIn()->getConnectedOutput(false);
    ImaStreamData *seen = w.bIn()->streamData;
    // Two at this point: the request A's output makes for itself and the one that came with B's
    // input.
    const std::int32_t requests = w.a->getOutputCP(0)->streamData->cachingRequests;
    try {
      c.call(w);
      // Reached when connect() did not throw, and names the case that was let through.
      ADD_FAILURE() << c.what;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code) << c.what;
      EXPECT_EQ(errorText(error), c.text(w)) << c.what;
      EXPECT_STREQ(error.getFileName(), "ImaInputConnectionPoint") << c.what;
    }
    EXPECT_EQ(w.bIn()->getConnectedOutput(false), before) << c.what;
    EXPECT_EQ(w.bIn()->streamData, seen) << c.what;
    // Comparing the whole list catches both a lost entry for B and an extra entry left behind by
    // the refused call.
    EXPECT_EQ(w.a->getOutputCP(0)->inputs, std::vector<ImaInputConnectionPoint *>{w.bIn()}) << c.what;
    EXPECT_EQ(w.a->getOutputCP(0)->streamData->cachingRequests, requests) << c.what;
    EXPECT_TRUE(w.log.empty()) << c.what;
    // Either flag makes disconnect() throw, as DisconnectRefusals shows, so both are taken back
    // before the graph is torn down.
    w.b->setRendering(false);
    w.bIn()->aliasLocked = false;
  }
}

// An ownerless input is turned down with the code of a locked one, 59, and the message puts NULL
// where the transform's label would stand.
TEST(ImaInputConnectionPoint, AnInputWithoutOwnerCannotConnect) {
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<ImaSimpleInputCP<int>> lone(new ImaSimpleInputCP<int>("lone"));
  try {
    lone->connect(a->getOutputCP(0));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 59u);
    EXPECT_EQ(errorText(error), "Cannot change connection information for cp named \"lone\" of transform \"NULL\"");
  }
  // The refusal comes before the output has listed the input.
  EXPECT_TRUE(a->getOutputCP(0)->inputs.empty());
}

// Shows the connections that are legal inside and across an aggregate's boundary, then which of
// the checks the switch turns off.
TEST(ImaInputConnectionPoint, AliasConnectionsAndTheCrossAggregateSwitch) {
  Wiring w;
  // Legal alias connections: a member input behind an aggregate input, an
  // aggregate output behind a member output, and the pass-through.
  w.m->getInputCP(0)->connect(dynamic_cast<ImaOutputConnectionPoint *>(w.gIn));
  EXPECT_TRUE(w.m->getInputCP(0)->upstreamOwner.isNull()) << "no count on the own aggregate";
  // Called on the aggregate's output, with the member's output passed in. Here the upstream
  // transform is M, not the alias's own owner, so a count on it is held.
  w.gOut->connect(w.m->getOutputCP(0));
  EXPECT_FALSE(w.gOut->upstreamOwner.isNull());
  DroskSmartPtr<Probe> lonely = makeProbe("L", 0, 0);
  ImaSimpleAliasCP<int> *through = addAliasAsOutput(*lonely, "through out");
  ImaInputConnectionPoint *throughIn = addAliasAsInput(*lonely, "through in");
  // Both points belong to L, which the same-owner check admits because the receiver is an output
  // and the passed point an input of that transform.
  through->connect(dynamic_cast<ImaOutputConnectionPoint *>(throughIn));
  EXPECT_TRUE(through->upstreamOwner.isNull()) << "no count on the own transform";

  // The switch is static and so shared by every input in the process. It has to be turned off
  // again below, or the refusals tested elsewhere would no longer occur.
  ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(true);
  w.bIn()->connect(w.x->getOutputCP(0));
  EXPECT_EQ(w.bIn()->getConnectedOutput(false), w.x->getOutputCP(0));
  // The same connect() is refused with code 62 in the table above. With the switch on, the role
  // check is passed over along with the aggregate check.
  w.n->getInputCP(0)->connect(dynamic_cast<ImaOutputConnectionPoint *>(w.mInAlias));
  EXPECT_EQ(w.n->getInputCP(0)->getConnectedOutput(false), dynamic_cast<ImaOutputConnectionPoint *>(w.mInAlias));
  // The same-owner check still runs.
  try {
    w.bIn()->connect(w.b->getOutputCP(0));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 68u);
  }
  ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(false);
  // X is in H and A at top level, so this throws once more and shows that the switch is really
  // off.
  EXPECT_THROW(w.x->getInputCP(0)->connect(w.a->getOutputCP(0)), ImaError);
}

// Follows one input from A to B and then to nothing. A's requests go 1, 2, 2, 1 and B's 1, 2, 1,
// so a request is neither counted twice nor left behind.
TEST(ImaInputConnectionPoint, ReconnectingMovesTheInputAndItsCachingRequest) {
  std::vector<std::string> log;
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B", 0, 1);
  DroskSmartPtr<Probe> c = makeProbe("C");
  c->log = &log;
  ImaInputConnectionPoint *in = c->getInputCP(0);
  ImaOutputConnectionPoint *outA = a->getOutputCP(0);
  ImaOutputConnectionPoint *outB = b->getOutputCP(0);
  EXPECT_EQ(outA->streamData->cachingRequests, 1) << "the output's own request";
  // connect() hands back the output it was given.
  EXPECT_EQ(in->connect(outA), outA);
  EXPECT_EQ(outA->streamData->cachingRequests, 2);
  // The input keeps its upstream transform alive through this counted pointer, which must move
  // together with the connection.
  EXPECT_EQ(in->upstreamOwner.get(), a.get());
  // Repeating a connection changes neither the list nor the count, but it still sends a notice,
  // which is why three are expected below.
  in->connect(outA);
  EXPECT_EQ(outA->inputs.size(), 1u) << "connecting twice lists the input once";
  EXPECT_EQ(outA->streamData->cachingRequests, 2);
  // No disconnect() is needed first. Letting go of A is part of the connect and brings no notice
  // of its own.
  in->connect(outB);
  EXPECT_TRUE(outA->inputs.empty());
  EXPECT_EQ(outB->inputs, std::vector<ImaInputConnectionPoint *>{in});
  EXPECT_EQ(in->streamData, outB->streamData);
  EXPECT_EQ(outA->streamData->cachingRequests, 1);
  EXPECT_EQ(outB->streamData->cachingRequests, 2);
  EXPECT_EQ(in->upstreamOwner.get(), b.get());
  EXPECT_EQ(log.size(), 3u) << "one notice per connect";
  in->disconnect();
  EXPECT_EQ(outB->streamData->cachingRequests, 1);
  EXPECT_EQ(in->streamData, nullptr);
  EXPECT_TRUE(in->upstreamOwner.isNull());
  EXPECT_EQ(log.size(), 4u);
  // With nothing connected there is nothing to undo: no error, no notice.
  in->disconnect();
  EXPECT_EQ(log.size(), 4u) << "an unconnected input is left alone";
}

// A locked alias and a rendering owner each block disconnect(), with the same code and text, and
// the connection stays as it was.
TEST(ImaInputConnectionPoint, DisconnectRefusals) {
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B");
  ImaInputConnectionPoint *in = b->getInputCP(0);
  in->connect(a->getOutputCP(0));
  const std::string text =
      "Input connection point named \"in\" or its owner transform was not in a state where disconnect() is allowed";
  // Variant 0 sets the lock and variant 1 the rendering state, so each is seen to be enough by
  // itself.
  for (int variant = 0; variant < 2; ++variant) {
    if (variant == 0) in->aliasLocked = true;
    if (variant == 1) b->setRendering(true);
    try {
      in->disconnect();
      ADD_FAILURE();
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 60u);
      EXPECT_EQ(errorText(error), text);
    }
    EXPECT_EQ(in->getConnectedOutput(false), a->getOutputCP(0));
    // Lifting both at the end of a pass keeps the lock of variant 0 from being the cause of the
    // refusal in variant 1.
    in->aliasLocked = false;
    b->setRendering(false);
  }
}

TEST(ImaOutputConnectionPoint, RemoveConnection) {
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> a2 = makeProbe("A2", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B");
  // B is connected to A2, so it is a valid input that A's output does not have in its list.
  b->getInputCP(0)->connect(a2->getOutputCP(0));
  ImaOutputConnectionPoint *out = a->getOutputCP(0);
  try {
    out->removeConnection(nullptr);
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_EQ(errorText(error), "NULL pointer passed to removeConnection( ), called for output CP out of transform " + named(*a));
    EXPECT_STREQ(error.getFileName(), "ImaOutputConnectionPoint");
  }
  try {
    out->removeConnection(b->getInputCP(0));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 63u);
    EXPECT_EQ(errorText(error), "input CP in of transform " + named(*b) +
                                    " was passed to removeConnection( ) against output CP out of transform " + named(*a) +
                                    ", but it is not directly connected to this output CP");
  }
  // The refused removal on A must not cut the link B has with A2.
  EXPECT_EQ(b->getInputCP(0)->getConnectedOutput(false), a2->getOutputCP(0));
  // Removing from the output's side clears both ends: the input's pointer and the output's list
  // entry.
  a2->getOutputCP(0)->removeConnection(b->getInputCP(0));
  EXPECT_EQ(b->getInputCP(0)->getConnectedOutput(false), nullptr);
  EXPECT_TRUE(a2->getOutputCP(0)->inputs.empty());
}

// Fixes an order that consumers can observe: when an input is told of a change, the output's
// stream data is not yet marked out of date. The mark follows after the last input has been told.
TEST(ImaOutputConnectionPoint, ChangesReachTheInputsInConnectionOrderBeforeTheOwnStreamData) {
  std::vector<std::string> log;
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  std::vector<DroskSmartPtr<Probe>> consumers{makeProbe("p"), makeProbe("q"), makeProbe("r")};
  ImaOutputConnectionPoint *out = source->getOutputCP(0);
  std::vector<bool> outOfDateWhenTold;
  for (auto &consumer : consumers) {
    // The log is attached after connecting, so the connection's own notice is not recorded.
    consumer->getInputCP(0)->connect(out);
    consumer->log = &log;
    // Samples the mark at the very moment the consumer is told. Reading it after invalidate()
    // would give true for all and say nothing about the order.
    consumer->onInputChanged = [&] { outOfDateWhenTold.push_back(out->streamData->outOfDate); };
  }
  EXPECT_EQ(out->inputs.size(), 3u);
  // Asking for the status sets a transform up. Without this the stream data would be out of date
  // from the start, and the false values expected below could not be seen.
  source->isStatusGood();
  for (auto &consumer : consumers) consumer->isStatusGood();
  // Drops whatever the set-up recorded, so that just the effect of invalidate() is left.
  log.clear();
  outOfDateWhenTold.clear();
  source->invalidate(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(outOfDateWhenTold, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(out->streamData->outOfDate);
  // The notice does more than log: each consumer has lost its set-up and will have to redo it.
  for (auto &consumer : consumers) EXPECT_FALSE(consumer->isSetUp()) << consumer->label;
}

// Destruction is not a request that can be refused. An input that would turn down disconnect()
// still has to lose its pointers, or they would point to a dead output.
TEST(ImaOutputConnectionPoint, DestroyingAnOutputUnlinksEveryInputWhateverItsState) {
  DroskSmartPtr<Probe> p = makeProbe("p");
  DroskSmartPtr<Probe> q = makeProbe("q");
  DroskSmartPtr<Probe> r = makeProbe("r");
  {
    // Declared outside the inner block so that the output outlives its transform, and destroyed at
    // the end of the outer one, which is the event under test.
    DroskSmartPtr<ImaOutputConnectionPoint> out;
    {
      DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
      out = source->getOutputCP(0);
      for (Probe *consumer : {p.get(), q.get(), r.get()}) consumer->getInputCP(0)->connect(out.get());
      // Only the points hold the source now; dropping the source leaves
      // the output alive with no owner.
      for (Probe *consumer : {p.get(), q.get(), r.get()}) consumer->getInputCP(0)->upstreamOwner.release();
    }
    // q and r are put into the two states in which disconnect() throws, while p stays ordinary as
    // the comparison.
    q->getInputCP(0)->aliasLocked = true;
    r->setRendering(true);
  }
  for (Probe *consumer : {p.get(), q.get(), r.get()}) {
    EXPECT_EQ(consumer->getInputCP(0)->getConnectedOutput(false), nullptr) << consumer->label;
    EXPECT_EQ(consumer->getInputCP(0)->streamData, nullptr) << consumer->label;
  }
  // Unlinking takes the connection away but leaves the lock in place.
  EXPECT_TRUE(q->getInputCP(0)->aliasLocked);
  // Ends the rendering state before r is destroyed.
  r->setRendering(false);
}

// The same input is questioned while unconnected and again when connected. isStatusGood() gives
// the yes or no, and getStatusError() fills in the reason.
TEST(ImaConnectionPoint, StatusQuestions) {
  DroskSmartPtr<Probe> b = makeProbe("B");
  ImaInputConnectionPoint *in = b->getInputCP(0);
  EXPECT_FALSE(in->isStatusGood());
  DroskError status;
  in->getStatusError(status);
  EXPECT_EQ(status.getCode(), 67u);
  EXPECT_EQ(errorText(status), "Input in of transform " + named(*b) + " is not connected");
  EXPECT_STREQ(status.getFileName(), "ImaInputConnectionPoint");

  // getData() takes a pointer of the value's type, so it is found on the typed class and not on
  // the general input.
  auto *typed = static_cast<ImaSimpleInputCP<int> *>(in);
  try {
    // The error is about the missing stream data, not about the null argument, so the stream data
    // is looked at first.
    typed->getData(nullptr);
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    const std::string start = std::string("Connection point in of type ") + in->className() +
                              " cannot complete function getData( ), because the cp's stream data object pointer is "
                              "NULL, because the status is bad:\n";
    const std::string text = errorText(error);
    // Just the beginning is compared exactly. The status error is embedded after it, and its text
    // is searched for separately.
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("Input in of transform " + named(*b) + " is not connected"), std::string::npos);
    EXPECT_STREQ(error.getFileName(), "ImaConnectionPoint");
  }

  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  in->connect(a->getOutputCP(0));
  EXPECT_TRUE(in->isStatusGood());
  // Fills the same object that held code 67, so the earlier error must be replaced: 1 is the code
  // for a good status.
  in->getStatusError(status);
  EXPECT_EQ(status.getCode(), 1u);
  EXPECT_EQ(errorText(status), "Stream Data Status OK");
}

// An output without stream data of its own, as the face of an alias has.
class BareOutput : public ImaSimpleOutputCP<int> {
 public:
  // ImaConnectionPoint is a virtual base, so this most derived class has to initialise it itself.
  // The ImaAliasFace argument selects the constructor that leaves streamData null.
  BareOutput() : ImaConnectionPoint("bare"), ImaSimpleOutputCP<int>("bare", ImaAliasFace()) {}
};

// Three ways of meeting the null pointer: isStatusGood() throws code 3 instead of answering false,
// setValue() throws code 4, and noStreamDataError() throws nothing but fills the error it is
// given.
TEST(ImaOutputConnectionPoint, WithoutStreamData) {
  DroskSmartPtr<BareOutput> bare(new BareOutput());
  try {
    bare->isStatusGood();
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(errorText(error), "ImaOutputConnectionPoint status cannot be deterimed when streamData is NULL");
  }
  try {
    bare->setValue(3);
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_EQ(errorText(error), std::string("Connection point bare of type ") + bare->className() +
                                    " cannot complete function setValue( ), because the cp's stream data object "
                                    "pointer is NULL");
  }
  DroskError out;
  bare->noStreamDataError(out);
  EXPECT_EQ(out.getCode(), 4u);
  EXPECT_EQ(errorText(out), "Connection point bare does not currently point to an ImaStreamData object");
}

// Members are connected to the alias first and the alias to its source later, so each change at
// the alias has to be carried on to the inputs behind it.
TEST(ImaAliasCP, AliasesPassTheirUpstreamOnAtOnce) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> other = makeProbe("T", 0, 1);
  DroskSmartPtr<Probe> g = makeProbe("G", 0, 0);
  DroskSmartPtr<Probe> m1 = makeProbe("M1");
  DroskSmartPtr<Probe> m2 = makeProbe("M2");
  m1->aggregate = g.get();
  m2->aggregate = g.get();
  ImaInputConnectionPoint *gIn = addAliasAsInput(*g, "gin");
  // A cast across from the input face to the output face of the same object. It works because the
  // object really is an alias.
  auto *gInAsOutput = dynamic_cast<ImaOutputConnectionPoint *>(gIn);
  m1->getInputCP(0)->connect(gInAsOutput);
  m2->getInputCP(0)->connect(gInAsOutput);
  // The connection exists, but there is no stream data to pass on until the alias is fed.
  EXPECT_EQ(m1->getInputCP(0)->streamData, nullptr);
  gIn->connect(source->getOutputCP(0));
  EXPECT_EQ(m1->getInputCP(0)->streamData, source->getOutputCP(0)->streamData);
  EXPECT_EQ(m2->getInputCP(0)->streamData, source->getOutputCP(0)->streamData);
  // With true the search goes on through the alias to the output that holds the data. With false
  // it stops at the point directly connected, which remains the alias throughout.
  EXPECT_EQ(m1->getInputCP(0)->getConnectedOutput(true), source->getOutputCP(0));
  EXPECT_EQ(m1->getInputCP(0)->getConnectedOutput(false), gInAsOutput);
  gIn->connect(other->getOutputCP(0));
  EXPECT_EQ(m2->getInputCP(0)->streamData, other->getOutputCP(0)->streamData);
  // One is the source's own request, so nothing was left behind when the alias moved to the other
  // transform.
  EXPECT_EQ(source->getOutputCP(0)->streamData->cachingRequests, 1) << "the alias's request moved with it";
  gIn->disconnect();
  // The member is still connected to the alias, but following the chain now ends without a real
  // output, which gives null and not the alias.
  EXPECT_EQ(m1->getInputCP(0)->getConnectedOutput(true), nullptr) << "an alias fed by nothing";
  EXPECT_TRUE(m1->getInputCP(0)->isUpstreamEnabled() == false);
  gIn->connect(source->getOutputCP(0));
  EXPECT_TRUE(m1->getInputCP(0)->isUpstreamEnabled());
  // The flag is cleared on the alias, not on the member's input, so the question is answered along
  // the whole chain.
  gIn->upstreamEnabled = false;
  EXPECT_FALSE(m1->getInputCP(0)->isUpstreamEnabled());
}

// An output alias carries its member's stream data, yet its status depends on the aggregate, which
// is therefore set up when the status is asked for.
TEST(ImaAliasCP, AnOutputAliasSetsItsAggregateUpFirst) {
  DroskSmartPtr<Probe> g = makeProbe("G", 0, 0);
  DroskSmartPtr<Probe> member = makeProbe("M", 0, 1);
  member->aggregate = g.get();
  ImaSimpleAliasCP<int> *gOut = addAliasAsOutput(*g, "gout");
  gOut->connect(member->getOutputCP(0));
  DroskSmartPtr<Probe> below = makeProbe("B");
  below->getInputCP(0)->connect(gOut);
  // The alias adds no stream data of its own: the input below and the member's output share one
  // object.
  EXPECT_EQ(below->getInputCP(0)->streamData, member->getOutputCP(0)->streamData);
  // Connecting alone sets nothing up. The count goes to 1 with the status question that follows.
  EXPECT_EQ(g->setups, 0);
  EXPECT_TRUE(gOut->isStatusGood());
  EXPECT_EQ(g->setups, 1);
  // A change of the member reaches below through the alias, which leaves
  // the member's stream data to the member.
  below->isStatusGood();
  // Both are set up beforehand, so the set-up missing below can be put down to invalidate().
  member->isStatusGood();
  member->invalidate(true);
  EXPECT_FALSE(below->isSetUp());
  // Bad aggregate: the alias answers with the aggregate's error when it is
  // fed by nothing.
  gOut->disconnect();
  // G was set up successfully above. That result has to go before the next status question can
  // meet the bad set-up.
  g->resetSetup();
  g->setup = Probe::Setup::Bad;
  DroskError status;
  gOut->getStatusError(status);
  // An unconnected plain input answers with 67. The alias passes on the 7 of its aggregate, the
  // more useful reason here.
  EXPECT_EQ(status.getCode(), 7u);
  EXPECT_FALSE(gOut->isStatusGood());
}


// The image output behind an input, seen through an aggregate's alias: a
// source S's image output feeds the alias "gin" of aggregate G, which feeds
// its member M's image input.
TEST(ImaInputConnectionPoint, TheConnectedImageOutputFollowsAliasesAndIgnoresOtherValues) {
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 0);
  DroskSmartPtr<Probe> g = makeProbe("G", 0, 0);
  DroskSmartPtr<Probe> m = makeProbe("M", 0, 0);
  m->aggregate = g.get();
  // addConnectionPoint() returns the general output type, and the cast goes back to the type the
  // point was created with.
  auto *picture = static_cast<ImaImageOutputCP *>(
      s->addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("picture"))));
  // An alias made of the image input and image output types, so it can stand in for either at the
  // aggregate's boundary.
  auto *alias = new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>("gin");
  g->addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(alias));
  ImaInputConnectionPoint *in =
      m->addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("in")));

  EXPECT_EQ(in->getConnectedImageOutput(true), nullptr) << "unconnected";
  // Names the output face explicitly, since the alias is an input as well.
  in->connect(static_cast<ImaOutputConnectionPoint *>(alias));
  EXPECT_EQ(in->getConnectedImageOutput(true), nullptr) << "an alias fed by nothing";
  EXPECT_EQ(in->getConnectedImageOutput(false), static_cast<ImaImageOutputCP *>(alias)) << "the alias itself";
  // Feeding the alias changes the answer for true from null to the picture, while the answer for
  // false stays the alias.
  alias->connect(picture);
  EXPECT_EQ(in->getConnectedImageOutput(true), picture);
  EXPECT_EQ(in->getConnectedImageOutput(false), static_cast<ImaImageOutputCP *>(alias));

  // An output of another value is connected, but is no image output.
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B");
  b->getInputCP(0)->connect(a->getOutputCP(0));
  // Stops the test if the link is missing, because the null answers below would then prove nothing
  // about the value type.
  ASSERT_NE(b->getInputCP(0)->getConnectedOutput(true), nullptr);
  EXPECT_EQ(b->getInputCP(0)->getConnectedImageOutput(true), nullptr);
  EXPECT_EQ(b->getInputCP(0)->getConnectedImageOutput(false), nullptr);
}

}  // namespace ima_connection_point_test

namespace ima_connection_point_print_test {

using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

// Pads to at least eight hex digits and prints longer addresses in full: 0x1234 becomes
// 0x00001234. The buffer has room for the prefix, 16 digits and the closing zero.
std::string hex(const void *address) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

TEST(ImaConnectionPoint, PrintShowsRoleConnectionsAndStreamData) {
  DroskSmartPtr<Probe> s = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> p = makeProbe("p");
  DroskSmartPtr<Probe> q = makeProbe("q");
  ImaOutputConnectionPoint *out = s->getOutputCP(0);
  p->getInputCP(0)->connect(out);
  q->getInputCP(0)->connect(out);
  ImaStreamData *data = out->streamData;
  // The lines after the first begin with the caller's prefix and four blanks, and those of the
  // stream data with five more.
  const std::string pad = ">    ";
  const std::string dataPad = pad + "     ";
  // Dereferencing gives the name of the object's actual class, not that of the declared pointer
  // type. The caching line expects 1 although two inputs and the output itself have made requests,
  // so it is a yes or no and not the count.
  const std::string dataText = "\n" + dataPad + "addr:        " + hex(data) + "\n" + dataPad + "type:        " +
                               typeid(*data).name() + "\n" + dataPad + "owner:       " + hex(out) + "\n" + dataPad +
                               "status:      0\n" + dataPad + "out-of-date: 1\n" + dataPad + "caching:     1";
  std::ostringstream text;
  out->print(text, ">");
  // The header and the connection list show the address of the ImaConnectionPoint base, which can
  // differ from that of the output or input containing it, hence the casts. The 24 blanks are the
  // width of "downstream connections: ", so the second input lines up under the first.
  EXPECT_EQ(text.str(), "out [addr:" + hex(static_cast<ImaConnectionPoint *>(out)) + " type:" + out->className() +
                            " owner:S role:output-cp]\n" + pad + "downstream connections: " +
                            hex(static_cast<ImaConnectionPoint *>(p->getInputCP(0))) + "(in on p)\n" + pad +
                            std::string(24, ' ') + hex(static_cast<ImaConnectionPoint *>(q->getInputCP(0))) +
                            "(in on q)\n" + pad + "stream data: " + dataText);
  DroskSmartPtr<ImaSimpleInputCP<int>> lone(new ImaSimpleInputCP<int>("x"));
  std::ostringstream loneText;
  // A null prefix is accepted, and the further lines are then indented by two blanks. With no
  // owner there is no role to report, so it prints as unknown.
  lone->print(loneText, nullptr);
  EXPECT_EQ(loneText.str(), "x [addr:" + hex(static_cast<ImaConnectionPoint *>(lone.get())) + " type:" +
                                lone->className() + " owner:NULL role:unknown]\n  upstream connection: NULL\n  stream data: NULL");
}

}  // namespace ima_connection_point_print_test

namespace ima_connection_point_memory_test {

using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

// When listing the input at the new output fails, connect() does not go back to the old output.
// The input ends up wholly unconnected, with no half-made link at either end.
TEST(ImaInputConnectionPoint, AFanOutThatCannotGrowLeavesTheInputUnconnected) {
  DroskSmartPtr<Probe> a = makeProbe("A", 0, 1);
  DroskSmartPtr<Probe> b = makeProbe("B", 0, 1);
  DroskSmartPtr<Probe> c = makeProbe("C");
  ImaInputConnectionPoint *in = c->getInputCP(0);
  in->connect(a->getOutputCP(0));
  // The first place in B's list of inputs is the allocation that fails.
  korvel::testing::failingAllocationSize = sizeof(ImaInputConnectionPoint *);
  // By the time the allocation fails, the connection to A has already been given up, as the checks
  // below show.
  try {
    in->connect(b->getOutputCP(0));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 10u);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests the beginning of the text. The system's error code after it is left open.
    EXPECT_EQ(transform_test_kit::errorText(error).rfind("\nCould not add input connection point to collectionSystem "
                                                         "error code = ",
                                                         0),
              0u);
    EXPECT_NE(transform_test_kit::errorText(error).find("\nSystem error string = "), std::string::npos);
  }
  // Switched off before the checks, and needed for the last connect(), which asks for an
  // allocation of the same size.
  korvel::testing::failingAllocationSize = 0;
  EXPECT_EQ(in->getConnectedOutput(false), nullptr);
  EXPECT_EQ(in->streamData, nullptr);
  EXPECT_TRUE(in->upstreamOwner.isNull());
  EXPECT_TRUE(a->getOutputCP(0)->inputs.empty());
  EXPECT_TRUE(b->getOutputCP(0)->inputs.empty());
  // What remains is the request A's output makes for itself.
  EXPECT_EQ(a->getOutputCP(0)->streamData->cachingRequests, 1) << "the input's request went with it";
  // The failure leaves nothing behind that blocks the input: the same connect() succeeds once
  // memory can be had.
  in->connect(b->getOutputCP(0));
  EXPECT_EQ(b->getOutputCP(0)->inputs.size(), 1u);
}

}  // namespace ima_connection_point_memory_test
