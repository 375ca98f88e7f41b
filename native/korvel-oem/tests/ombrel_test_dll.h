// Small stand-ins for the defect-correction library, built byte by byte: a
// PE32 file whose one section holds a KERNEL32 import table with any names,
// an export table and a few routines of raw x86 code, so a test can make the
// DLL start-up or PelluxOmbrelBegin do exactly one thing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pe_builder.h"

namespace korvel::testing {

struct OmbrelTestDll {
  static constexpr std::uint32_t kImageBase = 0x10000000;
  static constexpr std::uint32_t kSectionRva = 0x1000;
  static constexpr std::uint32_t kSectionRaw = 0x400;
  static constexpr std::uint32_t kSectionSize = 0x3000;
  static constexpr std::uint32_t kLookup = 0x40;     // import lookup table, in the section
  static constexpr std::uint32_t kExports = 0x1000;  // export directory, in the section
  static constexpr std::uint32_t kCode = 0x2000;     // routines, 64 bytes each

  std::vector<std::string> imports;
  std::vector<std::uint8_t> entry_code;  // the DLL start-up
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> exports;

  // Guest address of import i's IAT slot.
  std::uint32_t iat_slot(std::size_t i) const {
    return kImageBase + kSectionRva + kLookup + 4 * static_cast<std::uint32_t>(imports.size() + 1 + i);
  }
  std::uint32_t iat_slot(const std::string &name) const {
    for (std::size_t i = 0; i < imports.size(); ++i)
      if (imports[i] == name) return iat_slot(i);
    return 0;
  }

  std::vector<std::uint8_t> build() const {
    ByteWriter s;  // the section's bytes
    const auto rva = [](std::size_t offset) { return static_cast<std::uint32_t>(kSectionRva + offset); };
    const std::size_t n = imports.size();
    const std::size_t iat = kLookup + 4 * (n + 1);
    std::size_t names = iat + 4 * (n + 1);
    // One descriptor and the closing zero one.
    s.u32(0, rva(kLookup));
    s.u32(12, rva(0x28));
    s.u32(16, rva(iat));
    s.fit(40);
    s.text(0x28, "KERNEL32.dll");
    for (std::size_t i = 0; i < n; ++i) {
      s.u32(kLookup + 4 * i, rva(names));
      s.u32(iat + 4 * i, rva(names));
      s.text(names + 2, imports[i]);  // after a zero hint
      names += 2 + imports[i].size() + 1;
      names += names % 2;
    }
    s.u32(kLookup + 4 * n, 0);
    s.u32(iat + 4 * n, 0);

    // Export directory: functions, names and ordinals in export order.
    const std::size_t count = exports.size();
    const std::size_t functions = kExports + 40, name_table = functions + 4 * count,
                      ordinals = name_table + 4 * count;
    std::size_t strings = ordinals + 2 * count;
    s.u32(kExports + 20, static_cast<std::uint32_t>(count));
    s.u32(kExports + 24, static_cast<std::uint32_t>(count));
    s.u32(kExports + 28, rva(functions));
    s.u32(kExports + 32, rva(name_table));
    s.u32(kExports + 36, rva(ordinals));
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t code = kCode + 64 * (i + 1);
      s.u32(functions + 4 * i, rva(code));
      s.u32(name_table + 4 * i, rva(strings));
      s.u16(ordinals + 2 * i, static_cast<std::uint16_t>(i));
      s.text(strings, exports[i].first);
      strings += exports[i].first.size() + 1;
      place(s, code, exports[i].second);
    }
    place(s, kCode, entry_code);
    s.fit(kSectionSize);

    PeBuilder pe;
    pe.size_of_image = kSectionRva + kSectionSize;
    pe.import_rva = n == 0 ? 0 : kSectionRva;
    pe.export_rva = count == 0 ? 0 : rva(kExports);
    pe.export_size = count == 0 ? 0 : static_cast<std::uint32_t>(strings - kExports);
    pe.sections.push_back({kSectionRva, kSectionSize, kSectionRaw, s.bytes, std::nullopt});
    std::vector<std::uint8_t> file = pe.build();
    ByteWriter header{std::move(file)};
    header.u32(PeBuilder::kOptional + 16, entry_code.empty() ? 0 : rva(kCode));  // AddressOfEntryPoint
    return header.bytes;
  }

 private:
  static void place(ByteWriter &s, std::size_t offset, const std::vector<std::uint8_t> &code) {
    for (std::size_t i = 0; i < code.size(); ++i) s.u8(offset + i, code[i]);
  }
};

// x86 code pieces for the stand-ins.
inline std::vector<std::uint8_t> x86_return(std::uint32_t eax, std::uint16_t popped = 0) {
  std::vector<std::uint8_t> code = {0xB8, static_cast<std::uint8_t>(eax), static_cast<std::uint8_t>(eax >> 8),
                                    static_cast<std::uint8_t>(eax >> 16), static_cast<std::uint8_t>(eax >> 24)};
  if (popped == 0) {
    code.push_back(0xC3);
  } else {
    code.insert(code.end(), {0xC2, static_cast<std::uint8_t>(popped), static_cast<std::uint8_t>(popped >> 8)});
  }
  return code;
}

// push imm32; call [slot]; then returns 1 popping `popped` bytes.
inline std::vector<std::uint8_t> x86_call_import(std::uint32_t slot, std::uint32_t argument, std::uint16_t popped) {
  std::vector<std::uint8_t> code = {0x68};
  for (int i = 0; i < 4; ++i) code.push_back(static_cast<std::uint8_t>(argument >> (8 * i)));
  code.insert(code.end(), {0xFF, 0x15});
  for (int i = 0; i < 4; ++i) code.push_back(static_cast<std::uint8_t>(slot >> (8 * i)));
  const std::vector<std::uint8_t> tail = x86_return(1, popped);
  code.insert(code.end(), tail.begin(), tail.end());
  return code;
}

}  // namespace korvel::testing
