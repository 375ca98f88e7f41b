// The render context: work to percentage, states, errors, cancellation and
// notifications outside its lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaRenderContext.h"

namespace ima_render_context_test {

using State = ImaRenderContext::State;

// Records every notification.
class Recorder final : public ImaRenderContext {
 public:
  // Milestones and errors share one list, so a test can check their order against each other;
  // percentages go to a list of their own and their place among the events is not kept.
  void onAllWorkAdded() override { events.push_back("added"); }
  void onProgress(unsigned percent) override { progress.push_back(percent); }
  void onError(const DroskError &error) override { events.push_back(std::string("error ") + error.getMessage()); }
  void onAllWorkDone() override { events.push_back("done"); }

  std::vector<std::string> events;
  std::vector<unsigned> progress;
};

using RecorderPtr = DroskSmartPtr<Recorder>;

// Code 17 differs from the codes the context raises itself in these tests (3, 7 and 204), so a
// stored failure cannot be mistaken for one of them.
ImaError failure(const char *text) { return ImaError(17, text, "Test", 1); }

TEST(ImaRenderContext, StartsInInitWithNothingCounted) {
  const RecorderPtr context(new Recorder);
  EXPECT_EQ(context->getState(), ImaRenderContext::Init);
  EXPECT_EQ(context->getExpectedWork(), 0u);
  EXPECT_EQ(context->getWorkDone(), 0u);
  EXPECT_EQ(context->errorCount(), 0u);
  EXPECT_FALSE(context->isCancelRequested());
  // 99 is a marker: with no priority set, the call must return false and leave its argument as it
  // was.
  std::int32_t priority = 99;
  EXPECT_FALSE(context->getThreadPriority(priority));
  EXPECT_EQ(priority, 99);
  EXPECT_TRUE(context->getAttachment().isNull());
}

TEST(ImaRenderContext, WorkBecomesARisingPercentage) {
  const RecorderPtr context(new Recorder);
  // Announcements add up: 2 + 1 = 3 expected units, so each finished unit is worth a third.
  context->addWork(2);
  context->addWork(1);
  context->allWorkAdded();
  EXPECT_EQ(context->getState(), ImaRenderContext::Running);
  EXPECT_EQ(context->percentDone(), 0u);
  for (int i = 0; i < 5; ++i) context->workDone(1);  // two more than announced
  // The count of finished work is not capped at the 3 expected units; only the percentage stops at
  // 100.
  EXPECT_EQ(context->getWorkDone(), 5u);
  EXPECT_EQ(context->percentDone(), 100u);
  // 33.33 and 66.67 truncate; the finished work past 100 tells nothing new.
  EXPECT_EQ(context->progress, (std::vector<unsigned>{33, 66, 100}));
  context->allWorkDone();
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  EXPECT_EQ(context->events, (std::vector<std::string>{"added", "done"}));
}

TEST(ImaRenderContext, NoAnnouncedWorkIsAllDoneAtTheFirstReport) {
  const RecorderPtr context(new Recorder);
  context->allWorkAdded();
  EXPECT_EQ(context->percentDone(), 100u);
  // A report of 0 units is still a report: it delivers the 100, and the 3 units after it deliver
  // nothing because the percentage has not changed.
  context->workDone(0);
  context->workDone(3);
  EXPECT_EQ(context->progress, (std::vector<unsigned>{100}));
}

TEST(ImaRenderContext, ProgressNeverReportsZeroOrTheSameValueTwice) {
  const RecorderPtr context(new Recorder);
  context->addWork(1000);
  context->allWorkAdded();
  // Ten units make one percent. The first nine reports truncate to 0 and deliver nothing, the
  // tenth delivers 1, and so on up to 100 deliveries from 1000 reports.
  for (int i = 0; i < 1000; ++i) context->workDone(1);
  ASSERT_EQ(context->progress.size(), 100u);
  for (unsigned i = 0; i < 100; ++i) EXPECT_EQ(context->progress[i], i + 1);
}

// A call out of order, or after cancellation, raises its error and changes
// neither the counters nor the state.
struct RefusalCase {
  const char *name;
  // Brings a fresh context to the state under test. It runs outside the try block, so it must make
  // only calls that are allowed.
  std::function<void(ImaRenderContext &)> setUp;
  std::function<void(ImaRenderContext &)> call;
  // 3 for a call the state does not allow, 204 for a call refused because cancellation was
  // requested.
  std::uint32_t code;
  const char *text;
};

TEST(ImaRenderContext, RefusesCallsOutOfOrderAndAfterCancellation) {
  const auto running = [](ImaRenderContext &c) {
    c.addWork(4);
    c.allWorkAdded();
  };
  const auto finished = [running](ImaRenderContext &c) {
    running(c);
    c.allWorkDone();
  };
  // The first five rows make a call that is wrong for the state. The last three make one that
  // would be allowed but for the request, so their 204 can come only from the cancellation.
  const RefusalCase cases[] = {
      {"workDone before allWorkAdded", [](ImaRenderContext &c) { c.addWork(4); },
       [](ImaRenderContext &c) { c.workDone(1); }, 3, "Invalid rendering state for workDone"},
      {"addWork while running", running, [](ImaRenderContext &c) { c.addWork(1); }, 3,
       "Invalid rendering state for addWork"},
      {"allWorkAdded twice", running, [](ImaRenderContext &c) { c.allWorkAdded(); }, 3,
       "Invalid rendering state for allWorkAdded"},
      {"workDone after the end", finished, [](ImaRenderContext &c) { c.workDone(1); }, 3,
       "Invalid rendering state for workDone"},
      {"addWork after a failure",
       [](ImaRenderContext &c) { c.addError(failure("x")); }, [](ImaRenderContext &c) { c.addWork(1); }, 3,
       "Invalid rendering state for addWork"},
      {"addWork cancelled in init", [](ImaRenderContext &c) { c.requestCancel(); },
       [](ImaRenderContext &c) { c.addWork(1); }, 204, "Render cancelled during init state"},
      {"allWorkAdded cancelled in init", [](ImaRenderContext &c) { c.requestCancel(); },
       [](ImaRenderContext &c) { c.allWorkAdded(); }, 204, "Render cancelled at completion of init state"},
      {"workDone cancelled while running",
       [running](ImaRenderContext &c) {
         // The request has to come second: once cancelled, the context would refuse the addWork
         // and allWorkAdded inside running.
         running(c);
         c.requestCancel();
       },
       [](ImaRenderContext &c) { c.workDone(1); }, 204, "Render cancelled in progress"},
  };
  for (const RefusalCase &c : cases) {
    const RecorderPtr context(new Recorder);
    c.setUp(*context);
    // The snapshot is taken after setUp, because setUp itself may move the state, the counters and
    // the events; only what the refused call changes counts.
    const State state = context->getState();
    const std::uint32_t expected = context->getExpectedWork(), done = context->getWorkDone();
    const std::size_t events = context->events.size();
    try {
      c.call(*context);
      // This records the failure without leaving the test, so the remaining rows still run.
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code) << c.name;
      EXPECT_EQ(error.getComponent(), "IMA") << c.name;
      EXPECT_STREQ(error.getFileName(), "ImaRenderContext") << c.name;
      EXPECT_EQ(imaErrorText(error), c.text) << c.name;
    }
    EXPECT_EQ(context->getState(), state) << c.name;
    EXPECT_EQ(context->getExpectedWork(), expected) << c.name;
    EXPECT_EQ(context->getWorkDone(), done) << c.name;
    EXPECT_EQ(context->events.size(), events) << c.name;
    // No setUp reports finished work, so a percentage here could only come from the refused call.
    EXPECT_TRUE(context->progress.empty()) << c.name;
  }
}

