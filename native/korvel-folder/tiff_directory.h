// One directory of a TIFF file (a DNG's among them) read strictly from the
// file: its entries, and the values of the tags the road reads it by. The
// raw decoder and libtiff each read a damaged directory their own way: a tag written twice is the first entry to one and the
// last to the other, and a value of an unexpected type is read by its type
// by one and by the tag's usual size by the other. Refusing both leaves
// one reading, whoever reads the directory after the road.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raw_file.h"

namespace korvel {

class TiffDirectory {
 public:
  struct Entry {
    std::uint16_t tag = 0, type = 0;
    std::uint32_t count = 0;
    std::uint64_t at = 0;      // where the 12 bytes of the entry lie
    std::uint64_t values = 0;  // where its values lie: in the entry or after it
    std::uint64_t size = 0;    // the bytes its values take
  };

  // The directory at `offset` of the TIFF file `file`, its numbers in the
  // file's byte order. Only its entries and the values of the tags the road
  // knows are read (bounded in count), the others left where they lie.
  // Throws `Failure` with "<where>: <text>" when the directory or a value
  // lies past the end of the file ("unexpected end of file", followed by
  // the tag whose value runs past it), the strips or tiles of an image
  // other than a raw image at full resolution, or a JPEG thumbnail, do
  // (the image named by its kind and where its directory lies), a tag is
  // written twice, an entry is of a type TIFF lacks, or a tag the road
  // knows is of a type or a count the format does not allow for it.
  // `raw_image` says that the file's container names the directory its raw
  // image's whatever its tags say (as a CR2's header does), whose strips
  // are judged with the raw's data, not here.
  static TiffDirectory read(const RawFile &file, bool big_endian, std::uint64_t offset, const std::string &where,
                            bool raw_image = false);

  // Whether the file starts as a little- or big-endian TIFF; none when it
  // is not a TIFF.
  static std::optional<bool> big_endian_of(std::span<const std::uint8_t> file);

  // Where the first directory of the TIFF `file` lies (a file of at least
  // the header's eight bytes).
  static std::uint64_t first_offset(std::span<const std::uint8_t> file, bool big_endian);
  // Whether the directory at `offset` holds an entry of `tag`, looking only
  // at those of its entries that lie inside the file.
  static bool names_tag(const RawFile &file, bool big_endian, std::uint64_t offset, std::uint16_t tag);
  // The value field (an entry's last four bytes, a directory's offset for
  // a link) of the entry of `tag` in the directory at `offset`, looked for
  // as `names_tag` does; none when there is no such entry.
  static std::optional<std::uint64_t> entry_value(const RawFile &file, bool big_endian, std::uint64_t offset,
                                                  std::uint16_t tag);
  // Whether the road's strict reading has a rule for `tag`.
  static bool has_rule(std::uint16_t tag);
  // `tag` as texts name it: "tag 259 (compression)", or by its number
  // alone when the road has no name for it.
  static std::string tag_text(std::uint16_t tag);

  const Entry *find(std::uint16_t tag) const;
  // The values of `tag` as numbers (a rational as its quotient, not a
  // number over a zero denominator, which no value has); none when the tag
  // is missing or is none the road knows (whose values are not read).
  std::vector<double> numbers(std::uint16_t tag) const;
  // The one value of `tag`, or `otherwise` when it is missing.
  std::uint64_t number(std::uint16_t tag, std::uint64_t otherwise) const;

  std::uint64_t offset = 0;  // where the directory starts
  std::uint64_t next = 0;    // the next directory of the chain, 0 for none
  std::vector<Entry> entries;

 private:
  // Throws as `read` says when the strips, tiles or JPEG thumbnail this
  // directory names run past the end of the file of `size` bytes.
  void check_images_inside(std::uint64_t size, bool raw_image, const std::string &where) const;

  // The values of each entry the road knows (and of a JPEG thumbnail's
  // offset and length), in the order of `entries`; empty for the others.
  std::vector<std::vector<std::uint8_t>> values_;
  bool big_ = false;
};

}  // namespace korvel
