// The host files an emulated process has open: Windows handles on host
// descriptors, the runtime's FILE records on host streams, and the listings
// of its directory searches. Everything still open is closed with the
// session.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace korvel {

class GuestFiles {
 public:
  GuestFiles() = default;
  GuestFiles(const GuestFiles &) = delete;
  GuestFiles &operator=(const GuestFiles &) = delete;
  ~GuestFiles();

  struct Listing {
    std::string folder_name;  // as the guest named it
    std::vector<std::filesystem::path> entries;
    std::size_t next = 0;
  };

  // Windows handle -> host descriptor.
  std::map<std::uint32_t, int> handles;
  // Guest FILE record -> host stream; null for the console records of
  // `_iob` (output goes nowhere, input is at its end).
  std::map<std::uint32_t, std::FILE *> streams;
  // Search handle -> the names it has still to give.
  std::map<std::uint32_t, Listing> listings;
  // The runtime's descriptors (3 on; 0 to 2 are the console's) -> host
  // descriptors, the descriptor of each FILE record that was asked for
  // one, and the Windows handle of each descriptor that was asked for one.
  std::map<std::uint32_t, int> descriptors;
  std::map<std::uint32_t, std::uint32_t> record_descriptors;
  std::map<std::uint32_t, std::uint32_t> descriptor_handles;
  std::uint32_t next_descriptor = 3;

  // A mapping of a file (its handle is among `handles`) and the guest copies
  // of its views, written back when a writable view is unmapped.
  struct Mapping {
    std::uint64_t size = 0;
    bool writable = false;
  };
  struct View {
    int descriptor = -1;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    bool writable = false;
  };
  std::map<std::uint32_t, Mapping> mappings;
  std::map<std::uint32_t, View> views;
};

}  // namespace korvel
