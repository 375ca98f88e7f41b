#include "ima_wininet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "KorvelInternet.h"
#include "ima_answer_parts.h"
#include "ima_text.h"

namespace korvel {
namespace ima_wininet_answers {

using namespace ima_answer_parts;

InternetHandles &handles(EmuSession &session) { return state(session).internet; }

// The host call's result, with its last error handed to the guest.
ImportAnswer answered(EmuSession &session, std::uint32_t result) {
  ima_set_last_error(session, drosk_platform::lastErrorCode());
  return ImportAnswer::of(result);
}

// A guest text as the host's (null stays null).
std::u16string wide_text(EmuSession &session, std::uint32_t address) {
  const std::vector<std::uint16_t> text = ima_read_wide(session, address, kTextLimit);
  return std::u16string(text.begin(), text.end());
}

ImportAnswer answer_open(EmuSession &session) {
  const std::uint32_t agent = arg(session, 0);
  const std::u16string name = agent == 0 ? std::u16string() : wide_text(session, agent);
  const InternetHandle root = InternetOpenW(agent == 0 ? nullptr : name.c_str(), arg(session, 1), nullptr, nullptr,
                                            arg(session, 4));
  handles(session).add(root);
  return answered(session, root);
}

ImportAnswer answer_open_url(EmuSession &session) {
  const std::uint32_t url = arg(session, 1), headers = arg(session, 2);
  const std::u16string address = url == 0 ? std::u16string() : wide_text(session, url);
  const std::u16string extra = headers == 0 ? std::u16string() : wide_text(session, headers);
  const InternetHandle request =
      InternetOpenUrlW(handles(session).mine(arg(session, 0)), url == 0 ? nullptr : address.c_str(),
                       headers == 0 ? nullptr : extra.c_str(), arg(session, 3), arg(session, 4), 0);
  handles(session).add(request);
  return answered(session, request);
}

// The bytes go to the guest in pieces; the body is held whole on the host,
// so reading it piece by piece gives what one read gives.
ImportAnswer answer_read(EmuSession &session) {
  const InternetHandle request = handles(session).mine(arg(session, 0));
  const std::uint32_t buffer = arg(session, 1), count = arg(session, 2);
  OutCell<std::uint32_t> read(session, arg(session, 3));
  std::int32_t ok = 1;
  std::uint64_t done = 0;
  if (read.host() == nullptr || buffer == 0 || count == 0) {
    ok = InternetReadFile(request, nullptr, buffer == 0 ? count : 0, read.host());
  } else {
    // Guest memory that cannot take the bytes due is refused before any is
    // read, so the position stays where it was.
    std::uint32_t available = 0;
    if (InternetQueryDataAvailable(request, &available, 0, 0) != 0 &&
        !emu_range_mapped(session, buffer, std::min(count, available))) {
      *read.host() = 0;
      read.put_back();
      return windows_failure(session, kInternetErrorInvalidOperation);
    }
    done = copy_in(session, buffer, count, [&](std::uint8_t *bytes, std::size_t n) -> std::size_t {
      std::uint32_t got = 0;
      if (ok != 0) ok = InternetReadFile(request, bytes, static_cast<std::uint32_t>(n), &got);
      return ok != 0 ? got : 0;
    });
    *read.host() = static_cast<std::uint32_t>(done);
  }
  if (ok == 0 && read.host() != nullptr) *read.host() = 0;
  read.put_back();
  return answered(session, static_cast<std::uint32_t>(ok));
}

ImportAnswer answer_available(EmuSession &session) {
  OutCell<std::uint32_t> available(session, arg(session, 1));
  const std::int32_t ok = InternetQueryDataAvailable(handles(session).mine(arg(session, 0)), available.host(),
                                                     arg(session, 2), 0);
  available.put_back();
  return answered(session, static_cast<std::uint32_t>(ok));
}

ImportAnswer answer_set_position(EmuSession &session) {
  OutCell<std::int32_t> high(session, arg(session, 2));
  const std::uint32_t position =
      InternetSetFilePointer(handles(session).mine(arg(session, 0)), static_cast<std::int32_t>(arg(session, 1)),
                             high.host(), arg(session, 3), 0);
  high.put_back();
  return answered(session, position);
}

// The status line the host layer kept of the last answer (printable ASCII),
// in the guest's buffer with its terminating zero; a buffer too small gets
// nothing and the length it needs.
ImportAnswer answer_last_response(EmuSession &session) {
  OutCell<std::uint32_t> error(session, arg(session, 0)), length(session, arg(session, 2));
  const std::uint32_t buffer = arg(session, 1);
  if (error.host() == nullptr || length.host() == nullptr) return windows_failure(session, kErrorInvalidParameter);
  const std::string answer = drosk_platform::lastServerAnswer();
  const std::uint32_t room = *length.host();
  *error.host() = 0;
  *length.host() = static_cast<std::uint32_t>(answer.size());
  error.put_back();
  length.put_back();
  if (buffer == 0 || room <= answer.size()) return windows_failure(session, kErrorInsufficientBuffer);
  std::vector<std::uint8_t> wide((answer.size() + 1) * 2, 0);
  for (std::size_t i = 0; i < answer.size(); ++i) wide[2 * i] = static_cast<std::uint8_t>(answer[i]);
  if (!emu_range_mapped(session, buffer, static_cast<std::uint32_t>(wide.size())))
    return windows_failure(session, kErrorInvalidParameter);
  emu_write_bytes(session, buffer, wide);
  ima_set_last_error(session, 0);
  return ImportAnswer::of(1);
}

ImportAnswer answer_close(EmuSession &session) {
  const InternetHandle handle = handles(session).mine(arg(session, 0));
  const std::int32_t ok = InternetCloseHandle(handle);
  if (ok != 0) handles(session).drop(handle);
  return answered(session, static_cast<std::uint32_t>(ok));
}

}  // namespace ima_wininet_answers

const ImportLibraryTable &ima_wininet_table() {
  // Named in full: the C runtime's file answers have the same names.
  namespace answers = ima_wininet_answers;
  using ima_answer_parts::windows_row;
  static const ImportLibraryTable table = {
      {"InternetOpenW", windows_row(5, &answers::answer_open)},
      {"InternetOpenUrlW", windows_row(6, &answers::answer_open_url)},
      {"InternetReadFile", windows_row(4, &answers::answer_read)},
      {"InternetQueryDataAvailable", windows_row(4, &answers::answer_available)},
      {"InternetSetFilePointer", windows_row(5, &answers::answer_set_position)},
      {"InternetCloseHandle", windows_row(1, &answers::answer_close)},
      {"InternetGetLastResponseInfoW", windows_row(3, &answers::answer_last_response)},
  };
  return table;
}

}  // namespace korvel
