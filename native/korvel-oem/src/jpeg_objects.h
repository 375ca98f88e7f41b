// The host JPEG coders behind the guest's coder objects of one emulated
// process, by the guest object's address; those the guest leaves are
// destroyed with its session. The table's definition is the JPEG answers'
// own (guest_jpeg_coders.h).
#pragma once

#include <memory>

namespace korvel {

class JpegObjects {
 public:
  struct Table;

  JpegObjects();
  JpegObjects(const JpegObjects &) = delete;
  JpegObjects &operator=(const JpegObjects &) = delete;
  ~JpegObjects();

  Table &table() { return *table_; }

 private:
  std::unique_ptr<Table> table_;
};

}  // namespace korvel
