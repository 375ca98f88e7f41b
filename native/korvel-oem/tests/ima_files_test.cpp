// The imaging session's files through its cross-built test library: host
// folders granted under drive letters, every name outside them refused
// with access denied, and reading, writing, seeking and searching inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ima_guest_imports.h"
#include "file_contents.h"
#include "special_files.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Resources (read-only), input and output folders, and a secret beside
// them that a link inside the resources points at.
struct FileTree {
  // Needs no calls for the folders that hold files: writing a file makes the folders above it. The
  // three links are there so that a name with no parent step in it can still lead out of a granted
  // folder.
  FileTree() {
    root.write("resources/sba/setup.txt", "resource bytes");
    root.write("input/picture.tif", "0123456789");
    root.write("input/b.tif", "b");
    root.write("input/notes.txt", "n");
    // Nothing is written here, so this folder must be made by itself; the link below needs it.
    fs::create_directories(root / "output");
    root.write("secret.txt", "secret");
    // The link's own name lies inside R: and its target outside, so a check of the name alone
    // would let it pass.
    fs::create_symlink(root / "secret.txt", root / "resources/leak.txt");
    fs::create_directory_symlink(root.path(), root / "input/up");
    // The target is never created. If an open for writing followed the link, planted.txt would
    // appear in the root, and a test can look for that.
    fs::create_symlink(root / "planted.txt", root / "output/dangling.txt");
  }
  // The flag after each folder says whether the guest may change it: R: is for reading, I: and O:
  // also take writes. The root itself is not granted, which puts secret.txt and planted.txt out of
  // bounds.
  GuestFolders grants() const {
    return GuestFolders({{'R', root / "resources", false}, {'I', root / "input", true}, {'O', root / "output", true}});
  }
  korvel::testing::TempDir root;
};

// FileTree must stay the first base. Bases are built in the order they are listed, so the root and
// its folders exist when grants() reads them for GuestImports; on the way out the session goes
// before the folders do.
class GuestFiles : public FileTree, public GuestImports {
 protected:
  GuestFiles() : GuestImports(grants()) {}

  // The words follow CreateFileA's argument order; access and disposition are the two that the
  // tests vary. Answers the handle, or kInvalid on failure.
  std::uint32_t open_a(const std::string &name, std::uint32_t access, std::uint32_t disposition) {
    return call(IMA_GUEST_CREATE_FILE_A, {text(name), access, 1, 0, disposition, 0x80, 0}).eax;
  }
};

// Separate bits, so they can be joined: kRead | kWrite asks for both.
constexpr std::uint32_t kRead = 0x80000000u, kWrite = 0x40000000u;
constexpr std::uint32_t kCreateAlways = 2, kOpenExisting = 3;
// CreateFile and FindFirstFile fail with all bits set, while fopen and CreateFileMapping fail with
// 0, so each result needs its own comparison.
constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;

