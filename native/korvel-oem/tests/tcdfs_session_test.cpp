/*
 * Drives the emulated session through a small guest library whose exports call the C runtime
 * routines the session answers on the host. A test puts files into a temporary resource tree,
 * places texts and buffers on the guest heap, calls an export by name and then checks the answer,
 * the guest memory and the session's list of open streams. Streams are known to the session by the
 * guest address of their record, while the end-of-file bit lives in that record. The tests go from
 * paths and opening through reading, formatted input, numbers, strings and character classes to
 * the imports that write nothing or are not answered.
 */
#include "tcdfs_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "failure_text.h"
#include "oem_paths.h"
#include "temp_dir.h"

namespace korvel {
namespace tcdfs_session_test {

using namespace emu_layout;
using Bytes = std::vector<std::uint8_t>;
// How -1 looks in the unsigned 32-bit word that call() returns.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

// The test library in a session whose data folder sits where the resource
// folder keeps it, so that the pcode file is reached as in the shipped tree.
class TcdfsSession : public ::testing::Test {
 protected:
  // The folder is created before the session opens on it, and each test gets a fresh tree and a
  // fresh session.
  void SetUp() override {
    data_dir = oem_tcdfs_data_dir(resources.path());
    std::filesystem::create_directories(data_dir);
    session = oem_tcdfs_session_open(KORVEL_TCDFS_TEST_GUEST_DLL, data_dir);
  }

  void write_data(const std::string &name, const std::string &content) {
    // The temporary folder takes names relative to its own root, so the data folder's place is
    // worked out first.
    resources.write(std::filesystem::relative(data_dir / name, resources.path()).string(), content);
  }

  // Returns the raw 32-bit answer; a test that expects a negative number casts it to a signed
  // type.
  std::uint32_t call(const std::string &name, std::initializer_list<std::uint32_t> words = {}) {
    return emu_call(*session, emu_export_address(*session, name), words);
  }

  // For calls that are expected to fail: gives the failure's message and drops the answer.
  std::string call_error(const std::string &name, std::initializer_list<std::uint32_t> words = {}) {
    return testing::failure_text([&] { call(name, words); });
  }

  // Puts a zero-terminated copy on the guest heap and returns its address. Each use takes new heap
  // space, even for the same text.
  std::uint32_t text(const std::string &t) {
    Bytes bytes(t.begin(), t.end());
    bytes.push_back(0);
    return emu_heap_alloc(*session, bytes);
  }

  std::uint32_t open(const std::string &name) { return call("guest_fopen", {text(name), text("r")}); }

  bool at_end(std::uint32_t file) {
    // Reads the flag from the guest's own record, as guest code would see it.
    return (emu_read_u32(*session, file + kTcdfsFileFlagsOffset) & kTcdfsEndOfFileBit) != 0;
  }

  Bytes bytes_at(std::uint32_t address, std::size_t n) { return emu_read_bytes(*session, address, n); }

