// The system services of the imaging library: re-entrant locks, threads,
// thread-local values, 32-bit atomics, the last system error and its text,
// calendar-time text, the machine probe, text conversions, buffered files
// with 64-bit positions, and the process id, file deletion and exclusive
// file creation.
//
// The library is built twice from the same sources: for the host on the C++
// standard library (DroskPlatformHost.cpp) and as a 32-bit Windows DLL on the
// Win32 API and the C runtime (DroskPlatformWin32.cpp), whose compiler has no
// std::mutex or std::thread. No other code of the library calls the system.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drosk_platform {

// Counts are changed by one atomic instruction on both targets.
using Atomic32 = std::atomic<std::int32_t>;
static_assert(Atomic32::is_always_lock_free, "32-bit atomics must be lock-free");
static_assert(sizeof(Atomic32) == 4, "a count is one 32-bit word");

// A lock that the thread holding it may enter again (a critical section).
class RecursiveLock {
 public:
  RecursiveLock();
  RecursiveLock(const RecursiveLock &) = delete;
  RecursiveLock &operator=(const RecursiveLock &) = delete;
  ~RecursiveLock();
  void enter();
  void leave();

 private:
  friend class Condition;
  alignas(8) unsigned char storage_[64];
};

// Threads that wait under a RecursiveLock until another thread announces a
// change of what the lock guards.
class Condition {
 public:
  Condition();
  Condition(const Condition &) = delete;
  Condition &operator=(const Condition &) = delete;
  ~Condition();
  // The caller holds `lock` exactly once; it is left while waiting and held
  // again on return. A return may be spurious: callers test their state
  // again.
  void wait(RecursiveLock &lock);
  // Wakes every waiter.
  void notifyAll();

 private:
  alignas(8) unsigned char storage_[64];
};

// A thread routine; its result is the thread's exit code.
using ThreadRoutine = std::uint32_t (*)(void *argument);

// A thread that runs on its own: nobody has to wait for it, and any number
// of holders share a handle on it, through which they wait for its end or
// change its priority. The routine runs on when every handle is gone.
class SharedThreadHandle {
 public:
  SharedThreadHandle() noexcept = default;
  SharedThreadHandle(const SharedThreadHandle &other) noexcept;
  SharedThreadHandle &operator=(const SharedThreadHandle &other) noexcept;
  ~SharedThreadHandle() { reset(); }

  // Starts routine(argument) on a new thread and holds a handle on it (an
  // empty handle only). False, with the last system error telling why, when
  // the system refuses.
  bool start(ThreadRoutine routine, void *argument);
  // The thread's identifier, the one Thread::currentId gives on it; 0 when
  // empty. Known when start returns.
  std::uint32_t id() const;
  bool isNull() const noexcept { return body_ == nullptr; }
  // Waits until the routine has returned: true; false for an empty handle
  // or a failed wait.
  bool wait() const;
  // The routine's result once it has returned.
  std::uint32_t exitCode() const;
  // -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest, relative
  // to the process's own priority. False for other values, for an empty
  // handle, a thread whose routine has returned, or when the system refuses
  // (Linux refuses an unprivileged process every raise of priority, also
  // back to normal from a lowered one).
  bool setPriority(int priority) const;
  // Drops this holder's share; the thread runs on.
  void reset() noexcept;

 private:
  struct Body;
  // One more holder; the last release frees the body (and the system's
  // handle).
  static void hold(Body *body) noexcept;
  static void release(Body *body) noexcept;
  Body *body_ = nullptr;
};

// One thread that its owner starts and waits for.
class Thread {
 public:
  Thread() = default;
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;
  // Waits for a started thread that nobody has waited for.
  ~Thread();

  // False when no thread could be made.
  bool start(ThreadRoutine routine, void *argument);
  // As SharedThreadHandle::setPriority; false for a thread not running.
  bool setPriority(int priority);
  // Waits for the thread to end; returns its exit code (0 when none ran).
  std::uint32_t join();
  // The system's identifier of the started thread (0 before start).
  std::uint32_t id() const { return handle_.id(); }