// Tries each refused name through both CreateFileA and fopen, then each kind of change on the
// read-only folder, and at the end looks at the host files, since a failing answer alone would not
// show that nothing was touched.
TEST_F(GuestFiles, NamesOutsideTheGrantedFoldersAreRefused) {
  // Grouped by the way out they try: parent steps, links, drives not granted, server and device
  // paths, names without a drive and root, device names with and without an extension, then
  // stream, wildcard, empty and host-style names.
  const char *refused[] = {
      "R:\\..\\secret.txt",       "I:\\sub\\..\\..\\secret.txt", "I:/../secret.txt",   "R:\\... \\secret.txt",
      "R:\\leak.txt",             "I:\\up\\secret.txt",          "C:\\Windows\\win.ini", "X:\\file",
      "\\\\server\\share\\file",  "\\\\?\\R:\\sba\\setup.txt",   "\\\\.\\R:\\sba\\setup.txt", "\\\\.\\PhysicalDrive0",
      "R:sba\\setup.txt",         "\\sba\\setup.txt",            "sba\\setup.txt",     "I:\\CON",
      "I:\\nul.txt",              "I:\\COM1",                    "O:\\lpt3.log",       "I:\\CONOUT$",
      "I:\\picture.tif:stream",   "I:\\a*b",                     "",                   "/etc/passwd",
      "O:\\dangling.txt",
  };
  for (const char *name : refused) {
    EXPECT_EQ(open_a(name, kRead, kOpenExisting), kInvalid) << name;
    // Read before the fopen below, which sets the last error as well as errno.
    EXPECT_EQ(last_error(), 5u) << name;  // ERROR_ACCESS_DENIED
    EXPECT_EQ(call(IMA_GUEST_FOPEN, {text(name), text("rb")}).eax, 0u) << name;
    EXPECT_EQ(errno_value(), 13u) << name;  // EACCES
  }
  // The resources are read-only: no writing, creating, deleting or moving.
  EXPECT_EQ(open_a("R:\\sba\\setup.txt", kWrite, kOpenExisting), kInvalid);
  EXPECT_EQ(last_error(), 5u);
  // The "+" asks for writing too, and that is what the read-only grant refuses.
  EXPECT_EQ(call(IMA_GUEST_FOPEN, {text("R:\\sba\\setup.txt"), text("r+b")}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_DELETE_FILE_A, {text("R:\\sba\\setup.txt")}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_CREATE_DIRECTORY_A, {text("R:\\new"), 0}).eax, 0u);
  // The target folder takes writes, so the refusal has to come from the source: a move would
  // delete it from the resources.
  EXPECT_EQ(call(IMA_GUEST_MOVE_FILE_EX_A, {text("R:\\sba\\setup.txt"), text("O:\\taken.txt"), 0}).eax, 0u);
  EXPECT_EQ(korvel::testing::file_contents(root / "resources/sba/setup.txt"), "resource bytes");
  EXPECT_EQ(korvel::testing::file_contents(root / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(root / "output/taken.txt"));
  // Nor does creating a file through a link that leads nowhere.
  EXPECT_EQ(open_a("O:\\dangling.txt", kWrite, kCreateAlways), kInvalid);
  EXPECT_EQ(call(IMA_GUEST_FOPEN, {text("O:\\dangling.txt"), text("wb")}).eax, 0u);
  // Neither the CreateFile nor the fopen above may have made the link's target.
  EXPECT_FALSE(fs::exists(root / "planted.txt"));
}

// Follows one handle through size, seek, read and close, then a created file through write,
// replacement and the two kinds of "not found".
TEST_F(GuestFiles, WindowsFilesReadWriteAndSeek) {
  // A small drive letter and a forward slash must reach the same file as I:\picture.tif.
  const std::uint32_t in = call(IMA_GUEST_CREATE_FILE_W, {wide(u"i:/picture.tif"), kRead, 1, 0, kOpenExisting, 0x80, 0}).eax;
  ASSERT_NE(in, kInvalid);
  // The size is a 64-bit value, hence 8 bytes; the check reads its low word, 10 for "0123456789".
  const std::uint32_t size = emu_heap_alloc(*session_, 8);
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_SIZE_EX, {in, size}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, size), 10u);
  const std::uint32_t moved = emu_heap_alloc(*session_, 8);
  // The 64-bit distance travels as two words, low one first: 0xFFFFFFFD and 0xFFFFFFFF together
  // are -3. Counted from the end of 10 bytes, that gives position 7.
  const Result seek = call(IMA_GUEST_SET_FILE_POINTER_EX, {in, 0xFFFFFFFDu, 0xFFFFFFFFu, moved, 2});  // 3 from the end
  EXPECT_EQ(seek.eax, 1u);
  // The callee pops its arguments: the distance takes two words, so there are five words of 4
  // bytes.
  EXPECT_EQ(seek.popped, 20u);
  EXPECT_EQ(emu_read_u32(*session_, moved), 7u);
  const std::uint32_t buffer = emu_heap_alloc(*session_, 16), done = emu_heap_alloc(*session_, 4);
  // Asking for more than is left is no failure: 16 bytes are wanted from position 7 of 10, and the
  // call succeeds with 3.
  EXPECT_EQ(call(IMA_GUEST_READ_FILE, {in, buffer, 16, done, 0}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, done), 3u);
  EXPECT_EQ(emu_read_text(*session_, buffer), "789");
  EXPECT_EQ(call(IMA_GUEST_WRITE_FILE, {in, buffer, 3, done, 0}).eax, 0u);  // opened for reading
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {in}).eax, 1u);
  // The first close ends the handle, so a second one on the same value must fail.
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {in}).eax, 0u);

  const std::uint32_t out = open_a("O:\\made.bin", kWrite, kCreateAlways);
  ASSERT_NE(out, kInvalid);
  // A file that was not there before leaves 0, which tells this case from the replacement further
  // down.
  EXPECT_EQ(last_error(), 0u);
  EXPECT_EQ(call(IMA_GUEST_WRITE_FILE, {out, text("written"), 7, done, 0}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, done), 7u);
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {out}).eax, 1u);
  EXPECT_EQ(korvel::testing::file_contents(root / "output/made.bin"), "written");
  // Creating it again replaces it and says it was there.
  const std::uint32_t again = open_a("O:\\made.bin", kWrite, kCreateAlways);
  // The call succeeds and still sets a last error, so a value other than 0 here does not mean that
  // the open failed.
  EXPECT_EQ(last_error(), 183u);
  call(IMA_GUEST_CLOSE_HANDLE, {again});
  EXPECT_EQ(korvel::testing::file_contents(root / "output/made.bin"), "");
  EXPECT_EQ(open_a("O:\\absent.bin", kRead, kOpenExisting), kInvalid);
  // The folder is there and the file is not. With the folder missing too, as in the next open, the
  // code is 3 instead.
  EXPECT_EQ(last_error(), 2u);
  EXPECT_EQ(open_a("O:\\no\\absent.bin", kRead, kOpenExisting), kInvalid);
  EXPECT_EQ(last_error(), 3u);
}

