// Entries of the TIFF toolkit. Emulated calls run without the DLL's
// exception tables, so an entry only takes paths that raise nothing.
#include <cstring>
#include <vector>

#include "KorvelIMAuEntries.h"
#include "TiffCodecPackBits.h"
#include "TiffImage.h"
#include "TiffImageFile.h"

namespace tiff_guest_entries {

const std::uint32_t kRowsPerStrip = 16;

void describe(TiffDirectory &d, std::uint32_t width, std::uint32_t height, std::uint32_t compression) {
  d.setTag(TiffTagEntryT<unsigned int>(256, 4, 1, width));
  d.setTag(TiffTagEntryT<unsigned int>(257, 4, 1, height));
  d.setTag(TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {8, 8, 8}));
  d.setTag(TiffTagEntryT<unsigned short>(259, 3, 1, static_cast<unsigned short>(compression)));
  d.setTag(TiffTagEntryT<unsigned short>(262, 3, 1, 2));
  // The count is 13 for 12 characters because a TIFF string counts its terminating zero.
  d.setTag(TiffTagEntryT<std::string>(270, 2, 13, "Korvel guest"));
  d.setTag(TiffTagEntryT<unsigned short>(277, 3, 1, 3));
  d.setTag(TiffTagEntryT<unsigned int>(278, 4, 1, kRowsPerStrip));
  // Types 5 and 10 are rationals, 8 bytes per value in the file, though the entry holds a float.
  d.setTag(TiffTagEntryT<float>(282, 5, 1, 72.0f));
  d.setTag(TiffTagEntryT<float>(283, 5, 1, 2.0f / 3.0f));
  d.setTag(TiffTagEntryT<unsigned short>(284, 3, 1, 1));
}

}  // namespace tiff_guest_entries

extern "C" {

std::uint32_t IMA_CDECL TiffWriteMemoryFile(const std::uint8_t *pixels, std::uint32_t width, std::uint32_t height,
                                            std::uint32_t compression, std::uint32_t bigEndian, std::uint8_t *out,
                                            std::uint32_t size) {
  using namespace tiff_guest_entries;
  TiffImageFile file;
  // The b in the mode asks for big-endian byte order, not for binary as in fopen.
  file.openMemory(out, size, bigEndian != 0 ? "wb" : "w");
  TiffDirectory *d = file.createMainDirectory();
  describe(*d, width, height, compression);
  // The second step of the path is the Exif pointer tag, so these two entries go to a
  // sub-directory and not to the main one.
  file.setTag(TiffTagEntryT<float>(37380, 10, 1, -1.25f), DirPath{{0, 0}, {34665, 0}});
  file.setTag(TiffTagEntryT<std::vector<short>>(40000, 8, 3, {-1, 2, -3}), DirPath{{0, 0}, {34665, 0}});
  // The description must be complete by now: a strip image asks the directory for its strip count
  // and row size as soon as it is made.
  TiffImage *image = d->getImage();
  const std::uint32_t rowBytes = width * 3;
  // The last strip takes the rows that remain: a height of 40 gives strips of 16, 16 and 8 rows. A
  // height of 0 writes no strip.
  for (std::uint32_t strip = 0; strip * kRowsPerStrip < height; ++strip) {
    const std::uint32_t rows = height - strip * kRowsPerStrip < kRowsPerStrip ? height - strip * kRowsPerStrip
                                                                               : kRowsPerStrip;
    image->writeEncodedStrip(strip, pixels + strip * kRowsPerStrip * rowBytes, rows * rowBytes);
  }
  image->flush();
  std::uint32_t used = 0;
  file.close(&used);
  return used;
}

std::uint32_t IMA_CDECL TiffPackBitsEncode(const std::uint8_t *data, std::uint32_t count, std::uint32_t rowSize,
                                           std::uint8_t *out) {
  TiffCodecPackBits codec;
  // The caller's `out` must have room for 2 * count + 16 bytes, as the codec is told it does.
  // Doubling covers one-byte literals, which take two bytes each.
  codec.setRawBuffer(out, 2 * count + 16, false);
  codec.setRowSize(rowSize);
  codec.encodeStrip(data, count, 0);
  return codec.rawCount();
}

std::uint32_t IMA_CDECL TiffPackBitsDecode(const std::uint8_t *raw, std::uint32_t rawCount, std::uint8_t *out,
                                           std::uint32_t wanted) {
  TiffCodecPackBits codec;
  // The same setter serves encoding and takes a writable pointer, hence the cast.
  codec.setRawBuffer(const_cast<std::uint8_t *>(raw), rawCount, false);
  codec.rewindRaw(rawCount);
  codec.decodeStrip(out, wanted, 0);
  // After rewindRaw() the raw count is the input still to be read, so the result is what decoding
  // left over, not the number of bytes decoded.
  return codec.rawCount();
}

}  // extern "C"
