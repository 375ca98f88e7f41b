// One Exif JPEG file behind a handle of the Exif library: its tags by
// location, thumbnail, ICC profile, quantisation tables and pixels when
// read, and the tags, thumbnail, profile and pixels of a file being created
// (mode 0) or updated in place (mode 2), written by Finish. Every operation
// reports a handle status (NIFExifTypes.h) or a parser status; nothing is
// thrown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ExifAppSegmentList.h"
#include "ExifParser.h"
#include "NIFExifAPP2Manager.h"
#include "NIFJpegFile.h"

// The largest uncompressed or compressed thumbnail.
constexpr std::uint32_t kExifThumbnailLimit = 60000;
// The profile bytes of one APP2 "ICC_PROFILE" chunk.
constexpr std::uint32_t kExifIccChunkBytes = 65512;

class ExifJpegFile : public NIFJpegFile, public ExifParser {
 public:
  // Opens (modes 1 and 2) or creates (mode 0) the file; `status` receives
  // the result, and the object is unusable unless it is 0. Exactly one of
  // `fileName`, `openStream` and `data` names the file (a created file needs
  // a name). A stream handed in is taken over.
  ExifJpegFile(int useIJL, const char *fileName, std::FILE *openStream, const unsigned char *data,
               std::uint32_t dataSize, int mode, NIFImageInfo &info, int &status, int writeJFIF = 0,
               int passThrough = 0, int validation = 1);
  ~ExifJpegFile() override;

