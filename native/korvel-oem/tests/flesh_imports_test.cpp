// Every answer of the flesh session, reached through the import table of
// a test library that imports the exact decorated names the imaging
// library imports, plus the formatting and the type names on the host.
#include "flesh_imports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emu_sprintf.h"
#include "failure_text.h"
#include "flesh_guest.h"
#include "flesh_session.h"
#include "flesh_strings.h"

namespace korvel {
namespace flesh_imports_test {

// One value with three roles below: "not found" from the searches, "to the end" as a count or a
// start, and -1 as it looks in an unsigned EAX, as when compare finds less.
constexpr std::uint32_t kNpos = 0xFFFFFFFFu;

// Both halves matter: EAX carries the answer, and the popped count shows the calling convention,
// since an answer that removes the wrong number of bytes would leave the guest's stack off.
struct Result {
  std::uint32_t eax;
  std::uint32_t popped;  // argument bytes the callee removed
};

// GoogleTest builds a new fixture for each test, so every test starts with its own session, guest
// heap and import counts. Addresses taken in one test mean nothing in another.
class FleshImports : public ::testing::Test {
 protected:
  // The session owns the FleshSessionData, which tests reach through session->data. The import
  // table is what ties the library's imported names to the answers under test.
  void SetUp() override {
    session = emu_context_new(KORVEL_FLESH_TEST_GUEST_DLL, std::make_unique<FleshSessionData>(), &oem_flesh_imports);
  }

  // Runs one import through the guest: the words are laid out in guest memory and the exported
  // flesh_guest_call gets the slot, the object, the words with their count, and a cell for the
  // popped bytes. Free functions pass 0 as the object. Each call takes two heap blocks of its own,
  // which matters to tests that measure the heap.
  Result call(FleshGuestSlot slot, std::uint32_t object, const std::vector<std::uint32_t> &words = {}) {
    // The four spare bytes keep the block from being empty when there are no words; the copy is
    // skipped then, as an empty vector's data may be null.
    std::vector<std::uint8_t> bytes(words.size() * 4 + 4);
    if (!words.empty()) std::memcpy(bytes.data(), words.data(), words.size() * 4);
    const std::uint32_t block = emu_heap_alloc(*session, bytes);
    const std::uint32_t popped = emu_heap_alloc(*session, 4);
    const std::uint32_t eax =
        emu_call(*session, emu_export_address(*session, "flesh_guest_call"),
                 {static_cast<std::uint32_t>(slot), object, block, static_cast<std::uint32_t>(words.size()), popped});
    // The popped cell is filled during the call, so it can be read only now.
    return {eax, emu_read_u32(*session, popped)};
  }

  // For calls expected to fail: the Result is dropped and the failure's message is what the test
  // compares.
  std::string error(FleshGuestSlot slot, std::uint32_t object, const std::vector<std::uint32_t> &words = {}) {
    return testing::failure_text([&] { call(slot, object, words); });
  }

  // Gives the guest address of a zero-terminated copy. Every use makes a new block, so two equal
  // texts have different addresses.
  std::uint32_t text(const std::string &t) {
    std::vector<std::uint8_t> bytes(t.begin(), t.end());
    bytes.push_back(0);
    return emu_heap_alloc(*session, bytes);
  }
  // No terminator is added, so the caller must include one where the guest expects it.
  std::uint32_t bytes(const std::vector<std::uint8_t> &b) { return emu_heap_alloc(*session, b); }
  // A double takes eight bytes of a 32-bit argument list, so it goes in as two words in memory
  // order. The copy keeps the host's byte order, low half first on a little-endian host.
  static void double_words(double d, std::vector<std::uint32_t> &words) {
    std::uint32_t w[2];
    std::memcpy(w, &d, 8);
    words.push_back(w[0]);
    words.push_back(w[1]);
  }

  // A string object holding `value`, made by the guest's own constructor.
  std::uint32_t string(const std::string &value) {
    // Storage comes first because a constructor only fills in the object it is given; this also
    // makes a guest call, so it adds to the import counts.
    const std::uint32_t object = emu_heap_alloc(*session, kGuestStringSize);
    call(kSlot_string_from_text, object, {text(value)});
    return object;
  }
  // Goes by the length stored in the object, so zeros inside the text survive, as the "a\0b" case
  // needs; cstr is for plain zero-terminated text.
  std::string read(std::uint32_t object) { return gstr_read(*session, object); }
  std::string cstr(std::uint32_t address) { return emu_read_cstr(*session, address); }

