/*
 * Runs the engine's life cycle: begin hands out an engine only after its set-up succeeded, process
 * and defect_count each work on one frame, and end destroys it. Both frame calls let prepareFrame
 * check and store the record before any sample is read. They keep their results in the engine's
 * own fields without locking, so calls on one engine must not overlap. After a correction, process
 * formats a timing line through a bounded writer and sends it to the console.
 */
#include "ombrel_api.h"

#include "ombrel_engine.h"
#include "platform/ombrel_platform.h"

namespace ombrel {

namespace {

// Appends text; silently stops at the buffer's end.
class LineWriter {
 public:
  LineWriter(char *buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  void text(const char *s) {
    while (*s != '\0') put(*s++);
  }

  // A non-negative number with two decimals, as "%.2f" writes it.
  void fixed2(double value) {
    // The negated comparison also catches NaN; the upper limit keeps value × 100 within 64 bits
    // for the cast below.
    if (!(value >= 0.0) || value > 1.0e15) {
      text(value != value ? "nan" : value < 0.0 ? "-" : "inf");
      return;
    }
    // Adding 0.5 rounds to the nearest hundredth: 2.346 gives 235, written as 2, then 3 and 5.
    const uint64_t hundredths = static_cast<uint64_t>(value * 100.0 + 0.5);
    unsigned_number(hundredths / 100);
    put('.');
    put(static_cast<char>('0' + (hundredths / 10) % 10));
    put(static_cast<char>('0' + hundredths % 10));
  }

  std::size_t finish() {
    if (capacity_ == 0) return 0;
    const std::size_t end = length_ < capacity_ ? length_ : capacity_ - 1;
    buffer_[end] = '\0';
    return end;
  }

 private:
  void unsigned_number(uint64_t n) {
    char digits[24];
    int count = 0;
    // Testing at the end gives 0 its one digit; digits arrive lowest first and are put out in
    // reverse.
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count > 0) put(digits[--count]);
  }

  void put(char c) {
    // Keeps the last byte for the NUL. The length grows even when nothing is stored, so finish has
    // to clamp it.
    if (length_ + 1 < capacity_) buffer_[length_] = c;
    ++length_;
  }

  char *buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

}  // namespace

std::size_t format_timing_line(char *buffer, std::size_t capacity, uint32_t elapsedTicks,
                               int32_t width, int32_t height) {
  // Ticks are milliseconds: 2000 ticks for 6000 × 4000 give 2.00 secs and 12000000.00 pixels/sec.
  const double seconds = elapsedTicks * 0.001;
  // Before a whole millisecond has been counted there is no rate to give.
  const double rate =
      seconds > 0.0 ? static_cast<double>(width) * static_cast<double>(height) / seconds : 0.0;
  LineWriter line(buffer, capacity);
  line.text("\n Total secs=");
  line.fixed2(seconds);
  line.text(", ");
  line.fixed2(rate);
  line.text(" pixels/sec\n");
  return line.finish();
}

int32_t version() { return kLibraryVersion; }

OmbrelEngine *begin(uint32_t interfaceVersion, const OmbrelInfoStaticTag &info) {
  if (interfaceVersion != kInterfaceVersion) return nullptr;
  OmbrelEngine *engine = new OmbrelEngine();
  // The engine's own operator new is noexcept, so a failed allocation arrives here as null with no
  // constructor run.
  if (engine == nullptr) return nullptr;
  if (engine->initialise(info) != kStatusOk) {
    delete engine;
    return nullptr;
  }
  return engine;
}

int32_t process(OmbrelEngine *engine, const OmbrelInfoDynamicTag &info, uint16_t *planes) {
  if (engine == nullptr) return kStatusNullEngine;
  // Also stamps the start tick from which correctFrame adds to the elapsed time, so it must come
  // first.
  const int32_t status = engine->prepareFrame(info);
  if (status != kStatusOk) return status;
  engine->correctFrame(planes);
  char line[96];
  const std::size_t length = format_timing_line(line, sizeof line, engine->elapsed(),
                                                engine->dynamicInfo.width,
                                                engine->dynamicInfo.height);
  platform::write_console(line, length);
  return kStatusOk;
}

int32_t defect_count(OmbrelEngine *engine, const OmbrelInfoDynamicTag &info,
                     const uint16_t *planes, uint32_t *total, uint32_t *defects) {
  // Cleared before any check, so every early return leaves 0; either pointer may be null.
  if (total != nullptr) *total = 0;
  if (defects != nullptr) *defects = 0;
  if (engine == nullptr) return kStatusNullEngine;
  const int32_t status = engine->prepareFrame(info);
  if (status != kStatusOk) return status;
  if (engine->staticInfo.fixedWord1 != 2) return kStatusBadRecord;
  // Sets the crosstalk and clear level that the defect test reads; without it the count would use
  // stale values.
  engine->estimateCrosstalk(planes);
  const OmbrelInfoDynamicTag &frame = engine->dynamicInfo;
  if (frame.regionFlag != 0) {
    engine->countDefectsInRegion(planes, frame.width, frame.height, frame.regionLeft,
                                 frame.regionTop, frame.regionRight, frame.regionBottom);
  } else {
    engine->countDefects(planes, frame.width, frame.height);
  }
  // The total is the whole frame's width × height, even when only a region was counted.
  if (total != nullptr) *total = engine->sampleCount;
  if (defects != nullptr) *defects = engine->defectCount;
  return kStatusOk;
}

int32_t end(OmbrelEngine *engine) {
  if (engine == nullptr) return kStatusNullEngine;
  delete engine;
  return kStatusOk;
}

}  // namespace ombrel
