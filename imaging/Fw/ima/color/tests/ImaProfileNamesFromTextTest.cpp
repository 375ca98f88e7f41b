// Profile names that a graph text gives open files: each way a text names a
// profile (an ICC transform's text form, "name" and "unicodeName" of the
// effect, "profileName<i>" of the combine aggregate) opens a name only
// inside the install folder, and refuses hostile ones.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaICCXForm.h"
#include "ImaSaveTransformVector.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"
#include "ImaTransformFactoryEntry.h"
#include "droskResourceFolder.h"
#include "getAttributeValue.h"
#include "temp_dir.h"

namespace ima_profile_names_from_text_test {

namespace fs = std::filesystem;

void writeSrgb(const fs::path &path) {
  fs::create_directories(path.parent_path());
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  ASSERT_TRUE(cmsSaveProfileToFile(profile, path.string().c_str()));
  cmsCloseProfile(profile);
}

// An install folder holding a profile, a profile beside it outside, and a
// link inside that leads to the outside one.
struct Installation {
  korvel::testing::TempDir dir;
  std::string install = (dir / "install").string();
  std::string inside = install + "\\profiles\\srgb.icc";
  std::string saved = droskResourceFolder();

  Installation() {
    writeSrgb(dir / "install" / "profiles" / "srgb.icc");
    writeSrgb(dir / "elsewhere" / "srgb.icc");
    fs::create_symlink(dir / "elsewhere" / "srgb.icc", dir / "install" / "profiles" / "link.icc");
    droskResourceFolder() = install;
  }
  ~Installation() { droskResourceFolder() = saved; }

  std::vector<std::string> hostileNames() const {
    return {(dir / "elsewhere" / "srgb.icc").string(),
            install + "\\..\\elsewhere\\srgb.icc",
            install + "\\profiles\\NUL",
            install + "\\profiles\\link.icc",
            install + "s\\profiles\\srgb.icc",
            "\\\\server\\share\\srgb.icc",
            "C:\\profiles\\srgb.icc"};
  }
};

// Reads `text` as an ICC transform's text form: whether it names a profile
// that was opened.
bool transformTextOpens(const std::string &name) {
  ImaICCXForm xform;
  std::istringstream in("ICCXForm[prof = \"" + name + "\", style = 1, type = 1]");
  readICCXForm(in, xform);
  EXPECT_FALSE(in.fail()) << name;
  return xform.isValid() && !xform.profileName.empty();
}

// Writes a transform of `shortName` with one attribute set, reads the text
// back: the reader's error text, empty when it read.
std::string graphTextError(const char *shortName, const std::function<void(ImaTransform &)> &set) {
  const DroskSmartPtr<ImaTransform> made = findTransformByShortName(shortName)->create();
  set(*made);
  ImaSaveTransformVector written{{made.get(), "0"}};
  std::ostringstream text;
  EXPECT_TRUE(made->writeHeader(written, text, "0: Transform ", 0));
  std::istringstream in(text.str());
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector list;
  try {
    EXPECT_FALSE(ImaTransform::readTransform(list, in).isNull());
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 13u) << error.getMessage();
    return error.getMessage();
  }
  return std::string();
}

const struct {
  const char *transform;
  const char *attribute;
  bool wide;
} kProfileAttributes[] = {
    {"ICC Effect", "unicodeName", true},
    {"ICC Effect", "name", false},
    {"ICCCombineAgg", "profileName0", true},
    {"ICCCombineAgg", "profileName3", true},
};

std::string attributeTextError(const char *transform, const char *attribute, bool wide, const std::string &name) {
  return graphTextError(transform, [&](ImaTransform &t) {
    if (wide)
      findSimpleAttribute<std::u16string>(&t, attribute)->value() = drosk_platform::wideFromNarrow(name);
    else
      findSimpleAttribute<std::string>(&t, attribute)->value() = name;
  });
}

TEST(ImaProfileNamesFromText, ATransformTextOpensOnlyProfilesInsideTheInstallFolder) {
  Installation installation;
  EXPECT_TRUE(transformTextOpens(installation.inside));
  for (const std::string &name : installation.hostileNames()) EXPECT_FALSE(transformTextOpens(name)) << name;
  droskResourceFolder().clear();
  EXPECT_FALSE(transformTextOpens(installation.inside)) << "no engine, no folder a text may name";
}

TEST(ImaProfileNamesFromText, ProfileAttributesOfAGraphTextStayInsideTheInstallFolder) {
  Installation installation;
  for (const auto &c : kProfileAttributes) {
    EXPECT_EQ(attributeTextError(c.transform, c.attribute, c.wide, installation.inside), "") << c.attribute;
    EXPECT_EQ(attributeTextError(c.transform, c.attribute, c.wide, ""), "") << "no name is no file";
    for (const std::string &name : installation.hostileNames()) {
      const std::string error = attributeTextError(c.transform, c.attribute, c.wide, name);
      EXPECT_NE(error.find(std::string("Exception on reading attribute ") + c.attribute +
                           ": the profile lies outside the install folder"),
                std::string::npos)
          << c.attribute << " " << name << ": " << error;
    }
  }
  droskResourceFolder().clear();
  EXPECT_NE(attributeTextError("ICC Effect", "unicodeName", true, installation.inside), "");
}

}  // namespace ima_profile_names_from_text_test
