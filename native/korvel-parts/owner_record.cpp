#include "owner_record.h"

#include <unistd.h>

#include <algorithm>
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

// A machine id as the system writes it: 32 hexadecimal digits on its line.
// A file that holds anything else ("uninitialized" before the first boot
// has made one, or nothing, in an image) names no machine: every machine
// made from that image would share it.
std::optional<std::string> machine_id(const std::optional<std::string> &text) {
  if (!text) return std::nullopt;
  std::string line = text->substr(0, text->find('\n'));
  if (line.size() != 32 || !std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  return line;
}

}  // namespace

std::string machine_named(const std::optional<std::string> &machine_id_text,
                          const std::optional<std::string> &dbus_id_text, const std::optional<std::string> &host) {
  std::optional<std::string> id = machine_id(machine_id_text);
  if (!id) id = machine_id(dbus_id_text);
  // No blank or dot, which the making name of a work folder gives its record
  // for a blank, and nothing a file name cannot hold.
  return id.value_or("-") + '@' + token(host, [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

std::string this_machine() {
  char host[256] = {};
  const bool named = ::gethostname(host, sizeof host - 1) == 0;
  return machine_named(read_text("/etc/machine-id"), read_text("/var/lib/dbus/machine-id"),
                       named ? std::optional<std::string>(host) : std::nullopt);
}

bool same_machine(std::string_view recorded, std::string_view here) {
  const std::size_t at = recorded.find('@'), here_at = here.find('@');
  if (at == std::string_view::npos || here_at == std::string_view::npos) return false;
  const std::string_view id = recorded.substr(0, at), here_id = here.substr(0, here_at);
  if (id != "-" || here_id != "-") return id == here_id && id != "-";
  const std::string_view host = recorded.substr(at + 1), here_host = here.substr(here_at + 1);
  return host == here_host && host != "-";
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
  if (machine_recorded && !same_machine(machine, this_machine())) return Owner::unknown;
  // Another boot of this machine ended every process of the one before; a
  // record without its machine cannot tell that from another machine.
  if (*now_boot != boot) return machine_recorded ? Owner::ended : Owner::unknown;
  const std::optional<std::string> now_start = start_time(pid);
  return now_start && *now_start == start ? Owner::running : Owner::ended;
}

}  // namespace korvel