  // The calling thread's identifier; unique among the threads alive.
  static std::uint32_t currentId();

 private:
  SharedThreadHandle handle_;
};

// One pointer-sized value per thread, null on every thread at first.
class ThreadLocalSlot {
 public:
  // std::bad_alloc when the system has no slot left.
  ThreadLocalSlot();
  ThreadLocalSlot(const ThreadLocalSlot &) = delete;
  ThreadLocalSlot &operator=(const ThreadLocalSlot &) = delete;
  ~ThreadLocalSlot();
  void *get() const;
  void set(void *value);

 private:
  std::uint32_t index_ = 0;
};

// The raw slots under ThreadLocalSlot, for callers that report a missing
// slot or a failed access themselves.
constexpr std::uint32_t kNoThreadLocalSlot = 0xFFFFFFFFu;
// kNoThreadLocalSlot when the system has none left.
std::uint32_t allocateThreadLocalSlot();
void freeThreadLocalSlot(std::uint32_t slot);
// The calling thread's value, null when it never set one; `failed` tells
// whether the system reported an error.
void *threadLocalValue(std::uint32_t slot, bool &failed);
// False when the system refuses.
bool setThreadLocalValue(std::uint32_t slot, void *value);

// ---- the last system error ----

std::uint32_t lastErrorCode();
void setLastErrorCode(std::uint32_t code);
// The last error of an open refused because the name is that of a FIFO, a
// device or a socket, in both builds: Windows' ERROR_CANT_ACCESS_FILE,
// which that system sets for a file of a kind it cannot read, since errno
// has no number that says so. A folder is EISDIR on the host and, as
// Windows has it, ERROR_ACCESS_DENIED in the DLL.
constexpr std::uint32_t kNotARegularFile = 1920;
// The system's message for `code` in the user's language without its final
// line break, as narrow text with "?" for characters that have no narrow
// form. Where the DLL's system has none, the Windows codes the emulated
// process reports have our own (windowsErrorMessage.h); empty for others.
// The failures of the internet layer, which no system message names, have
// the layer's messages (internetErrorMessage.h), with the server's last
// answer where it is what failed. The last error stays as it was.
std::string errorMessageText(std::uint32_t code);
// The status line of the last answer a server sent the calling thread's
// internet calls ("HTTP/1.1 404 Not Found"), printable ASCII; empty when the
// last address opened got none. The host build's internet layer records it
// (setLastServerAnswer); the DLL asks the layer it imports.
std::string lastServerAnswer();
// Host build only.
void setLastServerAnswer(const std::string &answer);

// ---- time ----

std::int64_t calendarTimeNow();
// The classic 24-character local-time text ("Wed Dec 16 23:12:33 2026").
std::string calendarTimeText(std::int64_t seconds);

// ---- the console ----

// Writes `text` and a line break to the process's standard output (the
// library's last word on a failure it cannot raise, as in a destructor).
void writeStandardOutputLine(const std::string &text);
// Writes `text` as it stands (debug prints that build a line piece by piece).
void writeStandardOutput(const std::string &text);
// Writes `text` as it stands to the process's standard error.
void writeStandardError(const std::string &text);

// ---- the machine probe ----

struct MachineInfo {
  bool ntFamily = false;       // the Windows NT platform family
  bool windows9xFamily = false;
  std::int32_t majorVersion = 0;
  std::int32_t minorVersion = 0;
  std::string servicePack;     // the system's service-pack text
  bool intel32Architecture = false;
  std::uint32_t processorType = 0;  // 386, 486, 586, ...
  std::uint32_t processorLevel = 0;
};

MachineInfo probeMachine();
// The signature and feature words of the processor identification
// instruction, first leaf; false when the processor has none.
bool processorIdentification(std::uint32_t &signature, std::uint32_t &features);

// ---- text conversions (UTF-8 on the host, the C runtime's locale on Windows) ----

