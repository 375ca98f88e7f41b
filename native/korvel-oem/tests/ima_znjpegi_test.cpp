// The JPEG coder imports of the imaging library's emulated process, called
// as the library calls them (the object in ECX), beside host coders on the
// same inputs: the stream bytes, the decoded lines, the fields the guest's
// inline members read, files only in the granted folders and addresses
// only through the session's own internet handles.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JpegCompress.h"
#include "JpegDecompress.h"
#include "KorvelInternet.h"
#include "ima_import_calls.h"
#include "loopback_http_server.h"
#include "temp_dir.h"

namespace korvel {
namespace {

constexpr std::uint32_t kWidth = 13, kHeight = 7, kLine = kWidth * 3;
const std::string kCompress = "_ZN12JpegCompress";
const std::string kDecompress = "_ZN14JpegDecompress";

std::vector<std::uint8_t> jpeg_picture() {
  std::vector<std::uint8_t> samples(kLine * kHeight);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>((i * 29 + i / kLine * 50) % 256);
  return samples;
}

// The host's stream of the picture at quality 90, into a buffer or (with
// a name) a file.
std::vector<std::uint8_t> host_stream() {
  JpegCompress coder(JpegImplStandard);
  std::vector<std::uint8_t> out(1 << 16);
  EXPECT_EQ(coder.setBufferOutput(out.data(), out.size()), JpegOk);
  EXPECT_EQ(coder.setImageInfo(kWidth, kHeight, 3, JpegRGB), JpegOk);
  coder.setJpegQuality(90);
  EXPECT_EQ(coder.startCompress(), JpegOk);
  const std::vector<std::uint8_t> lines = jpeg_picture();
  std::uint32_t written = 0, next = 0;
  EXPECT_EQ(coder.writeScanLines(lines.data(), kLine, kHeight, &written, &next), JpegOk);
  EXPECT_EQ(coder.stopCompress(), JpegOk);
  out.resize(coder.getCompSize());
  return out;
}

// The writable folder, made before the session that is granted it.
struct JpegFolder {
  korvel::testing::TempDir folder_;
};

class GuestJpeg : protected JpegFolder, public ImportCalls {
 protected:
  GuestJpeg() : ImportCalls(GuestFolders({{'O', folder_.path(), true}})) {}

