// The one way locks are taken: what each answer of the lock call means, and
// a call interrupted again and again, which is made again only so often.
#include "file_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvel {
namespace {

// A lock call that answers the errors `answers` in turn (0: the lock is
// taken), and then `after` for ever; it counts its calls.
struct ScriptedLock {
  std::vector<int> answers;
  int after = 0;
  int calls = 0;
  LockCall call() {
    return [this](int, int) {
      const int answer = calls < static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(calls)] : after;
      ++calls;
      errno = answer;
      return answer == 0 ? 0 : -1;
    };
  }
};

TEST(FileLock, EachAnswerOfTheCallMeansOneThing) {
  struct Case {
    std::vector<int> answers;
    Locked locked;
    int calls;
  } cases[] = {
      {{0}, Locked::taken, 1},
      {{EINTR, EINTR, 0}, Locked::taken, 3},
      {{EWOULDBLOCK}, Locked::held_elsewhere, 1},
      {{EINTR, EWOULDBLOCK}, Locked::held_elsewhere, 2},
      {{ENOLCK}, Locked::no_locks, 1},
      {{EOPNOTSUPP}, Locked::no_locks, 1},
      {{ENOSYS}, Locked::no_locks, 1},
      {{EIO}, Locked::failed, 1},
      {{EBADF}, Locked::failed, 1},
  };
  for (const Case &c : cases) {
    ScriptedLock lock{c.answers};
    EXPECT_EQ(lock_file(3, LOCK_EX | LOCK_NB, lock.call()), c.locked) << std::strerror(c.answers.back());
    EXPECT_EQ(lock.calls, c.calls) << std::strerror(c.answers.back());
  }
}

// A call that is interrupted every time fails with EINTR after a bounded
// number of tries, for a lock that waits and one that does not; one that
// gets through on the last try still takes the lock.
TEST(FileLock, ACallInterruptedEveryTimeFailsAfterABoundedNumberOfTries) {
  for (const int operation : {LOCK_EX | LOCK_NB, LOCK_EX}) {
    ScriptedLock always{{}, EINTR};
    errno = 0;
    EXPECT_EQ(lock_file(3, operation, always.call()), Locked::failed) << operation;
    EXPECT_EQ(errno, EINTR) << operation;
    EXPECT_EQ(always.calls, kInterruptedLockTries) << operation;

    ScriptedLock last{std::vector<int>(kInterruptedLockTries - 1, EINTR), 0};
    EXPECT_EQ(lock_file(3, operation, last.call()), Locked::taken) << operation;
    EXPECT_EQ(last.calls, kInterruptedLockTries) << operation;
  }
}

}  // namespace
}  // namespace korvel
