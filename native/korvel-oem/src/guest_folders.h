// The host folders an emulated process may reach, each under a drive letter
// of its own ("R:" for the resources, read-only; "I:" and "O:" for the
// caller's input and output, or whatever letters the caller chooses). A
// guest name reaches a host file only as "<letter>:\<parts>" of a granted
// letter, with parts that neither climb ("..", dots and spaces alone), nor
// hold a colon or control character, nor name a device (CON, NUL, COM1,
// ...), and whose existing parts, links resolved, stay inside the folder.
// Everything else (relative, rooted, drive-relative, UNC, "\\?\" and
// "\\.\" names, other letters) reaches nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct GuestFolder {
  char letter = 'R';
  std::filesystem::path host;
  bool writable = false;
  // The process's folder for temporary files: its environment's TMP and
  // TEMP name this folder's root (a writable one only).
  bool temporary = false;
};

class GuestFolders {
 public:
  GuestFolders() = default;
  explicit GuestFolders(std::vector<GuestFolder> folders) : folders_(std::move(folders)) {}

  // The host path of a guest name, or nothing when the name is refused
  // (for `writing`, also when its folder is read-only).
  std::optional<std::filesystem::path> resolve(std::string_view name, bool writing) const;

  // The grants themselves.
  const std::vector<GuestFolder> &folders() const { return folders_; }

 private:
  std::vector<GuestFolder> folders_;
};

}  // namespace korvel