  std::uint32_t object(const std::string &kind, std::uint32_t size) {
    const std::uint32_t self = emu_heap_alloc(*session_, size);
    method(kind + "C1E8JpegImpl", self, {JpegImplStandard});
    return self;
  }
  // The guest's encoding of the picture at quality 90, set as the inline
  // member sets it; `output` names the call that gives the output.
  std::uint32_t encode(std::uint32_t self, const std::string &output, const std::vector<std::uint32_t> &words) {
    EXPECT_EQ(method(kCompress + output, self, words), JpegOk);
    EXPECT_EQ(method(kCompress + "12setImageInfoEjjt14JpegColorSpace", self, {kWidth, kHeight, 3, JpegRGB}), JpegOk);
    emu_write_bytes(*session_, self + 8, std::vector<std::uint8_t>{90, 0});
    EXPECT_EQ(method(kCompress + "13startCompressEv", self, {}), JpegOk);
    const std::uint32_t written = cell(), next = cell();
    EXPECT_EQ(method(kCompress + "14writeScanLinesEPKhijPjS2_", self, {block(jpeg_picture()), kLine, kHeight, written, next}),
              JpegOk);
    EXPECT_EQ(word(written), kHeight);
    return method(kCompress + "12stopCompressEv", self, {});
  }
};

TEST_F(GuestJpeg, EncodingIntoABufferGivesTheHostStream) {
  const std::vector<std::uint8_t> expected = host_stream();
  const std::uint32_t self = object(kCompress, 40), buffer = emu_heap_alloc(*session_, 1 << 16);
  ASSERT_EQ(encode(self, "15setBufferOutputEPhj", {buffer, 1 << 16}), JpegOk);
  const std::uint32_t size = method("_ZNK12JpegCompress11getCompSizeEv", self, {});
  ASSERT_EQ(size, expected.size());
  EXPECT_EQ(bytes(buffer, size), expected);
  EXPECT_EQ(word(self + 4), static_cast<std::uint32_t>(JpegStateIdle)) << "the state field after the stream ends";
}

TEST_F(GuestJpeg, DecodingGivesTheHostLinesAndFields) {
  const std::vector<std::uint8_t> stream = host_stream();
  JpegDecompress host(JpegImplStandard);
  std::vector<std::uint8_t> input = stream;
  ASSERT_EQ(host.setBufferInput(input.data(), input.size()), JpegOk);
  std::uint32_t width = 0, height = 0, read = 0, next = 0;
  std::uint16_t components = 0;
  ASSERT_EQ(host.getImageInfo(&width, &height, &components, false), JpegOk);
  ASSERT_EQ(host.startDecompress(), JpegOk);
  std::vector<std::uint8_t> expected(kLine * kHeight);
  ASSERT_EQ(host.readScanLines(expected.data(), kHeight, kLine, &read, &next), JpegOk);

  const std::uint32_t self = object(kDecompress, 36);
  ASSERT_EQ(method(kDecompress + "14setBufferInputEPhj", self, {block(stream), static_cast<std::uint32_t>(stream.size())}),
            JpegOk);
  const std::uint32_t g_width = cell(), g_height = cell(), g_components = cell(0xFFFF0000u);
  ASSERT_EQ(method(kDecompress + "12getImageInfoEPjS0_Ptb", self, {g_width, g_height, g_components, 0}), JpegOk);
  EXPECT_EQ(word(g_width), width);
  EXPECT_EQ(word(g_height), height);
  EXPECT_EQ(word(g_components), 0xFFFF0000u | components) << "a 16-bit cell, its neighbour untouched";
  ASSERT_EQ(method(kDecompress + "15startDecompressEv", self, {}), JpegOk);
  // The inline getters read these fields.
  EXPECT_EQ(word(self + 12), host.outputWidth());
  EXPECT_EQ(word(self + 16), host.outputHeight());
  EXPECT_EQ(word(self + 20) & 0xFFFF, host.outputComps());
  // More lines asked than the picture has, into a buffer that holds them.
  const std::uint32_t rows = emu_heap_alloc(*session_, kLine * kHeight), g_read = cell(), g_next = cell();
  ASSERT_EQ(method(kDecompress + "13readScanLinesEPhjiPjS1_", self, {rows, 1000, kLine, g_read, g_next}), JpegOk);
  EXPECT_EQ(word(g_read), read);
  EXPECT_EQ(bytes(rows, expected.size()), expected);
  EXPECT_EQ(method(kDecompress + "14stopDecompressEv", self, {}), static_cast<std::uint32_t>(host.stopDecompress()));
  // Deleting through the object's virtual table ends the host coder: the
  // object then answers as one never made.
  const std::uint32_t deleting = word(word(self) + 4);
  emu_write_reg(*session_, UC_X86_REG_ECX, self);
  emu_call(*session_, deleting, {});
  EXPECT_EQ(method(kDecompress + "15startDecompressEv", self, {}), JpegBadCall);
}

// The decoder's queries beside the host's on one stream: density, a
// quantisation table, a scaled size, the profile it does not carry, and
// the output colour space and scaling taken, then a decoding from the
// start again after a reset.
TEST_F(GuestJpeg, QueriesAndSettingsAsTheHost) {
  const std::vector<std::uint8_t> stream = host_stream();
  JpegDecompress host(JpegImplStandard);
  std::vector<std::uint8_t> input = stream;
  ASSERT_EQ(host.setBufferInput(input.data(), input.size()), JpegOk);
  std::uint32_t width = 0, height = 0;
  std::uint16_t components = 0, dpi[3] = {}, table[64] = {};
  ASSERT_EQ(host.getImageInfo(&width, &height, &components, false), JpegOk);
  unsigned char *profile = nullptr;
  std::uint32_t profile_length = 0, scaled[2] = {};
  const std::uint32_t statuses[] = {
      static_cast<std::uint32_t>(host.getDPI(&dpi[0], &dpi[1], &dpi[2])),
      static_cast<std::uint32_t>(host.getJpegQuantTable(0, table)),
      static_cast<std::uint32_t>(host.getJpegScaleSize(JpegScaleHalf, &scaled[0], &scaled[1])),
      static_cast<std::uint32_t>(host.getICCProfile(&profile, &profile_length)),
      static_cast<std::uint32_t>(host.setOutputColorSpace(JpegGrayscale)),
      static_cast<std::uint32_t>(host.setScaling(JpegScaleHalf)),
  };
  ASSERT_EQ(profile, nullptr);

  const std::uint32_t self = object(kDecompress, 36);
  ASSERT_EQ(method(kDecompress + "14setBufferInputEPhj", self, {block(stream), static_cast<std::uint32_t>(stream.size())}),
            JpegOk);
  ASSERT_EQ(method(kDecompress + "12getImageInfoEPjS0_Ptb", self, {cell(), cell(), cell(), 0}), JpegOk);
  const std::uint32_t g_dpi = emu_heap_alloc(*session_, 6), g_table = emu_heap_alloc(*session_, 128);
  const std::uint32_t g_scaled = emu_heap_alloc(*session_, 8), g_profile = cell(0xDEAD), g_length = cell(7);
  const std::uint32_t got[] = {
      method(kDecompress + "6getDPIEPtS0_S0_", self, {g_dpi, g_dpi + 2, g_dpi + 4}),
      method(kDecompress + "17getJpegQuantTableEiPt", self, {0, g_table}),
      method(kDecompress + "16getJpegScaleSizeE15JpegScaleFactorPjS1_", self, {JpegScaleHalf, g_scaled, g_scaled + 4}),
      method(kDecompress + "13getICCProfileEPPhPj", self, {g_profile, g_length}),
      method(kDecompress + "19setOutputColorSpaceE14JpegColorSpace", self, {JpegGrayscale}),
      method(kDecompress + "10setScalingE15JpegScaleFactor", self, {JpegScaleHalf}),
  };
  for (std::size_t i = 0; i < std::size(statuses); ++i) EXPECT_EQ(got[i], statuses[i]) << "query " << i;
  EXPECT_EQ(bytes(g_dpi, 6), std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t *>(dpi),
                                                       reinterpret_cast<std::uint8_t *>(dpi) + 6));
  EXPECT_EQ(bytes(g_table, 128), std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t *>(table),
                                                           reinterpret_cast<std::uint8_t *>(table) + 128));
  EXPECT_EQ(word(g_scaled), scaled[0]);
  EXPECT_EQ(word(g_scaled + 4), scaled[1]);
  EXPECT_EQ(word(g_profile), 0u);
  EXPECT_EQ(word(g_length), profile_length);
  EXPECT_EQ(word(self + 24), static_cast<std::uint32_t>(host.getOutputColorSpace()));
  EXPECT_EQ(word(self + 20) & 0xFFFF, host.outputComps());

