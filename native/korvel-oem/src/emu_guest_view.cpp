#include "emu_guest_view.h"

#include <algorithm>

namespace korvel {

void EmuGuestView::add(std::uint64_t address, std::uint64_t size, std::uint8_t *host, bool stores_straight) {
  const Area area{address, address + size, host, stores_straight};
  areas_.insert(std::upper_bound(areas_.begin(), areas_.end(), area,
                                 [](const Area &a, const Area &b) { return a.begin < b.begin; }),
                area);
}

const EmuGuestView::Area *EmuGuestView::holding(std::uint64_t address, std::uint64_t n) const {
  if (n == 0) return nullptr;
  // The last area that starts at or below the address.
  const auto after = std::upper_bound(areas_.begin(), areas_.end(), address,
                                      [](std::uint64_t at, const Area &area) { return at < area.begin; });
  if (after == areas_.begin()) return nullptr;
  const Area &area = *(after - 1);
  return address < area.end && n <= area.end - address ? &area : nullptr;
}

const std::uint8_t *EmuGuestView::readable(std::uint64_t address, std::uint64_t n) const {
  const Area *area = holding(address, n);
  return area != nullptr ? area->host + (address - area->begin) : nullptr;
}

std::uint8_t *EmuGuestView::writable(std::uint64_t address, std::uint64_t n) const {
  const Area *area = holding(address, n);
  return area != nullptr && area->stores_straight ? area->host + (address - area->begin) : nullptr;
}

std::span<const std::uint8_t> EmuGuestView::readable_from(std::uint64_t address) const {
  const Area *area = holding(address, 1);
  if (area == nullptr) return {};
  return {area->host + (address - area->begin), static_cast<std::size_t>(area->end - address)};
}

}  // namespace korvel
