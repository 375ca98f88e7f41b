#include "NIFExif.h"

#include <cstring>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <new>

#include "DroskPlatform.h"
#include "ExifJpegFile.h"

namespace nif_exif {

// Reads the marker stream from a stream or from bounded memory.
class MarkerReader {
 public:
  MarkerReader(std::FILE *stream, const unsigned char *data, std::size_t size)
      : stream_(stream), data_(data), size_(size) {}
  bool byte(int &value) {
    if (stream_ != nullptr) {
      const int c = std::fgetc(stream_);
      if (c == EOF) return false;
      value = c;
      return true;
    }
    if (data_ == nullptr || pos_ >= size_) return false;
    value = data_[pos_++];
    return true;
  }
  bool word(int &value) {
    int high = 0;
    int low = 0;
    if (!byte(high) || !byte(low)) return false;
    value = high << 8 | low;
    return true;
  }
  bool skip(int n) {
    if (n < 0) return false;
    if (stream_ != nullptr) return std::fseek(stream_, n, SEEK_CUR) == 0;
    if (size_ - pos_ < static_cast<std::size_t>(n)) return false;
    pos_ += static_cast<std::size_t>(n);
    return true;
  }

 private:
  std::FILE *stream_;
  const unsigned char *data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

ExifJpegFile *exifObject(NIFExifHandle *handle) {
  if (handle == nullptr || handle->object == nullptr) return nullptr;
  return dynamic_cast<ExifJpegFile *>(handle->object);
}

// Exif only: an Exif object on a handle whose file has Exif data.
ExifJpegFile *exifOnly(NIFExifHandle *handle) {
  ExifJpegFile *file = exifObject(handle);
  return file != nullptr && handle->isExif ? file : nullptr;
}

// Gives the handle a file object just made, or destroys it when it failed.
int attach(NIFExifHandle *handle, ExifJpegFile *file, int status, bool exif, int mode) {
  if (file == nullptr) return kNifNoMemory;
  if (status != kNifOk) {
    delete file;
    handle->object = nullptr;
    return status;
  }
  handle->object = file;
  handle->isExif = static_cast<std::uint8_t>(exif);
  handle->mode = mode;
  return kNifOk;
}

int openFile(const char *path, std::FILE *stream, int *opened, NIFImageInfo *info, int update,
             NIFExifHandle *handle) {
  if (handle == nullptr || info == nullptr) return kNifFailed;
  bool isJpeg = false;
  bool exif = false;
  if (path != nullptr) {
    exif = NIFEXIF_IsExifFile(path, nullptr, &isJpeg);
  } else {
    if (stream == nullptr) return kNifFailed;
    const long start = std::ftell(stream);
    exif = NIFEXIF_CheckJPEGStream(stream, nullptr, &isJpeg, false);
    if (start >= 0) std::fseek(stream, start, SEEK_SET);
  }
  if (!isJpeg) return kNifNotJpeg;
  if (opened != nullptr) *opened = 1;
  const int mode = update == 1 ? 2 : 1;
  std::FILE *own = nullptr;
  if (path == nullptr) {
    // The parser closes the stream it reads: it gets a handle of its own on
    // the caller's file, which stays open.
    std::fflush(stream);
#ifdef _WIN32
    const int copy = _dup(_fileno(stream));
    own = copy < 0 ? nullptr : _fdopen(copy, "rb");
    if (own == nullptr && copy >= 0) _close(copy);
#else
    const int copy = ::dup(::fileno(stream));
    own = copy < 0 ? nullptr : ::fdopen(copy, "rb");
    if (own == nullptr && copy >= 0) ::close(copy);
#endif
    if (own == nullptr) return kNifFailed;
  }
  int status = kNifFailed;
  auto *file = new (std::nothrow)
      ExifJpegFile(handle->useIJL, path, own, nullptr, 0, mode, *info, status, 0, 0, handle->validation);
  if (file == nullptr && own != nullptr) std::fclose(own);
  return attach(handle, file, status, exif, mode);
}

}  // namespace nif_exif

bool NIFEXIF_CheckJPEGStream(std::FILE *stream, const unsigned char *data, bool *isJPEG, bool closeStream,
                             std::size_t size) {
  if (isJPEG != nullptr) *isJPEG = false;
  if (stream == nullptr && data == nullptr) return false;
  if (stream != nullptr) std::rewind(stream);
  nif_exif::MarkerReader reader(stream, data, size);
  bool jpeg = false;
  bool exif = false;
  bool exifSeen = false;
  bool frame = false;
  int first = 0;
  if (reader.word(first) && first == 0xFFD8) {
    jpeg = true;
    int high = 0;
    int code = 0;
    while (reader.byte(high)) {
      if (high != 0xFF) continue;
      if (!reader.byte(code)) break;
      while (code == 0xFF && reader.byte(code)) {
      }
      if (code == 0x00) continue;
      if (code == 0xD8) {
        jpeg = true;
        continue;
      }
      if (code == 0xD9) break;
      if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
      int length = 0;
      if (!reader.word(length) || length < 2) break;
      if (code == 0xE1 && !exifSeen) {
        unsigned char id[6] = {};
        int got = 0;
        for (; got < 6 && got < length - 2; ++got) {
          int b = 0;
          if (!reader.byte(b)) break;
          id[got] = static_cast<unsigned char>(b);
        }
        exif = got >= 4 && std::memcmp(id, "Exif", 4) == 0;
        exifSeen = exif;
        if (!reader.skip(length - 2 - got)) break;
        continue;
      }
      const bool sof = (code >= 0xC0 && code <= 0xCF) && code != 0xC4 && code != 0xC8 && code != 0xCC;
      if (sof) {
        int precision = 0;
        int dims = 0;
        int components = 0;
        if (reader.byte(precision) && reader.word(dims) && reader.word(dims) && reader.byte(components)) {
          frame = true;
          if (components != 3) exif = false;
        }
        break;
      }
      if (!reader.skip(length - 2)) break;
    }
  }
  if (stream != nullptr && closeStream) std::fclose(stream);
  jpeg = jpeg && frame;
  if (isJPEG != nullptr) *isJPEG = jpeg;
  return exif && frame;
}

bool NIFEXIF_IsExifFile(const char *path, const unsigned char *data, bool *isJPEG) {
  if (path == nullptr) return NIFEXIF_CheckJPEGStream(nullptr, data, isJPEG, false);
  // Through the file layer, which opens only a regular file and never waits
  // on a FIFO or a device put in its place; it closes the file too.
  drosk_platform::File file;
  if (!file.open(path, "rb")) {
    if (isJPEG != nullptr) *isJPEG = false;
    return false;
  }
  return NIFEXIF_CheckJPEGStream(static_cast<std::FILE *>(file.handle()), nullptr, isJPEG, false);
}

int NIFEXIF_Create(const char *path, int exif, NIFImageInfo *info, NIFExifHandle *handle, int writeJFIF,
                   int passThrough) {
  if (handle == nullptr || info == nullptr) return kNifFailed;
  int status = kNifFailed;
  NIFJpegFile *file = nullptr;
  if (exif == 1)
    file = new (std::nothrow) ExifJpegFile(handle->useIJL, path, nullptr, nullptr, 0, 0, *info, status, writeJFIF,
                                           passThrough, 1);
  else
    file = new (std::nothrow) NIFJpegFile(handle->useIJL, path, *info, status);
  if (file == nullptr) status = kNifNoMemory;
  if (status != kNifOk) {
    delete file;
    file = nullptr;
  }
  handle->object = file;
  handle->isExif = static_cast<std::uint8_t>(exif == 1);
  handle->mode = 0;
  return status;
}

int NIFEXIF_OpenByFileName(const char *path, int *opened, NIFImageInfo *info, int update, NIFExifHandle *handle) {
  if (path == nullptr) return kNifFailed;
  return nif_exif::openFile(path, nullptr, opened, info, update, handle);
}

int NIFEXIF_OpenByBuffer(std::FILE *stream, int *opened, NIFImageInfo *info, int update, NIFExifHandle *handle) {
  // An update is written back by name: a stream alone cannot be replaced.
  if (update == 1) return kNifFailed;
  return nif_exif::openFile(nullptr, stream, opened, info, update, handle);
}

int NIFEXIF_OpenByMemory(const unsigned char *data, std::uint32_t size, NIFImageInfo *info, NIFExifHandle *handle) {
  if (handle == nullptr || info == nullptr) return kNifFailed;
  if (data == nullptr || size == 0) return kNifFailed;
  bool isJpeg = false;
  const bool exif = NIFEXIF_CheckJPEGStream(nullptr, data, &isJpeg, false, size);
  if (!isJpeg) return kNifNotJpeg;
  int status = kNifFailed;
  auto *file = new (std::nothrow)
      ExifJpegFile(handle->useIJL, nullptr, nullptr, data, size, 1, *info, status, 0, 0, handle->validation);
  return nif_exif::attach(handle, file, status, exif, 1);
}

int NIFEXIF_Close(NIFExifHandle *handle, unsigned *length) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  const int status = handle->object->Finish(length);
  delete handle->object;
  handle->object = nullptr;
  return status;
}

