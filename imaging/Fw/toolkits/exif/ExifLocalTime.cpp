/*
 * Formats the current local time as the 19-character Exif date text, taking it from a replaceable
 * clock kept in one atomic pointer, where null selects the system clock.
 */
#include "ExifLocalTime.h"

#include <atomic>

namespace exif_local_time {

std::atomic<ExifClock> gClock{nullptr};

void putNumber(char *out, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace exif_local_time

bool exifSystemLocalTime(std::tm &now) {
  const std::time_t seconds = std::time(nullptr);
#ifdef _WIN32
  return localtime_s(&now, &seconds) == 0;
#else
  return localtime_r(&seconds, &now) != nullptr;
#endif
}

void setExifClock(ExifClock clock) { exif_local_time::gClock.store(clock); }

void exifDateTimeNow(char (&text)[20]) {
  std::tm now{};
  const ExifClock clock = exif_local_time::gClock.load();
  const bool known = clock != nullptr ? clock(now) : exifSystemLocalTime(now);
  if (!known) now = std::tm{};
  const int year = known ? now.tm_year + 1900 : 0;
  // tm_mon counts from 0, so a known month gets 1 added; an unknown time keeps 0 here instead of
  // showing January.
  const int fields[5] = {known ? now.tm_mon + 1 : 0, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
  const int year4 = year < 0 ? 0 : year > 9999 ? 9999 : year;
  exif_local_time::putNumber(text, year4, 4);
  const char separators[5] = {':', ':', ' ', ':', ':'};
  for (int i = 0; i < 5; ++i) {
    // Field i starts at 5 + 3 * i: the hour, i = 2, fills positions 11 and 12 after the space at
    // 10.
    text[4 + 3 * i] = separators[i];
    const int value = fields[i] < 0 ? 0 : fields[i] > 99 ? 99 : fields[i];
    exif_local_time::putNumber(text + 5 + 3 * i, value, 2);
  }
  text[19] = '\0';
}
