/*
 * Moves rows of pixels between a caller's buffer and a JPEG stream. The setters only store sizes,
 * quality and tables; the first WriteScanLines or ReadScanLines call builds the codec object,
 * applies what was stored and starts it, and later calls carry on from the row it has reached. The
 * coder is dropped after the last row or on a codec error, so a quality or DCT method changed in
 * mid-image waits for the next start. The object owns its coders, its table copies and its name
 * copy, but it closes the stream only when it opened that stream itself.
 */
#include "NIFJpegFile.h"

#include <cstring>
#include <new>
#include <string>

#include "DroskPlatform.h"

namespace nif_jpeg_file {

// The quantisation table of the predefined choice 1, natural order.
constexpr std::uint16_t kPredefinedQuant[64] = {2, 2, 3, 3, 3, 4, 3, 4, 2, 2, 4, 3, 2, 3, 4, 3,
                                                2, 2, 2, 2, 2, 5, 3, 4, 2, 2, 2, 2, 5, 3, 5, 7,
                                                2, 3, 4, 2, 6, 6, 6, 8, 3, 4, 2, 6, 7, 5, 9, 6,
                                                3, 3, 5, 8, 4, 4, 5, 8, 4, 4, 3, 3, 4, 4, 9, 11};

// Null comes back both for a null name and for a failed allocation, so the constructor rules out a
// null name before it calls this.
char *copyName(const char *name) {
  if (name == nullptr) return nullptr;
  const std::size_t length = std::strlen(name);
  char *copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, name, length + 1);
  return copy;
}

// A null table is a valid "none given" and leaves `failed` alone; only a failed allocation sets
// it. The flag is never cleared here, so one variable can gather the outcome of several copies.
// `bytes` must be a multiple of the element size: 130 bytes of 16-bit words make 65 elements.
template <class T>
T *copyTable(const T *table, std::size_t bytes, bool &failed) {
  if (table == nullptr) return nullptr;
  T *copy = new (std::nothrow) T[bytes / sizeof(T)];
  if (copy == nullptr) {
    failed = true;
    return nullptr;
  }
  std::memcpy(copy, table, bytes);
  return copy;
}

}  // namespace nif_jpeg_file

NIFJpegFile::NIFJpegFile() = default;

NIFJpegFile::NIFJpegFile(int ijl, const char *fileName, const NIFImageInfo &info, int &status) {
  useIJL = ijl;
  mode = 0;
  isFile = 1;
  width = info.width;
  height = info.height;
  components = info.components;
  fillScaledSizes();
  // Failure is set up front so that each early return below reports it; only a stream that really
  // opened turns it into kNifOk.
  status = kNifFailed;
  if (fileName == nullptr) return;
  fileNameCopy = nif_jpeg_file::copyName(fileName);
  if (fileNameCopy == nullptr) return;
  stream = std::fopen(drosk_platform::systemPath(fileName).c_str(), "wb");
  if (stream == nullptr) return;
  ownsStream_ = true;
  status = kNifOk;
}

NIFJpegFile::~NIFJpegFile() {
  // The coders go before the stream is closed, because they may have been set up to work on it.
  releaseEncoder();
  releaseDecoder();
  releaseCodecTables();
  for (std::uint16_t *table : shortTables_) delete[] table;
  if (ownsStream_ && stream != nullptr) std::fclose(stream);
  delete[] fileNameCopy;
}

int NIFJpegFile::Finish(unsigned *outLength) {
  if (outLength != nullptr) *outLength = 0;
  // The plain object's file is complete once its last row is written.
  if (ownsStream_ && stream != nullptr) {
    // fclose writes out what is still buffered, so a full disk may show only here. The pointer and
    // the flag are cleared even on failure, which keeps the destructor from closing the stream a
    // second time.
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    ownsStream_ = false;
    if (!closed) return kNifFailed;
  }
  return kNifOk;
}

JpegColorSpace NIFJpegFile::decoderColorSpace(std::int32_t bandCode) {
  switch (bandCode) {
    case 5: return JpegColorSpace1;
    case 23: return JpegYCbCr;
    case 25: return JpegColorSpace13;
    case 6: return JpegGrayscale;
    default: return JpegRGB;
  }
}