TEST_F(GuestFiles, RuntimeStreamsReadWriteAndSeek) {
  const std::uint32_t in = call(IMA_GUEST_WFOPEN, {wide(u"I:\\picture.tif"), wide(u"rb")}).eax;
  ASSERT_NE(in, 0u);
  EXPECT_EQ(call(IMA_GUEST_FSEEK, {in, 4, 0}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_FTELL, {in}).eax, 4u);
  const std::uint32_t buffer = emu_heap_alloc(*session_, 16);
  // From offset 4 six bytes remain. Four items of 2 bytes ask for 8, so three whole items come
  // back and the end-of-file flag is set for the check below.
  EXPECT_EQ(call(IMA_GUEST_FREAD, {buffer, 2, 4, in}).eax, 3u);  // whole items only
  EXPECT_EQ(emu_read_text(*session_, buffer), "456789");
  EXPECT_EQ(call(IMA_GUEST_FEOF, {in}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_FCLOSE, {in}).eax, 0u);
  // A closed stream is no longer known, and fclose answers -1, seen here as an unsigned word.
  EXPECT_EQ(call(IMA_GUEST_FCLOSE, {in}).eax, 0xFFFFFFFFu);

  const std::uint32_t out = call(IMA_GUEST_FOPEN, {text("O:\\notes.txt"), text("wb")}).eax;
  ASSERT_NE(out, 0u);
  EXPECT_EQ(call(IMA_GUEST_FPUTS, {text("one\ntwo\n"), out}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_FWRITE, {text("xyz"), 1, 3, out}).eax, 3u);
  EXPECT_EQ(call(IMA_GUEST_FCLOSE, {out}).eax, 0u);
  EXPECT_EQ(korvel::testing::file_contents(root / "output/notes.txt"), "one\ntwo\nxyz");
  const std::uint32_t lines = call(IMA_GUEST_FOPEN, {text("O:\\notes.txt"), text("r")}).eax;
  EXPECT_EQ(call(IMA_GUEST_FGETS, {buffer, 16, lines}).eax, buffer);
  EXPECT_EQ(emu_read_text(*session_, buffer), "one\n");
  // fgets keeps one byte for the closing zero, so a size of 3 takes two characters of "two\n" and
  // leaves the rest of the line in the stream.
  EXPECT_EQ(call(IMA_GUEST_FGETS, {buffer, 3, lines}).eax, buffer);
  EXPECT_EQ(emu_read_text(*session_, buffer), "tw");
  call(IMA_GUEST_FCLOSE, {lines});
  EXPECT_EQ(call(IMA_GUEST_FOPEN, {text("I:\\missing.txt"), text("rb")}).eax, 0u);
  EXPECT_EQ(errno_value(), 2u);
  EXPECT_EQ(call(IMA_GUEST_WACCESS, {wide(u"R:\\sba\\setup.txt"), 0}).eax, 0u);
  // Mode 0 above asks whether the name exists, mode 2 whether it may be written; a read-only grant
  // answers yes to the first and no to the second.
  EXPECT_EQ(call(IMA_GUEST_WACCESS, {wide(u"R:\\sba\\setup.txt"), 2}).eax, 0xFFFFFFFFu);
  EXPECT_EQ(errno_value(), 13u);
}

