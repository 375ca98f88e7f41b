// Where a tag of an Exif JPEG file lives: the APP segment, the IFD and the
// pointer tags that lead to it.
#pragma once

enum ExifTagLocation {
  EXIF_APP1_IFD0 = 0,
  EXIF_APP1_EXIF_IFD = 1,
  EXIF_APP1_INTEROP_IFD = 3,
  EXIF_APP1_GPS_IFD = 4,
  EXIF_APP1_IFD1 = 5,
  EXIF_APP3_IFD0 = 6,
  EXIF_APP3_ERIMM = 9,
  EXIF_APP3_ROMM8 = 10,
  EXIF_APP3_ROMM12 = 11,
  EXIF_APP4_IFD0 = 12,
  EXIF_APP4_ERIMM = 13,
  EXIF_APP4_ROMM8 = 14,
  EXIF_APP4_ROMM12 = 15,
  EXIF_APP5_TPRO1 = 16,
  EXIF_APP5_TPRO2 = 17,
  EXIF_LOCATION_UNSPECIFIED = 19
};
