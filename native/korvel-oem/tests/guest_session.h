// A fresh emulated session of the cross-built test library for each test,
// with helpers to call its exports and to move values in and out.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "emu.h"
#include "emu_crt.h"
#include "failure.h"

namespace korvel::testing {

class GuestSession : public ::testing::Test {
 protected:
  void SetUp() override { open("OEM code"); }

  void open(const std::string &who, ImportAnswerer own = {}) {
    session = emu_context_new(KORVEL_TEST_GUEST_DLL, nullptr, emu_import_handler(who, std::move(own)));
  }

  std::uint32_t entry(const std::string &name) { return emu_export_address(*session, name); }

  std::uint32_t call(const std::string &name, std::initializer_list<std::uint32_t> words = {}) {
    return emu_call(*session, entry(name), words);
  }

  // The error text of a call that must fail.
  std::string call_error(const std::string &name, std::initializer_list<std::uint32_t> words = {}) {
    try {
      const std::uint32_t eax = call(name, words);
      return "(returned " + std::to_string(eax) + ")";
    } catch (const Failure &failure) {
      return failure.what();
    }
  }

  template <class T>
  std::uint32_t put(const std::vector<T> &values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return emu_heap_alloc(*session, bytes);
  }

  std::uint32_t put_double(double value) { return put(std::vector<double>{value}); }

  std::vector<double> doubles_at(std::uint32_t address, std::size_t n) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = emu_read_f64(*session, address + 8 * static_cast<std::uint32_t>(i));
    return values;
  }

  std::unique_ptr<EmuSession> session;
};

inline std::uint64_t bits_of(double d) { return std::bit_cast<std::uint64_t>(d); }

}  // namespace korvel::testing