  std::unique_ptr<EmuSession> session;
};

TEST_F(FleshImports, ConstructorsMakeHeapStringsWithAtLeastSixteenCharacters) {
  const std::uint32_t object = emu_heap_alloc(*session, kGuestStringSize);
  const Result r = call(kSlot_string_from_text, object, {text("abc")});
  EXPECT_EQ(r.eax, object);
  EXPECT_EQ(r.popped, 4u);
  // In the string object the word at 4 is the address of the characters, the one at 20 the length
  // and the one at 24 the capacity. Three characters still give a capacity of 16, whose block
  // needs 17 bytes with the terminator.
  EXPECT_EQ(emu_read_u32(*session, object + 20), 3u);
  EXPECT_EQ(emu_read_u32(*session, object + 24), 16u);
  const std::uint32_t block = emu_read_u32(*session, object + 4);
  EXPECT_EQ(emu_read_bytes(*session, block, 4), (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  // The next block starts at least 17 bytes on.
  EXPECT_GE(emu_heap_alloc(*session, 1), block + 17);
  // Twenty characters exceed the minimum of 16, so the capacity becomes the length itself, and the
  // terminating zero lies at block + 20.
  const std::uint32_t longer = string("abcdefghijklmnopqrst");
  EXPECT_EQ(emu_read_u32(*session, longer + 24), 20u);
  EXPECT_EQ(read(longer), "abcdefghijklmnopqrst");
  EXPECT_EQ(emu_read_bytes(*session, emu_read_u32(*session, longer + 4) + 20, 1), std::vector<std::uint8_t>{0});

  struct Case {
    const char *what;
    FleshGuestSlot slot;
    std::vector<std::uint32_t> words;
    std::string value;
    std::uint32_t popped;
  };
  // Methods remove their own arguments, four bytes a word: none for the default constructor, 8 for
  // two words. In the repeated case only the low byte of 0x178 counts, 0x78, which is 'x'.
  const Case cases[] = {
      {"empty", kSlot_string_default, {}, "", 0},
      {"bytes", kSlot_string_from_bytes, {text("hello"), 3}, "hel", 8},
      {"bytes with a zero", kSlot_string_from_bytes, {bytes({'a', 0, 'b'}), 3}, std::string("a\0b", 3), 8},
      {"repeated", kSlot_string_repeated, {3, 0x178}, "xxx", 8},
      {"copy", kSlot_string_copy, {string("copied")}, "copied", 4},
  };
  for (const Case &c : cases) {
    const std::uint32_t made = emu_heap_alloc(*session, kGuestStringSize);
    const Result result = call(c.slot, made, c.words);
    EXPECT_EQ(result.eax, made) << c.what;
    EXPECT_EQ(result.popped, c.popped) << c.what;
    EXPECT_EQ(read(made), c.value) << c.what;
    // Even the empty string reports 16, so it too is in the form whose characters lie in a
    // separate block.
    EXPECT_EQ(emu_read_u32(*session, made + 24), 16u) << c.what;
  }
  const Result destroyed = call(kSlot_string_destroy, object);
  EXPECT_EQ(destroyed.eax, 0u);
  EXPECT_EQ(read(object), "abc") << "nothing is released";
}

TEST_F(FleshImports, InlineCharactersAreReadBelowCapacitySixteen) {
  // Capacity 15: the characters lie in the object; 16: at the address there.
  const std::uint32_t inline_object = bytes({0, 0, 0, 0, 'h', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 2, 0, 0, 0, 15, 0, 0, 0});
  // The words at 20 and 24 hold length 2 and capacity 15, so c_str must answer with an address
  // inside the object, object + 4, and not take the bytes "hi" for an address.
  EXPECT_EQ(call(kSlot_size, inline_object).eax, 2u);
  EXPECT_EQ(call(kSlot_c_str, inline_object).eax, inline_object + 4);
  const std::uint32_t copy = emu_heap_alloc(*session, kGuestStringSize);
  call(kSlot_string_copy, copy, {inline_object});
  EXPECT_EQ(read(copy), "hi");
  const std::uint32_t block = text("there");
  // Built by hand: address at 4, length 5, capacity 16. Setting one byte is enough for the
  // little-endian numbers. The block really holds only the six bytes of "there", so this object is
  // fit for reading, not for calls that write up to its capacity.
  std::vector<std::uint8_t> heap_object(28, 0);
  std::memcpy(heap_object.data() + 4, &block, 4);
  heap_object[20] = 5;
  heap_object[24] = 16;
  const std::uint32_t object = bytes(heap_object);
  EXPECT_EQ(call(kSlot_c_str, object).eax, block);
  // Indexing gives the address of the character, not its value, so the guest can read or write
  // through it.
  EXPECT_EQ(call(kSlot_index, object, {3}).eax, block + 3);
  EXPECT_EQ(call(kSlot_index_const, inline_object, {1}).popped, 4u);
  EXPECT_EQ(read(object), "there");
}

TEST_F(FleshImports, AssignmentAppendingErasingAndResizing) {
  struct Case {
    const char *what;
    FleshGuestSlot slot;
    std::string start;
    std::vector<std::uint32_t> words;  // filled per case below
    std::string value;
    std::uint32_t eax_is_this;  // 1: EAX is the object, 0: EAX is 0
    std::uint32_t popped;
  };
  // Positions and counts are clipped: from "hello", start 4 with count 100 gives "o", and start 9
  // gives an empty text, not a failure. Erasing 2 from 1 in "abcd" leaves "ad". The appended
  // 0x1021 is cut to its low byte 0x21, '!'. Resizing longer fills with zeros, and since resize
  // returns nothing, EAX is 0.
  std::vector<Case> cases = {
      {"= text", kSlot_assign_text_operator, "abc", {text("xy")}, "xy", 1, 4},
      {"= string", kSlot_assign_string_operator, "abc", {string("uvw")}, "uvw", 1, 4},
      {"assign text", kSlot_assign_text, "abc", {text("q")}, "q", 1, 4},
      {"assign part", kSlot_assign_part, "abc", {string("hello"), 1, 3}, "ell", 1, 12},
      {"assign part past the end", kSlot_assign_part, "abc", {string("hello"), 4, 100}, "o", 1, 12},
      {"assign part from beyond", kSlot_assign_part, "abc", {string("hello"), 9, 1}, "", 1, 12},
      {"+= text", kSlot_append_text_operator, "abc", {text("de")}, "abcde", 1, 4},
      {"+= string", kSlot_append_string_operator, "abc", {string("fg")}, "abcfg", 1, 4},
      {"+= char", kSlot_append_char_operator, "abc", {0x1021}, "abc!", 1, 4},
      {"append repeated", kSlot_append_repeated, "ab", {2, 'z'}, "abzz", 1, 8},
      {"erase to the end", kSlot_erase, "abc", {1, kNpos}, "a", 1, 8},
      {"erase in the middle", kSlot_erase, "abcd", {1, 2}, "ad", 1, 8},
      {"erase beyond", kSlot_erase, "abc", {5, 1}, "abc", 1, 8},
      {"resize longer", kSlot_resize, "abc", {5}, std::string("abc\0\0", 5), 0, 4},
      {"resize shorter", kSlot_resize, "abc", {1}, "a", 0, 4},
  };
  for (const Case &c : cases) {
    // A new object for each case, as these calls change it in place.
    const std::uint32_t object = string(c.start);
    const Result r = call(c.slot, object, c.words);
    EXPECT_EQ(read(object), c.value) << c.what;
    EXPECT_EQ(r.eax, c.eax_is_this ? object : 0u) << c.what;
    EXPECT_EQ(r.popped, c.popped) << c.what;
  }
  const std::uint32_t source = string("abc");
  const std::uint32_t result = emu_heap_alloc(*session, kGuestStringSize);
  // A string returned by value is written to an address the caller passes as a hidden first word.
  // That makes three words, hence 12 bytes popped, and EAX is the result, not the source.
  const Result r = call(kSlot_substr, source, {result, 1, 100});
  EXPECT_EQ(r.eax, result);
  EXPECT_EQ(r.popped, 12u);
  EXPECT_EQ(read(result), "bc");
  EXPECT_EQ(read(source), "abc");
}

TEST_F(FleshImports, SearchesGiveIndexesOrNpos) {
  struct Case {
    const char *what;
    FleshGuestSlot slot;
    std::string haystack;
    std::vector<std::uint32_t> words;
    std::uint32_t index;
    std::uint32_t popped;
  };
  // The words are the needle, the start and, in the bytes forms, how much of the needle counts:
  // "cax" with count 2 searches for "ca", found at 2 in "abcabc". An empty needle matches at the
  // start, even at the end of the text. Backward searches begin at the start given: 'l' in "hello"
  // is at 3 from the end but at 2 from 2. An empty haystack has no last character to begin from,
  // so it must give npos.
  const std::vector<Case> cases = {
      {"find text", kSlot_find_text, "hello", {text("lo"), 0}, 3, 8},
      {"find from past the end", kSlot_find_text, "hello", {text("l"), 9}, kNpos, 8},
      {"find an empty needle", kSlot_find_text, "abc", {text(""), 2}, 2, 8},
      {"find an empty needle at the end", kSlot_find_text, "abc", {text(""), 3}, 3, 8},
      {"find counted bytes", kSlot_find_bytes, "abcabc", {text("cax"), 1, 2}, 2, 12},
      {"find a longer needle", kSlot_find_text, "ab", {text("abc"), 0}, kNpos, 8},
      {"rfind a byte from npos", kSlot_rfind_char, "hello", {'l', kNpos}, 3, 8},
      {"rfind a byte before", kSlot_rfind_char, "hello", {'l', 2}, 2, 8},
      {"rfind bytes", kSlot_rfind_bytes, "abcabc", {text("bc"), kNpos, 2}, 4, 12},
      {"rfind into a short text", kSlot_rfind_bytes, "ab", {text("abc"), kNpos, 3}, kNpos, 12},
      {"first of", kSlot_find_first_of_bytes, "hello", {text("ol"), 0, 2}, 2, 12},
      {"first of a byte", kSlot_find_first_of_char, "hello", {'o', 1}, 4, 8},
      {"first of from the end", kSlot_find_first_of_bytes, "hello", {text("h"), 5, 1}, kNpos, 12},
      {"first not of", kSlot_find_first_not_of_bytes, "  x", {text(" "), 0, 1}, 2, 12},
      {"first not of nothing", kSlot_find_first_not_of_bytes, "ab", {text(""), 1, 0}, 1, 12},
      {"last of", kSlot_find_last_of_bytes, "hello", {text("lh"), kNpos, 2}, 3, 12},
      {"last of from 1", kSlot_find_last_of_bytes, "hello", {text("lh"), 1, 2}, 0, 12},
      {"last of in nothing", kSlot_find_last_of_bytes, "", {text("a"), kNpos, 1}, kNpos, 12},
  };
  for (const Case &c : cases) {
    const Result r = call(c.slot, string(c.haystack), c.words);
    EXPECT_EQ(r.eax, c.index) << c.what;
    EXPECT_EQ(r.popped, c.popped) << c.what;
  }
}

TEST_F(FleshImports, SizesAndComparisons) {
  const std::uint32_t abc = string("abc");
  EXPECT_EQ(call(kSlot_max_size, abc).eax, 0x7FFFFFFEu);
  EXPECT_EQ(call(kSlot_size, abc).eax, 3u);
  EXPECT_EQ(cstr(call(kSlot_c_str, abc).eax), "abc");
  struct Case {
    const char *what;
    FleshGuestSlot slot;
    std::uint32_t left, right;
    std::uint32_t eax;
  };
  // Several cases share these objects, so a comparison that changed its operands would upset later
  // rows.
  const std::uint32_t abd = string("abd"), ab = string("ab");
  // The results are exactly 1, -1 or 0, not just a sign. "ab" is a prefix of "abc", so its shorter
  // length makes it less. In the text forms one operand is a bare character address and the other
  // a string object, so their order must fit the slot.
  const std::vector<Case> cases = {
      {"compare greater", kSlot_compare, abd, abc, 1},
      {"compare less", kSlot_compare, ab, abc, kNpos},
      {"compare equal", kSlot_compare, abc, string("abc"), 0},
      {"less by length", kSlot_less, ab, abc, 1},
      {"not less", kSlot_less, abd, abc, 0},
      {"equal objects", kSlot_equal, abc, string("abc"), 1},
      {"equal to a text", kSlot_equal_text_right, abc, text("abc"), 1},
      {"a text equal", kSlot_equal_text_left, text("abd"), abd, 1},
      {"a text unequal", kSlot_equal_text_left, text("ab"), abd, 0},
      {"unequal", kSlot_unequal, abc, abd, 1},
      {"not unequal", kSlot_unequal, abc, string("abc"), 0},
  };
  for (const Case &c : cases) {
    // compare is a method (object in ECX, one word); the operators are free
    // functions of two words that the caller removes.
    const bool method = c.slot == kSlot_compare;
    const Result r = method ? call(c.slot, c.left, {c.right}) : call(c.slot, 0, {c.left, c.right});
    EXPECT_EQ(r.eax, c.eax) << c.what;
    EXPECT_EQ(r.popped, method ? 4u : 0u) << c.what;
  }
}

TEST_F(FleshImports, NamesNobodyAnswersStopTheCall) {
  const std::uint32_t abc = string("abc");
  // One session takes all four calls, so a stopped call must leave it fit to run the next.
  for (const FleshGuestSlot slot : {kSlot_insert, kSlot_compare_text_at, kSlot_exit, kSlot_strchr}) {
    const std::string message = error(slot, abc, {0, text("x")});
    // Searching backward from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(message.rfind("OEM flesh called an unhandled import: ", 0), 0u) << message;
  }
  EXPECT_EQ(error(kSlot_insert, abc, {0, text("x")}),
            "OEM flesh called an unhandled import: "
            "?insert@?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@QAEAAV12@IPBD@Z");
  EXPECT_EQ(error(kSlot_exit, 0, {1}), "OEM flesh called an unhandled import: exit");
}

TEST_F(FleshImports, TimeAndTheProcessAreFixed) {
  // A null address asks for the return value alone; with a cell, the same number is stored there
  // as well. The caller removes the arguments of these C functions, so nothing is popped.
  const Result time_only = call(kSlot_time, 0, {0});
  EXPECT_EQ(time_only.eax, 1100000000u);
  EXPECT_EQ(time_only.popped, 0u);
  const std::uint32_t cell = emu_heap_alloc(*session, 4);
  EXPECT_EQ(call(kSlot_time, 0, {cell}).eax, 1100000000u);
  EXPECT_EQ(emu_read_u32(*session, cell), 1100000000u);
  // Both calls must give the same text, whether passed the cell or a null address, but in separate
  // blocks, so a later call does not overwrite a text the guest still holds.
  const std::uint32_t first = call(kSlot_ctime, 0, {cell}).eax, second = call(kSlot_ctime, 0, {0}).eax;
  EXPECT_NE(first, second);
  EXPECT_EQ(cstr(first), "Thu Nov 09 11:06:40 2004\n");
  EXPECT_EQ(cstr(second), "Thu Nov 09 11:06:40 2004\n");
  EXPECT_EQ(call(kSlot_getpid, 0).eax, 4242u);
  // Returning the function passed in is how these registrations report success; null would mean
  // failure.
  EXPECT_EQ(call(kSlot_onexit, 0, {0x1234}).eax, 0x1234u);
  EXPECT_EQ(call(kSlot_dllonexit, 0, {0x5678, 1, 2}).eax, 0x5678u);
  EXPECT_EQ(call(kSlot_delete_array, 0, {0x9999}).eax, 0u);
  // The cast hands back the object address unchanged, even though the source and target type words
  // differ.
  EXPECT_EQ(call(kSlot_dynamic_cast, 0, {0xABCD, 0, 1, 2, 0}).eax, 0xABCDu);
}

TEST_F(FleshImports, TextFunctions) {
  struct ItoaCase {
    std::uint32_t value, radix;
    std::string text;
  };
  // Radix 16 treats the word as unsigned with lowercase digits, so all ones is "ffffffff"; radix
  // 10 treats it as signed and gives "-1".
  for (const ItoaCase &c : {ItoaCase{kNpos, 16, "ffffffff"}, ItoaCase{255, 2, "255"}, ItoaCase{kNpos, 10, "-1"},
                            ItoaCase{0, 16, "0"}, ItoaCase{0x1A2b, 16, "1a2b"}}) {
    const std::uint32_t buffer = emu_heap_alloc(*session, 16);
    EXPECT_EQ(call(kSlot_itoa, 0, {c.value, buffer, c.radix}).eax, buffer);
    EXPECT_EQ(cstr(buffer), c.text) << c.value << " " << c.radix;
  }
  struct CopyCase {
    std::string source;
    std::uint32_t n;
    std::vector<std::uint8_t> written;  // the first n + 1 bytes after the copy
  };
  // A short source is padded with zeros up to n; one of n characters or more gets no terminator,
  // so "abcdef" with 3 writes just "abc". The byte after n must still be 0x55, which shows that
  // nothing was written past it.
  for (const CopyCase &c : {CopyCase{"ab", 4, {'a', 'b', 0, 0, 0x55}}, CopyCase{"abcdef", 3, {'a', 'b', 'c', 0x55}}}) {
    const std::uint32_t buffer = bytes(std::vector<std::uint8_t>(8, 0x55));
    EXPECT_EQ(call(kSlot_strncpy, 0, {buffer, text(c.source), c.n}).eax, buffer);
    EXPECT_EQ(emu_read_bytes(*session, buffer, c.n + 1), c.written) << c.source;
  }
  // Case is ignored, and the answer is exactly -1, 0 or 1. "abc" is greater than "AB" because it
  // goes on after the equal part.
  EXPECT_EQ(call(kSlot_stricmp, 0, {text("ABC"), text("abd")}).eax, kNpos);
  EXPECT_EQ(call(kSlot_stricmp, 0, {text("ABC"), text("abc")}).eax, 0u);
  EXPECT_EQ(call(kSlot_stricmp, 0, {text("abc"), text("AB")}).eax, 1u);
  EXPECT_EQ(call(kSlot_strncmp, 0, {text("abcd"), text("abce"), 3}).eax, 0u);
}

TEST_F(FleshImports, FormattedPrinting) {
  const std::uint32_t out = emu_heap_alloc(*session, 64);
  std::vector<std::uint32_t> words = {out, text("%5.2f|%-4d|%03d|%x|%s")};
  // The double must come straight after the format: %5.2f takes eight bytes, and the 7 for %-4d is
  // read right behind them.
  double_words(3.14159, words);
  for (const std::uint32_t w : {7u, static_cast<std::uint32_t>(-5), 255u, text("ok")}) words.push_back(w);
  const Result r = call(kSlot_sprintf, 0, words);
  // The count leaves out the terminator: 5 + 4 + 3 + 2 + 2 characters and four bars make 20.
  EXPECT_EQ(r.eax, 20u);
  EXPECT_EQ(r.popped, 0u);
  EXPECT_EQ(cstr(out), " 3.14|7   |-05|ff|ok");
  std::vector<std::uint32_t> g = {out, text("%g")};
  double_words(0.1, g);
  EXPECT_EQ(call(kSlot_sprintf, 0, g).eax, 3u);
  EXPECT_EQ(cstr(out), "0.1");
  // The # flag is not supported: it is taken as an unknown conversion and printed as "?", after
  // which the x is ordinary text and 255 goes unread.
  EXPECT_EQ(call(kSlot_sprintf, 0, {out, text("%#x"), 255}).eax, 2u);
  EXPECT_EQ(cstr(out), "?x");
  // The list form reads its arguments from the address given.
  std::vector<std::uint8_t> list(8);
  const std::uint32_t a = 42, t = text("z");
  std::memcpy(list.data(), &a, 4);
  std::memcpy(list.data() + 4, &t, 4);
  // Here the third word is the address of the packed arguments, not the first argument, so the
  // list must be complete before it is copied to the guest.
  EXPECT_EQ(call(kSlot_vsprintf, 0, {out, text("[%d %s]"), bytes(list)}).eax, 6u);
  EXPECT_EQ(cstr(out), "[42 z]");
}

TEST_F(FleshImports, ExceptionsAndTypeNames) {
  const std::uint32_t message = text("bad thing");
  // The constructor takes a reference to a text pointer, so it needs the address of a cell holding
  // the message's address, written below in little-endian order.
  const std::uint32_t holder = bytes({0, 0, 0, 0});
  emu_write_bytes(*session, holder,
                  std::vector<std::uint8_t>{static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
                                            static_cast<std::uint8_t>(message >> 16),
                                            static_cast<std::uint8_t>(message >> 24)});
  // The 0x77 fill shows which words a constructor writes: the text address at 4 and a zero at 8,
  // while the word at 0 must keep its fill.
  const std::uint32_t e = bytes(std::vector<std::uint8_t>(12, 0x77));
  Result r = call(kSlot_exception_from_text, e, {holder});
  EXPECT_EQ(r.eax, e);
  EXPECT_EQ(r.popped, 4u);
  // The same address, so the exception refers to the caller's text and has no copy of its own.
  EXPECT_EQ(emu_read_u32(*session, e + 4), message);
  EXPECT_EQ(emu_read_u32(*session, e + 8), 0u);
  EXPECT_EQ(emu_read_u32(*session, e), 0x77777777u) << "the table pointer is not touched";
  EXPECT_EQ(cstr(call(kSlot_exception_what, e).eax), "bad thing");
  const std::uint32_t copy = bytes(std::vector<std::uint8_t>(12, 0x77));
  EXPECT_EQ(call(kSlot_exception_copy, copy, {e}).popped, 4u);
  EXPECT_EQ(emu_read_u32(*session, copy + 4), message);
  const std::uint32_t plain = bytes(std::vector<std::uint8_t>(12, 0x77));
  r = call(kSlot_exception_default, plain);
  EXPECT_EQ(r.eax, plain);
  EXPECT_EQ(r.popped, 0u);
  EXPECT_EQ(emu_read_u32(*session, plain + 4), 0u);
  EXPECT_EQ(emu_read_u32(*session, plain + 8), 0u);
  EXPECT_EQ(call(kSlot_exception_destroy, plain).eax, 0u);

  // The type record has two words ahead of its decorated name. The second serves as a cache: after
  // the first call it holds the address of the readable name.
  std::vector<std::uint8_t> info(8, 0);
  const std::string decorated = ".?AVOrvFleshDPI@@";
  info.insert(info.end(), decorated.begin(), decorated.end());
  info.push_back(0);
  const std::uint32_t type = bytes(info);
  const std::uint32_t name = call(kSlot_type_info_name, type).eax;
  EXPECT_EQ(cstr(name), "class OrvFleshDPI");
  EXPECT_EQ(emu_read_u32(*session, type + 4), name);
  // A second call allocates nothing beyond what any call of the test
  // library allocates for its words.
  // (a block of 16 bytes leaves the heap top aligned before each measure).
  const std::uint32_t empty = string("");
  emu_heap_alloc(*session, 16);
  std::uint32_t top = session->heap_top;
  // This call passes no words, just like the name lookup measured next, so both cost the same in
  // the helper; any difference would come from the lookup making its name again.
  call(kSlot_size, empty);
  const std::uint32_t plainCall = session->heap_top - top;
  emu_heap_alloc(*session, 16);
  top = session->heap_top;
  EXPECT_EQ(call(kSlot_type_info_name, type).eax, name);
  EXPECT_EQ(session->heap_top - top, plainCall);
}

TEST_F(FleshImports, CriticalSectionsPopTheirArgumentAndCallsAreCounted) {
  for (const FleshGuestSlot slot : {kSlot_initialize_critical_section, kSlot_enter_critical_section,
                                    kSlot_leave_critical_section, kSlot_delete_critical_section}) {
    // Unlike the C functions, these remove their own single argument, hence 4 popped bytes with no
    // object involved.
    const Result r = call(slot, 0, {0x4000});
    EXPECT_EQ(r.eax, 0u);
    EXPECT_EQ(r.popped, 4u);
  }
  call(kSlot_enter_critical_section, 0, {0x4000});
  // EnterCriticalSection ran once in the loop and once after it, so 2. A name that was never
  // called has no entry at all, which is why time is checked with count and not with at.
  const auto &counts = session->data<FleshSessionData>().import_calls;
  EXPECT_EQ(counts.at("EnterCriticalSection"), 2u);
  EXPECT_EQ(counts.at("DeleteCriticalSection"), 1u);
  EXPECT_EQ(counts.count("time"), 0u);
}

TEST(EmuFormat, ConversionsFlagsWidthsAndPrecisions) {
  // The import table stays empty because emu_format is called directly on the host; the session is
  // needed only for the guest memory that holds the arguments.
  auto session = emu_context_new(KORVEL_FLESH_TEST_GUEST_DLL, std::make_unique<FleshSessionData>(), {});
  struct Case {
    const char *format;
    std::vector<std::uint8_t> arguments;
    std::string text;
  };
  const auto word = [](std::uint32_t w) {
    std::vector<std::uint8_t> b(4);
    std::memcpy(b.data(), &w, 4);
    return b;
  };
  const auto real = [](double d) {
    std::vector<std::uint8_t> b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
  };
  const std::uint32_t abc = emu_heap_alloc(*session, std::vector<std::uint8_t>{'a', 'b', 'c', 0});
  // These rows pin down a format of its own, so the host's printf cannot replace it: exponents
  // have no plus sign or padding ("1.23e3"), and %g writes 1e21 out in full. Zeros go between sign
  // and digits, but a text is padded with spaces even with the 0 flag. Plus and space flags change
  // nothing. A width applies to a percent sign too, an unknown conversion gives "?", and one cut
  // off by the end of the format gives nothing.
  const std::vector<Case> cases = {
      {"%.2e", real(1234.5), "1.23e3"},
      {"%e", real(-0.00012345), "-1.234500e-4"},
      {"%.0e", real(5.0), "5.e0"},
      {"%f", real(2.5), "2.500000"},
      {"%08.3f", real(-3.14159), "-003.142"},
      {"%g", real(1e21), "1000000000000000000000"},
      {"%g", real(-2.5), "-2.5"},
      {"%05d", word(static_cast<std::uint32_t>(-42)), "-0042"},
      {"%+ d", word(7), "7"},
      {"%i|%u", [&] { auto b = word(static_cast<std::uint32_t>(-1)); auto c = word(static_cast<std::uint32_t>(-1)); b.insert(b.end(), c.begin(), c.end()); return b; }(), "-1|4294967295"},
      {"%X", word(0xBEEF), "BEEF"},
      {"%c%c", [&] { auto b = word('o'); auto c = word(0x14B); b.insert(b.end(), c.begin(), c.end()); return b; }(), "oK"},
      {"%-5s|", word(abc), "abc  |"},
      {"%5s|", word(abc), "  abc|"},
      {"%05s|", word(abc), "  abc|"},
      {"%.1s", word(abc), "a"},
      {"%hd %ld %Id", [&] { auto b = word(1); auto c = word(2); auto d = word(3); b.insert(b.end(), c.begin(), c.end()); b.insert(b.end(), d.begin(), d.end()); return b; }(), "1 2 3"},
      {"100%%", {}, "100%"},
      {"%3%", {}, "  %"},
      {"%q", {}, "?"},
      {"cut %", {}, "cut "},
      {"cut %5.", {}, "cut "},
  };
  for (const Case &c : cases) {
    // Rows without arguments still need an address to pass, so at least one byte is allocated.
    const std::uint32_t arguments = emu_heap_alloc(*session, std::max<std::uint32_t>(static_cast<std::uint32_t>(c.arguments.size()), 1), c.arguments);
    EXPECT_EQ(emu_format(*session, c.format, arguments), c.text) << c.format;
  }
}

TEST(TypeNames, DecoratedNamesBecomeReadable) {
  // The V and U forms give class and struct, and the closing @@ is dropped, but nested names keep
  // their order and their @. Codes that are not known, such as .Q, and names without the leading
  // dot come back unchanged.
  const std::pair<const char *, const char *> cases[] = {
      {".?AVOrvFleshDPI@@", "class OrvFleshDPI"},
      {".?AUSbaParams@@", "struct SbaParams"},
      {".?AVInner@Outer@@", "class Inner@Outer"},
      {".H", "int"},
      {".C", "signed char"},
      {".N", "double"},
      {"._N", "bool"},
      {"._K", "unsigned __int64"},
      {".Q", ".Q"},
      {"plain", "plain"},
  };
  for (const auto &[decorated, readable] : cases) EXPECT_EQ(type_name_undecorate(decorated), readable) << decorated;
}

}  // namespace flesh_imports_test
}  // namespace korvel
