// The internet calls the imaging library's network stream makes, in the
// form the library's Windows build calls them (WININET.dll): a root handle,
// an address opened through it, its bytes read, their count queried and the
// read position moved, and the handles closed. Handles are 32-bit, 0
// meaning none. Every call leaves its outcome as the last system error: 0
// after success, one of the codes below after a failure.
//
// The host build implements the calls over libcurl (platform/wininet); the
// 32-bit DLL imports them from WININET.dll (wininet.def) and links none of
// the layer's code. The DLL also imports InternetGetLastResponseInfoW, for
// the status line of the last answer in its error messages; the host build
// keeps that line with the thread's last error (drosk_platform::
// lastServerAnswer). These declarations are the layer's own, made from what
// the library expects of the calls.
#pragma once

#include <cstdint>

#if defined(__i386__)
#define KORVEL_INTERNET_CALL __attribute__((stdcall))
#else
#define KORVEL_INTERNET_CALL
#endif

extern "C" {

using InternetHandle = std::uint32_t;

// The root handle's access type: straight to the server, no proxy.
constexpr std::uint32_t kInternetOpenTypeDirect = 1;
// An address's transfer: the bytes as the server sends them.
constexpr std::uint32_t kInternetFlagRawData = 0x40000000u;
// InternetSetFilePointer's origins and its failure.
constexpr std::uint32_t kInternetFromStart = 0;
constexpr std::uint32_t kInternetFromCurrent = 1;
constexpr std::uint32_t kInternetFromEnd = 2;
constexpr std::uint32_t kInternetInvalidPosition = 0xFFFFFFFFu;

// The failures, with the numbers Windows gives them.
enum : std::uint32_t {
  kInternetErrorTooLarge = 223,        // the answer passes the size limit
  kInternetErrorTimeout = 12002,       // the server was silent too long
  kInternetErrorExtended = 12003,      // the server answered another failure status
  kInternetErrorInternal = 12004,      // libcurl failed otherwise (out of memory, ...)
  kInternetErrorInvalidUrl = 12005,    // not an address, or one with credentials
  kInternetErrorUnrecognizedScheme = 12006,  // not an "http:" address
  kInternetErrorNameNotResolved = 12007,
  kInternetErrorInvalidOperation = 12016,    // a position outside the body, a bad origin
  kInternetErrorIncorrectHandleType = 12018, // no handle of the kind asked for
  kInternetErrorItemNotFound = 12028,        // the server answered 404 or 410
  kInternetErrorCannotConnect = 12029,
  kInternetErrorConnectionAborted = 12030,   // the server closed before the whole answer
  kInternetErrorConnectionReset = 12031,
  kInternetErrorInvalidServerResponse = 12152,
  kInternetErrorRedirectFailed = 12156,      // too many redirects, one off "http:" or with credentials
  // Not a failure of these calls: the network stream's, for an answer with
  // no bytes to read (ERROR_NO_DATA).
  kInternetErrorNoData = 232,
};

// A root handle (agent name, access type; proxy names and flags unused),
// or 0.
InternetHandle KORVEL_INTERNET_CALL InternetOpenW(const char16_t *agent, std::uint32_t accessType,
                                                  const char16_t *proxy, const char16_t *proxyBypass,
                                                  std::uint32_t flags);
// The resource at `url` fetched through `root` (headers must be absent,
// the flags and context are unused), as a handle read from its first byte;
// 0 when it cannot be had.
InternetHandle KORVEL_INTERNET_CALL InternetOpenUrlW(InternetHandle root, const char16_t *url,
                                                     const char16_t *headers, std::uint32_t headersLength,
                                                     std::uint32_t flags, std::uint32_t context);
// Up to `count` bytes from the position into `buffer`; *read receives how
// many (0 at the end). Nonzero on success.
std::int32_t KORVEL_INTERNET_CALL InternetReadFile(InternetHandle request, void *buffer, std::uint32_t count,
                                                   std::uint32_t *read);
// *available receives the bytes that can be read now without waiting (the
// rest of the body). Nonzero on success.
std::int32_t KORVEL_INTERNET_CALL InternetQueryDataAvailable(InternetHandle request, std::uint32_t *available,
                                                             std::uint32_t flags, std::uint32_t context);
// Moves the position by `distance` from the origin; with `distanceHigh`
// the distance is its 64-bit number with the high word, and the new
// position's high word comes back there. The new position's low word, or
// kInternetInvalidPosition.
std::uint32_t KORVEL_INTERNET_CALL InternetSetFilePointer(InternetHandle request, std::int32_t distance,
                                                          std::int32_t *distanceHigh, std::uint32_t origin,
                                                          std::uint32_t context);
// Nonzero when the handle was open.
std::int32_t KORVEL_INTERNET_CALL InternetCloseHandle(InternetHandle handle);

}  // extern "C"