// A runtime call on a name that fails leaves the last error its CreateFile
// or GetFileAttributes would, whatever the last error was before (here a
// module lookup's), beside errno, in the narrow and wide forms alike.
TEST_F(GuestFiles, RuntimeNamesThatFailSetTheLastError) {
  // Both codes are kept because errno is the coarser one: a missing file and a missing folder both
  // give 2 there, while the last error tells them apart as 2 and 3.
  struct Case {
    const char *name;
    const char *mode;
    std::uint32_t error;  // errno
    std::uint32_t last;   // the last error
  };
  const Case cases[] = {
      {"I:\\missing.txt", "rb", 2, 2},         // ERROR_FILE_NOT_FOUND
      {"I:\\no\\missing.txt", "rb", 2, 3},     // ERROR_PATH_NOT_FOUND
      {"O:\\no\\new.txt", "wb", 2, 3},
      {"I:\\picture.tif\\x", "rb", 2, 3},      // through a file
      {"R:\\..\\secret.txt", "rb", 13, 5},     // ERROR_ACCESS_DENIED: outside the grants
      {"R:\\sba\\setup.txt", "r+b", 13, 5},    // the resources are read-only
      {"R:\\sba", "rb", 13, 5},                // a folder
      {"I:\\picture.tif", "rq", 22, 87},       // ERROR_INVALID_PARAMETER: no such mode
  };
  for (const Case &c : cases) {
    const std::string name = c.name, mode = c.mode;
    // 126 is none of the expected codes, so a call that left the last error alone would fail the
    // check. It is set again before the wide call, which could otherwise pass on the narrow call's
    // result.
    call(IMA_GUEST_SET_LAST_ERROR, {126});
    EXPECT_EQ(call(IMA_GUEST_FOPEN, {text(name), text(mode)}).eax, 0u) << name;
    EXPECT_EQ(errno_value(), c.error) << name;
    EXPECT_EQ(last_error(), c.last) << name;
    call(IMA_GUEST_SET_LAST_ERROR, {126});
    // Widening character by character is right here because the names and modes in the table are
    // plain ASCII.
    EXPECT_EQ(call(IMA_GUEST_WFOPEN, {wide(std::u16string(name.begin(), name.end())),
                                      wide(std::u16string(mode.begin(), mode.end()))}).eax, 0u) << name;
    EXPECT_EQ(errno_value(), c.error) << name;
    EXPECT_EQ(last_error(), c.last) << name;
  }
  // The access check has no open mode to get wrong, so its table holds the existence and write
  // questions on names that fail.
  const struct {
    const char16_t *name;
    std::uint32_t mode, error, last;
  } access[] = {
      {u"I:\\missing.txt", 0, 2, 2},
      {u"I:\\no\\missing.txt", 0, 2, 3},
      {u"R:\\sba\\setup.txt", 2, 13, 5},
      {u"C:\\Windows\\win.ini", 0, 13, 5},
  };
  for (const auto &a : access) {
    call(IMA_GUEST_SET_LAST_ERROR, {126});
    EXPECT_EQ(call(IMA_GUEST_WACCESS, {wide(a.name), a.mode}).eax, 0xFFFFFFFFu);
    EXPECT_EQ(errno_value(), a.error);
    EXPECT_EQ(last_error(), a.last);
  }
}

