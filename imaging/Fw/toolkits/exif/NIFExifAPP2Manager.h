// Keeps the FlashPix extensions of one Exif JPEG file (audio, extended
// image, screen nail, contents list and extension list, all in "FPXR" APP2
// segments): audio through a temporary file that is copied one segment at a
// time, extended-image data in memory, deletions, and at the end of a write
// the complete set of APP2 segments for a new file or an updated one.
// Every operation answers an NIF status: 0 success, 2 a write failed, 3 a
// read, seek or position query failed (a corrupt FlashPix structure
// included), 7 out of memory, 19 a bad argument or mode, 70 an edit on a
// file opened for reading. Nothing is thrown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "ExifBaseFile.h"
#include "ExifSSPropertySetHandler.h"

class ExifParser;

class NIFExifAPP2Manager {
 public:
  enum NIFAPP2ManipulationMode { APP2_CREATE = 1, APP2_READ = 2, APP2_UPDATE = 3 };
  // Seconds since 1970, for the creation and modification times written.
  using Clock = std::int64_t (*)();

  NIFExifAPP2Manager();
  // A copy gets its own temporary files (with the same contents and
  // positions) and buffers: nothing is closed or freed twice.
  NIFExifAPP2Manager(const NIFExifAPP2Manager &other);
  NIFExifAPP2Manager &operator=(const NIFExifAPP2Manager &other);
  virtual ~NIFExifAPP2Manager();

  int Attach(ExifParser *parser, NIFAPP2ManipulationMode mode);
  int ReadAudioStream(unsigned char *buf, unsigned n);
  int SeekAudioStream(unsigned pos);
  int WriteAudioStream(unsigned char *data, unsigned n);
  int GetAudioStreamSize(unsigned &size);
  int WriteExtendedImageData(unsigned char *data, unsigned size, unsigned prop2, unsigned prop3);
  int GetExtendedImageDataInfo(unsigned *prop2, unsigned *prop3);
  int ReadExtendedImageData(unsigned char *dst);
  int DeleteAudio();
  int DeleteScreenNail();
  int DeleteAPP2Entry(int index);
  int CreateAPP2(unsigned &written);
  int UpdateAPP2(unsigned &written, std::FILE *out);

  void setClock(Clock clock) { clock_ = clock; }

 protected:
  int ErrorHandle_Attach(int status);
  unsigned GetCrntAudioSize();
  unsigned GetCrntExtendedImageDataSize();
  int WriteAudioToTempFile();

  int createAPP2ContentsList(unsigned char hasAudio, unsigned char hasExtendedImage, unsigned &written,
                             unsigned &audioIndex, unsigned &extendedIndex);
  int createAPP2Audio(unsigned &written, unsigned streamIndex);
  int createAPP2ExtendedImageData(unsigned &written, unsigned streamIndex);
  int MakeAudioInfoPropertySetInAPP2Buf(unsigned &size, int index);
  int MakeExtendedDataInfoPropertySetInAPP2Buf(unsigned &size, int index);
  int WriteOutAudioWithinTempFile(unsigned &written, int index);
  int WriteOutExtendedImageDataBuffer(unsigned &written, int index);
  int WriteOutBufferedAPP2WithinTempFile(unsigned &written);
  int DeleteSpecifiedIndexAPP2WithinTempFile(int index);
  int RenumberIndexAPP2WithinTempFile(int newIndex, int oldIndex);
  int AddAudio(int &streamIndex, int &infoIndex);
  int AddExtendedImageData(int &streamIndex, int &infoIndex);
  int AddAudioEntryToFPXExtensionListPropertySet(int index);
  int AddExtendedDataEntryToFPXExtensionListPropertySet(int index);
  int AddAudioEntryToEXIFContentsList(int &streamIndex, int &infoIndex);
  int AddExtendedDataEntryToEXIFContentsList(int &streamIndex, int &infoIndex);
  int DelAudioEntryFromFPXExtensionListPropertySet();
  int DelScreenNailEntryFromFPXExtensionListPropertySet();
  int DelAudioEntryFromEXIFContentsList();
  int DelScreenNailEntryFromEXIFContentsList();
  int UpdateAudio(unsigned &written);
  int CmpLittleEndianWSTRandSingleByteStr(unsigned char *wide, unsigned char *name);
  // Bounded by the list segment's own length field.
  int GetIndexToContentsList(int &index, unsigned char *list, unsigned char *name);
  unsigned char *GetContentsListPtrOfSpecifiedIndex(unsigned char *list, int index);

