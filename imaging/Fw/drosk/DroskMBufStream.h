// A memory stream that allocates its own region from a "mem:<capacity>"
// specifier, for writing ("wb") or writing and reading back ("wb+").
#pragma once

#include <string>

#include "DroskMemBasedStream.h"

class DroskMBufStream : public DroskMemBasedStream {
 public:
  // The largest capacity a specifier may ask for. The number comes from
  // text, so larger requests are refused as failed allocations.
  static constexpr std::int64_t kMaxCapacity = std::int64_t{1} << 30;

  DroskMBufStream(const std::u16string &specifier, const std::string &mode);
  ~DroskMBufStream() override;

 private:
  bool ownsBuffer_ = false;
};
