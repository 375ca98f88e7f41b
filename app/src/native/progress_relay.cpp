#include "native/progress_relay.h"

#include <QtGlobal>
#include <array>
#include <mutex>
#include <utility>

#include "native/native_library.h"
#include "native/native_text.h"

namespace korvel::native {

// Hands one step text of a trampoline's call to its relay.
void relayStep(int slot, const char *step, double fraction);

namespace {

struct SlotTable {
  std::mutex lock;
  std::array<ProgressRelay *, ProgressRelay::kSlots> relays{};
};

SlotTable &slotTable() {
  static SlotTable table;
  return table;
}

// Frees a step text at once; the relay of a call without a trampoline uses it.
void discardStep(const char *step, double) {
  if (const Bindings *b = loadedBindings(); b != nullptr && step != nullptr && b->freeString != nullptr)
    b->freeString(const_cast<char *>(step));
}

template <int Slot>
void trampoline(const char *step, double fraction) {
  relayStep(Slot, step, fraction);
}

template <std::size_t... I>
constexpr std::array<ProgressCallback, sizeof...(I)> makeTrampolines(std::index_sequence<I...>) {
  return {&trampoline<static_cast<int>(I)>...};
}

constexpr auto trampolines = makeTrampolines(std::make_index_sequence<ProgressRelay::kSlots>{});

}  // namespace

void relayStep(int slot, const char *step, double fraction) {
  SlotTable &table = slotTable();
  std::lock_guard guard(table.lock);
  ProgressRelay *relay = table.relays[static_cast<std::size_t>(slot)];
  if (relay == nullptr) {
    discardStep(step, fraction);
    return;
  }
  // The relay cannot go away while the lock is held: closing takes the slot
  // under the same lock.
  emit relay->posted(reinterpret_cast<quintptr>(step), fraction);
}

ProgressRelay::ProgressRelay(Progress progress) : progress_(std::move(progress)) {
  connect(this, &ProgressRelay::posted, this, &ProgressRelay::deliver, Qt::QueuedConnection);
  SlotTable &table = slotTable();
  std::lock_guard guard(table.lock);
  for (int i = 0; i < kSlots; ++i) {
    if (table.relays[static_cast<std::size_t>(i)] == nullptr) {
      table.relays[static_cast<std::size_t>(i)] = this;
      slot_ = i;
      callback_ = trampolines[static_cast<std::size_t>(i)];
      return;
    }
  }
  qWarning("korvel: more than %d native calls with progress at once; this one runs without it", kSlots);
  callback_ = &discardStep;
}

ProgressRelay::~ProgressRelay() { releaseSlot(); }

void ProgressRelay::close() {
  closed_ = true;
  releaseSlot();
}

void ProgressRelay::releaseSlot() {
  if (slot_ < 0) return;
  SlotTable &table = slotTable();
  std::lock_guard guard(table.lock);
  table.relays[static_cast<std::size_t>(slot_)] = nullptr;
  slot_ = -1;
}

void ProgressRelay::deliver(quintptr step, double fraction) {
  // The text is ours in every case and is freed here, on the interface thread.
  const Bindings *b = loadedBindings();
  QString text = b != nullptr ? takeText(*b, reinterpret_cast<char *>(step)) : QString();
  if (!closed_ && progress_) progress_(text, fraction);
}

}  // namespace korvel::native
