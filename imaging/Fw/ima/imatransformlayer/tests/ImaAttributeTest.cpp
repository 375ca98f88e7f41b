// Attributes, their collections, text forms and change callbacks.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaAttributeBased.h"
#include "ImaAttributeChangedRegistration.h"
#include "ImaFilenameAttribute.h"
#include "ImaSimpleAttribute.h"
#include "ImaSinkMetadata.h"
#include "TransformTestKit.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "getTypedAttribute.h"
#include "setAttributeValue.h"

namespace ima_attribute_test {

using transform_test_kit::errorText;
using transform_test_kit::Probe;

// Makes a free-standing attribute, without an owner or callbacks.
template <class T>
DroskSmartPtr<ImaSimpleAttribute<T>> made(const std::string &name, const T &value) {
  return DroskSmartPtr<ImaSimpleAttribute<T>>(new ImaSimpleAttribute<T>(name, value));
}

// The text form of a value alone; the attribute's name plays no part in it.
template <class T>
std::string written(const T &value) {
  std::ostringstream text;
  made<T>("a", value)->writeValue(text);
  return text.str();
}

// The start value lets a test tell whether a failed read keeps the old value or clears it.
template <class T>
T readBack(const std::string &text, const T &start = T()) {
  auto attribute = made<T>("a", start);
  std::istringstream stream(text);
  attribute->readValue(stream);
  return attribute->getValue();
}

// The counter is shared by all attributes, so the exact differences hold only because nothing else
// is stamped in between: the clone takes start+1, setValue start+2 and valueChanged start+3.
TEST(ImaAttribute, StampsComeFromOneCounterAtMakingCopyingAndEveryChange) {
  auto first = made<int>("a", 1);
  const std::int32_t start = first->getTime();
  DroskSmartPtr<ImaAttribute> copy = first->clone(nullptr, nullptr);
  EXPECT_EQ(copy->getTime(), start + 1);
  first->setValue(2);
  EXPECT_EQ(first->getTime(), start + 2);
  // Writing through the reference goes unnoticed, so whoever uses it has to call valueChanged if
  // others are to learn of the change.
  first->value() = 3;
  EXPECT_EQ(first->getTime(), start + 2) << "write access stamps nothing";
  first->valueChanged();
  EXPECT_EQ(first->getTime(), start + 3);
}

TEST(ImaAttributeBased, NameRules) {
  struct Case {
    const char *name;
    bool legal;
  };
  // Two blanks in a row, an equals sign, a tab and a leading closing brace are refused. A single
  // blank, a brace further on and even the empty name are allowed.
  const Case cases[] = {{"one space", true}, {"a}b", true}, {"", true},        {"two  spaces", false},
                        {"a=b", false},      {"tab\there", false}, {"}lead", false}};
  for (const Case &c : cases) {
    ImaAttributeBased owner;
    if (c.legal) {
      EXPECT_TRUE(owner.addAttribute(made<int>(c.name, 0))) << c.name;
      continue;
    }
    try {
      owner.addAttribute(made<int>(c.name, 0));
      ADD_FAILURE() << c.name;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 24u);
      EXPECT_EQ(errorText(error), std::string("Illegal attribute name ") + c.name);
      EXPECT_STREQ(error.getFileName(), "ImaAttributeBased");
    }
    // The refusal comes before the attribute is stored, so the collection is still empty.
    EXPECT_EQ(owner.getAttributeCount(), 0u);
  }
}

