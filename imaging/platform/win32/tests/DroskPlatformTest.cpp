// The host implementation of the system services.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DroskPlatform.h"
#include "special_files.h"
#include "temp_dir.h"
#include "windowsErrorMessage.h"

namespace drosk_platform_test {

using namespace drosk_platform;

// The second enter would hang here if the lock weren't reentrant. Both leaves must come before the
// other thread starts, because this thread then blocks in join and could no longer release the
// lock.
TEST(DroskPlatform, RecursiveLockIsReentrantForItsHolder) {
  RecursiveLock lock;
  lock.enter();
  lock.enter();
  lock.leave();
  lock.leave();
  // Another thread can take it once the holder has left it as often as it entered.
  Thread other;
  // The routine is a lambda without captures, which converts to a plain function pointer; the lock
  // therefore travels through the void pointer.
  ASSERT_TRUE(other.start(
      [](void *argument) -> std::uint32_t {
        auto *l = static_cast<RecursiveLock *>(argument);
        l->enter();
        l->leave();
        return 7;
      },
      &lock));
  // The 7 comes back only if the other thread got through enter and leave.
  EXPECT_EQ(other.join(), 7u);
}

TEST(DroskPlatform, ThreadRunsItsRoutineAndGivesItsExitCode) {
  int touched = 0;
  Thread thread;
  ASSERT_TRUE(thread.start(
      [](void *argument) -> std::uint32_t {
        *static_cast<int *>(argument) = 42;
        return 3;
      },
      &touched));
  EXPECT_NE(thread.id(), 0u);
  // Codes run from -2 to 2, so 3 is refused whether or not the thread is still running.
  EXPECT_FALSE(thread.setPriority(3));
  // The join must come before touched is read: it orders the thread's write before the check and
  // gives the exit code once.
  EXPECT_EQ(thread.join(), 3u);
  EXPECT_FALSE(thread.setPriority(0));  // nothing runs any more
  EXPECT_EQ(touched, 42);
  EXPECT_EQ(thread.join(), 0u);  // nothing left to wait for
}

// Both threads use the same slot object, yet the new thread must find it empty although this one
// has set it, and its own set must not show here.
TEST(DroskPlatform, ThreadLocalSlotHoldsOneValuePerThread) {
  ThreadLocalSlot slot;
  int mine = 1;
  slot.set(&mine);
  struct Seen {
    ThreadLocalSlot *slot;
    void *before = nullptr;
  } seen{&slot};
  Thread thread;
  ASSERT_TRUE(thread.start(
      [](void *argument) -> std::uint32_t {
        auto *s = static_cast<Seen *>(argument);
        // Read before the set below, so it shows what a thread finds in a slot it has never
        // written.
        s->before = s->slot->get();
        int theirs = 2;
        // The address of a local is enough, as nothing reads this thread's slot value after the
        // routine returns.
        s->slot->set(&theirs);
        return 0;
      },
      &seen));
  // seen lives on this stack and is written by the thread, so it may be read, or go out of scope,
  // only after the join.
  thread.join();
  EXPECT_EQ(seen.before, nullptr);
  EXPECT_EQ(slot.get(), &mine);
}

// A routine that reports its thread's id and then waits until the test lets
// it end.
struct Gate {
  // Written before idSeen is fulfilled and read after waiting on it, which makes a plain integer
  // enough.
  std::uint32_t seenId = 0;
  std::promise<void> idSeen;
  std::promise<void> release;
  // Initialized from release, so it must be declared after it. A promise gives out its future only
  // once; the shared one is taken here and kept for the routine to wait on.
  std::shared_future<void> released = release.get_future().share();
};

// Stays alive between the two promises, which gives a test a thread that is surely running while
// it checks the handle. The gate must outlive the thread, so each test waits for the end before
// its gate goes out of scope.
std::uint32_t gatedRoutine(void *argument) {
  auto *gate = static_cast<Gate *>(argument);
  gate->seenId = Thread::currentId();
  gate->idSeen.set_value();
  gate->released.wait();
  return 11;
}

TEST(DroskPlatform, SharedThreadHandleIsHeldByEveryCopy) {
  Gate gate;
  SharedThreadHandle handle;
  EXPECT_FALSE(handle.wait());  // empty
  EXPECT_EQ(handle.id(), 0u);
  ASSERT_TRUE(handle.start(gatedRoutine, &gate));
  EXPECT_FALSE(handle.start(gatedRoutine, &gate));  // one thread per handle
  // Without this wait, seenId could still be 0 when it is compared below.
  gate.idSeen.get_future().wait();
  EXPECT_EQ(handle.id(), gate.seenId);
  EXPECT_NE(handle.id(), Thread::currentId());

  // The copy is made while the thread is held at the gate, so the reset below drops one of two
  // handles to a running thread.
  const SharedThreadHandle copy = handle;
  handle.reset();  // the thread runs on; the copy still names it
  EXPECT_TRUE(handle.isNull());
  // Released only after the reset, to show that dropping a handle neither ends the thread nor
  // waits for it.
  gate.release.set_value();
  EXPECT_TRUE(copy.wait());
  EXPECT_EQ(copy.exitCode(), 11u);
  EXPECT_FALSE(copy.setPriority(0));  // ended
}

// On Linux the nice value belongs to a thread, and PRIO_PROCESS accepts a thread id, so this reads
// one thread's value without touching the rest of the process.
int niceOf(std::uint32_t tid) { return getpriority(PRIO_PROCESS, static_cast<id_t>(tid)); }

// The five codes map to nice values around the process's own; Linux may
// refuse a raise to an unprivileged process, and then nothing changes.
TEST(DroskPlatform, ThreadPriorityIsAppliedOrRefusedAsTheSystemSays) {
  Gate gate;
  SharedThreadHandle handle;
  ASSERT_TRUE(handle.start(gatedRoutine, &gate));
  // From here the thread is parked at the gate, so its id stays valid for every priority read
  // below.
  gate.idSeen.get_future().wait();
  const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  // None of these is one of the five codes, and a refused code must leave the nice value as it
  // was.
  for (const int code : {3, -3, 100}) {
    const int before = niceOf(handle.id());
    EXPECT_FALSE(handle.setPriority(code)) << code;
    EXPECT_EQ(niceOf(handle.id()), before) << code;
  }
  for (const int code : {-2, -1, 0, 1, 2}) {
    const int before = niceOf(handle.id());
    // One code is five nice steps, in the opposite direction, since a lower nice value means more
    // processor time. With a base of 0, code 2 wants -10 and code -2 wants 10; with a base of 15,
    // code -2 would give 25 and is held at 19, the end of Linux's range.
    const int wanted = std::clamp(base - 5 * code, -20, 19);
    const bool applied = handle.setPriority(code);
    // The return value decides what to expect, so the test holds both with and without the right
    // to raise a priority.
    EXPECT_EQ(niceOf(handle.id()), applied ? wanted : before) << code;
    if (code < 0) {
      EXPECT_TRUE(applied) << "lowering is never refused";
    }
  }
  gate.release.set_value();
  EXPECT_TRUE(handle.wait());
}

TEST(DroskPlatform, RawThreadLocalSlotsRunOut) {
  std::vector<std::uint32_t> slots;
  // Takes slots until the allocator answers with kNoThreadLocalSlot. The bound in the body stops
  // the test if that never happens.
  for (std::uint32_t slot = allocateThreadLocalSlot(); slot != kNoThreadLocalSlot; slot = allocateThreadLocalSlot()) {
    slots.push_back(slot);
    ASSERT_LT(slots.size(), 100000u) << "slots never run out";
  }
  ASSERT_FALSE(slots.empty());
  int value = 5;
  EXPECT_TRUE(setThreadLocalValue(slots.front(), &value));
  // Starts as true so that the check for false shows that the call wrote it.
  bool failed = true;
  EXPECT_EQ(threadLocalValue(slots.front(), failed), &value);
  EXPECT_FALSE(failed);
  // A null value alone doesn't mean failure: a slot that was never set also reads as null, which
  // is why the call has a separate flag.
  EXPECT_EQ(threadLocalValue(slots.back(), failed), nullptr);  // never set
  // Every slot goes back before the next allocation. This frees them for the rest of the process
  // and lets the last check show that a used-up supply recovers.
  for (const std::uint32_t slot : slots) freeThreadLocalSlot(slot);
  const std::uint32_t again = allocateThreadLocalSlot();
  EXPECT_NE(again, kNoThreadLocalSlot);
  freeThreadLocalSlot(again);
}

TEST(DroskPlatform, LastErrorAndItsText) {
  setLastErrorCode(ENOENT);
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(errorMessageText(ENOENT), "No such file or directory");
  // A number the system has no text for gives an empty string, not a generic phrase.
  EXPECT_EQ(errorMessageText(987654), "");
  setLastErrorCode(0);
}

// The internet layer's failures have its messages, naming the server's last
// answer on the thread where that answer is what failed; the system's
// codes keep the system's.
TEST(DroskPlatform, InternetFailuresHaveTheLayersMessages) {
  // The stored answer shows up only in messages for codes that blame the server: 12028 quotes it,
  // while 12029, where no connection was made, does not.
  setLastServerAnswer("HTTP/1.1 404 Not Found");
  EXPECT_EQ(errorMessageText(12028), "The server has no such resource; the server answered \"HTTP/1.1 404 Not Found\"");
  EXPECT_EQ(errorMessageText(12029), "No connection to the server could be made");
  EXPECT_EQ(errorMessageText(ENOENT), "No such file or directory");
  std::thread([] { EXPECT_EQ(lastServerAnswer(), ""); }).join();
  // Clears the answer, which also keeps it from leaking into later tests on this thread.
  setLastServerAnswer(std::string());
  EXPECT_EQ(errorMessageText(12028), "The server has no such resource");
}

// The DLL's fallback where its system has no message: every Windows code
// the emulated process sets has a text, and no other code has one.
TEST(DroskPlatform, WindowsCodesOfTheEmulatedProcessHaveMessages) {
  for (const std::uint32_t code :
       {2u, 3u, 4u, 5u, 6u, 8u, 18u, 24u, 32u, 50u, 80u, 87u, 112u, 122u, 126u, 127u, 131u, 145u, 183u, 317u, 487u,
        1113u, 1460u, 1920u})
    EXPECT_FALSE(windowsErrorMessage(code).empty()) << code;
  EXPECT_EQ(windowsErrorMessage(2), "The file named is not there");
  EXPECT_EQ(windowsErrorMessage(87), "A parameter is not valid (a mode, an origin, a flag or a level the call does not take)");
  // 12028 belongs to the internet layer's own table, so this fallback must not claim it.
  for (const std::uint32_t code : {0u, 1u, 12028u, 987654u}) EXPECT_EQ(windowsErrorMessage(code), "") << code;
}

TEST(DroskPlatform, CalendarTimeTextIsTheClassic24Characters) {
  const std::string text = calendarTimeText(calendarTimeNow());
  // Three letters, three letters, a two-place day, hh:mm:ss and a four-digit year make
  // 3+1+3+1+2+1+8+1+4 = 24 characters. The day may start with a space, as in " 7".
  EXPECT_TRUE(std::regex_match(text, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})")))
      << text;
}

TEST(DroskPlatform, HostReportsASystemOutsideTheNtFamily) {
  const MachineInfo info = probeMachine();
  EXPECT_FALSE(info.ntFamily);
  EXPECT_TRUE(info.windows9xFamily);
}

TEST(DroskPlatform, TextConversionsAreUtf8OnTheHost) {
  // The letter U+00E9 is one UTF-16 unit but the two bytes C3 A9 in UTF-8, so lengths differ
  // between the two forms.
  EXPECT_EQ(wideFromNarrow("a\xC3\xA9"), u"a\u00E9");
  std::string narrow;
  EXPECT_TRUE(narrowFromWide(u"a\u00E9", narrow));
  EXPECT_EQ(narrow, "a\xC3\xA9");
  char byte = 0;
  EXPECT_TRUE(narrowCharFromWide(u'x', byte));
  EXPECT_EQ(byte, 'x');
  // Fails because the character needs two bytes in UTF-8 and the call has room for one.
  EXPECT_FALSE(narrowCharFromWide(u'\u00E9', byte));
}

TEST(DroskPlatform, FilePositionsAre64Bit) {
  korvel::testing::TempDir dir;
  const std::string path = (dir.path() / "sparse").string();
  File file;
  ASSERT_TRUE(file.open(path, "wb+"));
  // 4294967301; an offset cut to 32 bits would become 5, and the size and position checks below
  // would fail.
  const std::int64_t far = (std::int64_t{1} << 32) + 5;  // past 4 GiB: a sparse file
  ASSERT_TRUE(file.seek(far, 0));
  ASSERT_EQ(file.write("xy", 2), 2u);
  ASSERT_TRUE(file.flush());
  EXPECT_EQ(file.size(), far + 2);
  // Origin 2 counts from the end, as SEEK_END does: the size is far + 2, so two back is far again.
  // The move also separates the write from the read that follows on the same file.
  ASSERT_TRUE(file.seek(-2, 2));
  EXPECT_EQ(file.tell(), far);
  char back[2] = {};
  ASSERT_EQ(file.read(back, 2), 2u);
  EXPECT_EQ(std::string(back, 2), "xy");
  // Origins are 0, 1 and 2; 7 names none of them.
  EXPECT_FALSE(file.seek(0, 7));
}

TEST(DroskPlatform, MissingFileDoesNotOpenAndSetsTheLastError) {
  korvel::testing::TempDir dir;
  File file;
  // Cleared first so that the code checked below can only come from this open.
  setLastErrorCode(0);
  EXPECT_FALSE(file.open((dir.path() / "absent").string(), "rb"));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(ENOENT));
}