  // Declared before the session and so destroyed after it: the folder object outlives the session
  // that reads from it.
  testing::TempDir resources;
  std::filesystem::path data_dir;
  std::unique_ptr<EmuSession> session;
};

// ---- where files come from ----

TEST(TcdfsPaths, FilesByNameInTheDataFolderAndThePcodeBesideIt) {
  // Nothing is opened here, so the root need not exist; only the composed paths are compared.
  const std::filesystem::path resources = "/r";
  EXPECT_EQ(oem_tcdfs_dll_path(resources), "/r/oem/quorix24/KorvelIMAu.dll");
  EXPECT_EQ(oem_tcdfs_data_dir(resources), "/r/oem/quorix24/TCDFS");
  const std::filesystem::path data = oem_tcdfs_data_dir(resources);
  EXPECT_EQ(oem_tcdfs_data_path(data, "tcdfs.su"), data / "tcdfs.su");
  EXPECT_EQ(oem_tcdfs_data_path(data, "Tcdfs.SU"), data / "Tcdfs.SU");
  for (const char *pcode : {"dls_1.7.pcode", "DLS_1.7.PCODE", "Dls_1.7.Pcode"})
    EXPECT_EQ(oem_tcdfs_data_path(data, pcode).lexically_normal(), "/r/oem/orvane/sba/Pcode/pcode-dls_1.7") << pcode;
  // The whole name must match, ignoring case, for the pcode path to apply; one extra letter in
  // front keeps the file in the data folder.
  EXPECT_EQ(oem_tcdfs_data_path(data, "xdls_1.7.pcode"), data / "xdls_1.7.pcode");
}

// Backslashes, slashes, drive letters and folders are dropped, and only the last part of the name
// picks the file. The folders named by the guest do not exist in the tree.
TEST_F(TcdfsSession, OpensEveryNameByItsBaseName) {
  write_data("tcdfs.su", "setup\n");
  resources.write("oem/orvane/sba/Pcode/pcode-dls_1.7", "pcode\n");
  const std::uint32_t line = emu_heap_alloc(*session, 16);
  const struct {
    const char *name;
    const char *first_line;
  } cases[] = {{"C:\\TCDFS\\sub\\tcdfs.su", "setup\n"},
               {"tcdfs.su", "setup\n"},
               {"/x/tcdfs.su", "setup\n"},
               {"C:/TCDFS/tcdfs.su", "setup\n"},
               {"D:/x/DLS_1.7.PCODE", "pcode\n"}};
  std::uint32_t previous = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t file = open(c.name);
    ASSERT_NE(file, 0u);
    EXPECT_NE(file, previous);  // every open has its own record
    // The guest sees an all-zero record after opening, so the end-of-file bit starts out clear.
    EXPECT_EQ(bytes_at(file, kTcdfsFileRecordSize), Bytes(kTcdfsFileRecordSize, 0));
    EXPECT_EQ(call("guest_fgets", {line, 16, file}), line);
    EXPECT_EQ(oem_tcdfs_read_cstr(*session, line), c.first_line);
    previous = file;
  }
  // Nothing was closed, so there are five entries, although four of them read the same file.
  EXPECT_EQ(session->data<TcdfsSessionData>().open_files.size(), std::size(cases));
}

TEST_F(TcdfsSession, NamesThatReachNoReadableFileOpenNothing) {
  std::filesystem::create_directories(data_dir / "folder");
  // The data folder itself, its parent, a folder, a missing file.
  for (const char *name : {"C:/TCDFS/", "..", "x/..", "C:\\folder", "missing.su", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open(name), 0u);
  }
  EXPECT_EQ(call("guest_fopen", {0, 0}), 0u);  // a null name is the empty name
  // A failed open must leave no entry behind.
  EXPECT_TRUE(session->data<TcdfsSessionData>().open_files.empty());
}

TEST_F(TcdfsSession, OpeningNeverCreatesOrChangesAFile) {
  // The write mode does not help either: a missing file answers 0 and stays missing.
  EXPECT_EQ(call("guest_fopen", {text("new.su"), text("w")}), 0u);
  EXPECT_FALSE(std::filesystem::exists(data_dir / "new.su"));
}

TEST_F(TcdfsSession, AFileRecordBeyondTheHeapEndsTheCall) {
  write_data("tcdfs.su", "x");
  // Both texts come from the same heap, so they have to be allocated before it is filled up.
  const std::uint32_t name = text("tcdfs.su"), mode = text("r");
  // With the top at the limit there is no room for the file record, although the file itself
  // exists and can be read.
  session->heap_top = kHeapLimit;
  EXPECT_EQ(call_error("guest_fopen", {name, mode}), "emulated heap exhausted");
}

// ---- reading ----

TEST_F(TcdfsSession, FgetsGivesLinesAndMarksTheEndWithTheLast) {
  write_data("lines", "a\nb\n");
  const std::uint32_t file = open("lines");
  const std::uint32_t buffer = emu_heap_alloc(*session, 100);
  EXPECT_EQ(call("guest_fgets", {buffer, 100, file}), buffer);
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, buffer), "a\n");
  EXPECT_FALSE(at_end(file));
  EXPECT_EQ(call("guest_fgets", {buffer, 100, file}), buffer);
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, buffer), "b\n");
  // The bit is set as soon as the position reaches the file's size, not on the first read that
  // fails. A guest loop that tests the bit after reading sees it together with "b\n".
  EXPECT_TRUE(at_end(file));  // already after the last whole line
  EXPECT_EQ(call("guest_fgets", {buffer, 100, file}), 0u);
}