TEST(ImaAttributeBased, RefusalsLeaveTheCollectionAsItWas) {
  ImaAttributeBased owner;
  auto a = made<int>("a", 1);
  auto b = made<double>("b", 2.0);
  EXPECT_TRUE(owner.addAttribute(a));
  EXPECT_TRUE(owner.addAttribute(b));
  // A name already taken and a null pointer are answered with false, while an illegal name throws.
  EXPECT_FALSE(owner.addAttribute(made<int>("a", 9)));
  EXPECT_FALSE(owner.addAttribute(DroskSmartPtr<ImaAttribute>()));
  ASSERT_EQ(owner.getAttributeCount(), 2u);
  EXPECT_EQ(owner.findAttribute("a").get(), a.get());
  // Indices follow the order of adding, and an index past the end gives null.
  EXPECT_EQ(owner.getAttributeByIndex(0).get(), a.get());
  EXPECT_EQ(owner.getAttributeByIndex(1).get(), b.get());
  EXPECT_TRUE(owner.getAttributeByIndex(2).isNull());
  EXPECT_EQ(owner.getAttributeName(DroskSmartPtr<ImaAttribute>(b)), "b");
  try {
    // An attribute that was never added has no name to report here. That is an error and not an
    // empty answer, since the empty name is legal.
    owner.getAttributeName(DroskSmartPtr<ImaAttribute>(made<int>("c", 0)));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(errorText(error), "Could not find attribute");
  }
  // A locked attribute cannot be removed, and the answer is the same false as for an unknown name.
  a->setLocked(true);
  EXPECT_FALSE(owner.removeAttribute("a"));
  EXPECT_FALSE(owner.removeAttribute("zz"));
  EXPECT_TRUE(owner.removeAttribute("b"));
  EXPECT_EQ(owner.getAttributeCount(), 1u);
  EXPECT_TRUE(owner.findAttribute("b").isNull());
}

// Asking for write access already throws, before a value could be assigned, because the attribute
// cannot see a later write through the reference.
TEST(ImaSimpleAttribute, LockedAttributesRefuseEveryWrite) {
  auto a = made<int>("locked one", 4);
  a->setLocked(true);
  std::istringstream text("7");
  const std::function<void()> writes[] = {[&] { a->setValue(5); }, [&] { a->readValue(text); },
                                          [&] { a->value() = 6; }};
  for (const auto &write : writes) {
    try {
      write();
      ADD_FAILURE();
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 21u);
      EXPECT_EQ(errorText(error), "locked one");
      EXPECT_STREQ(error.getFileName(), "ImaSimpleAttribute");
    }
  }
  EXPECT_EQ(a->getValue(), 4);
}

TEST(ImaSimpleAttribute, AssignFromTakesOnlyTheSameType) {
  auto i = made<int>("i", 1);
  auto j = made<int>("j", 8);
  auto d = made<double>("d", 2.5);
  // A different type is refused without conversion, and the value stays as it was.
  EXPECT_FALSE(i->assignFrom(*d));
  EXPECT_EQ(i->getValue(), 1);
  const std::int32_t before = i->getTime();
  // A successful assignment counts as a change and takes a new stamp.
  EXPECT_TRUE(i->assignFrom(*j));
  EXPECT_EQ(i->getValue(), 8);
  EXPECT_GT(i->getTime(), before);
  using List = std::list<ptstring<char>>;
  auto keys = made<List>("k", List{"x"});
  auto other = made<List>("l", List{"y", "z"});
  EXPECT_TRUE(keys->assignFrom(*other));
  EXPECT_EQ(keys->getValue().size(), 2u);
  EXPECT_FALSE(keys->assignFrom(*made<std::string>("s", "t")));
}