// Only a regular file opens, for reading or writing, by narrow or wide
// name: anything else is refused at once with a last error that says what
// it is, a FIFO without waiting for its other end.
TEST(DroskPlatform, WhatIsNotARegularFileIsRefusedAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  // A FIFO held open at both ends, which no open of it would wait for.
  const std::filesystem::path held = dir / "held fifo";
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  // On Linux, opening a FIFO for both reading and writing succeeds at once without a peer. With
  // this descriptor held, a plain open of the name wouldn't block, so the refusal has to come from
  // the kind of file and not from a wait that was avoided.
  const int ends = ::open(held.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(ends, 0);
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, kNotARegularFile},  {special.fifo_link, kNotARegularFile}, {held, kNotARegularFile},
      {special.socket, kNotARegularFile}, {"/dev/null", kNotARegularFile},     {special.folder, EISDIR},
  };
  for (const auto &c : cases)
    for (const char *mode : {"rb", "r+b", "wb", "ab", "w+"}) {
      File file;
      setLastErrorCode(0);
      EXPECT_FALSE(file.open(c.path.string(), mode)) << c.path << " " << mode;
      EXPECT_FALSE(file.isOpen());
      EXPECT_EQ(lastErrorCode(), c.code) << c.path << " " << mode;
      // Cleared again, or the code left by the narrow open could pass for the wide one's.
      setLastErrorCode(0);
      // Mode strings are plain ASCII, so copying char by char into UTF-16 is a correct widening.
      const std::string wideMode(mode);
      EXPECT_FALSE(file.openWide(wideFromNarrow(c.path.string()), std::u16string(wideMode.begin(), wideMode.end())));
      EXPECT_EQ(lastErrorCode(), c.code) << c.path << " " << mode;
    }
  ::close(ends);
  EXPECT_FALSE(special.released());
  EXPECT_EQ(errorMessageText(kNotARegularFile), "The name is that of a FIFO, a device or a socket, not of a regular file");
  EXPECT_EQ(errorMessageText(EISDIR), "Is a directory");
  EXPECT_TRUE(std::filesystem::is_fifo(special.fifo));  // not replaced by a file on the way
}

