#include "InternetRegistry.h"

// A position from the start up to the end of the body (inclusive); one
// before the start or past the end is refused and the position kept.
std::uint32_t InternetSetFilePointer(InternetHandle request, std::int32_t distance, std::int32_t *distanceHigh,
                                     std::uint32_t origin, std::uint32_t) {
  const std::shared_ptr<InternetResource> resource = InternetRegistry::instance().find<InternetResource>(request);
  if (!resource) return internetOutcome(kInternetErrorIncorrectHandleType, kInternetInvalidPosition);
  if (distanceHigh != nullptr && *distanceHigh != (distance < 0 ? -1 : 0))
    return internetOutcome(kInternetErrorInvalidOperation, kInternetInvalidPosition);
  std::lock_guard<std::mutex> guard(resource->lock);
  const std::int64_t size = static_cast<std::int64_t>(resource->body.size());
  std::int64_t base = 0;
  switch (origin) {
    case kInternetFromStart: base = 0; break;
    case kInternetFromCurrent: base = static_cast<std::int64_t>(resource->position); break;
    case kInternetFromEnd: base = size; break;
    default: return internetOutcome(kInternetErrorInvalidOperation, kInternetInvalidPosition);
  }
  const std::int64_t target = base + distance;
  if (target < 0 || target > size) return internetOutcome(kInternetErrorInvalidOperation, kInternetInvalidPosition);
  resource->position = static_cast<std::uint64_t>(target);
  return internetOutcome(0, static_cast<std::uint32_t>(target));
}