TEST(ImaSimpleAttribute, TextFormsAreWritten) {
  EXPECT_EQ(written(true), "1");
  // Truth values are written as digits, and the unsigned char below as a number and not as the
  // character with that code.
  EXPECT_EQ(written(false), "0");
  EXPECT_EQ(written<unsigned char>(200), "200");
  EXPECT_EQ(written(-12), "-12");
  EXPECT_EQ(written(2.5), "2.5");
  // Inner quotes are written without an escape, so such a text does not survive being read back:
  // the reader stops at the first closing quote.
  EXPECT_EQ(written(std::string("with \"inner")), "\"with \"inner\"");
  EXPECT_EQ(written(std::vector<int>{1, -2, 3}), "[1,-2,3]");
  EXPECT_EQ(written(std::vector<double>{}), "[]");
  EXPECT_EQ(written(std::vector<double>{0.5, 2}), "[0.5,2]");
  // Each 16-bit unit becomes four lower-case hex digits, padded with zeros, so the form itself
  // stays plain ASCII.
  EXPECT_EQ(written(std::u16string(u"AB")), "L\"0x0041,0x0042\"");
  EXPECT_EQ(written(std::u16string(u"\u00e9\uabcd")), "L\"0x00e9,0xabcd\"");
  EXPECT_EQ(written(std::u16string()), "L\"\"");
  using List = std::list<ptstring<char>>;
  EXPECT_EQ(written(List{"tiff_persist"}), "[\"tiff_persist\"]");
  EXPECT_EQ(written(List{"a", "b c"}), "[\"a\",\"b c\"]");
  EXPECT_EQ(written(List{}), "[]");
}

