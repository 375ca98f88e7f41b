// The system services on the Win32 API and the C runtime, for the 32-bit
// Windows build of the imaging library.
#ifdef _WIN32

#include <windows.h>
#include <wininet.h>

#include <cpuid.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "DroskPlatform.h"
#include "internetErrorMessage.h"
#include "windowsErrorMessage.h"

namespace drosk_platform {

namespace drosk_platform_win32 {

CRITICAL_SECTION *asSection(unsigned char *storage) { return reinterpret_cast<CRITICAL_SECTION *>(storage); }

struct ThreadStart {
  ThreadRoutine routine;
  void *argument;
};

DWORD WINAPI threadTrampoline(LPVOID parameter) {
  ThreadStart start = *static_cast<ThreadStart *>(parameter);
  delete static_cast<ThreadStart *>(parameter);
  return start.routine(start.argument);
}

const wchar_t *asWide(const std::u16string &text) { return reinterpret_cast<const wchar_t *>(text.c_str()); }

}  // namespace drosk_platform_win32

using namespace drosk_platform_win32;

static_assert(sizeof(CRITICAL_SECTION) <= 64, "the lock storage is too small");
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

RecursiveLock::RecursiveLock() { InitializeCriticalSection(asSection(storage_)); }
RecursiveLock::~RecursiveLock() { DeleteCriticalSection(asSection(storage_)); }
void RecursiveLock::enter() { EnterCriticalSection(asSection(storage_)); }
void RecursiveLock::leave() { LeaveCriticalSection(asSection(storage_)); }

static_assert(sizeof(CONDITION_VARIABLE) <= 64, "the condition storage is too small");

// The system's static initial value, which is what InitializeConditionVariable
// stores; no call, so emulated code may make one without a thread service.
Condition::Condition() { *reinterpret_cast<CONDITION_VARIABLE *>(storage_) = CONDITION_VARIABLE_INIT; }
Condition::~Condition() = default;
void Condition::wait(RecursiveLock &lock) {
  SleepConditionVariableCS(reinterpret_cast<CONDITION_VARIABLE *>(storage_), asSection(lock.storage_), INFINITE);
}
void Condition::notifyAll() { WakeAllConditionVariable(reinterpret_cast<CONDITION_VARIABLE *>(storage_)); }

// ---- threads ----

struct SharedThreadHandle::Body {
  Atomic32 holders{1};
  HANDLE handle = nullptr;
  DWORD id = 0;

};

void SharedThreadHandle::hold(Body *body) noexcept { body->holders.fetch_add(1); }

void SharedThreadHandle::release(Body *body) noexcept {
  if (body->holders.fetch_sub(1) != 1) return;
  CloseHandle(body->handle);
  delete body;
}

bool SharedThreadHandle::start(ThreadRoutine routine, void *argument) {
  if (body_ != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  auto *body = new (std::nothrow) Body;
  auto *start = new (std::nothrow) ThreadStart{routine, argument};
  if (body == nullptr || start == nullptr) {
    delete body;
    delete start;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  body->handle = CreateThread(nullptr, 0, threadTrampoline, start, 0, &body->id);
  if (body->handle == nullptr) {
    const DWORD refused = GetLastError();
    delete start;
    delete body;
    SetLastError(refused);
    return false;
  }
  body_ = body;
  return true;
}

std::uint32_t SharedThreadHandle::id() const { return body_ == nullptr ? 0 : body_->id; }

bool SharedThreadHandle::wait() const {
  return body_ != nullptr && WaitForSingleObject(body_->handle, INFINITE) == WAIT_OBJECT_0;
}

std::uint32_t SharedThreadHandle::exitCode() const {
  DWORD code = 0;
  if (body_ != nullptr) GetExitCodeThread(body_->handle, &code);
  return code;
}

bool SharedThreadHandle::setPriority(int priority) const {
  static const int kLevels[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST};
  if (body_ == nullptr || priority < -2 || priority > 2) return false;
  if (WaitForSingleObject(body_->handle, 0) == WAIT_OBJECT_0) return false;  // the routine has returned
  return SetThreadPriority(body_->handle, kLevels[priority + 2]) != 0;
}

std::uint32_t Thread::currentId() { return GetCurrentThreadId(); }

std::uint32_t allocateThreadLocalSlot() {
  const DWORD slot = TlsAlloc();
  return slot == TLS_OUT_OF_INDEXES ? kNoThreadLocalSlot : slot;
}

void freeThreadLocalSlot(std::uint32_t slot) { TlsFree(slot); }

void *threadLocalValue(std::uint32_t slot, bool &failed) {
  void *value = TlsGetValue(slot);
  failed = value == nullptr && GetLastError() != ERROR_SUCCESS;
  return value;
}

bool setThreadLocalValue(std::uint32_t slot, void *value) { return TlsSetValue(slot, value) != 0; }

// ---- the last system error ----

std::uint32_t lastErrorCode() { return GetLastError(); }
void setLastErrorCode(std::uint32_t code) { SetLastError(code); }

// Asked of the internet layer the DLL imports (WININET.dll), whose own
// record it is; the caller's last error stays as it was.
std::string lastServerAnswer() {
  const DWORD saved = GetLastError();
  DWORD error = 0;
  wchar_t text[256] = {};
  DWORD length = sizeof text / sizeof text[0];
  std::string answer;
  if (InternetGetLastResponseInfoW(&error, text, &length))
    for (DWORD i = 0; i < length && i < sizeof text / sizeof text[0]; ++i) {
      char c = '?';
      if (!narrowCharFromWide(static_cast<char16_t>(text[i]), c)) c = '?';
      answer.push_back(c);
    }
  SetLastError(saved);
  return answer;
}

// The internet layer's codes are WinINet's, whose messages the system's
// table does not hold (nor does the emulated process's). The emulated
// process has no system messages at all, so the codes it reports have ours.
// Asking leaves the caller's last error as it was: a refused FormatMessage
// sets one of its own.
std::string errorMessageText(std::uint32_t code) {
  if (std::string internet = internetErrorMessage(code, &lastServerAnswer); !internet.empty()) return internet;
  const DWORD saved = GetLastError();
  wchar_t *buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&buffer), 0,
                     nullptr);
  std::string text;
  for (DWORD i = 0; i < length; ++i) {
    char c = '?';
    if (!narrowCharFromWide(static_cast<char16_t>(buffer[i]), c)) c = '?';
    text.push_back(c);
  }
  if (buffer != nullptr) LocalFree(buffer);
  SetLastError(saved);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? windowsErrorMessage(code) : text;
}

// ---- time ----

std::int64_t calendarTimeNow() { return static_cast<std::int64_t>(_time64(nullptr)); }

std::string calendarTimeText(std::int64_t seconds) {
  const __time64_t t = static_cast<__time64_t>(seconds);
  const char *text = _ctime64(&t);
  return text == nullptr ? std::string(24, '?') : std::string(text, 24);
}

// ---- the machine probe ----

MachineInfo probeMachine() {
  MachineInfo info;
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version)) {
    info.ntFamily = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    info.windows9xFamily = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    info.majorVersion = static_cast<std::int32_t>(version.dwMajorVersion);
    info.minorVersion = static_cast<std::int32_t>(version.dwMinorVersion);
    info.servicePack = version.szCSDVersion;
  }
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  info.intel32Architecture = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL;
  info.processorType = system.dwProcessorType;
  info.processorLevel = system.wProcessorLevel;
  return info;
}