TEST_F(TcdfsSession, FgetsStopsAtItsCount) {
  write_data("long", "abcdef");
  const std::uint32_t file = open("long");
  // The 0xEE filling shows which bytes a call wrote and which it left alone.
  const std::uint32_t buffer = emu_heap_alloc(*session, std::vector<std::uint8_t>(8, 0xEE));
  // n = 1: a lone zero byte, nothing read.
  EXPECT_EQ(call("guest_fgets", {buffer, 1, file}), buffer);
  EXPECT_EQ(bytes_at(buffer, 2), (Bytes{0, 0xEE}));
  EXPECT_EQ(call("guest_ftell", {file}), 0u);
  EXPECT_EQ(call("guest_fgets", {buffer, 4, file}), buffer);
  // The count includes the terminator: 4 gives three characters and a zero, and the fifth byte is
  // untouched.
  EXPECT_EQ(bytes_at(buffer, 5), (Bytes{'a', 'b', 'c', 0, 0xEE}));
  // A count far beyond the file reads only what the file holds.
  EXPECT_EQ(call("guest_fgets", {buffer, 0xFFFFFFFF, file}), buffer);
  // 0xFFFFFFFF is taken as a large unsigned count, not as -1, so the remaining three characters
  // arrive.
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, buffer), "def");
  EXPECT_TRUE(at_end(file));
  // n = 0 and unknown streams: 0 and the end-of-file bit.
  const std::uint32_t other = open("long");
  EXPECT_EQ(call("guest_fgets", {buffer, 0, other}), 0u);
  EXPECT_TRUE(at_end(other));
  // A block of the right size that was never opened: the session has no stream for this address,
  // whatever the bytes hold.
  const std::uint32_t stranger = emu_heap_alloc(*session, kTcdfsFileRecordSize);
  EXPECT_EQ(call("guest_fgets", {buffer, 10, stranger}), 0u);
  EXPECT_TRUE(at_end(stranger));
}

TEST_F(TcdfsSession, FreadCopiesWholeElementsThatFit) {
  write_data("six", "012345");
  const std::uint32_t file = open("six");
  const std::uint32_t buffer = emu_heap_alloc(*session, std::vector<std::uint8_t>(40, 0xEE));
  // Six bytes make one whole element of four, so the answer is 1, yet the two bytes left over are
  // copied too and the position moves to 6.
  EXPECT_EQ(call("guest_fread", {buffer, 4, 10, file}), 1u);
  EXPECT_EQ(bytes_at(buffer, 7), (Bytes{'0', '1', '2', '3', '4', '5', 0xEE}));
  EXPECT_TRUE(at_end(file));
  EXPECT_EQ(call("guest_ftell", {file}), 6u);

  const std::uint32_t again = open("six");
  EXPECT_EQ(call("guest_fread", {buffer, 2, 2, again}), 2u);
  // Four of six bytes are read, so the end has not been reached.
  EXPECT_FALSE(at_end(again));
  EXPECT_EQ(call("guest_fread", {buffer, 0, 2, again}), 0u);  // nothing asked: end-of-file bit
  EXPECT_TRUE(at_end(again));
  // The empty request set the bit but did not move the position.
  EXPECT_EQ(call("guest_ftell", {again}), 4u);
  // A count whose product passes 32 bits is taken whole.
  EXPECT_EQ(call("guest_fread", {buffer, 0x10000, 0x10000, again}), 0u);
  // 0x10000 x 0x10000 is 2^32, which would be 0 in 32 bits and read nothing. The move from 4 to 6
  // shows that the last two bytes were read; they do not fill one element, hence the answer 0.
  EXPECT_EQ(call("guest_ftell", {again}), 6u);
}