TEST(ImaRenderContext, ErrorsAreKeptInOrderAndFailTheRender) {
  const RecorderPtr context(new Recorder);
  context->addWork(1);
  context->allWorkAdded();
  const ImaError first = failure("first");
  context->addError(first);
  context->addError(first);  // a second report is a second copy
  // Code 204 from another component is stored like any other error: the code alone does not make
  // an error the context's own cancellation.
  context->addError(DroskError("DROSK", 204, "Elsewhere", 3));
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  ASSERT_EQ(context->errorCount(), 3u);
  EXPECT_STREQ(context->getError(0).getMessage(), first.getMessage());
  EXPECT_STREQ(context->getError(1).getMessage(), first.getMessage());
  EXPECT_EQ(context->getError(2).getComponent(), "DROSK");
  EXPECT_EQ(context->getError(2).getCode(), 204u);
  // Ending the work does not turn a failed render into a done one, yet the end is still notified.
  context->allWorkDone();
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  // One "added", three errors and one "done" make five events; the duplicate error is notified as
  // well as stored.
  ASSERT_EQ(context->events.size(), 5u);
  EXPECT_EQ(context->events[1], std::string("error ") + first.getMessage());
  EXPECT_EQ(context->events.back(), "done");
}

TEST(ImaRenderContext, ItsOwnCancellationErrorIsDropped) {
  const RecorderPtr context(new Recorder);
  context->addWork(1);
  context->requestCancel();
  try {
    // The pending request makes this call raise 204. Handing that same error back to addError must
    // neither store it, nor notify it, nor turn the state to Failed.
    context->allWorkAdded();
    FAIL() << "the cancelled render went on";
  } catch (const ImaError &cancelled) {
    context->addError(cancelled);
  }
  EXPECT_EQ(context->errorCount(), 0u);
  // The missing "added" also shows that the refused allWorkAdded sent no notification.
  EXPECT_TRUE(context->events.empty());
  EXPECT_EQ(context->getState(), ImaRenderContext::CancelRequested);
}

