// The reading half of the Exif JPEG library: one pass over the JPEG marker
// stream of a file, a stream or bytes in memory records where the segments
// of interest lie, then the TIFF header of the Exif APP1 segment and the
// FlashPix contents and extension lists are read. Afterwards it serves
// byte-order-aware reads of IFD values and tags. Every operation answers 0
// or a negative status (ExifParserStatus.h) unless said otherwise; nothing
// is thrown. Every position, offset and count taken from the data is checked
// against the data before it is used.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ExifBaseFile.h"
#include "ExifGuid.h"
#include "ExifParserStatus.h"

struct ExifWideStr {
  std::int32_t length;
  // Owned by whoever holds the structure; released with delete[].
  char16_t *chars;
};

class ExifParser : public ExifBaseFile {
 public:
  ExifParser();
  // A copy holds its own copies of the lists and results and no stream (see
  // ExifBaseFile): nothing is freed twice.
  ExifParser(const ExifParser &other);
  ExifParser &operator=(const ExifParser &other);
  // Closes the stream however it was opened (a handed-in stream included).
  ~ExifParser() override;

  // -2 when the file does not open.
  int OpenEXIFByFileName(const char *name, NIFOpenMode mode);
  // Takes the stream over: the parser closes it. -2 for no stream.
  int OpenEXIFByFileHandle(std::FILE *stream);
  // Reads `data` in place; it must outlive the parser. -2 for no data.
  int OpenEXIFByBuffer(const char *data, unsigned size);

  int ParseSeek(int pos);
  int ParseSkip(int n);
  // The position, or -4.
  int ParseTell();
  // 1 when all `n` bytes were read, -5 otherwise.
  int ParseRead(unsigned char *buf, int n);

  int FreadJPEGByte(int &value);
  int FreadJPEGWord(int &value);
  int FreadJPEGDWord(int &value);

  int FreadMarshaledIFDWord(int &value);
  int FreadMarshaledIFDShort(int &value);
  int FreadMarshaledIFDLong(int &value);
  int FreadMarshaledIFDFloat(float &value);
  int FreadMarshaledIFDDouble(double &value);
  int MemReadMarshaledWord(const unsigned char *p) const;
  int MemReadMarshaledShort(const unsigned char *p) const;
  int MemReadMarshaledLong(const unsigned char *p) const;
  // Reverses the four bytes in place when the orders differ.
  float MemReadMarshaledFloat(unsigned char *p) const;

  // Tag reads at the IFD at absolute position `ifdPos`; 1 when the tag is
  // absent. The position found is restored. A value that cannot be
  // delivered (another type, an index outside the count) leaves `*value`
  // unchanged and answers 0 with the count set.
  int FreadTag(int ifdPos, int tag, int *count, float *value, int index);
  int FreadTag(int ifdPos, int tag, int *count, int *value, int index);
  int FreadTag(int ifdPos, int tag, int *count, ExifWideStr *text);
  // A new buffer of `*count` bytes (delete[] by the caller).
  int FreadTag(int ifdPos, int tag, int *count, unsigned char **bytes);
  int FreadTagDataOffset(int ifdPos, int tag, int *count, int *dataPos);
  int GetNextIFDOffset(int ifdPos, int &next);
  int GetIFD0_OffSet(unsigned tiffPos);

  // FlashPix APP2 reads through the stream (they fail in memory mode).
  int FreadAPP2SegmentHead(int pos, int &type, int &dataSize);
  int FreadLittleEndianWord(int &value);
  int FreadLittleEndianDWord(int &value);
  int FreadLittleEndianCLSID(EXIF_GUID &clsid);
  int GetExtensionStorageClassID(const char *name, EXIF_GUID &clsid);
  // `name` must hold at least 129 bytes.
  int GetAPP2ContentsInfoFromId(int index, char *name, EXIF_GUID &clsid);

  int FwriteJPEGWord(int v);
  int FwriteLittleEndianWord(int v);
  int FwriteLittleEndianDWord(int v);