TEST_F(TcdfsSession, FseekMayPassTheEnd) {
  write_data("ten", "0123456789");
  const std::uint32_t file = open("ten");
  const std::uint32_t buffer = emu_heap_alloc(*session, 16);
  EXPECT_EQ(call("guest_fseek", {file, 100, 0}), 0u);
  // The position is kept as asked, beyond the ten bytes of the file.
  EXPECT_EQ(call("guest_ftell", {file}), 100u);
  EXPECT_EQ(call("guest_fread", {buffer, 1, 1, file}), 0u);
  EXPECT_TRUE(at_end(file));
  // The failed read pulls the position back from 100 to the file's size.
  EXPECT_EQ(call("guest_ftell", {file}), 10u);

  EXPECT_EQ(call("guest_fseek", {file, static_cast<std::uint32_t>(-3), 2}), 0u);  // from the end
  EXPECT_FALSE(at_end(file));                                                     // cleared by the seek
  EXPECT_EQ(call("guest_fseek", {file, 1, 1}), 0u);                               // from the position
  // 10 - 3 = 7 from the end, then one step forward gives 8.
  EXPECT_EQ(call("guest_ftell", {file}), 8u);
  EXPECT_EQ(call("guest_fseek", {file, static_cast<std::uint32_t>(-1), 0}), kMinusOne);
  // 8 - 9 = -1 lies before the start and is refused, as are the absolute -1 above and the unknown
  // origin 3 below.
  EXPECT_EQ(call("guest_fseek", {file, static_cast<std::uint32_t>(-9), 1}), kMinusOne);
  EXPECT_EQ(call("guest_fseek", {file, 0, 3}), kMinusOne);
  EXPECT_EQ(call("guest_ftell", {file}), 8u);  // failed seeks leave the position

  const std::uint32_t stranger = emu_heap_alloc(*session, kTcdfsFileRecordSize);
  // An address without a stream gives -1 for both calls, even for a seek to 0.
  EXPECT_EQ(call("guest_fseek", {stranger, 0, 0}), kMinusOne);
  EXPECT_EQ(call("guest_ftell", {stranger}), kMinusOne);
}

TEST_F(TcdfsSession, RewindAndClose) {
  write_data("ten", "0123456789");
  const std::uint32_t file = open("ten");
  const std::uint32_t buffer = emu_heap_alloc(*session, 16);
  // Asks for twenty single bytes and gets the ten there are, which also sets the end-of-file bit.
  EXPECT_EQ(call("guest_fread", {buffer, 1, 20, file}), 10u);
  EXPECT_TRUE(at_end(file));
  EXPECT_EQ(call("guest_rewind", {file}), 0u);
  EXPECT_FALSE(at_end(file));
  EXPECT_EQ(call("guest_ftell", {file}), 0u);

  EXPECT_EQ(call("guest_fclose", {file}), 0u);
  // After closing, the address no longer names a stream, but its record can still be read and
  // written in guest memory, which the steps below rely on.
  EXPECT_EQ(call("guest_ftell", {file}), kMinusOne);
  EXPECT_EQ(call("guest_fclose", {file}), 0u);  // closing twice answers 0 all the same
  // The end-of-file bit of an unknown stream is cleared too.
  oem_tcdfs_mark_eof(*session, file, true);
  // The session has no position to reset for this address, but the bit in the record is still
  // cleared.
  EXPECT_EQ(call("guest_rewind", {file}), 0u);
  EXPECT_FALSE(at_end(file));
  // A record that cannot be read is left alone.
  EXPECT_EQ(call("guest_rewind", {0}), 0u);
  // A new open of the same file has its own record and position.
  EXPECT_NE(open("ten"), file);
}