  int Finish(unsigned *outLength) override;
  int WriteScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status) override;

  // Bit set of the IFD at `offset` (0 clean; bit 0 order, bit 1 a dropped
  // entry), a parser status, or 19 for more than 256 entries.
  int ReadIFD(int offset, int base, ExifTagList &list);
  int GetTag(int location, int tag, ExifTagEntry &entry);
  int SetTag(const ExifTagEntry &entry);
  int SetTagList(const ExifTagList &list);

  int GetThumbnailInfo(NIFThumbnailSize &info, bool &present, bool &isJPEG, int &jpegSize);
  int ReadThumbnail(const NIFImageDesc &desc);
  int SetThumbnail(const NIFImageDesc &desc, bool isJPEG, int thumbQuality);
  int MakeThumbnail(int reqWidth, int reqHeight, int thumbQuality, bool letterbox);

  // A new copy (delete[] by the caller).
  int GetICCProfile(unsigned char *&data, std::uint32_t &size);
  // New 65-word tables (delete[] by the caller); t3 is always null.
  int GetQuantTables(std::uint16_t *&t0, std::uint16_t *&t1, std::uint16_t *&t2, std::uint16_t *&t3);

  // FlashPix audio and extended image, through the APP2 manager. The audio
  // calls answer the bytes moved (0 on failure, with the status).
  bool HasAudio() const { return hasAudio != 0; }
  int GetAudioSize(int &size) const;
  int ReadAudio(unsigned char *buffer, int length, int &status);
  int WriteAudio(unsigned char *data, int length, int &status);
  int GetExtendedImageInfo(std::uint32_t size[2], bool &valid);
  int ReadExtendedImage(const NIFImageDesc &desc);
  int WriteExtendedImage(const NIFImageDesc &desc, int quality);

  std::uint32_t getValidationFlags() const { return validationFlags; }
  void setExifVersion(int version) { exifVersion = version; }
  void setNoThumbnail() { noThumbnail = 1; }
  bool usableExif() const { return hasUsableExif != 0; }

  std::uint8_t hasUsableExif = 0;
  std::uint8_t passThrough = 0;
  std::uint8_t writeJFIF = 0;
  std::uint8_t app1Changed = 0;
  std::uint8_t app2Changed = 0;
  std::uint8_t app3Changed = 0;
  std::uint8_t tpro1Present = 0;
  std::uint8_t tpro2Present = 0;
  std::uint8_t updateChanged = 0;
  ExifAppSegmentList *segments = nullptr;
  std::uint32_t thumbOffset = 0;
  std::uint16_t thumbWidth = 0;
  std::uint16_t thumbHeight = 0;
  std::uint16_t thumbComponents = 0;
  std::uint8_t thumbIsJPEG = 0;
  std::uint8_t hasThumbnail = 0;
  std::uint8_t thumbQueried = 0;
  unsigned char *thumbData = nullptr;
  std::uint32_t thumbSize = 0;
  std::uint16_t thumbScale = 1;
  unsigned char *iccData = nullptr;
  std::uint32_t iccSize = 0;
  std::uint8_t iccSet = 0;
  unsigned char *app13Data = nullptr;
  std::uint32_t app13Size = 0;
  std::uint8_t app13Set = 0;
  ExifBaseFile *tempImage = nullptr;
  std::int32_t exifVersion = 0;
  std::int32_t validation = 1;
  std::uint32_t validationFlags = 0;
  std::uint8_t noThumbnail = 0;
  std::uint8_t pixelsWritten = 0;
  std::uint8_t deltaPresent = 0;
  NIFExifAPP2Manager app2Manager;

 protected:
  JpegStatus setEncoderOutput(JpegCompress &coder) override;
  JpegStatus setDecoderInput(JpegDecompress &coder) override;

 private:
  int openForReading(const char *fileName, std::FILE *openStream, const unsigned char *data, std::uint32_t dataSize,
                     NIFImageInfo &info);
  int createFile(const char *fileName, const NIFImageInfo &info);
  int makeTempImage();
  void ReadExifIFDs();
  ExifAppSegment *ensureSegment(int app, const char *name);
  // The list of `ifd` in the segment, read from the file when the file has
  // it; null when neither. `missing` is set when the file lacks it.
  ExifTagList *segmentIfd(ExifAppSegment &segment, int app, int ifd, bool readFromFile, bool &missing, int &status);
  // The sub-list behind `pointerTag` of `list` (read from the file or made
  // empty when `create`); null with 4000 when the pointer is missing.
  ExifTagList *subIfd(ExifTagList &list, int pointerTag, ExifTagLocation location, int app, bool readFromFile,
                      bool create, int &status);
  // The list a location names; null with the status when it cannot be had.
  ExifTagList *listFor(int location, bool forWriting, int &status);
  int segmentTiffBase(int app, const char *name) const;
  int specialTag(int location, int tag, ExifTagEntry &entry, bool &handled);
  int readDeltaData(bool &checksumMatches);
  int assembleIcc(unsigned char *&data, std::uint32_t &size);
  int readThumbnailBytes(std::uint32_t offset, std::uint32_t length, unsigned char *&bytes);
  int readEntryValue(ExifTagEntry &entry, const unsigned char raw[12], int base);
  int readAllFileIfds();
  // The extended image's JPEG bytes, or a status.
  int extendedImageBytes(std::vector<unsigned char> &bytes);

  // Writer (ExifJpegFileWriter.cpp).
  int makeDefaultTags();
  int addThumbnailTags();
  // `tables`, when given, holds three 64-value tables in natural order
  // (null for one the coder chooses itself).
  int compressToMemory(const NIFImageDesc &desc, int quality, JpegSubSampling subSampling, unsigned char *buffer,
                       std::uint32_t bufferSize, std::uint32_t &compressedSize,
                       const std::uint16_t *const *tables = nullptr);
  int writeAppSegment(ExifAppSegment &segment, std::FILE *out, std::uint32_t &total);
  int writeIccChunks(std::FILE *out);
  int writeApp13(std::FILE *out);
  int copyFileSegment(std::int32_t offset, std::int32_t length, std::FILE *out);
  int appendMainImage(std::FILE *out);
  int attachFileThumbnail();
  int decodeWhole(int index, std::vector<unsigned char> &decoded);
  int convertToColour();
  // The compressed delta images of the three kinds, with their checksums
  // entered in APP3, then written as APP4 segments.
  int prepareDeltas(std::vector<unsigned char> (&compressed)[3]);
  int writeDeltaSegments(const std::vector<unsigned char> (&compressed)[3], std::FILE *out);
  int fileLength();

  unsigned char *deltaData_ = nullptr;
  std::uint32_t deltaSize_ = 0;
  unsigned char *erimmDelta_ = nullptr;
  std::uint32_t erimmDeltaSize_ = 0;
};
