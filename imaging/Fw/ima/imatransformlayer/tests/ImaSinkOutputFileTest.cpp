// A sink writing the very file its graph reads: the output goes to a new
// file beside the target, which replaces the target only after a render
// that succeeded; the target survives failures and cancellations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaFilenameAttribute.h"
#include "ImaImageFileSource.h"
#include "ImaRenderContext.h"
#include "ImaProbeGraph.h"
#include "TransformTestKit.h"

namespace ima_sink_output_file_test {

namespace fs = std::filesystem;
using ima_probe_graph::AddTransform;
using ima_probe_graph::MemorySink;
using ima_probe_graph::ThreeBandOp;
using ContextPtr = DroskSmartPtr<ImaRenderContext>;

// 300 x 200 samples in three bands are 180,000 bytes; in tiles of 128 that is 3 x 2 tiles, so the
// render passes through several tiles, some of them cut at the edge.
constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 200;

// A file that cannot be opened reads as empty, so a lost target shows up as a failed comparison
// with the original bytes.
std::vector<std::uint8_t> readAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is closed on return, so the file is complete on disk before any hook or check looks
// at it.
void writeAll(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file a transform names, whole (its narrow name holds ASCII only).
std::string utf8Name(const ImaFilenameAttribute &named) {
  std::string name;
  drosk_platform::narrowFromWide(named.getWideName(), name);
  return name;
}

// Samples of the file in row order, as the source delivers them.
class BytesOp : public ThreeBandOp {
 public:
  BytesOp(const std::vector<std::uint8_t> &bytes, std::int32_t w, std::int32_t h)
      : ThreeBandOp(w, h, 128), bytes(bytes) {}
  void genRect(ImaRectBuffer &buffer, int) override {
    std::uint8_t *data = buffer.data();
    ima_probe_graph::eachSample(buffer, [&](std::int32_t at, std::int32_t x, std::int32_t y, std::int32_t b) {
      // The row length is that of the whole image: sample x = 2, y = 1, band 0 is at (1 * 300 + 2)
      // * 3 = 906.
      data[at] = bytes[static_cast<std::size_t>((y * kWidth + x) * ima_probe_graph::kBands + b)];
    });
  }
  // This refers to the source's own vector and is no copy: the source must outlive the op, and its
  // bytes must not be replaced while an op computes.
  const std::vector<std::uint8_t> &bytes;
};

// Reads the whole file when set up.
class RawFileSource : public ImaImageFileSource {
 public:
  explicit RawFileSource(const std::string &name) : ImaImageFileSource(name) {}
  // The virtual bases have to be initialised here, by the most derived class. The reference count
  // starts afresh because a copy has its own owners; closes likewise restarts at 0.
  RawFileSource(const RawFileSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageFileSource(other), bytes(other.bytes) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new RawFileSource(*this)); }
  void setupTransform() override {
    // The whole file is taken into memory and closed again here, so computing tiles later does not
    // touch the disk.
    bytes = readAll(utf8Name(*this));
    primaryOutput()->setAttributes(true, ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(kWidth, kHeight)),
                                   ConstDroskSmartPtr<ImaColorSpace>(), ima_probe_graph::threeBandOrg(128, 128));
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new BytesOp(bytes, id.width, id.height));
  }
  void closeFile() override { ++closes; }

  std::vector<std::uint8_t> bytes;
  // Counts closeFile calls: 1 is expected when the sink writes the file the source reads, 0 when
  // their names differ.
  int closes = 0;
};

// Writes its input's samples to its file; or, told not to write, deletes
// whatever its file name names.
class RawFileSink : public MemorySink, public ImaFilenameAttribute {
 public:
  explicit RawFileSink(const std::string &name) : ImaFilenameAttribute(name) {}
  // The copy takes over the samples' sink and the file name, but not write, namesSeen or
  // afterWrite, which start with their defaults.
  RawFileSink(const RawFileSink &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), MemorySink(other), ImaFilenameAttribute(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new RawFileSink(*this)); }
  void consumeItem(ImaSinkRenderedItem &item) override {
    // The samples must be collected first, because bytes() is what gets written below.
    MemorySink::consumeItem(item);
    // The name is taken at the moment of writing. During a render onto the source's own file it is
    // that of the new file, not the target, and the tests rely on this to find it.
    namesSeen.push_back(utf8Name(*this));
    if (write)
      writeAll(namesSeen.back(), bytes());
    else
      fs::remove(namesSeen.back());
    // The hook runs when the new file is written and closed but has not yet replaced the target,
    // so a test can look at both files, or fail the render, at just that point.
    if (afterWrite) afterWrite();
  }
  bool write = true;
  std::vector<std::string> namesSeen;
  std::function<void()> afterWrite;
};

class ImaSinkOutputFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the folder name keeps the tests of this fixture apart; what an earlier
    // run left under the same name is removed first.
    folder = fs::temp_directory_path() / ("korvel-sink-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    target = (folder / "image.raw").string();
    original.resize(static_cast<std::size_t>(kWidth * kHeight * ima_probe_graph::kBands));
    // The product wraps at 256, for example i = 20 gives 260 - 256 = 4. As 13 is odd, the pattern
    // repeats only after 256 bytes, so samples put in a wrong place are noticed.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 13);
    writeAll(target, original);
    // Source and sink get the same file name, which is the case under test; between them a
    // transform adds 1, so the new contents differ from the old in every byte.
    source = DroskSmartPtr<RawFileSource>(new RawFileSource(target));
    add = DroskSmartPtr<AddTransform>(new AddTransform(1, 128));
    add->connect(0, DroskSmartPtr<ImaTransform>(source.get()), 0);
    sink = DroskSmartPtr<RawFileSink>(new RawFileSink(target));
    sink->connect(0, DroskSmartPtr<ImaTransform>(add.get()), 0);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The order of a directory listing is not defined, so the tests compare the list as a whole only
  // where a single file is expected.
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  // The text of the move error (130) a render raises; the render must fail.
  std::string moveFailure(const ContextPtr &context) {
    // Only an ImaError is caught; another kind of exception leaves the helper and fails the test.
    try {
      sink->render(DroskSmartPtr<ImaDataDesc>(), context);
      ADD_FAILURE() << "nothing raised";
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 130u);
      return transform_test_kit::errorText(error);
    }
    // Reached only after the failure was recorded; the empty text then fails the caller's
    // comparison as well.
    return std::string();
  }
  std::vector<std::uint8_t> plusOne() const {
    std::vector<std::uint8_t> out(original);
    // The sum wraps as a byte does: 255 becomes 0.
    for (std::uint8_t &b : out) b = static_cast<std::uint8_t>(b + 1);
    return out;
  }

  fs::path folder;
  std::string target;
  std::vector<std::uint8_t> original;
  DroskSmartPtr<RawFileSource> source;
  DroskSmartPtr<AddTransform> add;
  DroskSmartPtr<RawFileSink> sink;
};

TEST_F(ImaSinkOutputFile, ASuccessfulRenderReplacesTheTarget) {
  sink->afterWrite = [&] {
    // The target is still the old file while the new one is written beside it.
    EXPECT_EQ(readAll(target), original);
    // The two files are the untouched target and the new one beside it.
    EXPECT_EQ(filesInFolder().size(), 2u);
  };
  const ContextPtr context(new ImaRenderContext());
  sink->render(DroskSmartPtr<ImaDataDesc>(), context);
  EXPECT_EQ(context->getState(), ImaRenderContext::Done);
  ASSERT_EQ(sink->namesSeen.size(), 1u);
  EXPECT_NE(sink->namesSeen[0], target);
  // Being in the target's folder, the new file is on the same file system, so a plain rename can
  // put it in place.
  EXPECT_EQ(fs::path(sink->namesSeen[0]).parent_path(), folder);
  EXPECT_EQ(readAll(target), plusOne());
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"image.raw"});
  // The sink works under the new file's name only during the render; afterwards its own name must
  // be back and targetName empty, or the next render would start from the wrong file.
  EXPECT_EQ(sink->getName(), target);
  EXPECT_TRUE(sink->targetName.empty());
  EXPECT_EQ(source->closes, 1);
}

// A target in a folder named in another script: the new file is made in
// that very folder and replaces the target there.
TEST_F(ImaSinkOutputFile, ATargetInAFolderOfAnotherScriptIsReplacedWhereItIs) {
  const fs::path script = folder / fs::path(u8"\u0396\u03ae\u03c4\u03b1 \u65e5\u672c");
  fs::create_directories(script);
  const std::string there = (script / "image.raw").string();
  writeAll(there, original);
  // The graph from SetUp is replaced whole, because its source and sink name the file in the outer
  // folder.
  source = DroskSmartPtr<RawFileSource>(new RawFileSource(there));
  add = DroskSmartPtr<AddTransform>(new AddTransform(1, 128));
  add->connect(0, DroskSmartPtr<ImaTransform>(source.get()), 0);
  sink = DroskSmartPtr<RawFileSink>(new RawFileSink(there));
  sink->connect(0, DroskSmartPtr<ImaTransform>(add.get()), 0);
  sink->afterWrite = [&] { EXPECT_EQ(readAll(there), original) << "the target is read while the new file is written"; };
  sink->render(DroskSmartPtr<ImaDataDesc>(), ContextPtr(new ImaRenderContext()));
  ASSERT_EQ(sink->namesSeen.size(), 1u);
  EXPECT_NE(sink->namesSeen[0], there);
  EXPECT_EQ(fs::path(sink->namesSeen[0]).parent_path(), script);
  EXPECT_EQ(readAll(there), plusOne());
  std::vector<std::string> inScript;
  for (const auto &entry : fs::directory_iterator(script)) inScript.push_back(entry.path().filename().string());
  EXPECT_EQ(inScript, std::vector<std::string>{"image.raw"});
  // The narrow name could not hold this folder's letters, so the restored name is checked through
  // the wide one.
  EXPECT_EQ(utf8Name(*sink), there);
  EXPECT_EQ(source->closes, 1);
}

