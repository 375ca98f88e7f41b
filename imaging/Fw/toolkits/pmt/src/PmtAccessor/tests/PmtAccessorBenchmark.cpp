// Costs of the built-in translation table, of one translator call, of
// reading and writing the metadata of a small TIFF file and of reading the
// metadata of a camera's Exif JPEG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "NIFExif.h"
#include "PmtExifAccessor.h"
#include "PmtMetadataT.h"
#include "PmtTiffAccessor.h"
#include "PmtTranslationTable.h"
#include "pmtCreateMetadataTree.h"
#include "pmtCreateTranslator.h"
#include "pmtInitialize.h"
#include "pmtWiden.h"
#include "pmtLoadTranslationTables.h"
#include "pmtOpenAccessor.h"

namespace pmt_accessor_benchmark {

// A new table in each round measures one complete load; loading into the same table again would
// append the entries once more and make it grow.
void BuiltInTable(benchmark::State &state) {
  for (auto _ : state) {
    PmtTranslationTable table;
    table.loadBuiltin();
    benchmark::DoNotOptimize(table.getEntries("TIFF"));
  }
}
BENCHMARK(BuiltInTable);

// Looking up the translator by name is inside the loop, so its cost counts along with the
// conversion of 64 floats.
void TranslatorExport(benchmark::State &state) {
  PmtMetadataT<std::vector<float>> node("N", "vector<float>", 17, std::vector<float>(64, 2.5f), "false");
  for (auto _ : state) {
    void *data = nullptr;
    std::uint32_t count = 0;
    pmtCreateTranslator("builtin2ushort")->assign(&node, data, count, false);
    // assign hands out a buffer through data; releasing it in each round keeps memory from growing
    // with the number of rounds.
    pmtDeleteStoredData(data);
  }
}
BENCHMARK(TranslatorExport);

// Writes a TIFF file with six leaves to the temporary folder and returns its path. Callers run it
// before their timed loop, so the set-up of the toolkit and the loading of the tables stay out of
// the measurement.
std::string smallTiff() {
  pmtInitialize();
  pmtLoadTranslationTables();
  const std::string path = (std::filesystem::temp_directory_path() / "pmt_accessor_benchmark.tif").string();
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  const char *keys[] = {"ImageContainer.Width", "ImageContainer.Height", "CaptureDevice.Make", "CaptureDevice.Model",
                        "ImageContainer.DisplayXResolution", "ImageContainer.ColorSpaceInformation"};
  for (const char *key : keys) tree->getMetadata(key, true)->setValueText(u"12");
  PmtTiffAccessor writer;
  writer.open(path.c_str(), PMT_WRITE);
  writer.setMdValue(tree, false);
  // Closed before the path is returned, so the readers find a finished file.
  writer.close();
  return path;
}

// The file is opened once, before the loop, so the rounds time readMetadata alone.
// TiffOpenReadClose adds the cost of opening and closing.
void TiffReadMetadata(benchmark::State &state) {
  const std::string path = smallTiff();
  PmtTiffAccessor reader;
  reader.open(path.c_str(), PMT_READ);
  for (auto _ : state) benchmark::DoNotOptimize(reader.readMetadata(""));
}
BENCHMARK(TiffReadMetadata);

void TiffOpenReadClose(benchmark::State &state) {
  const std::string path = smallTiff();
  for (auto _ : state) {
    // Made inside the loop, so its destruction at the end of the round is timed too.
    PmtTiffAccessor reader;
    reader.open(path.c_str(), PMT_READ);
    benchmark::DoNotOptimize(reader.readMetadata(""));
  }
}
BENCHMARK(TiffOpenReadClose);

// A camera's picture: 4000 x 3000 pixels with its thumbnail and the tags a
// camera writes (make, model, exposure, lens, date, flash, GPS).
std::string cameraJpeg() {
  pmtInitialize();
  const std::string path = (std::filesystem::temp_directory_path() / "pmt_accessor_benchmark.jpg").string();
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
  const char *const texts[][2] = {
      {"CaptureDevice.Make", "Camera maker"},
      {"CaptureDevice.Model", "Camera model 1"},
      {"CaptureDevice.Software", "Firmware 1.0"},
      {"SceneContent.ImageCaptureDateTime.ImageCaptureDateTime", "2026:12:18 01:00:00"},
      {"DigitalProcess.ImageFileCreationDateTime", "2026:12:18 01:00:00"},
      {"CaptureConditions.ExposureTime", "0.008"},
      {"CaptureConditions.Fnumber", "5.6"},
      {"CaptureDevice.ISOSpeedRating", "200"},
      {"CaptureConditions.FocalLength", "35"},
      {"CaptureConditions.ExposureProgram", "2"},
      {"CaptureConditions.MeteringMode", "5"},
      {"CaptureConditions.Flash.Flash", "16"},
      {"CaptureConditions.WhiteBalance", "0"},
      {"CaptureConditions.ExposureBias", "-0.3"},
      {"ImageContainer.Orientation", "1"},
      {"ImageContainer.DisplayXResolution", "72"},
      {"ImageContainer.DisplayYResolution", "72"},
      {"ImageContainer.DisplayResolutionUnit", "2"},
      {"ImageContainer.ColorSpaceInformation", "1"},
      {"SceneContent.GPS.LatitudeRef", "N"},
      {"SceneContent.GPS.LongitudeRef", "E"},
  };
  for (const auto &text : texts) {
    const ZnSmartPtr<PmtMetadata> node = tree->getMetadata(text[0], true);
    // A key for which the tree yields no node is skipped.
    if (!node.isNull()) node->setValueText(pmtWiden(text[1]));
  }
  NIFExifHandle handle;
  NIFImageInfo info;
  info.width = 4000;
  info.height = 3000;
  info.components = 3;
  NIFEXIF_Create(path.c_str(), 1, &info, &handle, 0, 0);
  {
    // The accessor borrows the open handle and ends with this block, while the handle stays in use
    // below. The metadata is set before the first scan line, as Exif data stands ahead of the
    // compressed picture in a JPEG file.
    const ZnSmartPtr<PmtAccessor> lent(new PmtExifAccessor(&handle));
    lent->setMdValue(tree, false);
  }
  // One strip of 16 rows, 4000 * 3 * 16 = 192000 bytes, all of the same value; it is passed again
  // for every part of the picture.
  std::vector<std::uint8_t> row(4000 * 3 * 16, 128);
  NIFImageDesc desc;
  desc.bandCount = 3;
  desc.width = 4000;
  desc.height = 3000;
  // The bands are interleaved: band k starts at byte k, its next pixel is 3 bytes on and its next
  // row 12000 bytes on.
  for (int k = 0; k < 3; ++k) {
    desc.bands[k].code = 3 + k;
    desc.bands[k].pixelStride = 3;
    desc.bands[k].lineStride = 4000 * 3;
    desc.bands[k].data = row.data() + k;
  }
  // Runs 188 times, with y from 0 to 2992.
  for (int y = 0; y < 3000; y += 16) {
    short written = 0, done = 0;
    NIFEXIF_WriteScanLines(&handle, &desc, 16, &written, &done);
  }
  // Made after the last scan line and before the close; 160 x 120 keeps the 4:3 shape of the
  // picture.
  NIFEXIF_MakeThumbnail(&handle, 160, 120, 90, true);
  NIFEXIF_Close(&handle, nullptr);
  return path;
}

// The benchmark library may call this function several times to settle on a number of iterations.
// Each call writes its own picture and removes it again, both outside the timed loop.
void ExifReadMetadata(benchmark::State &state) {
  const std::string path = cameraJpeg();
  PmtExifAccessor reader;
  reader.open(path.c_str(), PMT_READ);
  for (auto _ : state) benchmark::DoNotOptimize(reader.readMetadata(""));
  std::remove(path.c_str());
}
BENCHMARK(ExifReadMetadata)->Unit(benchmark::kMicrosecond);

void ExifOpenReadClose(benchmark::State &state) {
  const std::string path = cameraJpeg();
  for (auto _ : state) {
    // Goes through the registry, so the time includes copying the prototypes and recognising the
    // kind of file, unlike the TIFF benchmark, which names its class directly.
    const ZnSmartPtr<PmtAccessor> reader = pmtOpenAccessor(path.c_str(), PMT_READ);
    benchmark::DoNotOptimize(reader->readMetadata(""));
  }
  std::remove(path.c_str());
}
BENCHMARK(ExifOpenReadClose)->Unit(benchmark::kMicrosecond);

}  // namespace pmt_accessor_benchmark

BENCHMARK_MAIN();