int NIFEXIF_ReadScanLines(NIFExifHandle *handle, NIFImageDesc *desc, int lines, short *linesRead, short *linesDone) {
  if (handle == nullptr || handle->object == nullptr || desc == nullptr || linesRead == nullptr) return kNifFailed;
  int done = 0;
  int status = kNifOk;
  *linesRead = static_cast<short>(handle->object->ReadScanLines(*desc, lines, done, status));
  if (linesDone != nullptr) *linesDone = static_cast<short>(done);
  return status;
}

int NIFEXIF_WriteScanLines(NIFExifHandle *handle, NIFImageDesc *desc, int lines, short *linesWritten,
                           short *linesDone) {
  if (handle == nullptr || handle->object == nullptr || desc == nullptr) return kNifFailed;
  int done = 0;
  int status = kNifOk;
  const int written = handle->object->WriteScanLines(*desc, lines, done, status);
  if (linesWritten != nullptr) *linesWritten = static_cast<short>(written);
  if (linesDone != nullptr) *linesDone = static_cast<short>(done);
  return status;
}

int NIFEXIF_SetJPEGQuality(NIFExifHandle *handle, int quality) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  return handle->object->SetQuality(static_cast<std::uint16_t>(quality));
}

int NIFEXIF_SetJPEGDCTMethod(NIFExifHandle *handle, int method) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  return handle->object->SetDCTMethod(method);
}