bool processorIdentification(std::uint32_t &signature, std::uint32_t &features) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  signature = a;
  features = d;
  return true;
}

// ---- text conversions ----

std::u16string wideFromNarrow(std::string_view text) {
  const std::string whole(text);
  const std::size_t length = std::mbstowcs(nullptr, whole.c_str(), 0);
  if (length == static_cast<std::size_t>(-1)) return std::u16string();
  std::u16string out(length, u'\0');
  std::mbstowcs(reinterpret_cast<wchar_t *>(&out[0]), whole.c_str(), length + 1);
  return out;
}

bool narrowCharFromWide(char16_t character, char &out) {
  char bytes[MB_LEN_MAX];
  if (std::wctomb(bytes, static_cast<wchar_t>(character)) != 1) return false;
  out = bytes[0];
  return true;
}

bool narrowFromWide(std::u16string_view text, std::string &out) {
  const std::u16string whole(text);
  const std::size_t length = std::wcstombs(nullptr, asWide(whole), 0);
  if (length == static_cast<std::size_t>(-1)) {
    out.clear();
    return false;
  }
  out.assign(length, '\0');
  std::wcstombs(&out[0], asWide(whole), length + 1);
  return true;
}

// ---- files ----

// Windows keeps no FIFOs among its files, and the runtime refuses a folder
// opened as a file; the emulated process's runtime answers the same.
bool File::open(const std::string &path, const char *mode) {
  close();
  file_ = std::fopen(path.c_str(), mode);
  return file_ != nullptr;
}