TEST(ImaSimpleAttribute, TextFormsAreRead) {
  EXPECT_EQ(readBack<bool>(" 1"), true);
  // Numbers too large for the type lose their upper bits: 300 & 255 is 44.
  EXPECT_EQ(readBack<unsigned char>("300"), static_cast<unsigned char>(300 & 0xff));
  // Leading blanks are skipped, a single quote may open the text, a double quote closes it, and
  // what follows is ignored.
  EXPECT_EQ(readBack<std::string>("  'text in quotes\" rest"), "text in quotes");
  // A quoted text is cut at 255 characters when read.
  EXPECT_EQ(readBack<std::string>("\"" + std::string(300, 'x') + "\"").size(), 255u);
  EXPECT_EQ(readBack<std::vector<int>>(" [4,5,6]"), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(readBack<std::vector<int>>("[]"), std::vector<int>{});
  // The start value 9 is gone as well: a list that cannot be read becomes empty and does not keep
  // its old contents.
  EXPECT_EQ(readBack<std::vector<int>>("4,5", {9}), std::vector<int>{}) << "no opening bracket";
  EXPECT_EQ(readBack<std::vector<double>>("[0.5,2]"), (std::vector<double>{0.5, 2}));
  EXPECT_EQ(readBack<std::u16string>("L\"0x0041,0x0042\""), u"AB");
  EXPECT_EQ(readBack<std::u16string>("L\"41, 42\""), u"AB") << "the 0x is optional, blanks before commas skip";
  EXPECT_EQ(readBack<std::u16string>("\"AB\""), u"AB");
  EXPECT_EQ(readBack<std::u16string>("L\"\""), u"");
  EXPECT_EQ(readBack<std::u16string>("x\"AB\"", u"keep"), u"") << "any other start leaves it empty";
  EXPECT_EQ(readBack<std::u16string>("L\"0x0041,zz", u"keep"), u"A") << "malformed: as far as it was read";
  using List = std::list<ptstring<char>>;
  // Blanks around the bracket, the items and the comma are skipped, but those inside quotes belong
  // to the item.
  const List read = readBack<List>(" [ \"a\" , \"b c\"]");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_STREQ(read.front().c_str(), "a");
  EXPECT_STREQ(read.back().c_str(), "b c");
  EXPECT_TRUE(readBack<List>("[]", List{"x"}).empty());
  EXPECT_TRUE(readBack<List>("\"a\"", List{"x"}).empty());
}

TEST(ImaSimpleAttribute, AReadNotifiesAlsoWhenItFails) {
  DroskSmartPtr<Probe> owner(new Probe());
  ImaSimpleAttribute<int> *a = declareAttribute<int>("n", 1, owner.get());
  // Brings the transform to its set-up state, so that the check below passes only if a notice has
  // undone it.
  owner->isStatusGood();
  std::istringstream bad("not a number");
  a->readValue(bad);
  EXPECT_FALSE(owner->isSetUp()) << "the change reached the transform";
}

// The copy must have attributes of its own in the same order. Shared ones would let a change in
// the copy alter the source.
TEST(ImaAttributeBased, CopiesCloneAttributesWithTheirCallbacksRebound) {
  DroskSmartPtr<Probe> source(new Probe());
  ImaSimpleAttribute<int> *n = declareAttribute<int>("n", 5, source.get());
  declareAttribute<std::string>("s", "text", source.get());
  declareAttribute<std::vector<double>>("v", {1.5}, source.get());
  n->setLocked(true);
  DroskSmartPtr<ImaTransform> copy = source->clone();
  ASSERT_EQ(copy->getAttributeCount(), 3u);
  const char *names[] = {"n", "s", "v"};
  for (std::size_t i = 0; i < 3; ++i) {
    DroskSmartPtr<ImaAttribute> copied = copy->getAttributeByIndex(i);
    EXPECT_EQ(copied->getName(), names[i]);
    EXPECT_NE(copied.get(), source->getAttributeByIndex(i).get());
    // Cloning stamps anew, so a copied attribute is younger than its source; the lock is not
    // carried over.
    EXPECT_GT(copied->getTime(), source->getAttributeByIndex(i)->getTime());
    EXPECT_FALSE(copied->isLocked());
  }
  EXPECT_EQ(getAttributeValue<int>(copy.get(), "n"), 5);
  EXPECT_EQ(getAttributeValue<std::string>(copy.get(), "s"), "text");
  // Both transforms are set up first, so the change shows which of them was notified.
  source->isStatusGood();
  copy->isStatusGood();
  setAttributeValue<int>(copy.get(), "n", 6);
  EXPECT_FALSE(copy->isSetUp()) << "the copy's callback reaches the copy";
  EXPECT_TRUE(source->isSetUp()) << "and not the source";
  EXPECT_EQ(n->getValue(), 5);
}

TEST(ImaSimpleAttribute, AnAttributeNobodyHoldsSurvivesItsNotices) {
  DroskSmartPtr<Probe> owner(new Probe());
  owner->isStatusGood();
  // This attribute lives on the stack with a reference count of 0. Handling its notice must not
  // bring the count up and back to 0 in a way that deletes it.
  ImaSimpleAttribute<int> loose("loose", 1);
  loose.addRegistration(new ImaAttributeChangedRegistration<ImaTransform>(owner.get(), &ImaTransform::notifyChanged));
  loose.setValue(2);
  EXPECT_EQ(loose.getValue(), 2);
  EXPECT_EQ(loose.refCount(), 0);
  EXPECT_FALSE(owner->isSetUp()) << "the notice arrived";
}

// The attribute is kept beyond its owner's life. The owner has to withdraw its registration when
// it goes, or the change at the end would call into a destroyed object.
TEST(ImaAttributeBased, AnAttributeOutlivingItsOwnerCallsNobody) {
  DroskSmartPtr<ImaAttribute> kept;
  {
    DroskSmartPtr<Probe> owner(new Probe());
    declareAttribute<int>("n", 1, owner.get());
    kept = owner->findAttribute("n");
    EXPECT_EQ(kept->registrationCount(), 1u);
  }
  EXPECT_EQ(kept->registrationCount(), 0u);
  static_cast<ImaSimpleAttribute<int> *>(kept.get())->setValue(2);
}

TEST(ImaTransformAttributes, MissingOrMistypedAttributesNameTheTransformClass) {
  DroskSmartPtr<Probe> owner(new Probe());
  declareAttribute<double>("gain", 1.0, owner.get());
  // The class name is asked of the object and the type names come from typeid, as their spelling
  // depends on the compiler.
  const std::string start = std::string("Transform class ") + owner->className() + " does not have an attribute named ";
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // An unknown name gives the short text. A known name with another type also tells the type asked
  // for and the type it has.
  const Case cases[] = {
      {[&] { getAttributeValue<int>(owner.get(), "none"); }, start + "none"},
      {[&] { getAttributeValue<int>(owner.get(), "gain"); },
       start + "gain of type " + typeid(int).name() + "\n     The attribute has type " + typeid(double).name()},
      {[&] { setAttributeValue<bool>(owner.get(), "none", true); }, start + "none"},
      {[&] {
         // The overload for float takes a non-const reference to a pointer to ImaTransform, so it
         // needs a named pointer of exactly that type.
         DroskSmartPtr<ImaTransform> held(owner);
         setAttributeValue(held, "gain", 2.0f);
       },
       start + "gain of type " + typeid(float).name() + "\n     The attribute has type " + typeid(double).name()},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 3u);
      EXPECT_EQ(errorText(error), c.text);
      EXPECT_STREQ(error.getFileName(), "ImaTransform");
    }
  }
  // The failed float write has not been converted and stored in the double.
  EXPECT_EQ(getAttributeValue<double>(owner.get(), "gain"), 1.0);
}

