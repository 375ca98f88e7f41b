#include "owner_record.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace korvel {
namespace {

std::optional<std::string> read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> boot_id() {
  std::optional<std::string> id = read_text("/proc/sys/kernel/random/boot_id");
  if (!id || id->empty()) return std::nullopt;
  if (id->back() == '\n') id->pop_back();
  return id;
}

// The start time of process `pid`: its 22nd field, counted after the name in
// parentheses, which may hold blanks and parentheses itself.
std::optional<std::string> start_time(long pid) {
  std::optional<std::string> stat = read_text("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return std::nullopt;
  const std::size_t name_end = stat->rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(name_end + 1));
  std::string field;
  for (int number = 3; number <= 22; ++number)
    if (!(fields >> field)) return std::nullopt;
  return field;
}

// The first line of `text`, each character `kept` does not let through
// written '_'; "-" for no text or an empty line.
template <typename Kept>
std::string token(std::optional<std::string> text, Kept kept) {
  std::string line = text ? text->substr(0, text->find('\n')) : std::string();
  for (char &c : line)
    if (!kept(static_cast<unsigned char>(c))) c = '_';
  return line.empty() ? "-" : line;
}

}  // namespace

std::string this_machine() {
  std::optional<std::string> id = read_text("/etc/machine-id");
  if (!id || id->empty()) id = read_text("/var/lib/dbus/machine-id");
  char host[256] = {};
  const bool named = ::gethostname(host, sizeof host - 1) == 0;
  // No blank or dot, which the making name of a work folder gives its record
  // for a blank, and nothing a file name cannot hold.
  return token(id, [](unsigned char c) { return std::isxdigit(c) != 0; }) + '@' +
         token(named ? std::optional<std::string>(host) : std::nullopt,
               [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

std::string owner_record() {
  const std::optional<std::string> boot = boot_id();
  const long pid = ::getpid();
  const std::optional<std::string> start = start_time(pid);
  if (!boot || !start) return {};
  return *boot + ' ' + std::to_string(pid) + ' ' + *start + ' ' + this_machine() + '\n';
}

Owner recorded_owner(std::string_view record) {
  std::istringstream fields{std::string(record)};
  std::string boot, pid_text, start;
  long pid = 0;
  if (!(fields >> boot >> pid_text >> start)) return Owner::unknown;
  // Older versions recorded no machine.
  std::string machine;
  const bool machine_recorded = static_cast<bool>(fields >> machine);
  const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
  if (error != std::errc() || end != pid_text.data() + pid_text.size() || pid <= 0) return Owner::unknown;
  const std::optional<std::string> now_boot = boot_id();
  if (!now_boot || !read_text("/proc/self/stat")) return Owner::unknown;
  // Another machine on a shared cache: its processes are not to be seen
  // from here, whichever boot it is in.
  if (machine_recorded && machine != this_machine()) return Owner::unknown;
  // Another boot of this machine ended every process of the one before; a
  // record without its machine cannot tell that from another machine.
  if (*now_boot != boot) return machine_recorded ? Owner::ended : Owner::unknown;
  const std::optional<std::string> now_start = start_time(pid);
  return now_start && *now_start == start ? Owner::running : Owner::ended;
}

}  // namespace korvel