std::u16string wideFromNarrow(std::string_view text);
// The one byte that a wide character converts to; false when it converts to
// none or to several.
bool narrowCharFromWide(char16_t character, char &out);
// The whole text; false when some character cannot be converted.
bool narrowFromWide(std::u16string_view text, std::string &out);

// ---- buffered files ----

class File {
 public:
  File() = default;
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  ~File();

  // Runtime open modes ("rb", "wb+", ...). False when the file did not open;
  // the last system error then tells why. Only a regular file opens, and at
  // once: a folder, a FIFO, a device or a socket is refused without waiting
  // for the other end of a FIFO or for a device.
  bool open(const std::string &path, const char *mode);
  bool openWide(const std::u16string &path, const std::u16string &mode);
  bool isOpen() const { return file_ != nullptr; }
  void close();

  std::size_t read(void *destination, std::size_t count);
  // Reads the rest of the file onto `into`; false when a read fails or the
  // text would pass `limit` bytes (what was read stays in `into`).
  bool readRest(std::string &into, std::size_t limit);
  std::size_t write(const void *source, std::size_t count);
  // The runtime's error indicator (non-zero after a failed read or write).
  int errorIndicator() const;
  void clearErrorIndicator();
  // -1 on failure.
  std::int64_t tell();
  // origin 0 start, 1 current, 2 end; false on failure.
  bool seek(std::int64_t offset, int origin);
  bool flush();
  // The size from the file's status information; -1 on failure.
  std::int64_t size();
  // The runtime's file, for a decoder that reads the same file directly.
  void *handle() const { return file_; }
  // The runtime's file for a caller that closes it itself; the object is
  // closed then.
  void *release() {
    void *file = file_;
    file_ = nullptr;
    return file;
  }

 private:
  void *file_ = nullptr;
};

// A view of the first bytes of an open file, mapped into memory. The view
// never grows with the file; an empty file cannot be mapped.
class FileView {
 public:
  FileView() = default;
  FileView(const FileView &) = delete;
  FileView &operator=(const FileView &) = delete;
  ~FileView() { unmap(); }

  // Maps `size` bytes of the file (flushed first when writable), for reading and writing
  // when `writable`. False when the system refuses; the view is then empty.
  bool map(File &file, std::uint32_t size, bool writable);
  void unmap();
  unsigned char *data() const { return static_cast<unsigned char *>(view_); }
  std::uint32_t size() const { return size_; }

 private:
  void *view_ = nullptr;
  void *mapping_ = nullptr;
  std::uint32_t size_ = 0;
};

// ---- unbuffered writing ----

// A file written around the system's file cache (FILE_FLAG_NO_BUFFERING on
// Windows, O_DIRECT on the host). Such writes need positions and sizes in
// whole sectors and sector-aligned memory; where the system refuses one (a
// partial last sector, a file system without direct writing), the file is
// reopened for ordinary writing and the write done that way, so the file is
// always complete.
class UnbufferedFile {
 public:
  UnbufferedFile() = default;
  UnbufferedFile(const UnbufferedFile &) = delete;
  UnbufferedFile &operator=(const UnbufferedFile &) = delete;
  ~UnbufferedFile();

  // Creates (or empties) the file for writing only, unshared; false with
  // the last system error telling why.
  bool create(const std::u16string &path);
  bool isOpen() const;
  // From the file's start; false on failure.
  bool seek(std::int64_t position);
  // False on failure, the last system error telling why.
  bool write(const void *data, std::uint32_t count);
  void close();
  // Whether writes still bypass the cache.
  bool isDirect() const { return direct_; }

 private:
  bool reopenBuffered();

  std::u16string path_;
  std::int64_t position_ = 0;
  std::intptr_t handle_ = -1;
  bool direct_ = false;
};

// The sector size of the volume a path lies on (its root up to and
// including the first backslash); 512 when the system cannot tell.
std::uint32_t volumeSectorSize(const std::u16string &path);
// Page-aligned memory of at least `size` bytes, or null; released with
// freePages.
void *allocatePages(std::size_t size);
void freePages(void *memory, std::size_t size);

