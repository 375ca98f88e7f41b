#include "InternetRegistry.h"

// A position from the start up to the end of the body (inclusive); one
// before the start or past the end is refused and the position kept. With
// a high word the distance is the 64-bit number of the two words, and the
// new position's high word goes back through it, so that no distance wraps
// to a position inside the body.
std::uint32_t InternetSetFilePointer(InternetHandle request, std::int32_t distance, std::int32_t *distanceHigh,
                                     std::uint32_t origin, std::uint32_t) {
  const std::shared_ptr<InternetResource> resource = InternetRegistry::instance().find<InternetResource>(request);
  if (!resource) return internetOutcome(kInternetErrorIncorrectHandleType, kInternetInvalidPosition);
  const std::int64_t move =
      distanceHigh == nullptr
          ? std::int64_t{distance}
          : static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32 |
                                      static_cast<std::uint32_t>(distance));
  std::lock_guard<std::mutex> guard(resource->lock);
  const std::int64_t size = static_cast<std::int64_t>(resource->body.size());
  std::int64_t base = 0;
  switch (origin) {
    case kInternetFromStart: base = 0; break;
    case kInternetFromCurrent: base = static_cast<std::int64_t>(resource->position); break;
    case kInternetFromEnd: base = size; break;
    default: return internetOutcome(kInternetErrorInvalidOperation, kInternetInvalidPosition);
  }
  // Both lie within 2^63 of 0: base is at most the body's size.
  if (move < -base || move > size - base)
    return internetOutcome(kInternetErrorInvalidOperation, kInternetInvalidPosition);
  const std::int64_t target = base + move;
  resource->position = static_cast<std::uint64_t>(target);
  if (distanceHigh != nullptr) *distanceHigh = static_cast<std::int32_t>(target >> 32);
  return internetOutcome(0, static_cast<std::uint32_t>(target));
}
