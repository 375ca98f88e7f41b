#include "DroskTLSCounter.h"

#include "DroskError.h"
#include "DroskPlatform.h"

namespace drosk_tls_counter {

[[noreturn]] void fail(const char *text, std::int32_t line) {
  DroskError error("DroskTLSCounter", 0, "DroskTLSCounter", line);
  error.appendMessage(text);
  throw error;
}

}  // namespace drosk_tls_counter

using drosk_tls_counter::fail;

DroskTLSCounter::DroskTLSCounter() : slot(drosk_platform::allocateThreadLocalSlot()) {}

DroskTLSCounter::~DroskTLSCounter() {
  if (slot != drosk_platform::kNoThreadLocalSlot) drosk_platform::freeThreadLocalSlot(slot);
}

std::intptr_t DroskTLSCounter::get() const {
  if (slot == drosk_platform::kNoThreadLocalSlot) fail("Thread Local Storage Allocation Failure", __LINE__);
  bool failed = false;
  void *value = drosk_platform::threadLocalValue(slot, failed);
  if (failed) fail("Thread Local Storage Read Failure", __LINE__);
  return reinterpret_cast<std::intptr_t>(value);
}

void DroskTLSCounter::set(std::intptr_t value) {
  if (slot == drosk_platform::kNoThreadLocalSlot) fail("Thread Local Storage Allocation Failure", __LINE__);
  if (!drosk_platform::setThreadLocalValue(slot, reinterpret_cast<void *>(value)))
    fail("Thread Local Storage Write Failure", __LINE__);
}
