/*
 * Feeds libjpeg from an internet handle through the callbacks of a source manager. jpegUrlSource
 * installs them with an empty buffer, so the coder's first request already goes to
 * fillInputBuffer, which reads the next block or, when none comes, supplies an end marker. The
 * coder keeps a pointer to the source, which must outlive its use.
 */
#include "JpegUrlSource.h"

#include <cstddef>
#include <cstdio>

#include <jerror.h>

namespace jpeg_url_source {

// The end marker the coder is given past the stream's end.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// The cast holds because pub is the first member of JpegUrlSource.
JpegUrlSource &sourceOf(j_decompress_ptr info) { return *reinterpret_cast<JpegUrlSource *>(info->src); }

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info) {
  JpegUrlSource &source = sourceOf(info);
  std::uint32_t got = 0;
  if (InternetReadFile(source.handle, source.buffer, sizeof source.buffer, &got) == 0 || got == 0) {
    // A warning: the decoder fails what it read past the end.
    WARNMS(info, JWRN_JPEG_EOF);
    source.pub.next_input_byte = kEndOfImage;
    source.pub.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  source.pub.next_input_byte = source.buffer;
  source.pub.bytes_in_buffer = got;
  return TRUE;
}

// With 100 bytes buffered, a skip of 250 drops them, refills, and takes the other 150 from the new
// block.
void skipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr &source = *info->src;
  while (count > static_cast<long>(source.bytes_in_buffer)) {
    count -= static_cast<long>(source.bytes_in_buffer);
    fillInputBuffer(info);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

}  // namespace jpeg_url_source

void jpegUrlSource(jpeg_decompress_struct *info, JpegUrlSource &source, InternetHandle handle) {
  using namespace jpeg_url_source;
  source.handle = handle;
  source.pub.init_source = initSource;
  source.pub.fill_input_buffer = fillInputBuffer;
  source.pub.skip_input_data = skipInputData;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = termSource;
  source.pub.next_input_byte = nullptr;
  source.pub.bytes_in_buffer = 0;
  info->src = &source.pub;
}