TEST(DeclareAttribute, ASecondDeclarationOfANameIsRefused) {
  DroskSmartPtr<Probe> owner(new Probe());
  declareAttribute<int>("n", 1, owner.get());
  // The name alone decides; a different type does not make a second attribute of that name
  // possible.
  EXPECT_THROW(declareAttribute<double>("n", 2.0, owner.get()), ImaError);
  EXPECT_EQ(owner->getAttributeCount(), 1u);
  EXPECT_EQ(getAttributeValue<int>(owner.get(), "n"), 1);
  ImaSimpleAttribute<bool> *flag = nullptr;
  // These getters answer null where getAttributeValue throws, both for a wrong type and for a
  // missing name.
  EXPECT_EQ(getBoolAttribute(flag, "n", owner.get()), nullptr);
  ImaSimpleAttribute<std::string> *text = nullptr;
  EXPECT_EQ(getStringAttribute(text, "missing", owner.get()), nullptr);
}

// A file transform that counts what reaches it.
class FileProbe : public ImaFilenameAttribute {
 public:
  explicit FileProbe(const std::string &name) : ImaFilenameAttribute(name) {}
  explicit FileProbe(const std::u16string &name) : ImaFilenameAttribute(name) {}
  // The most derived class constructs the virtual bases, so ImaTransform must be given the source
  // here or the copy would get a default one. The reference count starts afresh, and so do the two
  // counters.
  FileProbe(const FileProbe &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaFilenameAttribute(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new FileProbe(*this)); }
  void setupTransform() override {
    ++setups;
    clearStatus();
  }
  void fileNameChanged() override { ++nameChanges; }
  int setups = 0;
  int nameChanges = 0;
};

// A file has a narrow and a wide name, each an attribute of its own, and a change to either must
// update the other.
TEST(ImaFilenameAttribute, TheTwoNamesStayInStep) {
  DroskSmartPtr<FileProbe> file(new FileProbe(std::string("start.tif")));
  EXPECT_EQ(file->getWideName(), u"start.tif");
  EXPECT_EQ(file->nameChanges, 0) << "construction sends no notices";
  file->isStatusGood();
  file->fileName->setValue("a.tif");
  EXPECT_EQ(file->getWideName(), u"a.tif");
  EXPECT_EQ(file->getName(), "a.tif");
  // Updating the second name is itself a change, yet the transform hears of one new name and not
  // of two.
  EXPECT_EQ(file->nameChanges, 1);
  EXPECT_FALSE(file->isSetUp()) << "the transform was invalidated";
  file->setWideName(u"b.tif");
  EXPECT_EQ(file->fileName->getValue(), "b.tif");
  EXPECT_EQ(file->nameChanges, 2);
  // Reading from text has to synchronise just as setValue does; 0x0063 is the letter c.
  std::istringstream text("L\"0x0063\"");
  file->wideFileName->readValue(text);
  EXPECT_EQ(file->fileName->getValue(), "c");
}