// ---- the process and the file system ----
//
// Paths may separate folders with "\" on both targets: the host takes it for
// "/", so a path built the Windows way names the same file everywhere.

// The path in the system's own separators.
std::string systemPath(const std::string &path);
// The system's identifier of this process.
std::uint32_t currentProcessId();
// False when the file could not be deleted (a missing file included); the
// last system error then tells why.
bool deleteFile(const std::string &path);
// Moves the file `from` to the name `to` in one step, replacing a file
// already there, so that `to` always names either the old or the new file.
// False, with the last system error telling why, when the move fails.
bool replaceFile(const std::string &from, const std::string &to);
// Creates an empty file only when nothing exists under the path yet, so that
// a caller never takes over (or later deletes) a file it did not make. False
// when something exists there or the file could not be made.
bool createNewFile(const std::string &path);
// Creates one folder with the system's folder-creation call: 0 on success,
// -1 on failure (a folder or file already there included).
int makeDirectory(const std::string &path);
// Creates one folder that only the process's user may enter, for files no
// one else should see or replace: 0 on success, -1 on failure (a folder or
// file already there included, so a folder made is always a new one).
int makePrivateDirectory(const std::string &path);
// Removes one empty folder; false when it could not be removed.
bool removeDirectory(const std::string &path);
// The process's current folder as the system reports it (at most 512
// characters); empty when it cannot be had.
std::string currentDirectory();
// The size of the file under the path; false when it cannot be had.
bool fileSize(const std::string &path, std::int64_t &size);

// ---- directory listings ----
//
// One scan of a folder's entries, in the order the system lists them ("."
// and ".." and sub-folders included). Each function answers 0 or the
// system's error code; the end of a listing is kNoMoreFiles.

constexpr int kDirScanPathSize = 260;
// The system's codes for a finished listing and for a path that is too long
// (the host answers the same numbers).
constexpr int kNoMoreFiles = 18;
constexpr int kFileNameTooLong = 206;

struct DirScan {
  // The folder with its trailing backslash, kept to reopen the listing.
  char directory[kDirScanPathSize];
  // 0 after opening or rewinding, 1 after a step.
  int advanced;
  void *handle;
  // The system's record of the current entry.
  alignas(8) unsigned char findData[336];
};

// Opens the listing of `folder` on its first entry. The folder, a backslash,
// "*" and the terminating zero must fit in kDirScanPathSize characters.
int findFirstFile(const char *folder, DirScan &scan);
// Back to the first entry (reopening the listing after a step); `name` is
// that entry's name, valid until the next call on the scan.
int dirScanRewind(DirScan &scan, const char *&name);
// The next entry's name.
int dirScanNext(DirScan &scan, const char *&name);
int dirScanClose(DirScan &scan);

// ---- the local calendar and folders by wide name ----

struct LocalTime {
  std::int32_t year = 0;
  std::int32_t month = 0;  // 1 to 12
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
};

// The local date and time now (the system's local-time call).
LocalTime localTimeNow();
// Creates one folder with the system's wide folder-creation call; false on
// failure (a folder or file already there included).
bool makeDirectoryWide(const std::u16string &path);
// Whether a folder exists under the path and may be read and written.
bool folderReadWritable(const std::u16string &path);

// ---- files by wide name ----
//
// deleteFile, replaceFile, createNewFile and fileSize for a name in any
// script: the system's wide calls in the DLL, the name in UTF-8 on the
// host. False as theirs are (and for a name with no UTF-8 form).
bool deleteFileWide(const std::u16string &path);
bool replaceFileWide(const std::u16string &from, const std::u16string &to);
bool createNewFileWide(const std::u16string &path);
bool fileSizeWide(const std::u16string &path, std::int64_t &size);
// Whether `path`, a path below `folder` built from names already checked
// one by one, stays inside the folder once links are followed: no link or
// junction among its parts that exist leads out (the host follows them and
// compares; the DLL refuses any reparse point below the folder). A path
// whose parts do not exist yet stays inside as far as they go.
bool staysInside(const std::string &folder, const std::string &path);

}  // namespace drosk_platform