// ---- formatted input ----

TEST_F(TcdfsSession, FscanfAssignsThenAnswersMinusOneAtTheEnd) {
  write_data("pair", "12 3.5");
  const std::uint32_t file = open("pair");
  // %d and %f each store four bytes, so four-byte cells are enough.
  const std::uint32_t n = emu_heap_alloc(*session, 4), x = emu_heap_alloc(*session, 4);
  // The words after the format are the pointers for the conversions, in order; slots that are not
  // used are passed as 0.
  EXPECT_EQ(call("guest_fscanf", {file, text("%d %f"), n, x, 0, 0}), 2u);
  EXPECT_EQ(emu_read_u32(*session, n), 12u);
  EXPECT_EQ(std::bit_cast<float>(emu_read_u32(*session, x)), 3.5f);
  // The last number ends exactly at the file's end, so the bit is set by the call that still
  // succeeds.
  EXPECT_TRUE(at_end(file));
  EXPECT_EQ(call("guest_ftell", {file}), 6u);
  // At the end with nothing assigned the answer is -1 rather than 0.
  EXPECT_EQ(call("guest_fscanf", {file, text("%d"), n, 0, 0, 0}), kMinusOne);
}

TEST_F(TcdfsSession, FscanfAdvancesByWhatItConsumed) {
  write_data("words", "alpha 7\nbeta x\n");
  const std::uint32_t file = open("words");
  const std::uint32_t word = emu_heap_alloc(*session, 16), n = emu_heap_alloc(*session, 4);
  EXPECT_EQ(call("guest_fscanf", {file, text("%s %d"), word, n, 0, 0}), 2u);
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, word), "alpha");
  // "alpha 7" is seven characters; the newline after it stays for the next call.
  EXPECT_EQ(call("guest_ftell", {file}), 7u);
  // "beta" matches, "x" does not: the stream stops in front of it.
  EXPECT_EQ(call("guest_fscanf", {file, text("%s %d"), word, n, 0, 0}), 1u);
  // The second call passes the newline at 7, "beta" at 8 to 11 and the space at 12, and stops at
  // the "x" at 13.
  EXPECT_EQ(call("guest_ftell", {file}), 13u);
  EXPECT_FALSE(at_end(file));
  // Nothing assigned before the end: -1.
  EXPECT_EQ(call("guest_fscanf", {file, text("x %d"), n, 0, 0, 0}), kMinusOne);
  // The literal x matches, then only the newline is left, so %d meets the end of the file.
  EXPECT_TRUE(at_end(file));
  const std::uint32_t stranger = emu_heap_alloc(*session, kTcdfsFileRecordSize);
  EXPECT_EQ(call("guest_fscanf", {stranger, text("%d"), n, 0, 0, 0}), kMinusOne);
  EXPECT_TRUE(at_end(stranger));
}