bool File::openWide(const std::u16string &path, const std::u16string &mode) {
  close();
  file_ = _wfopen(asWide(path), asWide(mode));
  return file_ != nullptr;
}

std::int64_t File::tell() { return static_cast<std::int64_t>(ftello64(static_cast<std::FILE *>(file_))); }

bool File::seek(std::int64_t offset, int origin) {
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return fseeko64(static_cast<std::FILE *>(file_), static_cast<_off64_t>(offset), whence) == 0;
}

std::int64_t File::size() {
  struct _stati64 status {};
  if (_fstati64(_fileno(static_cast<std::FILE *>(file_)), &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

bool FileView::map(File &file, std::uint32_t size, bool writable) {
  unmap();
  if (size == 0 || !file.isOpen() || (writable && !file.flush())) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(static_cast<std::FILE *>(file.handle()))));
  if (handle == INVALID_HANDLE_VALUE) return false;
  const HANDLE mapping =
      CreateFileMappingA(handle, nullptr, writable ? PAGE_READWRITE : PAGE_READONLY, 0, size, nullptr);
  if (mapping == nullptr) return false;
  void *view = MapViewOfFile(mapping, writable ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, size);
  if (view == nullptr) {
    CloseHandle(mapping);
    return false;
  }
  view_ = view;
  mapping_ = mapping;
  size_ = size;
  return true;
}

void FileView::unmap() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(static_cast<HANDLE>(mapping_));
  view_ = nullptr;
  mapping_ = nullptr;
  size_ = 0;
}

// ---- the process and the file system ----

std::string systemPath(const std::string &path) { return path; }

std::uint32_t currentProcessId() { return GetCurrentProcessId(); }

bool deleteFile(const std::string &path) { return DeleteFileA(path.c_str()) != 0; }

