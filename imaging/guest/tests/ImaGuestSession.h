// Runs entries of the imaging library by name in an emulated session of the
// cross-built KorvelIMAu.dll, with helpers to put inputs into guest memory
// and to read results back, so that a test or benchmark can hold them
// against the host build's entry of the same name.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emu.h"
#include "ima_session.h"

namespace ima_guest_testing {

class ImaGuestSession {
 public:
  explicit ImaGuestSession(const std::filesystem::path &library = KORVEL_IMAU_TEST_DLL)
      : session_(korvel::ima_session_open(library, "KorvelIMAu")) {}
  // A session opened elsewhere, e.g. one with host folders granted.
  explicit ImaGuestSession(std::unique_ptr<korvel::EmuSession> session) : session_(std::move(session)) {}

  korvel::EmuSession &session() { return *session_; }

  std::uint32_t call(const std::string &entry, std::initializer_list<std::uint32_t> words = {}) {
    return korvel::emu_call(*session_, korvel::emu_export_address(*session_, entry), words);
  }

  // Bytes (or a text with its zero byte) in a new guest block.
  std::uint32_t put(const void *bytes, std::size_t n) {
    std::vector<std::uint8_t> copy(n);
    if (n != 0) std::memcpy(copy.data(), bytes, n);
    return korvel::emu_heap_alloc(*session_, static_cast<std::uint32_t>(n == 0 ? 1 : n), copy);
  }
  std::uint32_t putText(const std::string &text) { return put(text.c_str(), text.size() + 1); }
  std::uint32_t reserve(std::uint32_t n) { return korvel::emu_heap_alloc(*session_, n); }

  std::vector<std::uint8_t> bytes(std::uint32_t address, std::size_t n) {
    return korvel::emu_read_bytes(*session_, address, n);
  }
  std::uint32_t word(std::uint32_t address) { return korvel::emu_read_u32(*session_, address); }
  std::string text(std::uint32_t address) { return korvel::emu_read_text(*session_, address); }

 private:
  std::unique_ptr<korvel::EmuSession> session_;
};

}  // namespace ima_guest_testing