TEST_F(TcdfsSession, SscanfStoresAtTheCallersPointers) {
  const std::uint32_t a = emu_heap_alloc(*session, 8), b = emu_heap_alloc(*session, 8),
                      c = emu_heap_alloc(*session, 8), d = emu_heap_alloc(*session, 8);
  // Text scanning differs from the file form here: with no assignment the answer is 0, even when
  // the text is empty.
  EXPECT_EQ(call("guest_sscanf", {text("abc"), text("%d"), a, 0, 0, 0}), 0u);  // not -1
  EXPECT_EQ(call("guest_sscanf", {text(""), text("%d"), a, 0, 0, 0}), 0u);
  EXPECT_EQ(call("guest_sscanf", {text("7 -2 2.5 ok"), text("%hd %d %lf %2c"), a, b, c, d}), 4u);
  // %hd writes two bytes, low byte first.
  EXPECT_EQ(bytes_at(a, 3), (Bytes{7, 0, 0}));
  EXPECT_EQ(emu_read_u32(*session, b), 0xFFFFFFFEu);
  EXPECT_EQ(emu_read_f64(*session, c), 2.5);
  EXPECT_EQ(bytes_at(d, 3), (Bytes{'o', 'k', 0}));
  // A pointer that cannot be written is skipped; the count still counts it.
  EXPECT_EQ(call("guest_sscanf", {text("1 2"), text("%d %d"), 0x10, a, 0, 0}), 2u);
  // Skipping the first pointer does not shift the others: the second number still goes to the
  // second pointer.
  EXPECT_EQ(emu_read_u32(*session, a), 2u);
}

TEST_F(TcdfsSession, ASetupReaderWalksItsFile) {
  write_data("tcdfs.su", "gain 3\n\n# 4\nnoise\noffset -10\nscale 40\n");
  // 3 + 4 - 10 + 40 = 37. The line "# 4" counts as a name with a number, while the blank line and
  // "noise", which has no number, add nothing.
  EXPECT_EQ(static_cast<std::int32_t>(call("guest_sum_named_lines", {text("C:/TCDFS/tcdfs.su")})), 37);
  // A file that cannot be opened gives -1, so the call reports it instead of returning a sum of 0.
  EXPECT_EQ(static_cast<std::int32_t>(call("guest_sum_named_lines", {text("C:/TCDFS/other.su")})), -1);
  EXPECT_TRUE(session->data<TcdfsSessionData>().open_files.empty());  // closed again
}

// ---- numbers ----

TEST_F(TcdfsSession, AtoiTakesTheWholeTrimmedText) {
  // Unlike the standard atoi, trailing text spoils the whole number, so "12abc" gives 0 and not
  // 12. A value outside 32 bits gives 0 too, without clamping or wrapping. The vertical tab is
  // trimmed here, although the scanner does not treat it as white space.
  const struct {
    std::string text;
    std::int32_t value;
  } cases[] = {{" 12 ", 12},         {"12abc", 0},     {"3000000000", 0}, {"-2147483648", INT32_MIN},
               {"2147483647", INT32_MAX}, {"2147483648", 0}, {"+5", 5},       {"\v\t-7\r\n", -7},
               {"", 0},              {"-", 0},         {"1 2", 0},        {"0x10", 0}};
  for (const auto &c : cases)
    EXPECT_EQ(static_cast<std::int32_t>(call("guest_atoi", {text(c.text)})), c.value) << "'" << c.text << "'";
}

TEST_F(TcdfsSession, AtofTakesTheWholeTrimmedTextIntoTheDoubleCell) {
  const double inf = INFINITY;
  // An incomplete exponent or a trailing comma gives 0, while a value too large for a double gives
  // infinity. The word for infinity is taken in any of the shown spellings, but not with a minus
  // sign.
  const struct {
    std::string text;
    double value;
  } cases[] = {{"1.5\n", 1.5}, {"1.5,", 0.0},     {" -2.5e2 ", -250.0}, {".5", 0.5},   {"5.", 5.0},
               {"1e", 0.0},    {"1e+", 0.0},       {"INF", inf},         {"Infinity", inf}, {"", 0.0},
               {".", 0.0},     {"\v3\f", 3.0},     {"0.1", 0.1},         {"1e400", inf}, {"-inf", 0.0}};
  const std::uint32_t out = emu_heap_alloc(*session, 8);
  for (const auto &c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    call("guest_atof", {text(c.text), out});
    // Bit patterns are compared, so a refused text must give +0.0 and not -0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(emu_read_f64(*session, out)), std::bit_cast<std::uint64_t>(c.value));
    // The result must also stand in the shared double cell, not just where the guest routine put
    // its copy.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(emu_read_f64(*session, kDoubleCell)), std::bit_cast<std::uint64_t>(c.value));
  }
  call("guest_atof", {text("nan"), out});
  // NaN is not equal to itself and can have many bit patterns, so only its kind is checked.
  EXPECT_TRUE(std::isnan(emu_read_f64(*session, out)));
}