// Inside the grants, what is not a regular file is refused at once by
// every open, for reading and for writing, with the last error Windows'
// CreateFile sets: ERROR_CANT_ACCESS_FILE for a FIFO, a device or a socket
// (which Windows cannot read either; the runtime's errno EINVAL, its word
// for a code it has no number for), ERROR_ACCESS_DENIED for a folder. A
// FIFO that nobody writes does not hold the open. An access check opens
// nothing and finds each there, as Windows finds a folder.
TEST_F(GuestFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  // The folder must exist before SpecialFiles puts its entries into it.
  fs::create_directories(root / "input/special");
  korvel::testing::SpecialFiles special(root / "input/special");
  // One pair of codes per name is enough, since the mode of the open must not change the answer.
  // The link is listed to show that what it leads to decides, not the link itself.
  const struct {
    const char *name;
    std::uint32_t error, last;
  } cases[] = {
      {"I:\\special\\fifo", 22, 1920},
      {"I:\\special\\link to fifo", 22, 1920},
      {"I:\\special\\socket", 22, 1920},
      {"I:\\special\\folder", 13, 5},
      {"I:\\special", 13, 5},
  };
  for (const auto &c : cases) {
    const std::string name = c.name;
    const std::u16string wideName(name.begin(), name.end());
    // The list mixes modes that need an existing file with modes that would create, empty or
    // extend one; none may get as far as doing so.
    for (const std::string mode : {"rb", "r+b", "wb", "ab", "a+"}) {
      call(IMA_GUEST_SET_LAST_ERROR, {126});
      EXPECT_EQ(call(IMA_GUEST_FOPEN, {text(name), text(mode)}).eax, 0u) << name << " " << mode;
      EXPECT_EQ(errno_value(), c.error) << name << " " << mode;
      EXPECT_EQ(last_error(), c.last) << name << " " << mode;
      call(IMA_GUEST_SET_LAST_ERROR, {126});
      EXPECT_EQ(call(IMA_GUEST_WFOPEN, {wide(wideName), wide(std::u16string(mode.begin(), mode.end()))}).eax, 0u);
      EXPECT_EQ(errno_value(), c.error) << name << " " << mode;
      EXPECT_EQ(last_error(), c.last) << name << " " << mode;
    }
    // The same question for CreateFile: two opens of what exists and two dispositions that may
    // create, the first of which would also replace.
    for (const auto &[access, disposition] : {std::pair{kRead, kOpenExisting}, {kRead | kWrite, kOpenExisting},
                                              {kWrite, kCreateAlways}, {kWrite, 4u /* OPEN_ALWAYS */}}) {
      call(IMA_GUEST_SET_LAST_ERROR, {126});
      EXPECT_EQ(open_a(name, access, disposition), kInvalid) << name << " " << access << " " << disposition;
      EXPECT_EQ(last_error(), c.last) << name << " " << access << " " << disposition;
      call(IMA_GUEST_SET_LAST_ERROR, {126});
      EXPECT_EQ(call(IMA_GUEST_CREATE_FILE_W, {wide(wideName), access, 1, 0, disposition, 0x80, 0}).eax, kInvalid);
      EXPECT_EQ(last_error(), c.last) << name << " " << access << " " << disposition;
    }
    EXPECT_EQ(call(IMA_GUEST_WACCESS, {wide(wideName), 0}).eax, 0u) << name;
  }
  EXPECT_FALSE(special.released());
  EXPECT_TRUE(fs::is_fifo(special.fifo));  // neither replaced nor truncated into a file
  // A regular file beside them opens as before.
  root.write("input/special/plain.txt", "plain");
  const std::uint32_t plain = call(IMA_GUEST_FOPEN, {text("I:\\special\\plain.txt"), text("rb")}).eax;
  ASSERT_NE(plain, 0u);
  call(IMA_GUEST_FCLOSE, {plain});
  const std::uint32_t handle = open_a("I:\\special\\plain.txt", kRead, kOpenExisting);
  ASSERT_NE(handle, kInvalid);
  call(IMA_GUEST_CLOSE_HANDLE, {handle});
}