// The flag tells whether a wide name will do. With false the name must also exist in narrow form.
TEST(ImaFilenameAttribute, CheckFileName) {
  std::string message;
  DroskSmartPtr<FileProbe> none(new FileProbe(std::string()));
  EXPECT_FALSE(none->checkFileName(true, message));
  EXPECT_EQ(message, std::string("No filename given in ") + none->className());
  EXPECT_FALSE(none->checkFileName(false, message));
  EXPECT_EQ(message, std::string("No filename given in ") + none->className());
  DroskSmartPtr<FileProbe> wide(new FileProbe(std::u16string(u"caf\u00e9\u4e2d.tif")));
  // The name has characters without a narrow form, so the narrow name stays empty instead of
  // holding a damaged one.
  EXPECT_EQ(wide->getName(), "");
  EXPECT_TRUE(wide->checkFileName(true, message));
  EXPECT_EQ(message, "");
  EXPECT_FALSE(wide->checkFileName(false, message));
  // Only the message shows a replacement, one question mark for each of the two characters that do
  // not convert.
  EXPECT_EQ(message, std::string("Filename caf??.tif is not convertible to ascii in ") + wide->className());
  DroskSmartPtr<FileProbe> plain(new FileProbe(std::string("p.tif")));
  // The message still holds the last failure at this point, so the check below shows that success
  // clears it.
  EXPECT_TRUE(plain->checkFileName(false, message));
  EXPECT_EQ(message, "");
}

// The clone's two names must be tied to each other and not to those of the source, where a change
// would otherwise end up.
TEST(ImaFilenameAttribute, ACloneKeepsTheNamesAndSynchronisesItself) {
  DroskSmartPtr<FileProbe> file(new FileProbe(std::string("one.tif")));
  DroskSmartPtr<ImaTransform> copy = file->clone();
  auto *clone = dynamic_cast<FileProbe *>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->fileName, file->fileName);
  EXPECT_EQ(clone->getWideName(), u"one.tif");
  clone->fileName->setValue("two.tif");
  EXPECT_EQ(clone->getWideName(), u"two.tif");
  EXPECT_EQ(clone->nameChanges, 1);
  EXPECT_EQ(file->getWideName(), u"one.tif");
  EXPECT_EQ(file->nameChanges, 0);
}

// The least a sink needs to be created and cloned, starting with one metadata key.
class SinkProbe : public ImaSinkMetadata {
 public:
  SinkProbe() : ImaSinkMetadata(true, "tiff_persist") {}
  SinkProbe(const SinkProbe &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaSinkMetadata(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new SinkProbe(*this)); }
  void setupTransform() override { clearStatus(); }
};

TEST(ImaSinkMetadata, KeysAndTheirCopies) {
  DroskSmartPtr<SinkProbe> sink(new SinkProbe());
  EXPECT_TRUE(sink->autoPersist->getValue());
  std::ostringstream text;
  sink->metadataKeys->writeValue(text);
  EXPECT_EQ(text.str(), "[\"tiff_persist\"]");
  // Set up beforehand, so that a notice sent by addMetadataKey would show.
  sink->isStatusGood();
  sink->addMetadataKey("exif");
  EXPECT_TRUE(sink->isSetUp()) << "adding a key sends no notice";
  DroskSmartPtr<ImaTransform> copy = sink->clone();
  auto *clone = dynamic_cast<SinkProbe *>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->metadataKeys, sink->metadataKeys);
  // The key from construction and the one added later both reach the clone.
  EXPECT_EQ(clone->metadataKeys->getValue().size(), 2u);
  EXPECT_TRUE(clone->autoPersist->getValue());
}

}  // namespace ima_attribute_test