// The runtime's modes open regular files as they always have.
TEST(DroskPlatform, RuntimeModesOpenRegularFiles) {
  korvel::testing::TempDir dir;
  const std::string path = (dir / "text").string();
  dir.write("text", "old");
  File file;
  ASSERT_TRUE(file.open(path, "ab"));
  ASSERT_EQ(file.write("+", 1), 1u);
  file.close();
  ASSERT_TRUE(file.open(path, "rb"));
  std::string text;
  ASSERT_TRUE(file.readRest(text, 100));
  EXPECT_EQ(text, "old+");
  EXPECT_EQ(file.write("x", 1), 0u);  // opened for reading only
  // Opens for update without truncating, at the start: writing "n" over "old+" leaves "nld+".
  ASSERT_TRUE(file.open(path, "r+b"));
  ASSERT_EQ(file.write("n", 1), 1u);
  ASSERT_TRUE(file.open(path, "rt"));
  // readRest appends to the string, so the earlier contents must go first.
  text.clear();
  ASSERT_TRUE(file.readRest(text, 100));
  EXPECT_EQ(text, "nld+");
  ASSERT_TRUE(file.open(path, "w+"));
  EXPECT_EQ(file.size(), 0);
  file.close();
  setLastErrorCode(0);
  // The path exists, though "w+" has just emptied it, and the x mode refuses any existing file.
  EXPECT_FALSE(file.open(path, "wbx"));  // a file that must be new
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(EEXIST));
  ASSERT_TRUE(file.open((dir / "new").string(), "wbx"));
  file.close();
  EXPECT_FALSE(file.open(path, "q"));
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(EINVAL));
}