TEST(ImaRenderContext, CancellationOutlastsErrors) {
  // An error after the request is stored but leaves the state.
  const RecorderPtr cancelled(new Recorder);
  cancelled->addWork(1);
  cancelled->allWorkAdded();
  cancelled->requestCancel();
  EXPECT_TRUE(cancelled->isCancelRequested());
  cancelled->addError(failure("late"));
  EXPECT_EQ(cancelled->getState(), ImaRenderContext::CancelRequested);
  EXPECT_EQ(cancelled->errorCount(), 1u);
  // The end of work settles the pending request: the state becomes Cancelled and not Failed,
  // although an error was stored meanwhile.
  cancelled->allWorkDone();
  EXPECT_EQ(cancelled->getState(), ImaRenderContext::Cancelled);
  cancelled->addError(failure("later"));
  EXPECT_EQ(cancelled->getState(), ImaRenderContext::Cancelled);

  // A failed render asked to cancel ends cancelled.
  const RecorderPtr failed(new Recorder);
  // An error fails the render even from Init, with no work announced.
  failed->addError(failure("early"));
  failed->requestCancel();
  // The request does not show in the state of a failed render, but it is remembered and decides
  // the final state once allWorkDone is called.
  EXPECT_EQ(failed->getState(), ImaRenderContext::Failed);
  failed->allWorkDone();
  EXPECT_EQ(failed->getState(), ImaRenderContext::Cancelled);
}

TEST(ImaRenderContext, ErrorIndexAndJoinedMessages) {
  const RecorderPtr context(new Recorder);
  try {
    context->getError(0);
    FAIL() << "an empty list gave an error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 7u);
    EXPECT_EQ(imaErrorText(error), "Bad error index to render context");
  }
  DroskError x, y;
  // Messages set this way are the bare text, so the joined string can be compared exactly.
  x.setMessage("x");
  y.setMessage("y");
  context->addError(x);
  context->addError(y);
  EXPECT_EQ(context->allErrorMessages(), "x\ny\n");
  // Two errors are stored, so 2 is the first index out of range.
  EXPECT_THROW(context->getError(2), ImaError);

  const RecorderPtr ending(new Recorder);
  DroskError yLine;
  yLine.setMessage("y\n");
  ending->addError(x);
  ending->addError(yLine);
  // When the last message brings its own newline, the joined text ends without one: "x" and "y\n"
  // give "x\ny", while "x" and "y" gave "x\ny\n".
  EXPECT_EQ(ending->allErrorMessages(), "x\ny");
}

