/*
 * Tests what the PmtAccessor base class does around the leaf operations, using an accessor whose
 * answers are scripted so that no real file is needed. The fixture builds a small tree, a test
 * scripts some paths, and the logs of the accessor show which leaves were visited and in what
 * order. Errors are checked both recorded and thrown, depending on mThrowErrors. The registry test
 * changes process-wide state and therefore runs in a process of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "PmtAccessor.h"
#include "PmtAccessorTestSupport.h"
#include "PmtTreeValues.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtLoadTranslationTables.h"
#include "pmtOpenAccessor.h"

using namespace pmt_accessor_test_support;
using namespace pmt_tree_values;

namespace pmt_accessor_base_test {

// Leaves read by a script of answers per path; writes and removals logged.
class ScriptedAccessor : public PmtAccessor {
 public:
  // The id differs from the built-in 1 and 3, so the accessor can be registered beside them.
  ScriptedAccessor() : PmtAccessor(99) {}

  bool open(const char *path, std::int32_t) override {
    opened = path;
    return openAnswer;
  }
  // The new accessor shares no scripts or logs with this one, so a test can tell which of the two
  // was opened.
  ZnSmartPtr<PmtAccessor> create() override { return ZnSmartPtr<PmtAccessor>(new ScriptedAccessor()); }
  bool readLeaf(PmtMetadata *node) override {
    const std::string path = node->getPath(true).str();
    // Logged before the answer is looked up, so leaves that fail or throw appear in the log as
    // well.
    read.push_back(path);
    const auto answer = reads.find(path);
    // A path without a script returns false, which the base class treats as a failed read.
    return answer != reads.end() && answer->second(node);
  }
  bool writeLeaf(PmtMetadata *node) override {
    written.push_back(node->getPath(true).str());
    // Thrown after logging, so the refused leaf still shows in written.
    if (node->getPath(false).equals("CaptureDevice.Model")) throw PMT_ACCESSOR_ERROR(3102, "write refused");
    return true;
  }
  void removeLeaf(PmtMetadata *node) override { removed.push_back(node->getPath(true).str()); }
  bool canOpen(const ptstring<char> &path) override { return path.equals(recognised.c_str()); }

  std::map<std::string, std::function<bool(PmtMetadata *)>> reads;
  std::vector<std::string> read;
  std::vector<std::string> written;
  std::vector<std::string> removed;
  std::string opened;
  std::string recognised = "scripted.file";
  bool openAnswer = true;
};

// The text "7" suits both kinds of leaf used here: Make reads it back as a string, Width as the
// number 7.
bool setsValue(PmtMetadata *node) {
  node->setValueText(u"7");
  return true;
}

class PmtAccessorBaseTest : public ::testing::Test {
 protected:
  // Passing true creates the missing leaf. The write test relies on the tree holding just these
  // four, in this order.
  void SetUp() override {
    ASSERT_EQ(pmtInitialize(), 0);
    pmtLoadTranslationTables();
    tree = pmtCreateMetadataTree("");
    for (const char *key : {"CaptureDevice.Make", "CaptureDevice.Model", "CaptureDevice.Software",
                            "ImageContainer.Width"})
      tree->getMetadata(key, true);
  }
  ZnSmartPtr<PmtMetadata> tree;
};

// One composite read meets a success, a toolkit error and a foreign exception. A failure does not
// stop the walk; the toolkit error keeps its code and message, while the foreign one is recorded
// as 1203 with a generic text.
TEST_F(PmtAccessorBaseTest, ACompositeReadsEveryLeafAndRecordsEachFailure) {
  ScriptedAccessor accessor;
  accessor.reads["CaptureDevice.Make"] = setsValue;
  accessor.reads["CaptureDevice.Model"] = [](PmtMetadata *) -> bool { throw PMT_ACCESSOR_ERROR(3101, "bad place"); };
  accessor.reads["CaptureDevice.Software"] = [](PmtMetadata *) -> bool { throw std::runtime_error("other"); };
  const ZnSmartPtr<PmtMetadata> device = tree->getMetadata("CaptureDevice", false);
  EXPECT_EQ(accessor.getMdValue(device).get(), device.get());
  EXPECT_EQ(accessor.read, (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.Model",
                                                      "CaptureDevice.Software"}));
  ASSERT_EQ(accessor.getErrors().size(), 2u);
  EXPECT_EQ(accessor.getErrors()[0].code, 3101);
  EXPECT_EQ(messageOf(accessor.getErrors()[0]), "bad place");
  EXPECT_EQ(accessor.getErrors()[1].code, 1203);
  EXPECT_EQ(messageOf(accessor.getErrors()[1]), "Generic Exception Caught");
  EXPECT_EQ(valueOr<std::string>(tree, "CaptureDevice.Make", ""), "7");

  // From here failures are thrown instead of recorded, so the error count stays at 2. Width has no
  // script: its plain false is turned into an error as well.
  accessor.mThrowErrors = true;
  EXPECT_EQ(pmtErrorOf([&] { accessor.getMdValue(tree->getMetadata("CaptureDevice.Software", false)); }).code, 1203);
  EXPECT_EQ(pmtErrorOf([&] { accessor.getMdValue(tree->getMetadata("ImageContainer.Width", false)); }).message,
            "Error in getMdValue()");
  EXPECT_EQ(accessor.getErrors().size(), 2u);
  accessor.close();
  EXPECT_TRUE(accessor.getErrors().empty());
}

// Width has no script, so each read fails. The 50 reads beyond the limit must not lengthen the
// list.
TEST_F(PmtAccessorBaseTest, TheRecordedErrorsAreBounded) {
  ScriptedAccessor accessor;
  const ZnSmartPtr<PmtMetadata> width = tree->getMetadata("ImageContainer.Width", false);
  for (std::size_t i = 0; i < PmtAccessor::kPmtMaxRecordedErrors + 50; ++i) accessor.getMdValue(width);
  EXPECT_EQ(accessor.getErrors().size(), PmtAccessor::kPmtMaxRecordedErrors);
}

// Just two paths have answers, so the result must hold these two leaves and drop the others, and
// the failed reads must leave no recorded errors behind.
TEST_F(PmtAccessorBaseTest, TheBaseReadKeepsTheLeavesThatRead) {
  ScriptedAccessor accessor;
  accessor.reads["CaptureDevice.Make"] = setsValue;
  accessor.reads["ImageContainer.Width"] = setsValue;
  const ZnSmartPtr<PmtMetadata> read = accessor.readMetadata("");
  ASSERT_FALSE(read.isNull());
  EXPECT_FALSE(accessor.mThrowErrors);
  EXPECT_TRUE(accessor.getErrors().empty());
  EXPECT_EQ(valueOr<std::string>(read, "CaptureDevice.Make", ""), "7");
  EXPECT_EQ(valueOr<std::uint32_t>(read, "ImageContainer.Width", 0), 7u);
  EXPECT_FALSE(hasLeaf(read, "CaptureDevice.Model"));
  EXPECT_FALSE(hasLeaf(read, "CaptureConditions.Aperture"));
  const PmtMetadataListIterator leaves = read->getMetadataList(ptstring<char>(), true, 2);
  EXPECT_EQ(leaves.size(), 2u);

  // Most leaves still fail to read here, yet readMetadata must not throw although the flag is set,
  // and the flag must have its old value afterwards.
  accessor.mThrowErrors = true;
  accessor.readMetadata("");
  EXPECT_TRUE(accessor.mThrowErrors);
}

// The second argument of setMdValue sets the range: with true, starting from Width still writes
// all four leaves of the tree; with false, only the given node and what lies below it are written.
TEST_F(PmtAccessorBaseTest, WritesWalkTheTreeAndRemovalsTheLeaves) {
  ScriptedAccessor accessor;
  accessor.setMdValue(tree->getMetadata("ImageContainer.Width", false), true);
  EXPECT_EQ(accessor.written, (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.Model",
                                                         "CaptureDevice.Software", "ImageContainer.Width"}));
  // Model refused, but Software and Width after it were written all the same.
  ASSERT_EQ(accessor.getErrors().size(), 1u);
  EXPECT_EQ(accessor.getErrors()[0].code, 3102);
  accessor.written.clear();
  accessor.setMdValue(tree->getMetadata("ImageContainer.Width", false), false);
  EXPECT_EQ(accessor.written, std::vector<std::string>{"ImageContainer.Width"});
  accessor.mThrowErrors = true;
  // CaptureDevice is a composite; the error comes from its leaf Model.
  EXPECT_EQ(pmtErrorOf([&] { accessor.setMdValue(tree->getMetadata("CaptureDevice", false), false); }).code, 3102);
  // An empty pointer must pass without an exception, even while errors are thrown.
  accessor.setMdValue(ZnSmartPtr<PmtMetadata>(), true);

  accessor.removeMdValue(tree->getMetadata("CaptureDevice", false));
  EXPECT_EQ(accessor.removed, (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.Model",
                                                         "CaptureDevice.Software"}));
  // Removal is passed to the accessor; the leaves of the tree itself stay.
  EXPECT_TRUE(hasLeaf(tree, "CaptureDevice.Make"));
}

TEST_F(PmtAccessorBaseTest, TheRegistryAsksItsKindsInIdOrder) {
  // There is no call here to undo a registration, so id 99 would stay for the tests that follow in
  // this process.
  inOwnProcess([] {
    auto *scripted = new ScriptedAccessor();
    ZnSmartPtr<PmtAccessor> prototype(scripted);
    EXPECT_TRUE(pmtRegisterAccessor(99, prototype));
    EXPECT_FALSE(pmtRegisterAccessor(99, prototype));
    // Id 3 belongs to the TIFF prototype that the registry makes itself.
    EXPECT_FALSE(pmtRegisterAccessor(3, prototype));
    // Ids 1 and 3 are asked first and must decline this name before 99 gets its turn.
    const ZnSmartPtr<PmtAccessor> opened = pmtFindMetadata("scripted.file", PMT_READ);
    ASSERT_FALSE(opened.isNull());
    EXPECT_NE(opened.get(), prototype.get());
    EXPECT_EQ(static_cast<ScriptedAccessor *>(opened.get())->opened, "scripted.file");
    EXPECT_TRUE(pmtOpenAccessor("other.file", PMT_READ).isNull());
    // canOpen is asked about an empty name here, which none of the prototypes may accept.
    EXPECT_TRUE(pmtOpenAccessor(nullptr, PMT_READ).isNull());
  });
}

}  // namespace pmt_accessor_base_test
