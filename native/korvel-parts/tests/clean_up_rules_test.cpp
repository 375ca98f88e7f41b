// The rules every clean-up of the program's files follows: what it lists,
// when it takes a lock file's owner for ended, and how a process is known
// by its owner record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ended_owner.h"
#include "file_lock.h"
#include "folder_entries.h"
#include "owner_record.h"
#include "part_test_folder.h"

namespace korvel {
namespace {

using testing::PartTestFolder;

// As on a file system without locks.
int no_locks(int, int) {
  errno = ENOLCK;
  return -1;
}

std::string read_line(const std::string &path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(CleanUpRules, EveryListingOfAFolderFindsAllItsNames) {
  PartTestFolder dir;
  dir.write("a");
  EXPECT_EQ(folder_entries(dir.fd()), std::vector<std::string>{"a"});
  // A later listing through the same descriptor, as the end's after the
  // start's, finds what is there now.
  dir.write(".b");
  std::vector<std::string> names = folder_entries(dir.fd());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".b", "a"}));
}

TEST(CleanUpRules, ALockIsTakenHeldOrMissing) {
  PartTestFolder dir;
  dir.write("lock");
  const int first = ::open((dir / "lock").c_str(), O_RDONLY | O_CLOEXEC);
  const int second = ::open((dir / "lock").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(lock_file(first, LOCK_EX | LOCK_NB), Locked::taken);
  EXPECT_EQ(lock_file(second, LOCK_EX | LOCK_NB), Locked::held_elsewhere);
  EXPECT_EQ(lock_file(second, LOCK_EX | LOCK_NB, no_locks), Locked::no_locks);
  // Only these errors say that the file system has no locks; any other is a
  // failure of the call. A signal is no answer: the call is made again.
  struct Case {
    int error;
    Locked locked;
  } cases[] = {{ENOLCK, Locked::no_locks}, {EOPNOTSUPP, Locked::no_locks}, {ENOTSUP, Locked::no_locks},
               {ENOSYS, Locked::no_locks}, {EIO, Locked::failed},        {EINVAL, Locked::failed},
               {EBADF, Locked::failed},    {ENOMEM, Locked::failed}};
  for (const Case &c : cases) {
    int calls = 0;
    const LockCall failing = [&](int, int) {
      errno = ++calls == 1 ? EINTR : c.error;
      return -1;
    };
    errno = 0;
    EXPECT_EQ(lock_file(second, LOCK_EX | LOCK_NB, failing), c.locked) << c.error;
    EXPECT_EQ(calls, 2) << c.error;
    if (c.locked == Locked::failed) {
      EXPECT_EQ(errno, c.error);
    }
  }
  ::close(first);
  ::close(second);
}

TEST(CleanUpRules, AProcessIsKnownByItsBootIdStartTimeAndMachine) {
  const std::string own = owner_record();
  ASSERT_FALSE(own.empty()) << "no /proc to tell a process by";
  const std::string boot = own.substr(0, own.find(' '));
  EXPECT_EQ(boot, read_line("/proc/sys/kernel/random/boot_id"));
  const std::string machine = this_machine();
  EXPECT_EQ(own.substr(own.rfind(' ') + 1), machine + '\n');
  EXPECT_EQ(machine.find_first_of(" ."), std::string::npos) << machine;
  const std::string pid_max = read_line("/proc/sys/kernel/pid_max");
  const std::string other_boot = "00000000-0000-0000-0000-000000000000";
  const std::string other_machine = "0123456789abcdef0123456789abcdef@elsewhere";
  const std::string id = machine.substr(0, machine.find('@')), host = machine.substr(machine.find('@') + 1);
  ASSERT_NE(id, "-") << "no machine id to tell this machine by";
  ASSERT_NE(id, other_machine.substr(0, other_machine.find('@')));
  // The record without its machine, as older versions wrote it.
  const std::string older = own.substr(0, own.rfind(' '));
  struct Case {
    std::string record;
    Owner owner;
  } cases[] = {
      {own, Owner::running},
      {older + '\n', Owner::running},
      {boot + ' ' + std::to_string(::getpid()) + " 1 " + machine, Owner::ended},  // the id given to a later process
      {boot + ' ' + pid_max + " 1 " + machine, Owner::ended},                      // an id no process has
      {boot + ' ' + pid_max + " 1", Owner::ended},
      {other_boot + older.substr(older.find(' ')) + ' ' + machine, Owner::ended},  // a reboot of this machine
      // This machine's under another host name (given by DHCP since).
      {boot + ' ' + pid_max + " 1 " + id + "@renamed-since", Owner::ended},
      {other_boot + older.substr(older.find(' ')) + ' ' + id + "@renamed-since", Owner::ended},
      {older + ' ' + id + "@renamed-since\n", Owner::running},
      // Another machine's, in its boot or another: never taken for ended.
      {older + ' ' + other_machine, Owner::unknown},
      {older + ' ' + other_machine.substr(0, other_machine.find('@')) + '@' + host, Owner::unknown},
      {other_boot + older.substr(older.find(' ')) + ' ' + other_machine, Owner::unknown},
      {boot + ' ' + pid_max + " 1 " + other_machine, Owner::unknown},
      // An older record of another boot: another machine's, or this one's.
      {other_boot + older.substr(older.find(' ')), Owner::unknown},
      {"", Owner::unknown},
      {boot + " 12x 1\n", Owner::unknown},
      {boot + ' ' + std::to_string(::getpid()) + '\n', Owner::unknown},
  };
  for (const Case &c : cases) EXPECT_EQ(recorded_owner(c.record), c.owner) << c.record;
}

// A machine is known by its id, whatever its host name is now; only where
// no id can be read does the host name stand in for it, and a record with
// an id is never taken for a machine without one.
TEST(CleanUpRules, AMachineIsKnownByItsIdAndByItsHostNameOnlyWithoutOne) {
  const std::string a = "0123456789abcdef0123456789abcdef", b = "fedcba9876543210fedcba9876543210";
  struct Case {
    std::optional<std::string> machine_id, dbus_id, host;
    std::string named;
  } named[] = {
      {a + '\n', b + '\n', "scanner", a + "@scanner"},
      {std::nullopt, b + '\n', "scanner", b + "@scanner"},
      // Before the first boot has made one, or in an image: no machine's.
      {"uninitialized\n", b, "scanner", b + "@scanner"},
      {"", std::nullopt, "scanner", "-@scanner"},
      {a.substr(1) + "g\n", std::nullopt, "scan.local", "-@scan_local"},
      {a, std::nullopt, std::nullopt, a + "@-"},
  };
  for (const Case &c : named)
    EXPECT_EQ(machine_named(c.machine_id, c.dbus_id, c.host), c.named) << c.named;

  struct Same {
    std::string recorded, here;
    bool same;
  } same[] = {
      {a + "@scanner", a + "@scanner", true},
      {a + "@dhcp-10-0-0-7", a + "@scanner", true},
      {a + "@-", a + "@scanner", true},
      {b + "@scanner", a + "@scanner", false},
      {"-@scanner", "-@scanner", true},
      {"-@scanner", "-@dhcp-10-0-0-7", false},
      {"-@-", "-@-", false},
      {a + "@scanner", "-@scanner", false},
      {"-@scanner", a + "@scanner", false},
      {"scanner", a + "@scanner", false},
  };
  for (const Same &c : same) EXPECT_EQ(same_machine(c.recorded, c.here), c.same) << c.recorded << " " << c.here;
}

// A clean-up takes a lock file's owner for ended only when it takes its
// lock, or, without locks, when its record says so; and never through a
// link, a FIFO, a folder or another user's file.
TEST(CleanUpRules, AnOwnerIsEndedOnlyByTheLockOrItsRecord) {
  PartTestFolder dir;
  const std::string pid_max = read_line("/proc/sys/kernel/pid_max");
  const std::string own = owner_record(), ended = own.substr(0, own.find(' ')) + ' ' + pid_max + " 1\n";
  dir.write("free");
  dir.write("held");
  const int holder = ::open((dir / "held").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  dir.write("running", own);
  dir.write("ended", ended);
  std::filesystem::create_symlink(dir / "free", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char *name;
    bool recorded;
    bool locks;
    bool taken;
  } cases[] = {
      {"free", false, true, true},       {"held", false, true, false},   {"free", false, false, false},
      {"running", true, false, false},   {"ended", true, false, true},   {"ended", false, false, false},
      {"link", false, true, false},      {"fifo", false, true, false},   {"folder", false, true, false},
  };
  for (const Case &c : cases) {
    const int fd = take_if_ended(dir.fd(), c.name, c.recorded, c.locks ? system_lock() : LockCall(no_locks));
    EXPECT_EQ(fd >= 0, c.taken) << c.name << " " << c.recorded << " " << c.locks;
    if (fd >= 0) ::close(fd);
  }
  ::close(holder);
  dir.write("theirs");
  if (::chown((dir / "theirs").c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "a file of another user could not be made (no right to chown)";
  EXPECT_LT(take_if_ended(dir.fd(), "theirs", false), 0);
}

}  // namespace
}  // namespace korvel
