// Readable type names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ImaCoreMisc.h"
#include "readableTypeName.h"
#include "simplifyTypeName.h"
#include "typeInfoName.h"

// A plain class of the global namespace, as the graph's classes are. Its
// name is its own: a test class named like a library class would clash
// with it in the linked library.
class ImaTypeNameProbe {
 public:
  virtual ~ImaTypeNameProbe() = default;
};
class ImaTypeNameProbeChild : public ImaTypeNameProbe {};

namespace readable_type_name_test {


TEST(simplifyTypeName, Rules) {
  struct Case {
    const char *raw, *readable;
  };
  const Case cases[] = {
      {"class ImaTransformGroup", "ImaTransformGroup"},
      {"struct ImaTileId", "ImaTileId"},
      {"enum ImaLayout", "ImaLayout"},
      {"class std::vector<int,class std::allocator<int> >", "vector<int,A >"},
      {"class std::map<int,int,struct std::less<int>,class std::allocator<struct std::pair<int const ,int> > >",
       "map<int,int,less<int>,A >"},
      // every allocator list, however deeply nested, becomes A
      {"std::vector<std::vector<int, std::allocator<int>>, std::allocator<std::vector<int, std::allocator<int>>>>",
       "vector<vector<int, A>, A>"},
      {"a<b<c>>>", "a<b<c> > >"},
      {"void (__cdecl*)(int)", "void (*)(int)"},
      {"ImaPadOpT<short>", "ImaPadOpT<short>"},
      // the standard library's inline namespaces go with "std::"
      {"std::__debug::vector<int, std::allocator<int> >", "vector<int, A >"},
      {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
       "basic_string<char, char_traits<char>, A >"},
      {"std::__debug::map<std::__cxx1998::list<int, std::allocator<int> >, int>", "map<list<int, A >, int>"},
      {"std::__8::set<int>", "set<int>"},
      // only as a whole qualifier
      {"Ima__debug::x", "Ima__debug::x"},
      {"allocator", "A"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(simplifiedTypeName(c.raw), c.readable) << c.raw;
}

TEST(simplifyTypeName, BufferFormIsCutToFit) {
  char buffer[8];
  EXPECT_STREQ(simplifyTypeName("a<b<c>>>", buffer, sizeof buffer), "a<b<c> ");
  EXPECT_STREQ(simplifyTypeName("class X", buffer, sizeof buffer), "X");
  EXPECT_STREQ(simplifyTypeName("class X", buffer, 1), "");
}

TEST(readableTypeName, MangledNamesAreDemangledFirst) {
  EXPECT_STREQ(readableTypeName("17ImaTransformGroup"), "ImaTransformGroup");
  EXPECT_STREQ(readableTypeName(typeid(std::vector<int>).name()), "vector<int, A >");
  EXPECT_STREQ(readableTypeName(typeid(std::vector<std::vector<int>>).name()), "vector<vector<int, A >, A >");
  EXPECT_STREQ(readableTypeName(typeid(std::map<int, int>).name()), "map<int, int, less<int>, A >");
  EXPECT_STREQ(readableTypeName(typeid(std::string).name()), "basic_string<char, char_traits<char>, A >");
  // Not a mangled name: simplified as it stands.
  EXPECT_STREQ(readableTypeName("class ImaTransformGroup"), "ImaTransformGroup");
}

TEST(readableTypeName, TextIsCachedForTheProcess) {
  const char *first = readableTypeName("12ImaTileCache");
  EXPECT_EQ(readableTypeName("12ImaTileCache"), first);
  EXPECT_STREQ(first, "ImaTileCache");
}

TEST(ImaCoreMisc, PlainClassComesOutAsItsBareName) {
  const ImaTypeNameProbe probe;
  const ImaTypeNameProbeChild child;
  const ImaTypeNameProbe &asBase = child;
  EXPECT_STREQ(ImaCoreMisc::className(typeid(probe)), "ImaTypeNameProbe");
  EXPECT_STREQ(ImaCoreMisc::className(typeid(asBase)), "ImaTypeNameProbeChild");
  EXPECT_STREQ(ImaCoreMisc::demangleTypeName(typeInfoName(typeid(probe))), "ImaTypeNameProbe");
}

}  // namespace readable_type_name_test
