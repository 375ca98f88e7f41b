/*
 * Compares the end of a name with a few known extensions and falls back to JPEG, without opening
 * the file.
 */
#include "piFileTypeFromExtension.h"

namespace pi_file_type_from_extension {

// The suffix must be given in lower case: only the name's letters are folded, and only A to Z,
// whatever the locale.
bool endsWithIgnoringCase(std::u16string_view name, std::u16string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::u16string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char16_t c = tail[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace pi_file_type_from_extension

PIFileType piFileTypeFromExtension(std::u16string_view fileName) {
  using pi_file_type_from_extension::endsWithIgnoringCase;
  // A name that is nothing but an extension, such as ".bmp", has no stem and counts as JPEG.
  if (fileName.size() <= 4) return kPIFileJpeg;
  if (endsWithIgnoringCase(fileName, u".jpg")) return kPIFileJpeg;
  if (endsWithIgnoringCase(fileName, u".bmp")) return kPIFileBmp;
  // ".tiff" is a TIFF file too: counted as JPEG it could never be opened.
  if (endsWithIgnoringCase(fileName, u".tif") || endsWithIgnoringCase(fileName, u".tiff")) return kPIFileTiff;
  return kPIFileJpeg;
}