// ---- texts ----

TEST_F(TcdfsSession, SearchesAndComparisons) {
  const std::uint32_t s = text("xyzABCz");
  // In "xyzABCz" the A is at 3, the first z at 2 and the terminator at 7. 0x141 is cut to 0x41 and
  // 0x100 to 0.
  EXPECT_EQ(call("guest_strchr", {s, 0x141}), s + 3);  // the low byte: 'A'
  EXPECT_EQ(call("guest_strchr", {s, 'z'}), s + 2);
  EXPECT_EQ(call("guest_strchr", {s, 0x100}), s + 7);  // zero: the terminator
  EXPECT_EQ(call("guest_strchr", {s, 'q'}), 0u);
  EXPECT_EQ(call("guest_strstr", {s, text("BCz")}), s + 4);
  EXPECT_EQ(call("guest_strstr", {s, text("")}), s);
  EXPECT_EQ(call("guest_strstr", {s, text("zz")}), 0u);

  // Answers are exactly -1, 0 or 1. Bytes compare unsigned, so 0xFF comes after "a". The
  // case-blind form folds to lower case: "[" is 0x5B, below "a" at 0x61, but it would be above "A"
  // at 0x41. That form is passed the count as well, as 0.
  const struct {
    const char *routine, *a, *b;
    std::uint32_t n;
    std::int32_t order;
  } cases[] = {{"guest_strncmp", "abcX", "abcY", 3, 0},  {"guest_strncmp", "abcX", "abcY", 4, -1},
               {"guest_strncmp", "ab", "abc", 9, -1},    {"guest_strncmp", "\xff", "a", 1, 1},
               {"guest_stricmp", "Setup", "sETUP", 0, 0}, {"guest_stricmp", "ab", "ABC", 0, -1},
               {"guest_stricmp", "b", "A", 0, 1},         {"guest_stricmp", "[", "a", 0, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(static_cast<std::int32_t>(call(c.routine, {text(c.a), text(c.b), c.n})), c.order)
        << c.routine << "(" << c.a << ", " << c.b << ")";
}

TEST_F(TcdfsSession, GuestStringsStopAt4096Bytes) {
  std::string long_text(6000, 'a');
  long_text[5000] = 'B';
  const std::uint32_t s = text(long_text);
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, s).size(), kTcdfsStringLimit);
  // The B at 5000 lies past the 4096 bytes that are looked at.
  EXPECT_EQ(call("guest_strchr", {s, 'B'}), 0u);
  // Searching for zero answers the place where reading stopped, not the true terminator at 6000.
  EXPECT_EQ(call("guest_strchr", {s, 0}), s + kTcdfsStringLimit);
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, 0), "");
  // A string that runs into unmapped memory ends there.
  const std::uint32_t edge = kHeapBase + kHeapSize - 3;
  emu_write_bytes(*session, edge, Bytes{'e', 'n', 'd'});
  EXPECT_EQ(oem_tcdfs_read_cstr(*session, edge), "end");
}

TEST_F(TcdfsSession, StrncpyPadsToExactlyN) {
  const std::uint32_t d = emu_heap_alloc(*session, std::vector<std::uint8_t>(8, 0xEE));
  EXPECT_EQ(call("guest_strncpy", {d, text("ab"), 5}), d);
  // Two characters and three zeros make five bytes; the sixth keeps its filling.
  EXPECT_EQ(bytes_at(d, 6), (Bytes{'a', 'b', 0, 0, 0, 0xEE}));
  EXPECT_EQ(call("guest_strncpy", {d, text("wxyz"), 2}), d);
  // With n = 2 no terminator is written: the zero in the third place is left over from the padding
  // of the first call.
  EXPECT_EQ(bytes_at(d, 3), (Bytes{'w', 'x', 0}));
}

