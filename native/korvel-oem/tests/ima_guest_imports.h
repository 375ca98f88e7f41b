// Calls of the imaging session's answers through its cross-built test
// library: any import slot with argument words, its EAX, the bytes it
// popped and its double result.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "emu.h"
#include "ima_imports_guest.h"
#include "ima_session.h"

namespace korvel {

// Read back from a 32-byte guest record that the test library fills: EAX at 0, popped bytes at 4,
// the double at 8, EDX at 16 and ten bytes of ST(0) from 20.
struct Result {
  std::uint32_t eax = 0;
  std::uint32_t popped = 0;
  double st0 = 0;
  std::uint32_t edx = 0;
  long double extended = 0;  // ST(0) whole, when asked
};

class GuestImports : public ::testing::Test {
 protected:
  // Opening the session may already call the observer, which inserts into reached_, so that set
  // has to be constructed before session_.
  explicit GuestImports(GuestFolders folders = {})
      : session_(ima_session_open(KORVEL_IMA_IMPORTS_GUEST_DLL, "guest",
                                  {[this](const std::string &name) { reached_.insert(name); }, {}, std::move(folders)})) {}

  Result call(ImaImportsGuestSlot slot, const std::vector<std::uint32_t> &words, bool double_result = false) {
    return call_as(slot, words, double_result ? 1u : 0u);
  }
  // A call whose long double result is read from ST(0) whole.
  Result call_extended(ImaImportsGuestSlot slot, const std::vector<std::uint32_t> &words) {
    return call_as(slot, words, 2);
  }
  // Copies the words to a guest block in argument order and passes block, count and record address
  // to the test library. result_form is 0 for an integer result, 1 for a double, 2 for a long
  // double.
  Result call_as(ImaImportsGuestSlot slot, const std::vector<std::uint32_t> &words, std::uint32_t result_form) {
    const auto count = static_cast<std::uint32_t>(words.size());
    const std::uint32_t block = emu_heap_alloc(*session_, 4 * count);
    for (std::uint32_t i = 0; i < count; ++i) emu_write_u32(*session_, block + 4 * i, words[i]);
    const std::uint32_t out = emu_heap_alloc(*session_, 32);
    EXPECT_EQ(entry("ima_imports_guest_call", {static_cast<std::uint32_t>(slot), block, count, out, result_form}), 1u);
    Result result;
    result.eax = emu_read_u32(*session_, out);
    result.popped = emu_read_u32(*session_, out + 4);
    result.st0 = emu_read_f64(*session_, out + 8);
    result.edx = emu_read_u32(*session_, out + 16);
    // An x87 extended value is ten bytes. The host's long double is wider, and its padding keeps
    // what the zero initialisation left.
    const std::vector<std::uint8_t> extended = emu_read_bytes(*session_, out + 20, 10);
    std::memcpy(&result.extended, extended.data(), extended.size());
    return result;
  }
  Result call0(ImaImportsGuestSlot slot) { return call(slot, {}); }
  std::uint32_t entry(const std::string &name, std::initializer_list<std::uint32_t> words) {
    return emu_call(*session_, emu_export_address(*session_, name), words);
  }
  std::uint32_t text(const std::string &value) {
    // The added one takes in the terminating zero, so "ab" becomes three guest bytes.
    return emu_heap_alloc(*session_, std::vector<std::uint8_t>(value.c_str(), value.c_str() + value.size() + 1));
  }
  std::uint32_t wide(const std::u16string &value) {
    std::vector<std::uint8_t> bytes;
    // Low byte first, as the guest reads UTF-16: 0x263A is stored as 3A 26.
    for (const char16_t c : value) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return emu_heap_alloc(*session_, bytes);
  }
  // Appends the low word first, as a double lies on the x86 stack: 1.0 gives 0, then 0x3FF00000.
  static void double_words(double x, std::vector<std::uint32_t> &words) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    words.push_back(static_cast<std::uint32_t>(bits));
    words.push_back(static_cast<std::uint32_t>(bits >> 32));
  }
  // The import returns the address of the errno cell, not its value, hence the second read.
  std::uint32_t errno_value() { return emu_read_u32(*session_, call0(IMA_GUEST_ERRNO).eax); }
  std::uint32_t last_error() { return call0(IMA_GUEST_GET_LAST_ERROR).eax; }

  // Declared before session_, so it is destroyed after it and the observer's captured pointer
  // stays usable while the session lives.
  std::set<std::string> reached_;
  std::unique_ptr<EmuSession> session_;
};

}  // namespace korvel