TEST(DroskPlatform, ProcessIdIsTheSystems) { EXPECT_EQ(currentProcessId(), static_cast<std::uint32_t>(getpid())); }

TEST(DroskPlatform, NewFileIsCreatedOnlyWhereNothingExists) {
  korvel::testing::TempDir dir;
  // A path built the Windows way names the same file on the host.
  const std::string path = dir.path().string() + "\\probe";
  ASSERT_TRUE(createNewFile(path));
  EXPECT_EQ(std::filesystem::file_size(dir / "probe"), 0u);
  // Someone else's file is neither truncated nor taken over.
  dir.write("probe", "theirs");
  setLastErrorCode(0);
  EXPECT_FALSE(createNewFile(path));
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(EEXIST));
  // Still the six bytes of "theirs"; a truncating create would have left 0.
  EXPECT_EQ(std::filesystem::file_size(dir / "probe"), 6u);
  EXPECT_FALSE(createNewFile((dir / "absent" / "probe").string()));
}

TEST(DroskPlatform, MakingAFolder) {
  korvel::testing::TempDir dir;
  EXPECT_EQ(makeDirectory(dir.path().string() + "\\made"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "made"));
  // Already there, or under a folder that is not.
  EXPECT_EQ(makeDirectory((dir / "made").string()), -1);
  EXPECT_EQ(makeDirectory((dir / "absent" / "made").string()), -1);
}