JpegColorSpace NIFJpegFile::encoderColorSpace(std::int32_t bandCode) {
  // Only codes 5 and 23 have a space of their own here; all others, 25 and 6 included, are encoded
  // as JpegRGB.
  return bandCode == 5 ? JpegColorSpace1 : bandCode == 23 ? JpegYCbCr : JpegRGB;
}

JpegScaleFactor NIFJpegFile::scaleFactorOf(unsigned scale) {
  return scale == 2 ? JpegScaleHalf : scale == 4 ? JpegScaleQuarter : scale == 8 ? JpegScaleEighth : JpegScaleFull;
}

// Fills the sizes at full, half, quarter and eighth scale, each halved from the one before and
// rounded up: a width of 4001 gives 4001, 2001, 1001, 501. The sum is made in 64 bits because
// adding 1 to the largest 32-bit value would wrap to 0.
void NIFJpegFile::fillScaledSizes() {
  std::uint32_t w = width;
  std::uint32_t h = height;
  for (auto &size : scaledSizes) {
    size[0] = w;
    size[1] = h;
    w = static_cast<std::uint32_t>((static_cast<std::uint64_t>(w) + 1) / 2);
    h = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) + 1) / 2);
  }
}

// Pointer and flag are cleared together: WriteScanLines uses `encoder` unchecked whenever
// `encoding` is set. releaseDecoder keeps the same rule for the decoder.
void NIFJpegFile::releaseEncoder() {
  delete encoder;
  encoder = nullptr;
  encoding = 0;
}

void NIFJpegFile::releaseDecoder() {
  delete decoder;
  decoder = nullptr;
  decoding = 0;
  inputSet = 0;
}

void NIFJpegFile::releaseCodecTables() {
  if (codecTables == nullptr) return;
  for (std::uint16_t *table : codecTables->quant) delete[] table;
  for (unsigned char *table : codecTables->huffman) delete[] table;
  delete codecTables;
  codecTables = nullptr;
}

JpegStatus NIFJpegFile::setEncoderOutput(JpegCompress &coder) {
  if (stream == nullptr) return JpegBadCall;
  return coder.setFileOutput(stream);
}

JpegStatus NIFJpegFile::setDecoderInput(JpegDecompress &coder) {
  // Memory input comes first, then the file by name, then the open stream. The cast is there
  // because the codec's parameter is not const.
  if (!isFile && memData != nullptr) return coder.setBufferInput(const_cast<unsigned char *>(memData), memSize);
  // The codec opens the file by name, in the system's own separators.
  if (useIJL == 1 && fileNameCopy != nullptr) {
    std::string path = drosk_platform::systemPath(fileNameCopy);
    return coder.setFileInput(path.data());
  }
  // The stream may stand anywhere after earlier use, so it is rewound before the codec reads the
  // header.
  if (stream == nullptr || std::fseek(stream, 0, SEEK_SET) != 0) return JpegBadCall;
  return coder.setFileInput(stream);
}

// Expects a new encoder whose output is already set. Any result other than JpegOk makes
// WriteScanLines discard the encoder, so a half-configured one is never reused.
JpegStatus NIFJpegFile::startEncoder(std::int32_t bandCode) {
  const JpegColorSpace space = encoderColorSpace(bandCode);
  JpegStatus result = encoder->setImageInfo(width, height, components, space);
  if (result != JpegOk) return result;
  encoder->setInputColorSpace(space);
  encoder->setJpegDCTMethod(static_cast<JpegDCTMethod>(dctMethod));
  encoder->setJpegQuality(quality);
  if (useTables && codecTables != nullptr) {
    for (int i = 0; i < 4; ++i) {
      if (codecTables->quant[i] == nullptr) continue;
      // Word 0 of a stored table is unused, so the encoder gets the address of word 1 and the 64
      // values from there. Empty slots are skipped, which leaves the encoder's own table in place
      // for that index.
      result = encoder->setJpegQuantTable(i, codecTables->quant[i] + 1, quality);
      if (result != JpegOk) return result;
    }
  }
  if (disableMMX) encoder->disableMMX();
  return encoder->startCompress();
}