// Runs a search to its end, reads attributes, then takes a folder through creation, filling,
// emptying and removal; the later steps depend on the earlier ones.
TEST_F(GuestFiles, SearchesAttributesAndNames) {
  // The size of a WIN32_FIND_DATAA. The low word of the file size is at offset 32 and the name
  // starts at offset 44, which the reads below rely on.
  const std::uint32_t record = emu_heap_alloc(*session_, 320);
  const std::uint32_t search = call(IMA_GUEST_FIND_FIRST_FILE_A, {text("I:\\*.tif"), record}).eax;
  ASSERT_NE(search, kInvalid);
  // FindFirstFile already delivers the first match, so it is taken before the loop asks for the
  // next.
  std::vector<std::string> found{emu_read_text(*session_, record + 44)};
  while (call(IMA_GUEST_FIND_NEXT_FILE_A, {search, record}).eax == 1) found.push_back(emu_read_text(*session_, record + 44));
  // This is the code of the FindNextFile that ended the loop, so it must be read before any other
  // call.
  EXPECT_EQ(last_error(), 18u);  // ERROR_NO_MORE_FILES
  EXPECT_EQ(found, (std::vector<std::string>{"b.tif", "picture.tif"}));
  // The failed last call left the record as it was, so it still describes the second match.
  EXPECT_EQ(emu_read_u32(*session_, record + 32), 10u);  // the size of picture.tif, low word
  EXPECT_EQ(call(IMA_GUEST_FIND_CLOSE, {search}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_FIND_FIRST_FILE_A, {text("I:\\*.png"), record}).eax, kInvalid);
  // A search with no match at all fails at its start with "file not found", not with the code for
  // the end of a search.
  EXPECT_EQ(last_error(), 2u);
  EXPECT_EQ(call(IMA_GUEST_FIND_FIRST_FILE_A, {text("R:\\..\\*"), record}).eax, kInvalid);
  EXPECT_EQ(last_error(), 5u);

  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_W, {wide(u"I:\\picture.tif")}).eax, 0x80u);
  // 0x10 marks a folder and 0x01 read-only; the second comes from the grant of R:. The plain file
  // in the writable folder above gives 0x80, no special attribute.
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_W, {wide(u"R:\\sba")}).eax, 0x11u);  // a read-only folder
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_W, {wide(u"I:\\none")}).eax, kInvalid);
  // The record is 36 bytes long, and the low word of the file size is its last word, at offset 32.
  const std::uint32_t attributes = emu_heap_alloc(*session_, 36);
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_EX_A, {text("I:\\picture.tif"), 0, attributes}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, attributes + 32), 10u);

  EXPECT_EQ(call(IMA_GUEST_CREATE_DIRECTORY_A, {text("O:\\sub"), 0}).eax, 1u);
  EXPECT_TRUE(fs::is_directory(root / "output/sub"));
  EXPECT_EQ(call(IMA_GUEST_CREATE_DIRECTORY_A, {text("O:\\sub"), 0}).eax, 0u);
  EXPECT_EQ(last_error(), 183u);
  // A move between two drives works when both grants take writes. It also fills the folder, which
  // the refused removal below needs.
  EXPECT_EQ(call(IMA_GUEST_MOVE_FILE_EX_A, {text("I:\\notes.txt"), text("O:\\sub\\notes.txt"), 0}).eax, 1u);
  EXPECT_EQ(korvel::testing::file_contents(root / "output/sub/notes.txt"), "n");
  EXPECT_EQ(call(IMA_GUEST_REMOVE_DIRECTORY_A, {text("O:\\sub")}).eax, 0u);
  EXPECT_EQ(last_error(), 145u);  // ERROR_DIR_NOT_EMPTY
  EXPECT_EQ(call(IMA_GUEST_DELETE_FILE_A, {text("O:\\sub\\notes.txt")}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_REMOVE_DIRECTORY_A, {text("O:\\sub")}).eax, 1u);
  EXPECT_FALSE(fs::exists(root / "output/sub"));
}