TEST(DroskPlatform, MakingAndRemovingAPrivateFolder) {
  korvel::testing::TempDir dir;
  EXPECT_EQ(makePrivateDirectory((dir / "own").string()), 0);
  const auto permissions = std::filesystem::status(dir / "own").permissions();
  // Compares all permission bits, so any right for group or others fails the test, not just a
  // missing one for the owner.
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  // Never one that is there already: a caller's folder is always new.
  EXPECT_EQ(makePrivateDirectory((dir / "own").string()), -1);
  dir.write("own/inside", "x");
  // A folder that still holds a file is not removed; the same call succeeds once the file is gone.
  EXPECT_FALSE(removeDirectory((dir / "own").string()));
  std::filesystem::remove(dir / "own" / "inside");
  EXPECT_TRUE(removeDirectory((dir / "own").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "own"));
  EXPECT_FALSE(removeDirectory((dir / "own").string()));
}

TEST(DroskPlatform, ReplacingAFileInOneStep) {
  korvel::testing::TempDir dir;
  dir.write("new", "fresh");
  dir.write("old", "stale bytes");
  EXPECT_TRUE(replaceFile((dir / "new").string(), dir.path().string() + "\\old"));
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  // Five bytes are "fresh"; the old contents had eleven.
  EXPECT_EQ(std::filesystem::file_size(dir / "old"), 5u);
  // Moved to a name nothing stands under yet.
  EXPECT_TRUE(replaceFile((dir / "old").string(), (dir / "other").string()));
  EXPECT_TRUE(std::filesystem::exists(dir / "other"));
  setLastErrorCode(0);
  EXPECT_FALSE(replaceFile((dir / "absent").string(), (dir / "other").string()));
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(ENOENT));
  // A replace whose source is missing must leave the target as it was.
  EXPECT_EQ(std::filesystem::file_size(dir / "other"), 5u);
}