int NIFJpegFile::WriteScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status) {
  status = kNifOk;
  if (width == 0 || height == 0) {
    status = kNifFailed;
    return 0;
  }
  if (mode == 1) {
    status = kNifReadOnly;
    return 0;
  }
  if (lines <= 0 || desc.bands[0].data == nullptr) {
    status = kNifFailed;
    return 0;
  }
  // Only the first call of an image gets here, so the first band's code in that call settles the
  // colour space for all its rows.
  if (!encoding) {
    releaseEncoder();
    encoder = new (std::nothrow) JpegCompress(static_cast<JpegImpl>(useIJL));
    if (encoder == nullptr) {
      status = kNifNoMemory;
      return 0;
    }
    if (setEncoderOutput(*encoder) != JpegOk || startEncoder(desc.bands[0].code) != JpegOk) {
      releaseEncoder();
      status = kNifEncodeError;
      return 0;
    }
    encoding = 1;
  }
  std::uint32_t written = 0;
  std::uint32_t next = 0;
  // The stride comes before the row count here, while readScanLines takes them the other way
  // round.
  if (encoder->writeScanLines(desc.bands[0].data, desc.bands[0].lineStride, static_cast<std::uint32_t>(lines), &written,
                              &next) != JpegOk) {
    releaseEncoder();
    status = kNifEncodeError;
    return 0;
  }
  linesDone = static_cast<int>(next);
  // `next` counts the rows of the whole image, not of this call: with a height of 100, a value of
  // 80 keeps the encoder alive and 100 ends the stream. If ending it fails, the status tells so
  // although the row count is still returned.
  if (next >= height) {
    if (encoder->stopCompress() != JpegOk) status = kNifEncodeError;
    releaseEncoder();
  }
  return static_cast<int>(written);
}

// `decoder` must be null on entry, as it is overwritten without being freed; releaseDecoder on
// each failure path below keeps that true for the next attempt.
int NIFJpegFile::startDecoder(std::int32_t bandCode) {
  decoder = new (std::nothrow) JpegDecompress(static_cast<JpegImpl>(useIJL));
  if (decoder == nullptr) return kNifNoMemory;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  std::uint16_t c = 0;
  // The size and component count are not kept, but the call must succeed before scaling and colour
  // space are set.
  if (setDecoderInput(*decoder) != JpegOk || decoder->getImageInfo(&w, &h, &c, false) != JpegOk) {
    releaseDecoder();
    return kNifFailed;
  }
  inputSet = 1;
  decoder->setJpegDCTMethod(static_cast<JpegDCTMethod>(dctMethod));
  if (disableMMX) decoder->disableMMX();
  if (decoder->setScaling(scaleFactorOf(readScale)) != JpegOk ||
      decoder->setOutputColorSpace(decoderColorSpace(bandCode)) != JpegOk || decoder->startDecompress() != JpegOk) {
    releaseDecoder();
    return kNifFailed;
  }
  decoding = 1;
  return kNifOk;
}

int NIFJpegFile::ReadScanLines(const NIFImageDesc &desc, int lines, int &linesDone, int &status) {
  status = kNifOk;
  if (lines <= 0 || desc.bands[0].data == nullptr) {
    status = kNifFailed;
    return 0;
  }
  if (!decoding) {
    status = startDecoder(desc.bands[0].code);
    if (status != kNifOk) return 0;
  }
  std::uint32_t read = 0;
  std::uint32_t next = 0;
  if (decoder->readScanLines(desc.bands[0].data, static_cast<std::uint32_t>(lines), desc.bands[0].lineStride, &read,
                             &next) != JpegOk) {
    releaseDecoder();
    status = kNifFailed;
    return 0;
  }
  linesDone = static_cast<int>(next);
  // After the last row the next read starts again at the top.
  if (next >= decoder->outputHeight()) {
    // The end is judged by the decoder's output height, since a scaled image has fewer rows than
    // `height`. The result of stopping is ignored because the rows are already delivered.
    decoder->stopDecompress();
    releaseDecoder();
  }
  return static_cast<int>(read);
}