// The wide forms of the attribute record, the move and the removal reach
// names in any script, and refuse what the narrow forms refuse.
TEST_F(GuestFiles, WideNamesOfAnyScriptMoveAndGo) {
  // The host name is UTF-8 and the guest's is UTF-16, and both must name the same file: the bytes
  // ce 96 are U+0396, and e6 97 a5 are U+65E5.
  root.write("input/\xce\x96\xce\xae\xcf\x84\xce\xb1/\xe6\x97\xa5.raw", "0123");
  const std::u16string folder = u"I:\\\u0396\u03ae\u03c4\u03b1\\";
  const std::uint32_t attributes = emu_heap_alloc(*session_, 36);
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_EX_W, {wide(folder + u"\u65e5.raw"), 0, attributes}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, attributes + 32), 4u);
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_EX_W, {wide(folder + u"none"), 0, attributes}).eax, 0u);
  EXPECT_EQ(last_error(), 2u);
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_ATTRIBUTES_EX_W, {wide(u"R:\\..\\secret.txt"), 0, attributes}).eax, 0u);
  EXPECT_EQ(last_error(), 5u);

  EXPECT_EQ(call(IMA_GUEST_MOVE_FILE_EX_W, {wide(folder + u"\u65e5.raw"), wide(folder + u"\u6708.raw"), 1}).eax, 1u);
  EXPECT_EQ(korvel::testing::file_contents(root / "input/\xce\x96\xce\xae\xcf\x84\xce\xb1/\xe6\x9c\x88.raw"), "0123");
  // Here the source may be changed and the target may not, the reverse of the narrow test's move
  // out of R:.
  EXPECT_EQ(call(IMA_GUEST_MOVE_FILE_EX_W, {wide(folder + u"\u6708.raw"), wide(u"R:\\moved.raw"), 1}).eax, 0u);
  EXPECT_EQ(last_error(), 5u);  // the resources are read-only
  // Succeeds only if the refused move left its source in place.
  EXPECT_EQ(call(IMA_GUEST_DELETE_FILE_W, {wide(folder + u"\u6708.raw")}).eax, 1u);
  EXPECT_FALSE(fs::exists(root / "input/\xce\x96\xce\xae\xcf\x84\xce\xb1/\xe6\x9c\x88.raw"));
  EXPECT_EQ(call(IMA_GUEST_DELETE_FILE_W, {wide(u"R:\\sba\\setup.txt")}).eax, 0u);
  EXPECT_EQ(last_error(), 5u);
}