TEST_F(ImaSinkOutputFile, AFailureBeforeTheCommitKeepsTheTarget) {
  // The error comes after the new file is complete but before it replaces the target. The target
  // must stay as it was and the new file must be gone.
  sink->afterWrite = [] { throw ImaError(9, "disk on fire", "Test", 1); };
  const ContextPtr context(new ImaRenderContext());
  EXPECT_THROW(sink->render(DroskSmartPtr<ImaDataDesc>(), context), DroskError);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  EXPECT_EQ(readAll(target), original);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"image.raw"});
  EXPECT_EQ(sink->getName(), target);
}

TEST_F(ImaSinkOutputFile, NamesAreComparedExactly) {
  // The name differs from the source's only in case. It counts as another file, so the sink writes
  // straight to it, with no new file beside it and without closing the source.
  const std::string other = (folder / "IMAGE.raw").string();
  sink->setWideName(drosk_platform::wideFromNarrow(other));
  sink->render(DroskSmartPtr<ImaDataDesc>(), ContextPtr(new ImaRenderContext()));
  ASSERT_EQ(sink->namesSeen.size(), 1u);
  EXPECT_EQ(sink->namesSeen[0], other);
  EXPECT_EQ(source->closes, 0);
}

TEST_F(ImaSinkOutputFile, AMissingNewFileIsReportedAndKeepsTheTarget) {
  // The sink now deletes the file its name stands for, so there is nothing to move when the render
  // ends.
  sink->write = false;
  const ContextPtr context(new ImaRenderContext());
  const std::string text = moveFailure(context);
  ASSERT_EQ(sink->namesSeen.size(), 1u);
  const std::string expected = "Error moving temporary output file from '" + sink->namesSeen[0] + "' to '" + target +
                               "'. stat failed (on temp file) with errno ";
  // Only the beginning is compared, since the errno after it depends on the platform.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  EXPECT_EQ(context->errorCount(), 1u);
  EXPECT_EQ(readAll(target), original);
  EXPECT_EQ(sink->getName(), target);
}

TEST_F(ImaSinkOutputFile, AFailedMoveKeepsBothFiles) {
  sink->afterWrite = [&] {
    // Something takes the target's place that a file cannot replace.
    fs::remove(target);
    fs::create_directory(target);
    // The file inside matters: a directory with contents cannot be replaced by a rename on any
    // platform, while an empty one might be treated differently.
    writeAll((fs::path(target) / "inside").string(), {1});
  };
  const ContextPtr context(new ImaRenderContext());
  EXPECT_NE(moveFailure(context).find("'. rename failed with errno "), std::string::npos);
  EXPECT_EQ(context->getState(), ImaRenderContext::Failed);
  // The new output is not lost: it stays under the name the error gives.
  EXPECT_EQ(readAll(sink->namesSeen.at(0)), plusOne());
  EXPECT_EQ(sink->getName(), target);
}

TEST_F(ImaSinkOutputFile, ACancelledRenderKeepsTheTargetOnAnyNumberOfThreads) {
  struct Cancelling : public ImaRenderContext {
    // The request comes with the first percentage, before the sink has consumed anything; the
    // empty namesSeen at the end confirms that no file was written.
    void onProgress(unsigned) override { requestCancel(); }
  };
  for (const std::int32_t threads : {0, 4}) {
    // 0 renders on the calling thread, 4 on worker threads. The same sink serves both rounds, so
    // the second also shows that a cancelled render leaves it usable.
    sink->setMultiThreaded(threads != 0, threads, 0);
    // Each round needs a new context, because a cancelled one refuses new work.
    const ContextPtr context(new Cancelling());
    sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    EXPECT_EQ(context->getState(), ImaRenderContext::Cancelled) << threads;
    EXPECT_EQ(readAll(target), original) << threads;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"image.raw"}) << threads;
    EXPECT_EQ(sink->getName(), target) << threads;
  }
  EXPECT_TRUE(sink->namesSeen.empty());
}

}  // namespace ima_sink_output_file_test
