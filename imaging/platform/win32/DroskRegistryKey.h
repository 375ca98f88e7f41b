// The library's read-only registry, answered from a settings file instead
// of the system's registry, so that the host build and the Windows build
// read the same settings and an installation carries its own.
//
// The file (KorvelIma.reg in the installation's base folder) is UTF-8 text:
//   ; a comment (also "#"); blank lines are skipped
//   [SOFTWARE\Korvel\KorvelIma\ColorNegPremium]   a key, by its full path
//   pfd=dword:00000000                              a REG_DWORD, hexadecimal
//   note=sz:any text                                a REG_SZ, the rest of the line
// Key paths and value names compare without regard to ASCII case, as the
// registry's do. A file that is missing, too large, holds a NUL byte, a
// line that is none of the above or a value before any key is no registry
// at all: every key of it is missing, so a broken file never half-applies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drosk_platform {

class RegistryKey {
 public:
  static constexpr std::uint32_t kTypeSz = 1;
  static constexpr std::uint32_t kTypeDword = 4;
  // What one file may hold: ample for settings, small enough to read whole.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  // A value name of the registry's own limit and its type and data.
  static constexpr std::size_t kMaxLineBytes = 32767;

  struct Value {
    std::string name;  // UTF-8
    std::uint32_t type = 0;
    std::vector<unsigned char> data;  // 4 little-endian bytes for a DWORD; the text for a string
  };

  // Opens the key of that path from the settings file; false when the file
  // or the key is missing or the file is broken (see above).
  bool open(const std::u16string &settingsFile, const std::string &keyPath);
  bool isOpen() const { return open_; }
  void close();

  std::uint32_t valueCount() const { return static_cast<std::uint32_t>(values_.size()); }
  // The value of that index in file order; false past the last one.
  bool enumValue(std::uint32_t index, Value &value) const;
  // False when the key holds no value of that name.
  bool queryValue(const std::string &name, Value &value) const;

  // The settings file's parser, for the tests of broken files: the keys'
  // values by key path in file order; false when the text is broken.
  struct Section {
    std::string keyPath;
    std::vector<Value> values;
  };
  static bool parse(const std::string &text, std::vector<Section> &sections);

 private:
  bool open_ = false;
  std::vector<Value> values_;
};

}  // namespace drosk_platform
