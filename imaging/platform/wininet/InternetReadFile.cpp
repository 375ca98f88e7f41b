/*
 * Copies the next bytes of a fetched body to the caller and moves the shared position past them,
 * under the resource's lock.
 */
#include <algorithm>
#include <cstring>

#include "InternetRegistry.h"

std::int32_t InternetReadFile(InternetHandle request, void *buffer, std::uint32_t count, std::uint32_t *read) {
  const std::shared_ptr<InternetResource> resource = InternetRegistry::instance().find<InternetResource>(request);
  if (!resource) return internetOutcome(kInternetErrorIncorrectHandleType, 0);
  if (read == nullptr || (buffer == nullptr && count != 0)) return internetOutcome(kInternetErrorInvalidOperation, 0);
  std::lock_guard<std::mutex> guard(resource->lock);
  const std::uint64_t size = resource->body.size();
  const std::uint64_t at = std::min(resource->position, size);
  // With 100 bytes, position 90 and a count of 64, n is 10; the next read gives 0 and still
  // succeeds.
  const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, size - at));
  if (n != 0) std::memcpy(buffer, resource->body.data() + at, n);
  resource->position = at + n;
  *read = n;
  return internetOutcome(0, 1);
}
