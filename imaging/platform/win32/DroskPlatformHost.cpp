// The system services on the C++ standard library and POSIX, for the host
// build of the imaging library.
#ifndef _WIN32

#include <pthread.h>
#include <sys/resource.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <sys/mman.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <new>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "DroskPlatform.h"
#include "internetErrorMessage.h"
#include "windowsErrorMessage.h"

namespace drosk_platform {

namespace drosk_platform_host {

std::recursive_mutex &asMutex(unsigned char *storage) {
  return *std::launder(reinterpret_cast<std::recursive_mutex *>(storage));
}

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::uint32_t kernelThreadId() { return static_cast<std::uint32_t>(syscall(SYS_gettid)); }

// The open(2) flags of a runtime open mode: "r", "w" or "a", then "+" for
// reading and writing and "x" for a file that must be new; other letters
// ("b", "t") change nothing, as in the C library. False for a mode the
// runtime refuses.
bool openFlags(const char *mode, int &flags) {
  if (mode == nullptr) return false;
  const std::string_view text(mode);
  if (text.empty()) return false;
  const bool both = text.find('+') != std::string_view::npos;
  switch (text.front()) {
    case 'r': flags = both ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
  }
  if (text.find('x') != std::string_view::npos) flags |= O_EXCL;
  return true;
}

// Nice values per priority step: Windows' five levels around normal spread
// over part of the nice range.
constexpr int kNicePerStep = 5;

}  // namespace drosk_platform_host

using namespace drosk_platform_host;

static_assert(sizeof(std::recursive_mutex) <= 64, "the lock storage is too small");

RecursiveLock::RecursiveLock() { new (storage_) std::recursive_mutex(); }
RecursiveLock::~RecursiveLock() { asMutex(storage_).~recursive_mutex(); }
void RecursiveLock::enter() { asMutex(storage_).lock(); }
void RecursiveLock::leave() { asMutex(storage_).unlock(); }

static_assert(sizeof(std::condition_variable_any) <= 64, "the condition storage is too small");

Condition::Condition() { new (storage_) std::condition_variable_any(); }
Condition::~Condition() {
  std::launder(reinterpret_cast<std::condition_variable_any *>(storage_))->~condition_variable_any();
}
void Condition::wait(RecursiveLock &lock) {
  std::unique_lock<std::recursive_mutex> held(asMutex(lock.storage_), std::adopt_lock);
  std::launder(reinterpret_cast<std::condition_variable_any *>(storage_))->wait(held);
  held.release();
}
void Condition::notifyAll() { std::launder(reinterpret_cast<std::condition_variable_any *>(storage_))->notify_all(); }

// ---- threads ----

// A std::thread that is detached at once; its end and its kernel id are
// published under the body's own lock.
struct SharedThreadHandle::Body {
  std::atomic<std::int32_t> holders{1};
  std::mutex lock;
  std::condition_variable changed;
  bool known = false;
  bool ended = false;
  std::uint32_t tid = 0;
  std::uint32_t result = 0;
  ThreadRoutine routine = nullptr;
  void *argument = nullptr;

};

void SharedThreadHandle::hold(Body *body) noexcept { body->holders.fetch_add(1); }

void SharedThreadHandle::release(Body *body) noexcept {
  if (body->holders.fetch_sub(1) == 1) delete body;
}

bool SharedThreadHandle::start(ThreadRoutine routine, void *argument) {
  if (body_ != nullptr) {
    errno = EINVAL;
    return false;
  }
  auto *body = new (std::nothrow) Body;
  if (body == nullptr) {
    errno = ENOMEM;
    return false;
  }
  body->routine = routine;
  body->argument = argument;
  body->holders.store(2);  // this handle and the thread
  try {
    std::thread([body] {
      {
        std::lock_guard<std::mutex> guard(body->lock);
        body->tid = kernelThreadId();
        body->known = true;
      }
      body->changed.notify_all();
      const std::uint32_t result = body->routine(body->argument);
      {
        std::lock_guard<std::mutex> guard(body->lock);
        body->result = result;
        body->ended = true;
      }
      body->changed.notify_all();
      release(body);
    }).detach();
  } catch (const std::system_error &refused) {
    errno = refused.code().value() != 0 ? refused.code().value() : EAGAIN;
    delete body;
    return false;
  }
  // The id is the thread's own, so it is known only once the thread runs.
  std::unique_lock<std::mutex> guard(body->lock);
  body->changed.wait(guard, [body] { return body->known; });
  body_ = body;
  return true;
}

std::uint32_t SharedThreadHandle::id() const { return body_ == nullptr ? 0 : body_->tid; }

bool SharedThreadHandle::wait() const {
  if (body_ == nullptr) return false;
  std::unique_lock<std::mutex> guard(body_->lock);
  body_->changed.wait(guard, [this] { return body_->ended; });
  return true;
}

std::uint32_t SharedThreadHandle::exitCode() const {
  if (body_ == nullptr) return 0;
  std::lock_guard<std::mutex> guard(body_->lock);
  return body_->result;
}

bool SharedThreadHandle::setPriority(int priority) const {
  if (body_ == nullptr || priority < -2 || priority > 2) return false;
  // Normal is the process's own nice value, which is its first thread's.
  errno = 0;
  const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (base == -1 && errno != 0) return false;
  const int nice = std::clamp(base - kNicePerStep * priority, -20, 19);
  // Held, the lock keeps a running thread from ending, so its id names no
  // other thread meanwhile.
  std::lock_guard<std::mutex> guard(body_->lock);
  if (body_->ended) return false;
  return setpriority(PRIO_PROCESS, static_cast<id_t>(body_->tid), nice) == 0;
}

std::uint32_t Thread::currentId() { return kernelThreadId(); }

std::uint32_t allocateThreadLocalSlot() {
  pthread_key_t key;
  if (pthread_key_create(&key, nullptr) != 0) return kNoThreadLocalSlot;
  return static_cast<std::uint32_t>(key);
}

void freeThreadLocalSlot(std::uint32_t slot) { pthread_key_delete(static_cast<pthread_key_t>(slot)); }

// POSIX reports no failure of a read.
void *threadLocalValue(std::uint32_t slot, bool &failed) {
  failed = false;
  return pthread_getspecific(static_cast<pthread_key_t>(slot));
}

bool setThreadLocalValue(std::uint32_t slot, void *value) {
  const int result = pthread_setspecific(static_cast<pthread_key_t>(slot), value);
  if (result != 0) errno = result;
  return result == 0;
}

// ---- the last system error ----

std::uint32_t lastErrorCode() { return static_cast<std::uint32_t>(errno); }
void setLastErrorCode(std::uint32_t code) { errno = static_cast<int>(code); }

namespace {
thread_local std::string serverAnswer;
}  // namespace

std::string lastServerAnswer() { return serverAnswer; }
void setLastServerAnswer(const std::string &answer) { serverAnswer = answer; }

// The internet layer's codes lie above the system's error numbers (at most
// a few hundred), so neither hides the other; nor does the Windows code
// the file layer borrows for a name that is not a regular file's.
std::string errorMessageText(std::uint32_t code) {
  if (std::string internet = internetErrorMessage(code, &lastServerAnswer); !internet.empty()) return internet;
  if (code == kNotARegularFile) return windowsErrorMessage(code);
  const char *text = strerrordesc_np(static_cast<int>(code));
  return text == nullptr ? std::string() : std::string(text);
}

// ---- time ----

std::int64_t calendarTimeNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string calendarTimeText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[64] = {};
  if (localtime_r(&t, &local) == nullptr || std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) == 0)
    return std::string(24, '?');
  return std::string(text).substr(0, 24);
}

