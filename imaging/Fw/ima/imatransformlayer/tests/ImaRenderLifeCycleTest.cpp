// A transform's part in a render: one context for the graph upstream,
// wiring refused meanwhile, work announced per prepared item, and errors of
// the render's end passed to the context.
#include <gtest/gtest.h>

#include "ImaRenderContext.h"
#include "ImaRenderLocalStorage.h"
#include "ImaSimpleStreamData.h"
#include "TransformTestKit.h"

namespace ima_render_life_cycle_test {

using transform_test_kit::errorText;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

// A transform whose own end of render fails.
class FailingEnd : public Probe {
 public:
  // Raises an ImaError or, with throwOther, an int, which a handler for error classes does not
  // catch. Both ways out of a failing end are covered by the one class.
  void postRender() override {
    if (throwOther) throw 1;
    throw ImaError(44, "cannot end", "FailingEnd", 1);
  }
  bool throwOther = false;
};

TEST(ImaTransform, TheGraphUpstreamSharesOneRenderContext) {
  transform_test_kit::Chain chain;
  DroskSmartPtr<Probe> &s = chain.s;
  DroskSmartPtr<Probe> &a = chain.a;
  DroskSmartPtr<Probe> &b = chain.b;
  DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  DroskSmartPtr<ImaRenderContext> other(new ImaRenderContext());
  EXPECT_TRUE(b->getRenderLocalStorage().isNull());
  // Only b, the last transform of the chain, is told to start; s and a must be reached through
  // their connections and get the very same context.
  b->preRender(context);
  for (Probe *t : {s.get(), a.get(), b.get()}) {
    EXPECT_TRUE(t->isRendering()) << t->label;
    ASSERT_FALSE(t->getRenderLocalStorage().isNull()) << t->label;
    EXPECT_EQ(t->getRenderLocalStorage()->getRenderContext().get(), context.get()) << t->label;
  }
  // A second start during a render must not replace the storage, or transforms of one graph could
  // report to different contexts.
  b->preRender(other);
  EXPECT_EQ(b->getRenderLocalStorage()->getRenderContext().get(), context.get()) << "the first storage stays";
  // No rewiring while rendering.
  EXPECT_THROW(b->getInputCP(0)->disconnect(), ImaError);
  EXPECT_THROW(b->getInputCP(0)->connect(s->getOutputCP(0)), ImaError);
  EXPECT_THROW(b->addIntInput("more"), ImaError);
  b->postRender();
  for (Probe *t : {s.get(), a.get(), b.get()}) {
    EXPECT_FALSE(t->isRendering()) << t->label;
    EXPECT_TRUE(t->getRenderLocalStorage().isNull()) << t->label;
  }
  // An end without a render under way must raise nothing and add no error to the context.
  b->postRender();
  EXPECT_EQ(context->errorCount(), 0u);
}

TEST(ImaTransform, AFailingEndUpstreamIsRecordedInTheContext) {
  for (bool other : {false, true}) {
    DroskSmartPtr<FailingEnd> upstream(new FailingEnd());
    upstream->throwOther = other;
    upstream->addIntOutput("out");
    DroskSmartPtr<Probe> below = makeProbe("B");
    below->getInputCP(0)->connect(upstream->getOutputCP(0));
    DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
    below->preRender(context);
    below->postRender();
    const std::string last = std::string("Post render error in transform ") + below->className() + " with label B";
    // The ImaError from upstream is stored first and followed by the error that names the
    // transform below, which makes 2. A thrown int leaves nothing to store, so only the naming
    // error remains, which makes 1.
    ASSERT_EQ(context->errorCount(), other ? 1u : 2u);
    if (!other) {
      EXPECT_EQ(context->getError(0).getCode(), 44u);
    }
    // The naming error comes last in both cases, so it is read from the end of the list.
    const DroskError recorded = context->getError(context->errorCount() - 1);
    EXPECT_EQ(recorded.getCode(), 3u);
    EXPECT_EQ(errorText(recorded), last);
    EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
    // The failed end is not completed for the transform below: its storage is kept, and with it
    // the ban on rewiring.
    EXPECT_TRUE(below->isRendering()) << "it stays rendering with its storage";
    EXPECT_FALSE(below->getRenderLocalStorage().isNull());
  }
}

TEST(ImaStreamData, EachPreparedItemIsOnePieceOfWorkOfTheRender) {
  DroskSmartPtr<Probe> producer = makeProbe("P", 0, 1);
  // The cast is unchecked and holds only because makeProbe gave this output the int type.
  auto *data = static_cast<ImaSimpleOutputCP<int> *>(producer->getOutputCP(0))->typedStreamData;
  DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
  producer->preRender(context);
  DroskSmartPtr<ImaRenderedItem> item(data->container->makeItem());
  data->generateDependencies(item);
  // Preparing the same item again must add no work; otherwise the expected count would exceed what
  // is ever finished and the percentage could not reach 100.
  data->generateDependencies(item);
  EXPECT_EQ(context->getExpectedWork(), 1u);
  producer->postRender();
  // A new item is needed here: the first is already prepared and would not be counted even during
  // a render.
  DroskSmartPtr<ImaRenderedItem> unrendered(new ImaSimpleRenderedItem<int>(nullptr));
  data->generateDependencies(unrendered);
  EXPECT_EQ(context->getExpectedWork(), 1u) << "outside a render nothing is counted";
}

}  // namespace ima_render_life_cycle_test