TEST(DroskPlatform, AConditionWakesItsWaiters) {
  RecursiveLock lock;
  Condition changed;
  // Guarded by the lock: 0 holds the waiters back, 1 lets them go, and each one then adds 1.
  int stage = 0;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      // The stage is tested in a loop under the lock, so a wake-up without a change just waits
      // again, and a thread that arrives after the notify sees the stage and never waits. The wait
      // has to give up the lock meanwhile, or the main thread could not enter to change the stage.
      lock.enter();
      while (stage == 0) changed.wait(lock);
      ++stage;
      lock.leave();
    });
  lock.enter();
  stage = 1;
  changed.notifyAll();
  lock.leave();
  for (std::thread &waiter : waiters) waiter.join();
  // The main thread's 1 plus one from each of the three waiters.
  EXPECT_EQ(stage, 4);
}

TEST(DroskPlatform, DeletingAFile) {
  korvel::testing::TempDir dir;
  dir.write("spill", "bytes");
  EXPECT_TRUE(deleteFile(dir.path().string() + "\\spill"));
  EXPECT_FALSE(std::filesystem::exists(dir / "spill"));
  setLastErrorCode(0);
  EXPECT_FALSE(deleteFile((dir / "spill").string()));
  EXPECT_EQ(lastErrorCode(), static_cast<std::uint32_t>(ENOENT));
}

TEST(DroskPlatform, FilesOpenUnderWindowsStylePaths) {
  korvel::testing::TempDir dir;
  File file;
  ASSERT_TRUE(file.open(dir.path().string() + "\\written", "wb"));
  ASSERT_EQ(file.write("ab", 2), 2u);
  file.close();
  EXPECT_EQ(std::filesystem::file_size(dir / "written"), 2u);
}

TEST(DroskPlatform, FileSizeComesFromTheFileSystem) {
  korvel::testing::TempDir dir;
  dir.write("five", "12345");
  std::int64_t size = -1;
  ASSERT_TRUE(fileSize(dir.path().string() + "\\five", size));
  EXPECT_EQ(size, 5);
  EXPECT_FALSE(fileSize((dir / "absent").string(), size));
}

TEST(DroskPlatform, ReadingTheRestOfAFileStopsAtTheLimit) {
  korvel::testing::TempDir dir;
  const std::string text(20000, 'k');  // more than one read's buffer
  dir.write("text", text);
  for (const std::size_t limit : {std::size_t{20000}, std::size_t{19999}}) {
    File file;
    ASSERT_TRUE(file.open((dir / "text").string(), "rb"));
    std::string read = "head:";
    // The limit covers the whole string, including the 5 bytes of "head:" already in it. A limit
    // of 20005 just fits the 20000 bytes read, while 20004 is one too few and gives false.
    EXPECT_EQ(file.readRest(read, limit + 5), limit == 20000) << limit;
    if (limit == 20000) {
      EXPECT_EQ(read, "head:" + text);
    }
  }
  File file;
  ASSERT_TRUE(file.open((dir / "text").string(), "rb"));
  // Leaves 10 of the 20000 bytes, so a limit of 10 is met exactly and the read counts from the
  // current position.
  ASSERT_TRUE(file.seek(19990, 0));
  std::string rest;
  EXPECT_TRUE(file.readRest(rest, 10));
  EXPECT_EQ(rest, std::string(10, 'k'));
}

