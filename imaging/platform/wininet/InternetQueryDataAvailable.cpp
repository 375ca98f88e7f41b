/*
 * Reports how much of a fetched body is left without moving the position, so that a read can
 * follow for that amount.
 */
#include <algorithm>

#include "InternetRegistry.h"

// The body is held whole: everything from the position on is available.
std::int32_t InternetQueryDataAvailable(InternetHandle request, std::uint32_t *available, std::uint32_t,
                                        std::uint32_t) {
  const std::shared_ptr<InternetResource> resource = InternetRegistry::instance().find<InternetResource>(request);
  if (!resource) return internetOutcome(kInternetErrorIncorrectHandleType, 0);
  if (available == nullptr) return internetOutcome(kInternetErrorInvalidOperation, 0);
  std::lock_guard<std::mutex> guard(resource->lock);
  // With 100 bytes and position 30 the answer is 70; the min keeps the unsigned subtraction from
  // wrapping.
  const std::uint64_t size = resource->body.size();
  *available = static_cast<std::uint32_t>(size - std::min(resource->position, size));
  return internetOutcome(0, 1);
}
