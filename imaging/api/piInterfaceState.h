// What the open interface keeps between calls: the installation's folders
// and files, the profile paths and the begin table. Written only by PIBegin
// (and the tests), read by the other exports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct PIInterfaceState {
  // The host's buffers held this many UTF-16 units, the terminating zero
  // included; longer texts are refused rather than cut.
  static constexpr std::size_t kPathUnits = 260;
  static constexpr std::size_t kProfilePathUnits = 1024;
  static constexpr std::size_t kTableRows = 4096;

  std::u16string baseFolder;
  // <base>\Logs\KorvelErrorLogPI.txt
  std::u16string logPath;
  // Base folder and name argument, or "Not used" for a null argument.
  std::array<std::u16string, 4> profilePaths;
  std::array<std::int16_t, kTableRows> beginTable{};

  // <base>\KorvelIma.reg, the library's read-only registry.
  std::u16string settingsFile() const { return baseFolder + u"\\KorvelIma.reg"; }
  // <base>\Logs\<name>: files the library writes beside its error log.
  std::u16string logsFile(const std::u16string &name) const { return logsFileIn(baseFolder, name); }
  // The same for a base folder not yet taken, so that a begin can check
  // its log path before it changes the state.
  static std::u16string logsFileIn(const std::u16string &base, const std::u16string &name) {
    return base + u"\\Logs\\" + name;
  }
  // <base>\Config\ColorCorrection\<name>: the profiles the library ships.
  std::u16string configFile(const std::u16string &name) const {
    return baseFolder + u"\\Config\\ColorCorrection\\" + name;
  }
};

// The one state of the process.
PIInterfaceState &piInterfaceState();

// The host's text up to its terminating zero (null: empty), read no further
// than maxUnits units: false when it is longer, so that an over-long name
// is refused without being scanned or copied past what the host may own.
bool piBoundedText(const char16_t *text, std::size_t maxUnits, std::u16string &out);