// ---- the machine probe ----

// The host is reported as a system outside the NT family, so that file names
// stay narrow (UTF-8) texts; the version comes from the kernel release.
MachineInfo probeMachine() {
  MachineInfo info;
  info.windows9xFamily = true;
  utsname names{};
  if (uname(&names) == 0) std::sscanf(names.release, "%d.%d", &info.majorVersion, &info.minorVersion);
  std::uint32_t signature = 0, features = 0;
  if (processorIdentification(signature, features)) {
    info.intel32Architecture = true;
    info.processorType = 586;
    info.processorLevel = (signature >> 8) & 0xF;
  }
  return info;
}

bool processorIdentification(std::uint32_t &signature, std::uint32_t &features) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  signature = a;
  features = d;
  return true;
#else
  signature = features = 0;
  return false;
#endif
}

// ---- text conversions ----

std::u16string wideFromNarrow(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

bool narrowCharFromWide(char16_t character, char &out) {
  if (character >= 0x80) return false;  // two or more UTF-8 bytes
  out = static_cast<char>(character);
  return true;
}

bool narrowFromWide(std::u16string_view text, std::string &out) {
  for (char16_t c : text)
    if (c >= 0xD800 && c <= 0xDFFF) {
      out.clear();
      return false;
    }
  out = utf8FromUtf16(text);
  return true;
}

// ---- files ----

// The open cannot wait: a FIFO without its other end, or a device, would
// hold it for as long as nobody came. What was opened is judged on the
// descriptor rather than the name, so nothing swapped in after a look at
// the name is read as the file.
bool File::open(const std::string &path, const char *mode) {
  close();
  int flags = 0;
  if (!openFlags(mode, flags)) {
    errno = EINVAL;
    return false;
  }
  // O_NONBLOCK changes nothing for a regular file's reads and writes.
  const int descriptor = ::open(systemPath(path).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    // Opened to write without waiting, a FIFO that nobody reads answers
    // ENXIO, as does a device without its driver.
    if (errno == ENXIO) errno = static_cast<int>(kNotARegularFile);
    return false;
  }
  struct stat status {};
  int refusal = 0;
  if (::fstat(descriptor, &status) != 0) refusal = errno;
  else if (S_ISDIR(status.st_mode)) refusal = EISDIR;
  else if (!S_ISREG(status.st_mode)) refusal = static_cast<int>(kNotARegularFile);
  if (refusal == 0) {
    file_ = ::fdopen(descriptor, mode);
    if (file_ != nullptr) return true;
    refusal = errno;
  }
  ::close(descriptor);
  errno = refusal;
  return false;
}

bool File::openWide(const std::u16string &path, const std::u16string &mode) {
  return open(utf8FromUtf16(path), utf8FromUtf16(mode).c_str());
}

std::int64_t File::tell() { return static_cast<std::int64_t>(ftello(static_cast<std::FILE *>(file_))); }

bool File::seek(std::int64_t offset, int origin) {
  static_assert(sizeof(off_t) == 8, "64-bit file positions");
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) {
    errno = EINVAL;
    return false;
  }
  return fseeko(static_cast<std::FILE *>(file_), static_cast<off_t>(offset), whence) == 0;
}

