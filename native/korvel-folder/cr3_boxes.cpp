#include "cr3_boxes.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "big_endian.h"
#include "failure.h"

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
// The handlers the parser knows a track's kind by, from 1; it opens the
// sample description of a video track's raw alone.
constexpr std::array<std::string_view, 4> kHandlers = {"soun", "vide", "hint", "meta"};
constexpr int kVideoTrack = 2;
// The parser adds a box's size to where it starts as a signed 64-bit
// number.
constexpr std::uint64_t kLargestReach = std::numeric_limits<std::int64_t>::max();

// `name` up to its first NUL, as the parser compares names and paths.
std::string as_parsed(const std::string &name) { return name.substr(0, name.find('\0')); }

// A box's name as a text tells it: its bytes that are not printable as '?'.
std::string printed(const std::string &name) {
  std::string text = name;
  std::replace_if(text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
  return text;
}

std::string box_text(const std::string &name, std::uint64_t at) {
  return "its box \"" + printed(name) + "\" at byte " + std::to_string(at);
}

class BoxWalk {
 public:
  BoxWalk(const RawFile &file, const std::function<void(const Cr3Box &)> &visit) : file_(file), visit_(visit) {}

  // Walks the boxes from `at` to `end` at `nesting` under `path` (the
  // names of the boxes they lie in, four bytes each), those of the box
  // `parent` names; false when the parser would stop there, or a box is
  // wrong (then `fault` says how).
  bool walk(std::uint64_t at, std::uint64_t end, int nesting, const std::string &path, const std::string &parent) {
    if (nesting > kDeepestNesting) return false;
    for (std::uint64_t box = at; end >= 8 && box <= end - 8;) {
      const std::vector<std::uint8_t> head = bytes(box, 16);
      if (head.size() < 8) return true;  // past the end of the file, which is cut short
      const std::string name(reinterpret_cast<const char *>(head.data() + 4), 4);
      const std::string here = path + name;
      std::uint64_t size = big_endian(head.data(), 4), header = 8;
      if (size == 0) {
        if (nesting != 0)
          return wrong(box_text(name, box) + " gives size 0, which only a box of the file's top level may give, "
                                             "for one that runs to the end of the file");
        size = end - box;
      } else if (size == 1) {
        header = 16;
        if (end - box < header) {
          if (nesting == 0) return false;  // the file ends inside its header
          return wrong(box_text(name, box) + " gives its 64-bit size past the end of " + parent);
        }
        if (head.size() < header) return true;
        size = std::uint64_t{big_endian(head.data() + 8, 4)} << 32 | big_endian(head.data() + 12, 4);
      }
      if (size < header)
        return wrong(box_text(name, box) + " gives a size of " + std::to_string(size) +
                     " bytes, smaller than its own header of " + std::to_string(header));
      if (size > kLargestReach - box)
        return wrong(box_text(name, box) + " gives a size of " + std::to_string(size) +
                     " bytes, which the decoder reads as one that points back");
      // A box of the top level past the end of the file is one of a file
      // cut short.
      if (nesting != 0 && size > end - box)
        return wrong(box_text(name, box) + " of " + std::to_string(size) + " bytes runs past the end of " + parent);

      const std::string parsed = as_parsed(here), parsed_name = as_parsed(name);
      if (parsed_name == "trak") {
        track_kind_ = 0;
        if (++tracks_ >= LIBRAW_CRXTRACKS_MAXCOUNT) break;
      }
      const std::uint64_t content = box + header, content_bytes = size - header;
      if (visit_) visit_(Cr3Box{parsed, content, content_bytes, tracks_});
      bool container = std::find(kContainers.begin(), kContainers.end(), parsed_name) != kContainers.end();
      std::uint64_t skipped = 0;
      if (parsed == "moovuuid") {
        skipped = 16;
        const std::vector<std::uint8_t> uuid = bytes(content, 16);
        container = std::equal(uuid.begin(), uuid.end(), kCanonUuid.begin(), kCanonUuid.end());
      } else if (parsed == "moovuuidCCTP") {
        skipped = 12;
      } else if (parsed == "moovtrakmdiahdlr") {
        const std::vector<std::uint8_t> handler = bytes(content + 8, 4);
        const std::string kind(handler.begin(), handler.end());
        const auto known = std::find(kHandlers.begin(), kHandlers.end(), kind);
        if (known != kHandlers.end()) track_kind_ = static_cast<int>(known - kHandlers.begin()) + 1;
      } else if (parsed == "moovtrakmdiaminfstblstsd") {
        if (content_bytes < 16) return false;
        skipped = 8;
        const std::vector<std::uint8_t> format = bytes(content + 12, 4);
        container = track_kind_ == kVideoTrack && std::string(format.begin(), format.end()) == "CRAW";
        if (container && content_bytes < 44) return false;
      } else if (parsed == "moovtrakmdiaminfstblstsdCRAW") {
        skipped = 82;
      } else if (parsed == "moovtrakmdiaminfstblstsdCRAWCMP1" && content_bytes < 40) {
        return false;
      }
      // A container whose header takes more than its contents holds no
      // boxes, but the parser still goes a level deeper.
      if (container && !walk(content + skipped, box + size, nesting + 1, here,
                             "the box \"" + printed(name) + "\" at byte " + std::to_string(box) + " it lies in"))
        return false;
      box += size;
    }
    return true;
  }

  std::optional<std::string> fault;

 private:
  bool wrong(std::string text) {
    fault = std::move(text);
    return false;
  }

  // Up to `count` bytes from `at`, as many as the file holds.
  std::vector<std::uint8_t> bytes(std::uint64_t at, std::uint64_t count) const {
    if (at >= file_.size()) return {};
    return file_.bytes(at, std::min(count, file_.size() - at));
  }

  const RawFile &file_;
  const std::function<void(const Cr3Box &)> &visit_;
  int tracks_ = -1;
  int track_kind_ = 0;  // of the track met last, as its handler names it
};

}  // namespace

std::optional<std::string> walk_cr3_boxes(const RawFile &file, const std::function<void(const Cr3Box &)> &visit) {
  BoxWalk walk(file, visit);
  walk.walk(0, file.size(), 0, "", "the file");
  return walk.fault;
}

void check_cr3_boxes(const RawFile &file, const std::string &where) {
  static constexpr std::string_view kFileType = "ftypcrx ";
  if (file.size() < 4 + kFileType.size()) return;
  const std::vector<std::uint8_t> type = file.bytes(4, kFileType.size());
  if (!std::equal(type.begin(), type.end(), kFileType.begin(), kFileType.end())) return;
  if (const std::optional<std::string> fault = walk_cr3_boxes(file))
    throw Failure(where + ": the raw's header is damaged: " + *fault);
}

}  // namespace korvel