  // For tests and the file object: the working lists.
  const std::vector<unsigned char> &workingContentsList() const { return contentsList; }
  const std::vector<unsigned char> &workingExtensionList() const { return extensionListSegment; }

  std::uint8_t modified = 0;
  std::uint8_t audioChanged = 0;
  std::uint8_t extendedImageChanged = 0;
  ExifParser *parser = nullptr;
  NIFAPP2ManipulationMode mode = APP2_CREATE;
  std::unique_ptr<ExifBaseFile> audioTempFile;
  std::unique_ptr<ExifBaseFile> segmentTempFile;
  std::int32_t keptSegmentCount = 0;
  std::vector<unsigned char> segmentBuffer;
  std::vector<unsigned char> extendedImageData;
  std::uint32_t extendedImageDataSize = 0;
  std::uint32_t extendedInfoProp2 = 0;
  std::uint32_t extendedInfoProp3 = 0;
  // The working contents-list segment (marker included) and the stream-data
  // segment carrying the extension list (17-byte head included); each grows
  // as entries and extensions are added.
  std::vector<unsigned char> contentsList;
  std::int32_t contentsListSize = 0;
  std::int32_t contentsEntryCount = 0;
  std::vector<unsigned char> extensionListSegment;
  std::int32_t extensionListSegmentSize = 0;
  ExifSSPropertySetHandler listReader;
  std::int32_t extensionListIndex = 0;
  std::int32_t hasAudio = 0;
  std::int32_t audioStreamIndex = 0;
  std::int32_t hasScreenNail = 0;
  std::int32_t screenNailIndex = 0;
  std::int32_t hasExtendedImage = 0;
  std::int32_t extendedImageIndex = 0;
  std::int32_t extendedImageInfoIndex = 0;
  ExifSSPropertySetHandler listWriter;
  std::FILE *output = nullptr;

 private:
  void copyFrom(const NIFExifAPP2Manager &other);
  // Writes to `output`, else to the parser's stream: 0 or 2.
  int writeOut(const unsigned char *data, int n);
  // Creates a temporary file when absent: 0, 7 or 2.
  static int ensureTempFile(std::unique_ptr<ExifBaseFile> &file);
  std::uint64_t now() const;
  // Visits the file's FlashPix segments in order: `visit(head, length)`
  // gets the 17-byte head and the segment's length field, with the stream
  // positioned after the head, and answers a status; it must consume or
  // skip exactly length - 15 bytes. 3 for a failed seek or read or a head
  // that is not an FPXR one.
  template <class Visit>
  int visitSegments(Visit visit);
  // The stream-data entries named `name` in the working contents list:
  // its index, or -1.
  int workingIndexOf(const char *name);
  // Makes `set` the working extension-list segment under a head with
  // stream index `index`.
  void storeExtensionList(const unsigned char *set, int setLength, int index);
  // Writes into `listWriter` property 1, the vector `numbers` and the
  // properties of the old extensions `copied` (read through `listReader`);
  // `extra` properties are still to come. 3 for a list that does not fit.
  int writeExtensionListStart(const std::vector<unsigned short> &numbers, const std::vector<unsigned short> &copied,
                              int extra);
  int addExtension(bool audio, int index);
  int delExtension(const char *name);
  int addContentsEntries(bool audio, int &streamIndex, int &infoIndex);
  int delContentsEntries(bool audio);
  int markKeptSegments(int oldIndex, int mark, int newIndex);
  int writeExtensionListSegment(unsigned &written);
  // An Info segment and its stream, audio or extended image, for a new file.
  int writeInfoAndStream(unsigned &written, bool audio, unsigned streamIndex);
  // `size` bytes of `data` as stream `index` (with the stream header of
  // `*classId`, none for null).
  int writeMemoryStream(const unsigned char *data, std::uint32_t size, const EXIF_GUID *classId, int index,
                        unsigned &written);
  // Loads the file's audio the first time it is read or sought.
  int prepareAudio();

  Clock clock_ = nullptr;
};