std::int64_t File::size() {
  struct stat status {};
  if (fstat(fileno(static_cast<std::FILE *>(file_)), &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

bool FileView::map(File &file, std::uint32_t size, bool writable) {
  unmap();
  if (size == 0 || !file.isOpen() || (writable && !file.flush())) return false;
  void *view = ::mmap(nullptr, size, PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED,
                      fileno(static_cast<std::FILE *>(file.handle())), 0);
  if (view == MAP_FAILED) return false;
  view_ = view;
  size_ = size;
  return true;
}

void FileView::unmap() {
  if (view_ != nullptr) ::munmap(view_, size_);
  view_ = nullptr;
  size_ = 0;
}

// ---- the process and the file system ----

std::string systemPath(const std::string &path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(getpid()); }

bool deleteFile(const std::string &path) { return unlink(systemPath(path).c_str()) == 0; }

bool replaceFile(const std::string &from, const std::string &to) {
  return ::rename(systemPath(from).c_str(), systemPath(to).c_str()) == 0;
}

bool createNewFile(const std::string &path) {
  const int descriptor = ::open(systemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

int makeDirectory(const std::string &path) { return ::mkdir(systemPath(path).c_str(), 0777) == 0 ? 0 : -1; }

int makePrivateDirectory(const std::string &path) {
  return ::mkdir(systemPath(path).c_str(), 0700) == 0 ? 0 : -1;
}

bool removeDirectory(const std::string &path) { return ::rmdir(systemPath(path).c_str()) == 0; }

std::string currentDirectory() {
  char buffer[513];
  return ::getcwd(buffer, sizeof buffer) == nullptr ? std::string() : std::string(buffer);
}

bool fileSize(const std::string &path, std::int64_t &size) {
  struct stat status {};
  if (stat(systemPath(path).c_str(), &status) != 0) return false;
  size = static_cast<std::int64_t>(status.st_size);
  return true;
}

// ---- directory listings ----

namespace {

char *currentEntryName(DirScan &scan) { return reinterpret_cast<char *>(scan.findData); }

// Copies the next entry's name into the scan; false at the end.
bool readEntry(DirScan &scan) {
  errno = 0;
  const dirent *entry = readdir(static_cast<DIR *>(scan.handle));
  if (entry == nullptr) return false;
  static_assert(sizeof(entry->d_name) <= sizeof(scan.findData), "an entry name fits the find record");
  std::strcpy(currentEntryName(scan), entry->d_name);
  return true;
}

}  // namespace

int findFirstFile(const char *folder, DirScan &scan) {
  const std::size_t length = std::strlen(folder);
  const bool addSeparator = length == 0 || folder[length - 1] != '\\';
  // The folder, its backslash, the "*" of the system's pattern and a zero.
  if (length + (addSeparator ? 1 : 0) + 2 > static_cast<std::size_t>(kDirScanPathSize)) return kFileNameTooLong;
  char directory[kDirScanPathSize];
  std::memcpy(directory, folder, length);
  if (addSeparator) directory[length] = '\\';
  directory[length + (addSeparator ? 1 : 0)] = '\0';
  DIR *listing = opendir(systemPath(directory).c_str());
  if (listing == nullptr) return errno != 0 ? errno : kNoMoreFiles;
  scan.handle = listing;
  if (!readEntry(scan)) {
    closedir(listing);
    scan.handle = nullptr;
    return kNoMoreFiles;
  }
  std::memcpy(scan.directory, directory, sizeof directory);
  scan.advanced = 0;
  return 0;
}

int dirScanRewind(DirScan &scan, const char *&name) {
  if (scan.advanced == 1) {
    if (const int closed = dirScanClose(scan); closed != 0) return closed;
    char directory[kDirScanPathSize];
    std::memcpy(directory, scan.directory, sizeof directory);
    if (const int opened = findFirstFile(directory, scan); opened != 0) return opened;
  }
  name = currentEntryName(scan);
  scan.advanced = 0;
  return 0;
}

int dirScanNext(DirScan &scan, const char *&name) {
  if (!readEntry(scan)) return errno != 0 ? errno : kNoMoreFiles;
  name = currentEntryName(scan);
  scan.advanced = 1;
  return 0;
}

int dirScanClose(DirScan &scan) {
  DIR *listing = static_cast<DIR *>(scan.handle);
  scan.handle = nullptr;
  if (listing == nullptr || closedir(listing) != 0) return errno != 0 ? errno : EBADF;
  return 0;
}

// ---- unbuffered writing ----

UnbufferedFile::~UnbufferedFile() { close(); }

bool UnbufferedFile::create(const std::u16string &path) {
  close();
  const std::string name = systemPath(utf8FromUtf16(path));
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_DIRECT, 0644);
  direct_ = fd >= 0;
  // File systems without direct writing (tmpfs) refuse the flag.
  if (fd < 0 && errno == EINVAL) fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  path_ = path;
  handle_ = fd;
  position_ = 0;
  return true;
}

bool UnbufferedFile::isOpen() const { return handle_ >= 0; }

bool UnbufferedFile::seek(std::int64_t position) {
  if (handle_ < 0 || position < 0) {
    errno = handle_ < 0 ? EBADF : EINVAL;
    return false;
  }
  position_ = position;
  return true;
}

bool UnbufferedFile::reopenBuffered() {
  const int flags = fcntl(static_cast<int>(handle_), F_GETFL);
  if (flags < 0 || fcntl(static_cast<int>(handle_), F_SETFL, flags & ~O_DIRECT) != 0) return false;
  direct_ = false;
  return true;
}

bool UnbufferedFile::write(const void *data, std::uint32_t count) {
  if (handle_ < 0) {
    errno = EBADF;
    return false;
  }
  const char *from = static_cast<const char *>(data);
  std::uint32_t left = count;
  while (left > 0) {
    const ssize_t done = ::pwrite(static_cast<int>(handle_), from, left, static_cast<off_t>(position_));
    if (done < 0) {
      if (errno == EINTR) continue;
      // A transfer that is not whole sectors: finish without the bypass.
      if (errno == EINVAL && direct_ && reopenBuffered()) continue;
      return false;
    }
    from += done;
    left -= static_cast<std::uint32_t>(done);
    position_ += done;
  }
  return true;
}

void UnbufferedFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  direct_ = false;
}

std::uint32_t volumeSectorSize(const std::u16string &) { return 512; }

bool staysInside(const std::string &folder, const std::string &path) {
  const auto resolved = [](const std::string &from) {
    char *real = ::realpath(from.c_str(), nullptr);
    std::string text = real != nullptr ? real : "";
    std::free(real);
    return text;
  };
  const std::string base = resolved(systemPath(folder));
  if (base.empty()) return true;
  // The deepest part of the path that exists decides: what lies below it
  // is created or looked up inside it.
  std::string probe = systemPath(path);
  struct stat seen {};
  while (!probe.empty() && ::lstat(probe.c_str(), &seen) != 0) {
    const std::size_t cut = probe.find_last_of('/');
    probe = cut == std::string::npos ? std::string() : probe.substr(0, cut);
  }
  if (probe.empty()) return true;
  const std::string reached = resolved(probe);
  return reached == base || (reached.size() > base.size() && reached.compare(0, base.size(), base) == 0 &&
                             (base.back() == '/' || reached[base.size()] == '/'));
}

void *allocatePages(std::size_t size) {
  void *memory = mmap(nullptr, size == 0 ? 1 : size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void freePages(void *memory, std::size_t size) {
  if (memory != nullptr) munmap(memory, size == 0 ? 1 : size);
}

}  // namespace drosk_platform

#endif  // !_WIN32