// Refused while decoding, because the scale reaches the codec only in startDecoder and the sizes
// answered here would not match the running image. A factor such as 3 selects entry 0, the full
// size, in line with scaleFactorOf. Factor 4 on a width of 4001 answers 1001.
int NIFJpegFile::SetReadSampleFactor(int factor, unsigned &w, unsigned &h) {
  if (decoding) return kNifFailed;
  readScale = static_cast<std::uint16_t>(factor);
  const int index = factor == 2 ? 1 : factor == 4 ? 2 : factor == 8 ? 3 : 0;
  w = scaledSizes[index][0];
  h = scaledSizes[index][1];
  return kNifOk;
}

int NIFJpegFile::SetQuality(std::uint16_t q) {
  quality = q;
  return kNifOk;
}

int NIFJpegFile::SetDCTMethod(int method) {
  dctMethod = method;
  return kNifOk;
}

int NIFJpegFile::SetCodecTables(const std::uint16_t *q0, const std::uint16_t *q1, const std::uint16_t *q2,
                                const std::uint16_t *q3, const unsigned char *h0, const unsigned char *h1,
                                const unsigned char *h2, const unsigned char *h3, int tableMode) {
  // While tables are in use, a call must carry the same mode as the one that set them;
  // SetPredefinedTables lifts this by clearing `useTables`.
  if (useTables && tablesMode != tableMode) return kNifFailed;
  if (codecTables == nullptr) {
    codecTables = new (std::nothrow) NIFCodecTables;
    if (codecTables == nullptr) return kNifNoMemory;
  }
  tablesMode = tableMode;
  useTables = 1;
  const std::uint16_t *quant[4] = {q0, q1, q2, q3};
  const unsigned char *huffman[4] = {h0, h1, h2, h3};
  bool failed = false;
  for (int i = 0; i < 4; ++i) {
    // Each call replaces all eight slots, so a null argument empties its slot rather than keeping
    // the earlier table.
    delete[] codecTables->quant[i];
    codecTables->quant[i] = nif_jpeg_file::copyTable(quant[i], kQuantTableBytes, failed);
    delete[] codecTables->huffman[i];
    codecTables->huffman[i] = nif_jpeg_file::copyTable(huffman[i], kHuffmanTableBytes, failed);
  }
  return failed ? kNifNoMemory : kNifOk;
}

int NIFJpegFile::SetPredefinedTables(int choice) {
  // Dropping the old tables and clearing `useTables` first lets the mode check in SetCodecTables
  // pass whatever mode was set before. Any choice but 1 therefore just turns the tables off.
  releaseCodecTables();
  useTables = 0;
  if (choice != 1) return kNifOk;
  std::uint16_t table[65] = {};
  // The values start at word 1 to fit the 65-word layout, since startEncoder skips word 0. The
  // local array may go out of scope afterwards because SetCodecTables makes copies.
  std::memcpy(table + 1, nif_jpeg_file::kPredefinedQuant, sizeof(nif_jpeg_file::kPredefinedQuant));
  // The choice carries no Huffman tables of its own: the coder's standard
  // ones serve, as they are never handed to the encoder.
  const int status = SetCodecTables(table, table, table, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  if (status != kNifOk) {
    releaseCodecTables();
    useTables = 0;
  }
  return status;
}

void NIFJpegFile::SetOption(std::int32_t value) { option_ = value; }

int NIFJpegFile::SetShortTables(const std::uint16_t *t0, const std::uint16_t *t1, const std::uint16_t *t2,
                                int length) {
  const std::uint16_t *given[3] = {t0, t1, t2};
  bool failed = false;
  for (int i = 0; i < 3; ++i) {
    delete[] shortTables_[i];
    // `length` counts words, so 10 copies 20 bytes; zero or less empties all three slots.
    shortTables_[i] = length > 0 ? nif_jpeg_file::copyTable(given[i], sizeof(std::uint16_t) * length, failed) : nullptr;
  }
  shortTableLength_ = length;
  return failed ? kNifNoMemory : kNifOk;
}
