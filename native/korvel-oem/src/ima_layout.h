// The layout table of our imaging library, read from a session's guest
// memory: where the library lays out the fields and global cells that the
// stage adapters read or write, by name (the count word of a shared object,
// the fields of its error, ...). The table is the export "KorvelIMAuLayout",
// constant data that is valid before any code of the library has run.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "emu.h"

namespace korvel {

class ImaLayout {
 public:
  // Reads the table of the session's library. Throws "<library>: no export
  // named KorvelIMAuLayout" or "<library>: the layout table is malformed
  // (...)".
  static ImaLayout read(EmuSession &session);

  // The value of an entry; "<library>: the layout table has no entry <name>"
  // when there is none.
  std::uint32_t at(const std::string &name) const;
  const std::map<std::string, std::uint32_t> &entries() const { return entries_; }

 private:
  std::string library_;
  std::map<std::string, std::uint32_t> entries_;
};

}  // namespace korvel