// The library maps a file it opened as a stream: its descriptor, status,
// Windows handle, a mapping and a view whose changes reach the file.
TEST_F(GuestFiles, StreamsMapThroughTheirDescriptors) {
  // Opened for reading and writing, because the view made below has to change the file.
  const std::uint32_t stream = call(IMA_GUEST_FOPEN, {text("I:\\picture.tif"), text("r+b")}).eax;
  ASSERT_NE(stream, 0u);
  const std::uint32_t number = call(IMA_GUEST_FILENO, {stream}).eax;
  // 0, 1 and 2 belong to the standard streams, so a file's number starts at 3 or above.
  EXPECT_GE(number, 3u);
  // Asking again must give the same number, not a new descriptor for each call.
  EXPECT_EQ(call(IMA_GUEST_FILENO, {stream}).eax, number);
  const std::uint32_t status = emu_heap_alloc(*session_, 48);
  EXPECT_EQ(call(IMA_GUEST_FSTATI64, {number, status}).eax, 0u);
  // The 64-bit file size sits at offset 24 of the status record; its low word is read.
  EXPECT_EQ(emu_read_u32(*session_, status + 24), 10u);
  const std::uint32_t handle = call(IMA_GUEST_GET_OSFHANDLE, {number}).eax;
  ASSERT_NE(handle, kInvalid);
  // The size is passed as a high and a low word, 0 and 10, which covers the whole file.
  const std::uint32_t mapping = call(IMA_GUEST_CREATE_FILE_MAPPING_A, {handle, 0, 4, 0, 10, 0}).eax;
  ASSERT_NE(mapping, 0u);
  const Result view = call(IMA_GUEST_MAP_VIEW_OF_FILE, {mapping, 2, 0, 0, 10});
  ASSERT_NE(view.eax, 0u);
  EXPECT_EQ(view.popped, 20u);
  EXPECT_EQ(emu_read_bytes(*session_, view.eax, 10), std::vector<std::uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  // Changes guest memory. The file is compared after the unmapping, by which time the two bytes
  // must have reached it, with the stream still open.
  emu_write_bytes(*session_, view.eax, std::vector<std::uint8_t>{'A', 'B'});
  EXPECT_EQ(call(IMA_GUEST_UNMAP_VIEW_OF_FILE, {view.eax}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_UNMAP_VIEW_OF_FILE, {view.eax}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {mapping}).eax, 1u);
  EXPECT_EQ(korvel::testing::file_contents(root / "input/picture.tif"), "AB23456789");

  // Positions of 64 bits, and formatted output.
  const std::uint32_t position = emu_heap_alloc(*session_, 8);
  // Writes the low word of the 64-bit position; the high word stays as it was allocated.
  emu_write_u32(*session_, position, 7);
  EXPECT_EQ(call(IMA_GUEST_FSETPOS, {stream, position}).eax, 0u);
  const std::uint32_t buffer = emu_heap_alloc(*session_, 8);
  // From position 7 of 10 three bytes are left of the eight asked for, which puts the position at
  // 10 for the fgetpos below.
  EXPECT_EQ(call(IMA_GUEST_FREAD, {buffer, 1, 8, stream}).eax, 3u);
  EXPECT_EQ(emu_read_text(*session_, buffer), "789");
  EXPECT_EQ(call(IMA_GUEST_FGETPOS, {stream, position}).eax, 0u);
  EXPECT_EQ(emu_read_u32(*session_, position), 10u);
  EXPECT_EQ(call(IMA_GUEST_FCLOSE, {stream}).eax, 0u);
  const std::uint32_t out = call(IMA_GUEST_FOPEN, {text("O:\\log.txt"), text("w")}).eax;
  // Stands for the va_list: on 32-bit x86 that is a pointer to the arguments laid out one after
  // another in 4-byte words, here the number 42 and the address of a text.
  const std::uint32_t arguments = emu_heap_alloc(*session_, 8);
  emu_write_u32(*session_, arguments, 42);
  emu_write_u32(*session_, arguments + 4, text("x"));
  // The answer is the number of characters written: "42-x" and the line feed make 5.
  EXPECT_EQ(call(IMA_GUEST_VFPRINTF, {out, text("%d-%s\n"), arguments}).eax, 5u);
  call(IMA_GUEST_FCLOSE, {out});
  EXPECT_EQ(korvel::testing::file_contents(root / "output/log.txt"), "42-x\n");

  // 512-byte sectors, as the host build takes them.
  const std::uint32_t cells = emu_heap_alloc(*session_, 16);
  EXPECT_EQ(call(IMA_GUEST_GET_DISK_FREE_SPACE_W, {wide(u"O:\\"), cells, cells + 4, cells + 8, cells + 12}).eax, 1u);
  EXPECT_EQ(emu_read_u32(*session_, cells + 4), 512u);
  // A drive that is not granted is refused with the same code as a file outside the grants.
  EXPECT_EQ(call(IMA_GUEST_GET_DISK_FREE_SPACE_W, {wide(u"Z:\\"), cells, cells + 4, cells + 8, cells + 12}).eax, 0u);
  EXPECT_EQ(last_error(), 5u);
}

}  // namespace
}  // namespace korvel
