/*
 * Registers a root that holds the agent name, which InternetOpenUrlW later finds by handle and
 * passes to its fetch.
 */
#include <memory>
#include <new>
#include <string>

#include "DroskPlatform.h"
#include "InternetRegistry.h"

// Only direct access is offered: the library never asks for a proxy.
InternetHandle InternetOpenW(const char16_t *agent, std::uint32_t accessType, const char16_t *, const char16_t *,
                             std::uint32_t) {
  if (accessType != kInternetOpenTypeDirect) return internetOutcome<InternetHandle>(kInternetErrorInvalidOperation, 0);
  try {
    auto root = std::make_shared<InternetRoot>();
    // A null agent or one that cannot be narrowed leaves the name empty, and the open still goes
    // on.
    if (agent != nullptr && !drosk_platform::narrowFromWide(std::u16string(agent), root->agent)) root->agent.clear();
    const InternetHandle handle = InternetRegistry::instance().add(std::move(root));
    // Handle 0 means the registry had none left.
    return internetOutcome(handle == 0 ? std::uint32_t{kInternetErrorInternal} : 0u, handle);
  } catch (const std::bad_alloc &) {
    return internetOutcome<InternetHandle>(kInternetErrorInternal, 0);
  }
}
