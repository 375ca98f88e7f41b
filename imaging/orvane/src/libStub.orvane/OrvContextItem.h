// One value of a scene context: its name and a block of bytes that the item
// owns. The context records no type; writer and reader agree on the size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class OrvContextItem {
 public:
  // Copies `size` bytes from `data` (which may be null only when size is 0).
  OrvContextItem(const std::string &name, std::uint32_t size, const void *data);
  OrvContextItem(const OrvContextItem &other);
  OrvContextItem &operator=(const OrvContextItem &other);
  OrvContextItem(OrvContextItem &&other) noexcept = default;
  OrvContextItem &operator=(OrvContextItem &&other) noexcept = default;
  ~OrvContextItem();

  const std::string &getName() const { return name; }
  std::uint32_t getSize() const { return size; }
  const unsigned char *getBytes() const { return bytes.get(); }
  unsigned char *getBytes() { return bytes.get(); }

 private:
  std::string name;
  std::uint32_t size;
  std::unique_ptr<unsigned char[]> bytes;
};