TEST(ImaRenderContext, PriorityAndAttachment) {
  bool released = false;
  struct Flag : ImaRenderContext::Attachment {
    // The flag is held by reference, so the variable must outlive the attachment; it is declared
    // outside the block that owns the context.
    explicit Flag(bool &r) : released(r) {}
    ~Flag() override { released = true; }
    bool &released;
  };
  {
    const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext);
    context->setThreadPriority(-2);
    std::int32_t priority = 0;
    EXPECT_TRUE(context->getThreadPriority(priority));
    EXPECT_EQ(priority, -2);
    context->setAttachment(new Flag(released));
    EXPECT_FALSE(context->getAttachment().isNull());
    // The attachment must live as long as the context. The context's only pointer goes at the end
    // of this block, and the attachment has to be destroyed with it.
    EXPECT_FALSE(released);
  }
  EXPECT_TRUE(released);
}

// Notifications run after the lock is left: another thread can read the
// context from inside every one of them (it would wait forever otherwise).
class ReadsBackFromAnotherThread : public ImaRenderContext {
 public:
  void onAllWorkAdded() override { readBack(); }
  void onProgress(unsigned) override { readBack(); }
  void onError(const DroskError &) override { readBack(); }
  void onAllWorkDone() override { readBack(); }
  void readBack() {
    // State and error count are packed into one number, state * 100 + errors, which keeps them
    // apart below 100 errors. The join makes the reader finish before the notification returns, so
    // seen has one writer at a time.
    std::thread reader([this] { seen.push_back(static_cast<int>(getState()) * 100 + static_cast<int>(errorCount())); });
    reader.join();
  }
  std::vector<int> seen;
};

TEST(ImaRenderContext, NotificationsMayCallBackFromAnyThread) {
  const DroskSmartPtr<ReadsBackFromAnotherThread> context(new ReadsBackFromAnotherThread);
  context->addWork(1);
  context->allWorkAdded();
  context->workDone(1);
  context->addError(failure("x"));
  context->allWorkDone();
  // 100 is Running (1) without errors, seen when the work was added and at the progress report.
  // 301 is Failed (3) with one error, seen by onError and onAllWorkDone. The state and the error
  // list are thus already updated when a notification runs.
  EXPECT_EQ(context->seen, (std::vector<int>{100, 100, 301, 301}));
}

TEST(ImaRenderContext, EightWorkersCountEveryUnit) {
  constexpr int kThreads = 8, kUnits = 2500;
  const RecorderPtr context(new Recorder);
  // 8 * 2500 = 20,000 single units, so 200 finished units make one percent and the workers often
  // compete for the same step.
  for (int i = 0; i < kThreads * kUnits; ++i) context->addWork(1);
  context->allWorkAdded();
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&context] {
      for (int i = 0; i < kUnits; ++i) context->workDone(1);
    });
  // All workers must have ended before the results are read and before allWorkDone, after which
  // workDone would be refused.
  for (std::thread &worker : workers) worker.join();
  EXPECT_EQ(context->getWorkDone(), static_cast<std::uint32_t>(kThreads * kUnits));
  EXPECT_EQ(context->percentDone(), 100u);
  // Whichever worker got there, every delivered value rose, and 100 came.
  ASSERT_FALSE(context->progress.empty());
  EXPECT_EQ(context->progress.back(), 100u);
  for (std::size_t i = 1; i < context->progress.size(); ++i)
    EXPECT_LT(context->progress[i - 1], context->progress[i]) << i;
  context->allWorkDone();
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
}

}  // namespace ima_render_context_test
