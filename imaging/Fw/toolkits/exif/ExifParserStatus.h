// The statuses of the Exif parser.
#pragma once

constexpr int kExifOk = 0;
constexpr int kExifTagNotFound = 1;
constexpr int kExifOpenFailed = -2;
constexpr int kExifSeekFailed = -3;
constexpr int kExifTellFailed = -4;
constexpr int kExifReadFailed = -5;
constexpr int kExifWriteFailed = -6;
// Not the expected format (also data that ends too soon or points outside
// itself).
constexpr int kExifBadFormat = -7;
constexpr int kExifMissingThumbnailTag = -8;
constexpr int kExifNoMemory = -9;
constexpr int kExifNameTooLong = -14;
