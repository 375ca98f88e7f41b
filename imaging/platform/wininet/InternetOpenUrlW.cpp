#include <memory>
#include <new>
#include <string>

#include "DroskPlatform.h"
#include "InternetRegistry.h"
#include "internetFetch.h"

// The body is fetched whole before the handle is given, so that reads,
// positions and the bytes available never wait on the network and never
// depend on how the server's packets fall. Every open leaves the server's
// answer to it (or none) as the thread's last.
InternetHandle InternetOpenUrlW(InternetHandle root, const char16_t *url, const char16_t *headers,
                                std::uint32_t headersLength, std::uint32_t, std::uint32_t) {
  drosk_platform::setLastServerAnswer(std::string());
  const std::shared_ptr<InternetRoot> opened = InternetRegistry::instance().find<InternetRoot>(root);
  if (!opened) return internetOutcome<InternetHandle>(kInternetErrorIncorrectHandleType, 0);
  // Extra request headers are not offered.
  if (url == nullptr || (headers != nullptr && headersLength != 0))
    return internetOutcome<InternetHandle>(kInternetErrorInvalidOperation, 0);
  try {
    std::string address;
    if (!drosk_platform::narrowFromWide(std::u16string(url), address))
      return internetOutcome<InternetHandle>(kInternetErrorInvalidUrl, 0);
    std::string body, answer;
    const std::uint32_t error = internetFetch(address, opened->agent, body, answer);
    drosk_platform::setLastServerAnswer(answer);
    if (error != 0) return internetOutcome<InternetHandle>(error, 0);
    const InternetHandle handle = InternetRegistry::instance().add(std::make_shared<InternetResource>(std::move(body)));
    return internetOutcome(handle == 0 ? std::uint32_t{kInternetErrorInternal} : 0u, handle);
  } catch (const std::bad_alloc &) {
    return internetOutcome<InternetHandle>(kInternetErrorInternal, 0);
  }
}