// Every name of a listing, from the rewound first entry on.
std::set<std::string> scanAll(DirScan &scan) {
  // A set, because the order in which a file system lists its entries isn't fixed.
  std::set<std::string> names;
  const char *name = nullptr;
  EXPECT_EQ(dirScanRewind(scan, name), 0);
  names.insert(name);
  while (dirScanNext(scan, name) == 0) names.insert(name);
  return names;
}

TEST(DroskPlatform, DirectoryScanListsEveryEntryAndRewinds) {
  korvel::testing::TempDir dir;
  dir.write("a.dpi", "x");
  dir.write("b.map", "y");
  std::filesystem::create_directory(dir / "sub.dpi");
  // With and without a trailing separator; both must store the folder with exactly one backslash
  // at its end.
  for (const std::string &folder : std::vector<std::string>{dir.path().string(), dir.path().string() + "\\"}) {
    DirScan scan{};
    ASSERT_EQ(findFirstFile(folder.c_str(), scan), 0) << folder;
    EXPECT_EQ(std::string(scan.directory), dir.path().string() + "\\");
    const std::set<std::string> expected = {".", "..", "a.dpi", "b.map", "sub.dpi"};
    EXPECT_EQ(scanAll(scan), expected);
    const char *name = nullptr;
    // Checked apart from scanAll, whose loop stops at any nonzero result and so can't tell the end
    // of the listing from an error.
    EXPECT_EQ(dirScanNext(scan, name), kNoMoreFiles);
    // After a step the listing is reopened and starts again.
    EXPECT_EQ(scanAll(scan), expected);
    EXPECT_EQ(dirScanClose(scan), 0);
  }
}

TEST(DroskPlatform, DirectoryScanRefusesMissingAndOverlongFolders) {
  korvel::testing::TempDir dir;
  DirScan scan{};
  EXPECT_EQ(findFirstFile((dir / "absent").string().c_str(), scan), ENOENT);
  // The folder, its backslash, "*" and the zero fill the 260 characters
  // exactly at 257; one more is refused before the system is asked.
  const std::string fits = dir.path().string() + "/" + std::string(256 - dir.path().string().size(), 'f');
  // The temporary folder's path, one slash and 256 minus that path's length make 257. This relies
  // on a temporary path shorter than 256 characters.
  ASSERT_EQ(fits.size(), 257u);
  EXPECT_EQ(findFirstFile(fits.c_str(), scan), ENOENT);
  // The differing codes show who refused: ENOENT is the system's answer for a name that fits,
  // kFileNameTooLong the length check's.
  EXPECT_EQ(findFirstFile((fits + "g").c_str(), scan), kFileNameTooLong);
  EXPECT_EQ(findFirstFile(std::string(400, 'x').c_str(), scan), kFileNameTooLong);
}

TEST(DroskPlatform, FileViewsMapTheFilesBytes) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("view.bin", "abcdef").string();
  {
    // The inner scope ends this file and its view before the file is opened again for reading
    // below.
    File file;
    ASSERT_TRUE(file.open(path, "rb+"));
    FileView view;
    ASSERT_TRUE(view.map(file, 6, true));
    EXPECT_EQ(view.size(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(view.data()), 6), "abcdef");
    // Changes the file through the mapping, with no write call; the second view reads the change
    // back.
    view.data()[0] = 'X';
    view.unmap();
    EXPECT_EQ(view.data(), nullptr);
  }
  File file;
  ASSERT_TRUE(file.open(path, "rb"));
  FileView readOnly;
  ASSERT_TRUE(readOnly.map(file, 3, false));
  // Maps only 3 of the 6 bytes; the X shows that the change reached the file.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(readOnly.data()), 3), "Xbc");
  // An empty file, or no size, cannot be mapped.
  File empty;
  ASSERT_TRUE(empty.open(dir.write("empty.bin").string(), "rb"));
  FileView none;
  EXPECT_FALSE(none.map(empty, 0, false));
  EXPECT_EQ(none.data(), nullptr);
}

}  // namespace drosk_platform_test