  // ---- what the open found (positions are absolute, 0 when absent) ----
  std::int16_t hostByteOrder = 1;
  // 0 "MM", 1 otherwise.
  std::int16_t fileByteOrder = 0;
  unsigned char quantTables[260] = {};
  std::int32_t quantTablesLength = 0;
  unsigned char frameHeader[15] = {};
  std::int32_t frameHeaderLength = 0;
  std::int32_t scanHeaderSize = 0;
  std::int32_t chromaSubsampling = 0;
  std::uint32_t imageWidth = 0;
  std::uint32_t imageHeight = 0;
  std::uint32_t componentCount = 0;
  std::int32_t tiffHeaderOffset = 0;
  std::int32_t exifIFDOffset = 0;
  std::int32_t ifd0Offset = 0;
  std::int32_t ifd1Offset = 0;
  std::int32_t jfifOffset = 0;
  std::int32_t app1Offset = 0;
  std::int32_t fpxrOffset = 0;
  std::int32_t app3Offset = 0;
  std::int32_t app4Offset = 0;
  std::int32_t tpro1Offset = 0;
  std::int32_t tpro2Offset = 0;
  std::int32_t app13Offset = 0;
  std::int32_t jfifSize = 0;
  std::int32_t jfxxCode = 0;
  std::int32_t jfxxOffset = 0;
  std::int32_t jfxxSize = 0;
  std::int32_t jfxxDataOffset = 0;
  std::int32_t app1Size = 0;
  std::int32_t fpxrTotalSize = 0;
  std::int32_t app3Size = 0;
  std::int32_t app4TotalSize = 0;
  std::int32_t tproTotalSize = 0;
  std::int32_t app13Length = 0;
  std::int32_t app3DataOffset = 0;
  std::int32_t fpxrCount = 0;
  std::int32_t app4Count = 0;
  std::int32_t tproCount = 0;
  unsigned char *contentsList = nullptr;
  std::int32_t contentsListSize = 0;
  std::int32_t contentsEntryCount = 0;
  unsigned char *extensionList = nullptr;
  std::int32_t extensionListSize = 0;
  std::int32_t extensionListIndex = 0;
  std::int32_t hasAudio = 0;
  std::int32_t audioStreamIndex = 0;
  std::int32_t audioStreamSize = 0;
  std::int32_t hasScreenNail = 0;
  std::int32_t screenNailIndex = 0;
  std::int32_t screenNailSize = 0;
  std::int32_t hasExtendedImage = 0;
  std::int32_t extendedImageIndex = 0;
  std::int32_t extendedImageSize = 0;
  std::int32_t extendedImageInfoIndex = 0;

 protected:
  int commonOpenInit();

 private:
  int ClearParseBuffer();
  int ParseJPEGMakerMem();
  int ReadinEXIFContentsAndFPXExtensionList();
  int readContentsEntries();

  // The marker scan's block reads: 0, or kExifBadFormat at the end of the
  // data, or kExifReadFailed on a stream error.
  int MemreadJPEGByte(int &value);
  int MemreadJPEGWord(int &value);
  int MemskipJPEGBytes(int n);
  int loadNextBlock();
  int scanSegment(int code, std::int32_t markerPos, int length);

  // Reads `n` bytes at an absolute position computed from the data.
  int readAt(std::int64_t pos, unsigned char *buf, int n);
  // Finds `tag` in the IFD at `ifdPos`: 0 with the 12 entry bytes, 1 absent.
  int findEntry(int ifdPos, int tag, unsigned char entry[12]);
  // The element `index` of a numeric entry: 0 and `delivered`, or a status.
  int readNumericElement(const unsigned char entry[12], int index, bool asFloat, double &result, bool &delivered);
  // The numeric tag reads: the tag's count and its element `index`.
  int readNumericTag(int ifdPos, int tag, int *count, int index, bool asFloat, double &result, bool &delivered);
  // The bytes of an ASCII or UNDEFINED value into a new buffer.
  int readValueBytes(const unsigned char entry[12], unsigned char *&bytes, std::uint32_t &count);

  int streamSeek(std::int64_t pos);
  int streamTell(int &pos);
  int streamRead(unsigned char *buf, int n);
  int streamWrite(const unsigned char *buf, int n);
  // Walks the contents list through the stream: `visit(index, name,
  // isStorage, clsid)` answers true to stop.
  template <class Visit>
  int walkContents(Visit visit);

  void copyResultsFrom(const ExifParser &other);

  // The bytes of the file or memory image, for bounding positions.
  std::int64_t dataSize_ = 0;
  bool extensionListFound_ = false;
  // The byte that fills the extension list where no piece lands.
  unsigned char extensionListDefault_ = 0;
};
