// The stream of an "http:" specifier: a read-only stream over the resource
// at the address, through the process-wide root internet handle (agent
// "DroskStream", direct access), opened once and kept for the life of the
// process. The platform's internet calls (KorvelInternet.h) fetch the
// resource; positions and lengths are those of its bytes. Only a caller
// that names an "http:" address reaches the network.
#pragma once

#include <string>

#include "DroskPhysicalStream.h"
#include "KorvelInternet.h"

class DroskWinInetStream : public DroskPhysicalStream {
 public:
  // The handle of a stream whose address is not open.
  static constexpr InternetHandle kNoHandle = 0;

  DroskWinInetStream(const std::u16string &specifier, const std::string &mode);
  ~DroskWinInetStream() override;

  std::int64_t read(void *destination, std::int64_t count, void **where) override;
  std::int64_t write(const void *source, std::int64_t count) override;
  std::int32_t tell(std::int64_t *position) override;
  std::int32_t setPosition(std::int64_t position) override;
  std::int32_t seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t length() override;
  // The internet handle of the opened address, for a decoder that reads it
  // directly; kNoHandle until opened.
  InternetHandle internetHandle() const { return handle_; }

 private:
  // The handle's position, or -1.
  std::int64_t where();
  // Moves the handle's position; 0 or -1 with error 20.
  std::int32_t move(std::int64_t distance, std::uint32_t origin, std::int32_t line);
  // Records error `code` with the last system error as status and detail.
  void failWithSystemError(std::uint32_t code, std::int32_t line);

  InternetHandle handle_ = kNoHandle;
};