int NIFEXIF_SetJPEGReadSampleFactor(NIFExifHandle *handle, int factor, unsigned *width, unsigned *height) {
  if (handle == nullptr || handle->object == nullptr || width == nullptr || height == nullptr) return kNifFailed;
  return handle->object->SetReadSampleFactor(factor, *width, *height);
}

int NIFEXIF_SetCodecTables(NIFExifHandle *handle, const std::uint16_t *q0, const std::uint16_t *q1,
                           const std::uint16_t *q2, const std::uint16_t *q3, const unsigned char *h0,
                           const unsigned char *h1, const unsigned char *h2, const unsigned char *h3, int tablesMode) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  return handle->object->SetCodecTables(q0, q1, q2, q3, h0, h1, h2, h3, tablesMode);
}

int NIFEXIF_SetPredefinedQuantTable(NIFExifHandle *handle, int choice) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  return handle->object->SetPredefinedTables(choice);
}

int NIFEXIF_GetQuantTables(NIFExifHandle *handle, std::uint16_t **t0, std::uint16_t **t1, std::uint16_t **t2,
                           std::uint16_t **t3) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr || t0 == nullptr || t1 == nullptr || t2 == nullptr || t3 == nullptr) return kNifFailed;
  return file->GetQuantTables(*t0, *t1, *t2, *t3);
}

int NIFEXIF_SetDensity(NIFExifHandle *handle, float x, float y, unsigned short unit) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  handle->object->densityX = x;
  handle->object->densityY = y;
  handle->object->densityUnit = unit;
  handle->object->densitySet = 1;
  return kNifOk;
}

int NIFEXIF_DisableMMX(NIFExifHandle *handle) {
  if (handle == nullptr || handle->object == nullptr) return kNifFailed;
  handle->object->disableMMX = 1;
  return kNifOk;
}

int NIFEXIF_SetUseIJL(NIFExifHandle *handle, int useIJL) {
  if (handle == nullptr) return kNifFailed;
  handle->useIJL = useIJL;
  return kNifOk;
}

int NIFEXIF_SetValidation(NIFExifHandle *handle, int validation) {
  if (handle == nullptr) return kNifFailed;
  handle->validation = validation;
  return kNifOk;
}

int NIFEXIF_GetTag(NIFExifHandle *handle, int location, int tag, ExifTagEntry *entry) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || entry == nullptr) return kNifFailed;
  return file->GetTag(location, tag, *entry);
}