bool replaceFile(const std::string &from, const std::string &to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool createNewFile(const std::string &path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

int makeDirectory(const std::string &path) { return CreateDirectoryA(path.c_str(), nullptr) != 0 ? 0 : -1; }

// The folder takes the access rules of the folder it is made in; the
// callers make it in the user's own temporary folder, which only that user
// (and the administrators) may enter.
int makePrivateDirectory(const std::string &path) { return CreateDirectoryA(path.c_str(), nullptr) != 0 ? 0 : -1; }

bool removeDirectory(const std::string &path) { return RemoveDirectoryA(path.c_str()) != 0; }

std::string currentDirectory() {
  char buffer[513];
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

bool fileSize(const std::string &path, std::int64_t &size) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0) return false;
  size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  return true;
}

// ---- directory listings ----

namespace {

WIN32_FIND_DATAA &findRecord(DirScan &scan) { return *reinterpret_cast<WIN32_FIND_DATAA *>(scan.findData); }
static_assert(sizeof(WIN32_FIND_DATAA) <= sizeof(DirScan::findData), "the find record fits the scan");

}  // namespace

int findFirstFile(const char *folder, DirScan &scan) {
  const std::size_t length = std::strlen(folder);
  const bool addSeparator = length == 0 || folder[length - 1] != '\\';
  if (length + (addSeparator ? 1 : 0) + 2 > static_cast<std::size_t>(kDirScanPathSize)) return kFileNameTooLong;
  char pattern[kDirScanPathSize];
  std::memcpy(pattern, folder, length);
  std::size_t end = length;
  if (addSeparator) pattern[end++] = '\\';
  pattern[end] = '*';
  pattern[end + 1] = '\0';
  const HANDLE listing = FindFirstFileA(pattern, &findRecord(scan));
  if (listing == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  pattern[end] = '\0';
  std::memcpy(scan.directory, pattern, sizeof pattern);
  scan.handle = listing;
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
  name = findRecord(scan).cFileName;
  scan.advanced = 0;
  return 0;
}

int dirScanNext(DirScan &scan, const char *&name) {
  if (FindNextFileA(static_cast<HANDLE>(scan.handle), &findRecord(scan)) == 0) return static_cast<int>(GetLastError());
  name = findRecord(scan).cFileName;
  scan.advanced = 1;
  return 0;
}

int dirScanClose(DirScan &scan) {
  if (FindClose(static_cast<HANDLE>(scan.handle)) == 0) return static_cast<int>(GetLastError());
  scan.handle = nullptr;
  return 0;
}

// ---- unbuffered writing ----

UnbufferedFile::~UnbufferedFile() { close(); }

bool UnbufferedFile::create(const std::u16string &path) {
  close();
  HANDLE h = CreateFileW(asWide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  path_ = path;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  direct_ = true;
  position_ = 0;
  return true;
}

bool UnbufferedFile::isOpen() const { return handle_ != -1; }

bool UnbufferedFile::seek(std::int64_t position) {
  if (handle_ == -1 || position < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  LARGE_INTEGER at;
  at.QuadPart = position;
  if (!SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), at, nullptr, FILE_BEGIN)) return false;
  position_ = position;
  return true;
}

bool UnbufferedFile::reopenBuffered() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  HANDLE h = CreateFileW(asWide(path_), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  direct_ = false;
  return seek(position_);
}

bool UnbufferedFile::write(const void *data, std::uint32_t count) {
  if (handle_ == -1) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  DWORD done = 0;
  if (WriteFile(reinterpret_cast<HANDLE>(handle_), data, count, &done, nullptr) && done == count) {
    position_ += count;
    return true;
  }
  // A transfer that is not whole sectors: finish without the bypass.
  if (GetLastError() == ERROR_INVALID_PARAMETER && direct_ && reopenBuffered() &&
      WriteFile(reinterpret_cast<HANDLE>(handle_), data, count, &done, nullptr) && done == count) {
    position_ += count;
    return true;
  }
  return false;
}

void UnbufferedFile::close() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  direct_ = false;
}

std::uint32_t volumeSectorSize(const std::u16string &path) {
  const std::size_t slash = path.find(u'\\');
  const std::u16string root = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceW(root.empty() ? nullptr : asWide(root), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &clusters) ||
      bytesPerSector == 0)
    return 512;
  return bytesPerSector;
}

bool staysInside(const std::string &folder, const std::string &path) {
  for (std::size_t at = folder.size(); at < path.size();) {
    const std::size_t next = path.find_first_of("\\/", at + 1);
    const std::string part = path.substr(0, next);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(part.c_str(), GetFileExInfoStandard, &data) == 0) return true;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    if (next == std::string::npos) break;
    at = next;
  }
  return true;
}

void *allocatePages(std::size_t size) {
  return VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void freePages(void *memory, std::size_t) {
  if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

}  // namespace drosk_platform

#endif  // _WIN32