TEST_F(TcdfsSession, StrncpyOfAHugeCountPadsUpToTheEndOfGuestMemory) {
  // The guest asks for 4 GiB of padding: it goes out in chunks and stops
  // where the heap area ends, without holding the count on the host.
  const std::uint32_t d = kHeapBase + kHeapSize - 10000;
  emu_write_bytes(*session, d, Bytes(10000, 0xEE));
  EXPECT_EQ(call("guest_strncpy", {d, text("ab"), 0xFFFFFFFF}), d);
  EXPECT_EQ(bytes_at(d, 2), (Bytes{'a', 'b'}));
  // The two copied characters leave 9998 bytes, which must be zero up to the last one; the call
  // itself returns normally.
  const Bytes rest = bytes_at(d + 2, 9998);
  EXPECT_EQ(rest, Bytes(9998, 0));
}

// ---- character classes ----

TEST_F(TcdfsSession, CharacterClassesByTheLowByte) {
  // Only the low byte counts: 0x10A is seen as 10, a line feed, and is white space, while 11, the
  // vertical tab, is not. Letters are the ASCII ones, so 0xC4 is neither upper case nor changed by
  // tolower.
  const struct {
    const char *routine;
    std::uint32_t ch, answer;
  } cases[] = {
      {"guest_isspace", 11, 0},    {"guest_isspace", 32, 1},    {"guest_isspace", 9, 1},
      {"guest_isspace", 0x10A, 1}, {"guest_isspace", 'a', 0},   {"guest_tolower", 0x141, 0x61},
      {"guest_tolower", 'z', 'z'}, {"guest_tolower", 0xC4, 0xC4}, {"guest_tolower", '[', '['},
      {"guest_isupper", 'Q', 1},   {"guest_isupper", 'q', 0},   {"guest_isupper", 0xC4, 0},
      {"guest_isalpha", 'q', 1},   {"guest_isalpha", '1', 0},   {"guest_isalpha", '@', 0},
      {"guest_isalnum", '7', 1},   {"guest_isalnum", 'Z', 1},   {"guest_isalnum", '_', 0},
  };
  for (const auto &c : cases) EXPECT_EQ(call(c.routine, {c.ch}), c.answer) << c.routine << "(" << c.ch << ")";
}

// ---- messages and what the session does not answer ----

TEST_F(TcdfsSession, ThePrintfFamilyWritesNothing) {
  const std::uint32_t buffer = emu_heap_alloc(*session, std::vector<std::uint8_t>(8, 0xEE));
  // The answer is 0 characters and the buffer keeps its filling, without even a terminator, so a
  // guest that reads it back sees its old contents.
  EXPECT_EQ(call("guest_sprintf", {buffer, text("%d"), 42}), 0u);
  EXPECT_EQ(bytes_at(buffer, 8), Bytes(8, 0xEE));
  EXPECT_EQ(call("guest_printf", {text("hello %s\n")}), 0u);
  EXPECT_EQ(call("guest_fprintf", {0, text("hello\n")}), 0u);
}

TEST_F(TcdfsSession, FwriteIsNotAnswered) {
  // The message names the import, which tells a maintainer which routine the guest wanted.
  EXPECT_EQ(call_error("guest_fwrite", {0, 1, 1, 0}), "OEM TCDFS code called an unhandled import: fwrite");
  // The session goes on.
  EXPECT_EQ(call("guest_isalpha", {'a'}), 1u);
}

}  // namespace tcdfs_session_test
}  // namespace korvel
