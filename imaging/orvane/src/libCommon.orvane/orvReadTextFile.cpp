/*
 * Takes the announced size, reads one character beyond it in a single call, then copies what
 * stands before the first zero byte into the caller's text, without each CR that an LF follows. On
 * every failing status the caller's text stays as it was.
 */
#include "orvReadTextFile.h"

#include <cstdint>
#include <algorithm>
#include <vector>

#include "DroskPlatform.h"

OrvTextFileStatus orvReadTextFile(const std::string &path, std::string &text) {
  std::int64_t size = 0;
  if (!drosk_platform::fileSize(path, size) || size < 0) return OrvTextFileStatus::noSize;
  drosk_platform::File file;
  if (!file.open(path, "rb")) return OrvTextFileStatus::cannotOpen;
  // One character more than announced tells a file that grew meanwhile.
  std::vector<char> raw(static_cast<std::size_t>(size) + 1);
  const std::size_t count = file.read(raw.data(), raw.size());
  const bool failed = file.errorIndicator() != 0;
  file.close();
  if (count > static_cast<std::size_t>(size)) return OrvTextFileStatus::tooLarge;
  if (failed || count == 0) return OrvTextFileStatus::cannotRead;
  const std::size_t end = static_cast<std::size_t>(std::find(raw.begin(), raw.begin() + count, '\0') - raw.begin());
  text.clear();
  text.reserve(end);
  // The runs between the CRs that stand before an LF, each appended whole.
  const char *const first = raw.data(), *const last = raw.data() + end;
  const char *run = first;
  // "a\r\nb\r" is appended as "a" and then "\nb\r": the last CR stays, as no LF follows it.
  for (const char *cr = std::find(run, last, '\r'); cr != last; cr = std::find(cr + 1, last, '\r'))
    if (cr + 1 != last && cr[1] == '\n') {
      text.append(run, cr);
      run = cr + 1;
    }
  text.append(run, last);
  return OrvTextFileStatus::read;
}
