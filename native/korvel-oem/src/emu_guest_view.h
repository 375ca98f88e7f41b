// The guest areas whose memory is host memory of the session's own (the
// images and the regions the session maps), by guest address, so that the
// import answers read and write them with plain copies instead of a trip
// through the engine for every word and text.
//
// Reads may come straight from any area. Stores go straight only to areas
// of data (the stack and the heap, whose few guest routines are copied in
// once, before they first run); anywhere else they keep going through the
// engine, which keeps track of the pages that hold code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

class EmuGuestView {
 public:
  // The area [address, address + size) lies at `host`; `stores_straight`
  // when it is an area of data. Areas never overlap (the engine refuses
  // overlapping regions before they get here).
  void add(std::uint64_t address, std::uint64_t size, std::uint8_t *host, bool stores_straight);

  // The host address of the n bytes at `address` when one area holds them
  // all (n > 0), else null: the caller then asks the engine.
  const std::uint8_t *readable(std::uint64_t address, std::uint64_t n) const;
  std::uint8_t *writable(std::uint64_t address, std::uint64_t n) const;
  // The bytes from `address` to the end of the area holding it (empty when
  // none does).
  std::span<const std::uint8_t> readable_from(std::uint64_t address) const;

 private:
  struct Area {
    std::uint64_t begin = 0, end = 0;
    std::uint8_t *host = nullptr;
    bool stores_straight = false;
  };
  const Area *holding(std::uint64_t address, std::uint64_t n) const;

  std::vector<Area> areas_;  // by address
};

}  // namespace korvel