  ASSERT_EQ(host.startDecompress(), JpegOk);
  ASSERT_EQ(method(kDecompress + "15startDecompressEv", self, {}), JpegOk);
  EXPECT_EQ(word(self + 12), host.outputWidth());
  const std::uint32_t line = host.outputWidth() * host.outputComps();
  std::vector<std::uint8_t> expected(line * host.outputHeight());
  std::uint32_t read = 0, next = 0;
  ASSERT_EQ(host.readScanLines(expected.data(), host.outputHeight(), static_cast<std::int32_t>(line), &read, &next), JpegOk);
  const std::uint32_t rows = emu_heap_alloc(*session_, static_cast<std::uint32_t>(expected.size()));
  ASSERT_EQ(method(kDecompress + "13readScanLinesEPhjiPjS1_", self, {rows, host.outputHeight(), line, cell(), cell()}),
            JpegOk);
  EXPECT_EQ(bytes(rows, expected.size()), expected);
  EXPECT_EQ(method(kDecompress + "15resetDecompressEv", self, {}), static_cast<std::uint32_t>(host.resetDecompress()));
  EXPECT_EQ(word(self + 4), static_cast<std::uint32_t>(host.getState()));
}

// A name in the writable folder gets the host stream; names beyond it are
// answered as names that do not open, and nothing is written.
TEST_F(GuestJpeg, FilesOnlyInTheGrantedFolder) {
  const std::uint32_t self = object(kCompress, 40);
  ASSERT_EQ(encode(self, "13setFileOutputEPc", {text("O:\\out.jpg")}), JpegOk);
  method(kCompress + "D1Ev", self, {});
  std::ifstream written(folder_ / "out.jpg", std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(written), {}), host_stream());
  // The guest's own stream of the file reaches the decoder as its host
  // stream.
  const std::uint32_t stream = call("fopen", {text("O:\\out.jpg"), text("rb")});
  ASSERT_NE(stream, 0u);
  const std::uint32_t reader = object(kDecompress, 36), width = cell();
  EXPECT_EQ(method(kDecompress + "12setFileInputEP6_iobuf", reader, {stream}), JpegOk);
  EXPECT_EQ(method(kDecompress + "12getImageInfoEPjS0_Ptb", reader, {width, cell(), cell(), 0}), JpegOk);
  EXPECT_EQ(word(width), kWidth);
  method(kDecompress + "D1Ev", reader, {});
  EXPECT_EQ(call("fclose", {stream}), 0u);

  JpegCompress host(JpegImplStandard);
  char nothing[] = "";
  const auto refused = static_cast<std::uint32_t>(host.setFileOutput(nothing));
  ASSERT_NE(refused, static_cast<std::uint32_t>(JpegOk));
  for (const std::string &name : {std::string("O:\\..\\escape.jpg"), (folder_ / "direct.jpg").string(),
                                  std::string("C:\\escape.jpg"), std::string("NUL")}) {
    const std::uint32_t other = object(kCompress, 40);
    EXPECT_EQ(method(kCompress + "13setFileOutputEPc", other, {text(name)}), refused) << name;
    const std::uint32_t decoder = object(kDecompress, 36);
    JpegDecompress host_decoder(JpegImplStandard);
    EXPECT_EQ(method(kDecompress + "12setFileInputEPc", decoder, {text(name)}),
              static_cast<std::uint32_t>(host_decoder.setFileInput(nothing)))
        << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "escape.jpg"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "direct.jpg"));
}

