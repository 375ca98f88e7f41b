// The Exif library's handle functions. Each works on a caller-owned
// NIFExifHandle and returns a status (NIFExifTypes.h); a null handle gives
// 19, and so does a handle without an object. Functions marked "Exif only"
// also give 19 when the handle's file has no Exif data.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ExifTagList.h"
#include "NIFExifTypes.h"

// True when the file (or, without a path, the bytes at `data`, which must
// hold the markers up to the first frame header or EOI) is an Exif JPEG.
// What is not a regular file is refused at once, and is none.
bool NIFEXIF_IsExifFile(const char *path, const unsigned char *data, bool *isJPEG);
// The marker check on a stream (rewound first; closed afterwards when
// `closeStream`) or, without a stream, on `data` of `size` bytes.
bool NIFEXIF_CheckJPEGStream(std::FILE *stream, const unsigned char *data, bool *isJPEG, bool closeStream,
                             std::size_t size = SIZE_MAX);

int NIFEXIF_Create(const char *path, int exif, NIFImageInfo *info, NIFExifHandle *handle, int writeJFIF,
                   int passThrough);
int NIFEXIF_OpenByFileName(const char *path, int *opened, NIFImageInfo *info, int update, NIFExifHandle *handle);
// The stream stays the caller's.
int NIFEXIF_OpenByBuffer(std::FILE *stream, int *opened, NIFImageInfo *info, int update, NIFExifHandle *handle);
// Bytes in memory, read only; they must outlive the handle.
int NIFEXIF_OpenByMemory(const unsigned char *data, std::uint32_t size, NIFImageInfo *info, NIFExifHandle *handle);
int NIFEXIF_Close(NIFExifHandle *handle, unsigned *length);

int NIFEXIF_ReadScanLines(NIFExifHandle *handle, NIFImageDesc *desc, int lines, short *linesRead, short *linesDone);
int NIFEXIF_WriteScanLines(NIFExifHandle *handle, NIFImageDesc *desc, int lines, short *linesWritten,
                           short *linesDone);
int NIFEXIF_SetJPEGQuality(NIFExifHandle *handle, int quality);
int NIFEXIF_SetJPEGDCTMethod(NIFExifHandle *handle, int method);
int NIFEXIF_SetJPEGReadSampleFactor(NIFExifHandle *handle, int factor, unsigned *width, unsigned *height);
int NIFEXIF_SetCodecTables(NIFExifHandle *handle, const std::uint16_t *q0, const std::uint16_t *q1,
                           const std::uint16_t *q2, const std::uint16_t *q3, const unsigned char *h0,
                           const unsigned char *h1, const unsigned char *h2, const unsigned char *h3, int tablesMode);
int NIFEXIF_SetPredefinedQuantTable(NIFExifHandle *handle, int choice);
int NIFEXIF_GetQuantTables(NIFExifHandle *handle, std::uint16_t **t0, std::uint16_t **t1, std::uint16_t **t2,
                           std::uint16_t **t3);
int NIFEXIF_SetDensity(NIFExifHandle *handle, float x, float y, unsigned short unit);
int NIFEXIF_DisableMMX(NIFExifHandle *handle);
int NIFEXIF_SetUseIJL(NIFExifHandle *handle, int useIJL);
int NIFEXIF_SetValidation(NIFExifHandle *handle, int validation);

// Exif only; the caller owns the value buffer placed in `entry`.
int NIFEXIF_GetTag(NIFExifHandle *handle, int location, int tag, ExifTagEntry *entry);
int NIFEXIF_ReadTagList(NIFExifHandle *handle, ExifTagEntry *entry);
int NIFEXIF_SetTagList(NIFExifHandle *handle, ExifTagList *list);
int NIFEXIF_GetValidationFlags(NIFExifHandle *handle, unsigned *flags);
int NIFEXIF_SetExifVersion(NIFExifHandle *handle, int version);
// Exif only; the caller owns the copy (delete[]).
int NIFEXIF_GetICCProfile(NIFExifHandle *handle, char **data, unsigned *size);

int NIFEXIF_GetThumbnailInfo(NIFExifHandle *handle, NIFThumbnailSize *size, bool *present, bool *isJPEG,
                             int *jpegSize);
int NIFEXIF_ReadThumbnail(NIFExifHandle *handle, NIFImageDesc *desc);
int NIFEXIF_SetThumbnail(NIFExifHandle *handle, NIFImageDesc *desc, bool isJPEG, int quality);
int NIFEXIF_MakeThumbnail(NIFExifHandle *handle, int width, int height, int quality, bool letterbox);
int NIFEXIF_SetNoThumbnail(NIFExifHandle *handle);

int NIFEXIF_HasAudio(NIFExifHandle *handle, bool *present);
int NIFEXIF_GetAudioSize(NIFExifHandle *handle, int *size);
// `done` receives the length on success and 0 otherwise.
int NIFEXIF_ReadAudio(NIFExifHandle *handle, unsigned char *buffer, int length, int *done);
int NIFEXIF_WriteAudio(NIFExifHandle *handle, unsigned char *data, int length, int *done);
// `size` receives the extended image's width and height.
int NIFEXIF_GetExtendedImageInfo(NIFExifHandle *handle, unsigned size[2], bool *valid);
int NIFEXIF_ReadExtendedImage(NIFExifHandle *handle, NIFImageDesc *desc);
int NIFEXIF_WriteExtendedImage(NIFExifHandle *handle, NIFImageDesc *desc, int quality);
