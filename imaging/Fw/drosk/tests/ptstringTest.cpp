// Shared copy-on-write strings.
#include <gtest/gtest.h>

#include <string>

#include "ptstring.h"

namespace ptstring_test {

using pts = ptstring<char>;
constexpr pts::size_type npos = pts::npos;

// The expected sizes equal the characters plus 9 bytes, rounded up to a power of two: 7 + 9 fills
// 16 exactly, while 8 + 9 = 17 needs 32. The pairs stand on both sides of each step, so a change
// in the overhead shows up here.
TEST(ptstring, SizeClasses) {
  struct Case {
    std::uint64_t characters, bytes;
  };
  const Case cases[] = {{1, 16},    {7, 16},    {8, 32},     {23, 32},     {24, 64},      {55, 64},
                        {56, 128},  {2039, 2048}, {2040, 4096}, {4087, 4096}, {4088, 8192}};
  for (const Case &c : cases) EXPECT_EQ(pts::representationBytes(c.characters), c.bytes) << c.characters;
  EXPECT_EQ(pts("abcdefg").capacityBytes(), 16u);
  EXPECT_EQ(pts("abcdefgh").capacityBytes(), 32u);
}

// A null pointer with a length, a zero count and a repeated '\0' all end at the same shared
// representation as "". Its use count stays 0 while copies of it come and go, so code must not
// take 0 to mean that it can be freed.
TEST(ptstring, EmptyStringsShareOneRepresentationThatNeverChanges) {
  const pts a, b(nullptr, 5), c('x', 0), d('\0', 3), e("");
  for (const pts *s : {&b, &c, &d, &e}) {
    EXPECT_TRUE(s->sharesWith(a));
    EXPECT_TRUE(s->isEmptyRepresentation());
  }
  // Shrinking to nothing goes back to the shared representation instead of keeping an own block of
  // length 0.
  pts f("abc");
  f.resize(0);
  EXPECT_TRUE(f.isEmptyRepresentation());
  f.release();
  { pts g(a), h; h = a; }
  EXPECT_EQ(a.useCount(), 0);
  EXPECT_STREQ(a.c_str(), "");
}

// Copying only raises the use count. The first change through one holder gives that holder its own
// block and lowers the count of the old one, so the other holder's text stays as it was.
TEST(ptstring, CopiesShareAndAppendingToACopyUnshares) {
  pts first("abc");
  pts copy(first);
  EXPECT_TRUE(copy.sharesWith(first));
  EXPECT_EQ(first.useCount(), 2);
  copy += 'd';
  EXPECT_FALSE(copy.sharesWith(first));
  EXPECT_EQ(first.str(), "abc");
  EXPECT_EQ(copy.str(), "abcd");
  EXPECT_EQ(first.useCount(), 1);
}

// An unshared string grows in place while its length fits its size class, and moves to a new block
// only when it must.
TEST(ptstring, GrowthWithinASizeClassKeepsTheRepresentation) {
  pts s("abc");
  const void *before = s.representation();
  s.append("defg", 4);  // 7 characters: still 16 bytes
  EXPECT_EQ(s.representation(), before);
  s.append("h", 1);  // 8: the 32-byte class
  EXPECT_NE(s.representation(), before);
  EXPECT_EQ(s.str(), "abcdefgh");
}

// The source pointer lies inside the string's own block. Growing from 7 to 13 characters needs a
// larger block, so the old text must stay readable until it has been copied.
TEST(ptstring, AppendingTextFromItselfWorks) {
  pts s("abcdefg");
  s.append(s.c_str() + 1, 6);  // grows into the next size class meanwhile
  EXPECT_EQ(s.str(), "abcdefgbcdefg");
  // 26 characters no longer fit the 32-byte class, which holds 23, so source and target are the
  // same string while its block is replaced.
  s += s;
  EXPECT_EQ(s.str(), "abcdefgbcdefgabcdefgbcdefg");
  pts t("xyz");
  // Source and destination overlap by one character, which a plain forward memcpy does not allow.
  t.assign(t.c_str() + 1, 2);
  EXPECT_EQ(t.str(), "yz");
}

TEST(ptstring, Search) {
  const pts s("  ,abc,b");
  EXPECT_EQ(s.find_first_not_of(" ,"), 3u);
  EXPECT_EQ(s.find_first_not_of(""), 0u);
  // When every character is in the set the result is the length, not npos as with std::string, so
  // callers must compare with length().
  EXPECT_EQ(pts(" ,").find_first_not_of(" ,"), 2u);
  EXPECT_EQ(s.find_first_of("cb"), 4u);
  EXPECT_EQ(s.find_first_of(""), npos);
  EXPECT_EQ(s.rfind('b'), 7u);
  EXPECT_EQ(s.rfind('q'), npos);
  EXPECT_EQ(s.find("b"), 4u);
  EXPECT_EQ(s.find("zz"), npos);
  EXPECT_EQ(s.find(pts("b"), 5), 7u);
  // An empty needle is found at the start position itself, whereas a start past the end gives
  // npos.
  EXPECT_EQ(s.find(pts(), 5), 5u);
  EXPECT_EQ(s.find(pts("b"), 99), npos);
  EXPECT_EQ(s.find('b', 5), 7u);
  EXPECT_EQ(s.find('b', 8), npos);
  EXPECT_EQ(s.findLast('b'), s.rfind('b'));
}

TEST(ptstring, Comparison) {
  EXPECT_TRUE(pts("ab") == pts("ab"));
  EXPECT_TRUE(pts() == pts(""));
  EXPECT_TRUE(pts("ab") != pts("abc"));
  EXPECT_TRUE(pts("ab").equals("ab"));
  EXPECT_FALSE(pts("ab").equals("abc"));
  EXPECT_TRUE(pts("a").equals('a'));
  EXPECT_FALSE(pts("aa").equals('a'));
}

// A start at or past the end gives an empty string, where std::string throws for one past the end.
// A count that is too large is cut to what is left, and taking the whole string shares its
// representation instead of copying.
TEST(ptstring, Substrings) {
  const pts s("abc");
  EXPECT_TRUE(s.substr(3).empty());
  EXPECT_TRUE(s.substr(3, 1).empty());
  EXPECT_TRUE(s.substr(0).sharesWith(s));
  EXPECT_EQ(s.substr(1, 1).str(), "b");
  EXPECT_EQ(s.substr(9, 9).str(), "");
  EXPECT_EQ(pts(s, 1, npos).str(), "bc");
}

// With one side empty there is nothing to join, so the result shares the other side's
// representation. A null C string counts as empty, and += on an empty target shares in the same
// way.
TEST(ptstring, ConcatenationSharesAnEmptySidesPartner) {
  const pts a("ab"), empty;
  EXPECT_TRUE((a + empty).sharesWith(a));
  EXPECT_TRUE((empty + a).sharesWith(a));
  EXPECT_TRUE((a + static_cast<const char *>(nullptr)).sharesWith(a));
  EXPECT_EQ((a + "cd").str(), "abcd");
  EXPECT_EQ((a + 'z').str(), "abz");
  EXPECT_EQ((a + pts("x")).str(), "abx");
  pts target;
  target += a;
  EXPECT_TRUE(target.sharesWith(a));
  pts attached;
  attached.attach(a);
  EXPECT_TRUE(attached.sharesWith(a));
}

TEST(ptstring, InsertAndErase) {
  struct Case {
    const char *target, *inserted;
    pts::size_type position;
    const char *result;
  };
  // Position 3 in "abc" is the end, and inserting there changes nothing; so does inserting into an
  // empty target. Insert therefore cannot be used to append.
  const Case inserts[] = {{"abc", "XY", 0, "XYabc"}, {"abc", "XY", 2, "abXYc"},
                          {"abc", "XY", 3, "abc"},   {"abc", "", 1, "abc"},
                          {"", "XY", 0, ""}};
  for (const Case &c : inserts) {
    pts target(c.target);
    pts::insert(pts(c.inserted), target, c.position);
    EXPECT_EQ(target.str(), c.result) << c.target << " + " << c.inserted << " at " << c.position;
  }
  // The inserted text is the target itself, so it must be kept whole while the target is rebuilt:
  // a + abc + bc.
  pts self("abc");
  pts::insert(self, self, 1);
  EXPECT_EQ(self.str(), "aabcbc");

  struct Erase {
    pts::size_type position, count;
    const char *result;
  };
  const Erase erases[] = {{1, 1, "acdef"}, {1, 99, "a"}, {0, 6, ""}, {6, 1, "abcdef"}, {2, 0, "abcdef"}};
  for (const Erase &e : erases) {
    pts s("abcdef");
    // A second holder makes erase work on a shared representation: it must unshare before it moves
    // characters, or this copy would change too.
    const pts shared(s);
    s.erase(e.position, e.count);
    EXPECT_EQ(s.str(), e.result) << e.position << "," << e.count;
    EXPECT_EQ(shared.str(), "abcdef");
  }
}

TEST(ptstring, ResizeKeepsTheFirstCharacters) {
  pts s("abcdef");
  const pts shared(s);
  s.resize(3);
  EXPECT_EQ(s.str(), "abc");
  EXPECT_EQ(shared.str(), "abcdef");
  s.resize(5);
  EXPECT_EQ(s.length(), 5u);
  // Only the three kept characters are compared, because the test fixes no content for the two
  // that resize adds.
  EXPECT_EQ(std::string(s.c_str(), 3), "abc");
}

// Writing through uniqueData must not reach other holders, so the string is unshared before the
// pointer is handed out. An empty string is the exception: it returns the text that all empty
// strings share, so nothing may be written there.
TEST(ptstring, UniqueDataMakesTheRepresentationOwn) {
  pts s("abc");
  const pts shared(s);
  s.uniqueData()[0] = 'X';
  EXPECT_EQ(s.str(), "Xbc");
  EXPECT_EQ(shared.str(), "abc");
  pts empty;
  EXPECT_EQ(empty.uniqueData(), pts().c_str());
}

TEST(ptstring, ImpossibleRequestsThrowBareTexts) {
  // Catches only a bare const char *, so an exception of another type escapes and fails the test.
  // "(nothing)" tells a missing throw from a wrong text.
  const auto thrown = [](auto action) -> std::string {
    try {
      action();
    } catch (const char *text) {
      return text;
    }
    return "(nothing)";
  };
  EXPECT_EQ(thrown([] { pts s('x', npos); }), "Attempted to malloc npos bytes.");
  pts s("abc");
  // The source holds a single character, so the length has to be refused before the text is read,
  // and the string must be left as it was.
  EXPECT_EQ(thrown([&] { s.append("x", npos - 1); }), "String overflow");
  EXPECT_EQ(s.str(), "abc");
}

TEST(ptstring, Construction) {
  EXPECT_EQ(pts('q').str(), "q");
  EXPECT_EQ(pts('q', 3).str(), "qqq");
  // An explicit length keeps characters after an embedded '\0'; the constructors without one stop
  // there.
  EXPECT_EQ(pts("a\0b", 3).length(), 3u);
  EXPECT_EQ(pts(std::string("std")).str(), "std");
  EXPECT_EQ(pts("ab", 2, "cd", 2).str(), "abcd");
  EXPECT_EQ(pts(nullptr, 0, "cd", 2).str(), "cd");
  pts s;
  s = "text";
  EXPECT_EQ(s.str(), "text");
  s = static_cast<const char *>(nullptr);
  EXPECT_TRUE(s.isEmptyRepresentation());
  s = std::string("again");
  EXPECT_EQ(s.str(), "again");
}

}  // namespace ptstring_test
