// The key of a tile: its place in the tile grid and the pixel size of the
// image resolution it belongs to. As the key of a container's images, ids
// compare by resolution only (width, then height).
#pragma once

#include <cstdint>
#include <iosfwd>

class ImaTileId {
 public:
  // The made-from-a-region form (the region's selected resolution) comes
  // with the regions.
  ImaTileId(std::int32_t column, std::int32_t row, std::int32_t width = 0, std::int32_t height = 0)
      : column(column), row(row), height(height), width(width) {}
  virtual ~ImaTileId() = default;
  ImaTileId(const ImaTileId &) = default;
  ImaTileId &operator=(const ImaTileId &) = default;

  // The same resolution, whatever the column and row.
  bool operator<(const ImaTileId &other) const {
    return width != other.width ? width < other.width : height < other.height;
  }

  std::int32_t column;
  std::int32_t row;
  std::int32_t height;
  std::int32_t width;
};

// "<column,row,width,height>"
std::ostream &operator<<(std::ostream &stream, const ImaTileId &id);
