#include "cr3_coding_box.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "big_endian.h"

namespace korvel {
namespace {

// The boxes the parser opens as containers of boxes.
constexpr std::array<std::string_view, 25> kContainers = {
    "dinf", "edts", "fiin", "ipro", "iprp", "mdia", "meco", "mere", "mfra", "minf", "moof", "moov", "mvex",
    "paen", "schi", "sinf", "skip", "stbl", "stsd", "strk", "tapt", "traf", "trak", "CCTP", "CRAW"};
// The parser's deepest nesting of boxes; below it, it stops.
constexpr int kDeepestNesting = 31;
// The box Canon's metadata lie in: "uuid" and this, a container.
constexpr std::array<std::uint8_t, 16> kCanonUuid = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                                     0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

class BoxWalk {
 public:
  BoxWalk(const RawFile &file, int track) : file_(file), track_(track) {}

  // Walks the boxes from `at` to `at + size` at `nesting` under `path` (the
  // names of the boxes they lie in, one after the other); false when the
  // parser would stop there.
  bool walk(std::int64_t at, std::int64_t size, int nesting, const std::string &path) {
    if (nesting > kDeepestNesting) return false;
    const std::int64_t end = at + size;
    for (std::int64_t box = at; box + 8 <= end;) {
      const auto head = bytes(box, 16);
      if (head.size() < 8) return true;  // past the file: none of its boxes
      std::int64_t box_size = big_endian(head.data(), 4), content = box + 8;
      const std::string name(reinterpret_cast<const char *>(head.data() + 4), 4);
      if (box_size == 0) {
        if (nesting != 0) return false;
        box_size = end - box;
      } else if (box_size == 1) {
        if (box + 16 > end || head.size() < 16) return false;
        box_size = static_cast<std::int64_t>(std::uint64_t{big_endian(head.data() + 8, 4)} << 32 |
                                             big_endian(head.data() + 12, 4));
        content = box + 16;
      }
      if (box_size <= 0) return true;  // the parser would go round for ever, or back
      const std::int64_t content_size = box_size - (content - box);
      const std::string here = path + name;
      bool container = std::find(kContainers.begin(), kContainers.end(), name) != kContainers.end();
      std::int64_t header = 0;
      if (name == "trak" && ++tracks_ >= LIBRAW_CRXTRACKS_MAXCOUNT) break;
      if (here == "moovuuid") {
        header = 16;
        const auto uuid = bytes(content, 16);
        container = uuid.size() == 16 && std::equal(uuid.begin(), uuid.end(), kCanonUuid.begin());
      } else if (here == "moovuuidCCTP") {
        header = 12;
      } else if (here == "moovtrakmdiaminfstblstsd") {
        header = 8;
      } else if (here == "moovtrakmdiaminfstblstsdCRAW") {
        header = 82;
      } else if (here == "moovtrakmdiaminfstblstsdCRAWCMP1" && tracks_ == track_) {
        found = Cr3CodingBox{static_cast<std::uint64_t>(content), content_size};
      }
      if (container && !walk(content + header, content_size - header, nesting + 1, here)) return false;
      box += box_size;
    }
    return true;
  }

  std::optional<Cr3CodingBox> found;

 private:
  // Up to `count` bytes from `at`, as many as the file holds.
  std::vector<std::uint8_t> bytes(std::int64_t at, std::uint64_t count) const {
    if (at < 0 || static_cast<std::uint64_t>(at) >= file_.size()) return {};
    return file_.bytes(static_cast<std::uint64_t>(at), std::min(count, file_.size() - static_cast<std::uint64_t>(at)));
  }

  const RawFile &file_;
  int track_;
  int tracks_ = -1;
};

}  // namespace

std::optional<Cr3CodingBox> cr3_coding_box(const RawFile &file, int track) {
  BoxWalk walk(file, track);
  walk.walk(0, static_cast<std::int64_t>(file.size()), 0, "");
  return walk.found;
}

}  // namespace korvel
