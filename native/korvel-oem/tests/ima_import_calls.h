// Calls of the imaging library's imports as the library makes them,
// straight to their stubs in a session over the library: argument words on
// the stack, the object of a method in ECX.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emu.h"
#include "ima_session.h"

namespace korvel {

class ImportCalls : public ::testing::Test {
 protected:
  explicit ImportCalls(GuestFolders folders)
      : session_(ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu", {{}, {}, std::move(folders)})) {}

  std::uint32_t call(const std::string &name, const std::vector<std::uint32_t> &words) {
    for (const auto &[address, stub] : emu_stub_table(*session_))
      if (stub == name) return emu_call(*session_, address, std::span<const std::uint32_t>(words));
    ADD_FAILURE() << "no import " << name;
    return ~0u;
  }
  std::uint32_t method(const std::string &name, std::uint32_t self, const std::vector<std::uint32_t> &words) {
    emu_write_reg(*session_, UC_X86_REG_ECX, self);
    return call(name, words);
  }
  std::uint32_t cell(std::uint32_t value = 0) {
    const std::uint32_t address = emu_heap_alloc(*session_, 4);
    emu_write_u32(*session_, address, value);
    return address;
  }
  std::uint32_t word(std::uint32_t address) { return emu_read_u32(*session_, address); }
  std::uint32_t text(const std::string &value) {
    return emu_heap_alloc(*session_, std::vector<std::uint8_t>(value.c_str(), value.c_str() + value.size() + 1));
  }
  std::uint32_t block(std::span<const std::uint8_t> bytes) { return emu_heap_alloc(*session_, bytes); }
  std::vector<std::uint8_t> bytes(std::uint32_t address, std::size_t n) {
    return emu_read_bytes(*session_, address, n);
  }

  std::unique_ptr<EmuSession> session_;
};

}  // namespace korvel