int NIFEXIF_ReadTagList(NIFExifHandle *handle, ExifTagEntry *entry) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr || entry == nullptr) return kNifFailed;
  return file->SetTag(*entry);
}

int NIFEXIF_SetTagList(NIFExifHandle *handle, ExifTagList *list) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || list == nullptr) return kNifFailed;
  return file->SetTagList(*list);
}

int NIFEXIF_GetValidationFlags(NIFExifHandle *handle, unsigned *flags) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr || flags == nullptr) return kNifFailed;
  *flags = file->getValidationFlags();
  return kNifOk;
}

int NIFEXIF_SetExifVersion(NIFExifHandle *handle, int version) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr) return kNifFailed;
  file->setExifVersion(version);
  return kNifOk;
}

int NIFEXIF_GetICCProfile(NIFExifHandle *handle, char **data, unsigned *size) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || data == nullptr || size == nullptr) return kNifFailed;
  unsigned char *bytes = nullptr;
  std::uint32_t length = 0;
  const int status = file->GetICCProfile(bytes, length);
  *data = reinterpret_cast<char *>(bytes);
  *size = length;
  return status;
}

int NIFEXIF_GetThumbnailInfo(NIFExifHandle *handle, NIFThumbnailSize *size, bool *present, bool *isJPEG,
                             int *jpegSize) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || size == nullptr || present == nullptr || isJPEG == nullptr || jpegSize == nullptr)
    return kNifFailed;
  return file->GetThumbnailInfo(*size, *present, *isJPEG, *jpegSize);
}

int NIFEXIF_ReadThumbnail(NIFExifHandle *handle, NIFImageDesc *desc) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || desc == nullptr) return kNifFailed;
  return file->ReadThumbnail(*desc);
}

int NIFEXIF_SetThumbnail(NIFExifHandle *handle, NIFImageDesc *desc, bool isJPEG, int quality) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr || desc == nullptr) return kNifFailed;
  return file->SetThumbnail(*desc, isJPEG, quality);
}

int NIFEXIF_MakeThumbnail(NIFExifHandle *handle, int width, int height, int quality, bool letterbox) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr) return kNifFailed;
  return file->MakeThumbnail(width, height, quality, letterbox);
}

int NIFEXIF_SetNoThumbnail(NIFExifHandle *handle) {
  ExifJpegFile *file = nif_exif::exifObject(handle);
  if (file == nullptr) return kNifFailed;
  file->setNoThumbnail();
  return kNifOk;
}

int NIFEXIF_HasAudio(NIFExifHandle *handle, bool *present) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || present == nullptr) return kNifFailed;
  *present = file->HasAudio();
  return kNifOk;
}

int NIFEXIF_GetAudioSize(NIFExifHandle *handle, int *size) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || size == nullptr) return kNifFailed;
  return file->GetAudioSize(*size);
}

int NIFEXIF_ReadAudio(NIFExifHandle *handle, unsigned char *buffer, int length, int *done) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || done == nullptr) return kNifFailed;
  int status = kNifOk;
  *done = file->ReadAudio(buffer, length, status);
  return status;
}

int NIFEXIF_WriteAudio(NIFExifHandle *handle, unsigned char *data, int length, int *done) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || done == nullptr) return kNifFailed;
  int status = kNifOk;
  *done = file->WriteAudio(data, length, status);
  return status;
}

int NIFEXIF_GetExtendedImageInfo(NIFExifHandle *handle, unsigned size[2], bool *valid) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || size == nullptr || valid == nullptr) return kNifFailed;
  std::uint32_t got[2] = {};
  const int status = file->GetExtendedImageInfo(got, *valid);
  size[0] = got[0];
  size[1] = got[1];
  return status;
}

int NIFEXIF_ReadExtendedImage(NIFExifHandle *handle, NIFImageDesc *desc) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || desc == nullptr) return kNifFailed;
  return file->ReadExtendedImage(*desc);
}

int NIFEXIF_WriteExtendedImage(NIFExifHandle *handle, NIFImageDesc *desc, int quality) {
  ExifJpegFile *file = nif_exif::exifOnly(handle);
  if (file == nullptr || desc == nullptr) return kNifFailed;
  return file->WriteExtendedImage(*desc, quality);
}
