// The system services on the C++ standard library and POSIX, for the host
// build of the imaging library.
#ifndef _WIN32

#include <pthread.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "DroskPlatform.h"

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

struct ThreadStart {
  ThreadRoutine routine;
  void *argument;
  std::uint32_t result = 0;
};

}  // namespace drosk_platform_host

using namespace drosk_platform_host;

static_assert(sizeof(std::recursive_mutex) <= 64, "the lock storage is too small");

RecursiveLock::RecursiveLock() { new (storage_) std::recursive_mutex(); }
RecursiveLock::~RecursiveLock() { asMutex(storage_).~recursive_mutex(); }
void RecursiveLock::enter() { asMutex(storage_).lock(); }
void RecursiveLock::leave() { asMutex(storage_).unlock(); }

// ---- threads ----

Thread::~Thread() { join(); }

bool Thread::start(ThreadRoutine routine, void *argument) {
  if (handle_ != nullptr) return false;
  auto *start = new (std::nothrow) ThreadStart{routine, argument};
  if (start == nullptr) return false;
  try {
    auto *thread = new std::thread([start] { start->result = start->routine(start->argument); });
    handle_ = new std::pair<std::thread *, ThreadStart *>(thread, start);
    id_ = static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread->get_id()));
    return true;
  } catch (...) {
    delete start;
    return false;
  }
}

// Scheduling priorities are not ours to change on a shared host: valid
// requests succeed without effect.
bool Thread::setPriority(int priority) { return handle_ != nullptr && priority >= -2 && priority <= 2; }

std::uint32_t Thread::join() {
  if (handle_ == nullptr) return 0;
  auto *pair = static_cast<std::pair<std::thread *, ThreadStart *> *>(handle_);
  pair->first->join();
  const std::uint32_t result = pair->second->result;
  delete pair->first;
  delete pair->second;
  delete pair;
  handle_ = nullptr;
  return result;
}

std::uint32_t Thread::currentId() {
  return static_cast<std::uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

ThreadLocalSlot::ThreadLocalSlot() {
  pthread_key_t key;
  if (pthread_key_create(&key, nullptr) != 0) throw std::bad_alloc();
  index_ = static_cast<std::uint32_t>(key);
}
ThreadLocalSlot::~ThreadLocalSlot() { pthread_key_delete(static_cast<pthread_key_t>(index_)); }
void *ThreadLocalSlot::get() const { return pthread_getspecific(static_cast<pthread_key_t>(index_)); }
void ThreadLocalSlot::set(void *value) { pthread_setspecific(static_cast<pthread_key_t>(index_), value); }

// ---- the last system error ----

std::uint32_t lastErrorCode() { return static_cast<std::uint32_t>(errno); }
void setLastErrorCode(std::uint32_t code) { errno = static_cast<int>(code); }

std::string errorMessageText(std::uint32_t code) {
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

// ---- the process and the file system ----

std::string systemPath(const std::string &path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(getpid()); }

bool deleteFile(const std::string &path) { return unlink(systemPath(path).c_str()) == 0; }

bool createNewFile(const std::string &path) {
  const int descriptor = ::open(systemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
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

}  // namespace drosk_platform

#endif  // !_WIN32