// An address reaches the decoder only through a resource handle the
// session opened: it then reads the host's resource as the host's decoder
// does; a handle of the host's own, or none, is refused as none.
TEST_F(GuestJpeg, AnAddressThroughTheSessionsOwnHandle) {
  const std::vector<std::uint8_t> stream = host_stream();
  testing::LoopbackHttpServer server(
      {{"/p.jpg", testing::LoopbackHttpServer::ok(std::string(stream.begin(), stream.end()))}}, 2);
  const std::string url = server.url("/p.jpg");
  const auto wide = [&](const std::string &value) {
    std::vector<std::uint8_t> bytes;
    for (const char c : value) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    bytes.insert(bytes.end(), {0, 0});
    return block(bytes);
  };
  const std::uint32_t root = call("InternetOpenW", {wide("guest"), kInternetOpenTypeDirect, 0, 0, 0});
  const std::uint32_t resource = call("InternetOpenUrlW", {root, wide(url), 0, 0, kInternetFlagRawData, 0});
  ASSERT_NE(resource, 0u);
  const InternetHandle host_root = InternetOpenW(u"host", kInternetOpenTypeDirect, nullptr, nullptr, 0);
  const InternetHandle host_resource =
      InternetOpenUrlW(host_root, std::u16string(url.begin(), url.end()).c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(host_resource, 0u);

  const std::string input = kDecompress + "12setFileInputEPv";
  const std::uint32_t self = object(kDecompress, 36);
  ASSERT_EQ(method(input, self, {resource}), JpegOk);
  const std::uint32_t width = cell(), height = cell();
  ASSERT_EQ(method(kDecompress + "12getImageInfoEPjS0_Ptb", self, {width, height, cell(), 0}), JpegOk);
  EXPECT_EQ(word(width), kWidth);
  ASSERT_EQ(method(kDecompress + "15startDecompressEv", self, {}), JpegOk);
  const std::uint32_t rows = emu_heap_alloc(*session_, kLine * kHeight);
  ASSERT_EQ(method(kDecompress + "13readScanLinesEPhjiPjS1_", self, {rows, kHeight, kLine, cell(), cell()}), JpegOk);
  JpegDecompress host(JpegImplStandard);
  ASSERT_EQ(host.setFileInput(reinterpret_cast<void *>(static_cast<std::uintptr_t>(host_resource))), JpegOk);
  ASSERT_EQ(host.getImageInfo(nullptr, nullptr, nullptr, false), JpegOk);
  ASSERT_EQ(host.startDecompress(), JpegOk);
  std::vector<std::uint8_t> host_rows(kLine * kHeight);
  ASSERT_EQ(host.readScanLines(host_rows.data(), kHeight, kLine, nullptr, nullptr), JpegOk);
  EXPECT_EQ(bytes(rows, host_rows.size()), host_rows);
  method(kDecompress + "D1Ev", self, {});

  for (const std::uint32_t handle : {host_resource, host_root, root, 0u}) {
    const std::uint32_t other = object(kDecompress, 36);
    EXPECT_EQ(method(input, other, {handle}), JpegBadCall) << handle;
    method(kDecompress + "D1Ev", other, {});
  }
  EXPECT_EQ(call("InternetCloseHandle", {resource}), 1u);
  EXPECT_EQ(call("InternetCloseHandle", {root}), 1u);
  EXPECT_NE(InternetCloseHandle(host_resource), 0);
  EXPECT_NE(InternetCloseHandle(host_root), 0);
}

}  // namespace
}  // namespace korvel
