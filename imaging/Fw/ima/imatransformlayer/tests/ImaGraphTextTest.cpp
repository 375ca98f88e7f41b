// The graph's text form: blocks of plain transforms and groups written
// exactly, read back into the same graph, and every malformed text refused
// with its own message.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaCoreMisc.h"
#include "ImaTransformGroup.h"
#include "ImaTransformRegistryEntry.h"
#include "TransformTestKit.h"
#include "declareAttribute.h"

namespace ima_graph_text_test {

using transform_test_kit::errorText;
using transform_test_kit::expectImaError;
using transform_test_kit::Probe;

// A registered transform with an int input "in", an int output "out" and
// an int attribute "gain"; it can refuse to be written.
class TextProbe : public Probe {
 public:
  TextProbe() {
    addIntInput("in");
    addIntOutput("out");
    gain = declareAttribute<int>("gain", 1, this);
  }
  TextProbe(const TextProbe &other) : DroskRefCount<DroskMutex>(), Probe(other) {
    gain = static_cast<ImaSimpleAttribute<int> *>(findAttribute("gain").get());
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new TextProbe(*this)); }
  bool writeHeader(ImaSaveTransformVector &list, std::ostream &stream, const std::string &id,
                   std::int32_t option) override {
    const bool written = ImaTransform::writeHeader(list, stream, id, option);
    return written && persistent;
  }

  ImaSimpleAttribute<int> *gain;
  bool persistent = true;
};

class TextProbeEntry : public ImaTransformRegistryEntry {
 public:
  TextProbeEntry() : ImaTransformRegistryEntry(ImaCoreMisc::className(typeid(TextProbe)), "TextProbe") {}
  DroskSmartPtr<ImaTransform> create() const override { return DroskSmartPtr<ImaTransform>(new TextProbe()); }
  const char *className() const override { return ImaCoreMisc::className(typeid(TextProbe)); }
  std::int32_t roleCode() const override { return 2; }
  std::int32_t categoryCode() const override { return 13; }
};

const TextProbeEntry textProbeEntry;

DroskSmartPtr<TextProbe> textProbe(const std::string &label, int gain) {
  DroskSmartPtr<TextProbe> probe(new TextProbe());
  probe->setLabel(label);
  probe->gain->setValue(gain);
  return probe;
}

// The block of the transform as the outermost one, with that id.
std::string written(ImaTransform &transform, const std::string &id = "0") {
  ImaSaveTransformVector list{{&transform, id}};
  std::ostringstream text;
  EXPECT_TRUE(transform.writeHeader(list, text, id + ": Transform ", 0));
  return text.str();
}

// The outermost block read back: its id word and "Transform", then the
// transform.
DroskSmartPtr<ImaTransform> read(const std::string &text) {
  std::istringstream stream(text);
  std::string id, word;
  stream >> id >> word;
  ImaSaveTransformVector list;
  return ImaTransform::readTransform(list, stream);
}

const std::string probeClass = ImaCoreMisc::className(typeid(TextProbe));

// S feeding a group G of A then B through input alias "in"; B feeds
// output alias "out"; "through" passes "in" on.
struct Grouped {
  Grouped() {
    group->setLabel("G");
    b->connect(0, DroskSmartPtr<ImaTransform>(a.get()), 0);
    group->add(DroskSmartPtr<ImaTransform>(a.get()), true);
    group->aliasInput(a->getInputCP(0), "in");
    group->aliasOutput(b->getOutputCP(0), "out");
    ImaOutputConnectionPoint *through = group->addOutputCP(
        DroskSmartPtr<ImaOutputConnectionPoint>(group->getOutputCP(0)->createAlias("through")));
    dynamic_cast<ImaInputConnectionPoint &>(*through).connect(
        dynamic_cast<ImaOutputConnectionPoint *>(group->getInputCP(0)));
  }
  // Members in the group's order (by address), for the expected text.
  std::string expected() const {
    const bool aFirst = group->getMember(0).get() == a.get();
    const std::string aId = aFirst ? "0GT0" : "0GT1";
    const std::string bId = aFirst ? "0GT1" : "0GT0";
    const auto block = [&](const std::string &id, const std::string &label, int gain) {
      return id + ": Transform  " + probeClass + "\n{label = \"" + label + "\"\n\tgain = " + std::to_string(gain) +
             " ;\n}\n";
    };
    const std::string first = aFirst ? block(aId, "A", 3) : block(bId, "B", -2);
    const std::string second = aFirst ? block(bId, "B", -2) : block(aId, "A", 3);
    const std::string aConnect = "\tconnect " + aId + " 0 alias 0\n";
    const std::string bConnect = "\tconnect " + bId + " 0 " + aId + " 0\n";
    return "0: Transform  ImaTransformGroup\n{label = \"G\"\n\taliasIn 0 in\n\taliasOut 0 out\n\taliasOut 1 through\n" +
           first + second + (aFirst ? aConnect + bConnect : bConnect + aConnect) + "\tconnect alias 0 " + bId +
           " 0\n\tconnect alias 1 alias 0\n}\n";
  }

  DroskSmartPtr<TextProbe> a = textProbe("A", 3);
  DroskSmartPtr<TextProbe> b = textProbe("B", -2);
  DroskSmartPtr<ImaTransformGroup> group{new ImaTransformGroup()};
};

// The read group has members A then B (in some order), wired as Grouped.
void expectGroupedShape(const DroskSmartPtr<ImaTransform> &made) {
  auto *group = dynamic_cast<ImaTransformGroup *>(made.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->label, "G");
  ASSERT_EQ(group->memberCount(), 2u);
  const DroskSmartPtr<ImaTransform> a = group->getTransform("A");
  const DroskSmartPtr<ImaTransform> b = group->getTransform("B");
  EXPECT_EQ(dynamic_cast<TextProbe &>(*a).gain->getValue(), 3);
  EXPECT_EQ(dynamic_cast<TextProbe &>(*b).gain->getValue(), -2);
  EXPECT_EQ(b->getInputCP(0)->connectedOutput, a->getOutputCP(0));
  ASSERT_EQ(group->inputCount(), 1u);
  EXPECT_EQ(group->getInputCP(0)->name, "in");
  EXPECT_EQ(a->getInputCP(0)->connectedOutput, dynamic_cast<ImaOutputConnectionPoint *>(group->getInputCP(0)));
  EXPECT_TRUE(a->getInputCP(0)->aliasLocked);
  ASSERT_EQ(group->outputCount(), 2u);
  EXPECT_EQ(group->getOutputAlias(group->getOutputCP(0)), b->getOutputCP(0));
  ImaTransform *owner = nullptr;
  group->resolveOutputAlias(group->getOutputCP(1), false, owner);
  EXPECT_EQ(owner, group) << "the pass-through";
}

TEST(ImaGraphText, AnEmptyGroupWritesItsLabelOnly) {
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->setLabel("empty");
  EXPECT_EQ(written(*group), "0: Transform  ImaTransformGroup\n{label = \"empty\"\n}\n");
  const DroskSmartPtr<ImaTransform> back = read(written(*group));
  EXPECT_EQ(back->label, "empty");
  EXPECT_STREQ(back->className(), "ImaTransformGroup");
}

TEST(ImaGraphText, AGroupIsWrittenExactlyAndReadBack) {
  Grouped g;
  const std::string text = written(*g.group);
  EXPECT_EQ(text, g.expected());
  const DroskSmartPtr<ImaTransform> back = read(text);
  expectGroupedShape(back);
  EXPECT_EQ(written(*back).size(), text.size()) << "the copy writes the same lines";
}

TEST(ImaGraphText, AliasLinesMayComeInAnyOrderAndAfterTheConnections) {
  Grouped g;
  std::string text = g.expected();
  // The alias lines moved to just before the closing brace, reversed.
  for (const char *line : {"\taliasIn 0 in\n", "\taliasOut 0 out\n", "\taliasOut 1 through\n"}) {
    text.erase(text.find(line), std::string(line).size());
    text.insert(text.size() - 2, line);
  }
  expectGroupedShape(read(text));
  std::string gap = g.expected();
  gap.replace(gap.find("aliasOut 1 through"), 18, "aliasOut 2 through");
  expectImaError([&] { read(gap); }, 13,
                 "Error during restore:  supposed to insert output connection point at position 2 but the next "
                 "available connection point index is 1");
}

// A group of kMembers probes "P<i>" and kAliases input aliases "in<i>" and
// output aliases "out<i>": the first kMembers of each lead to probe i, the
// others lead nowhere (inputs) or pass input i on (outputs).
struct ManyAliases {
  static constexpr int kMembers = 40;
  static constexpr int kAliases = 2000;

  ManyAliases() {
    group->setLabel("G");
    for (int i = 0; i < kMembers; ++i) {
      const DroskSmartPtr<TextProbe> probe = textProbe("P" + std::to_string(i), i);
      group->add(DroskSmartPtr<ImaTransform>(probe.get()), true);
      group->aliasInput(probe->getInputCP(0), "in" + std::to_string(i));
      group->aliasOutput(probe->getOutputCP(0), "out" + std::to_string(i));
    }
    for (int i = kMembers; i < kAliases; ++i) {
      group->addInputCP(
          DroskSmartPtr<ImaInputConnectionPoint>(group->getInputCP(0)->createAlias("in" + std::to_string(i))));
      ImaOutputConnectionPoint *through = group->addOutputCP(
          DroskSmartPtr<ImaOutputConnectionPoint>(group->getOutputCP(0)->createAlias("out" + std::to_string(i))));
      dynamic_cast<ImaInputConnectionPoint &>(*through).connect(
          dynamic_cast<ImaOutputConnectionPoint *>(group->getInputCP(i)));
    }
  }

  DroskSmartPtr<ImaTransformGroup> group{new ImaTransformGroup()};
};

// The read group is wired as ManyAliases made it.
void expectManyAliasesShape(const DroskSmartPtr<ImaTransform> &made) {
  auto *group = dynamic_cast<ImaTransformGroup *>(made.get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->memberCount(), static_cast<std::size_t>(ManyAliases::kMembers));
  ASSERT_EQ(group->inputCount(), static_cast<std::size_t>(ManyAliases::kAliases));
  ASSERT_EQ(group->outputCount(), static_cast<std::size_t>(ManyAliases::kAliases));
  int wrong = 0;
  for (int i = 0; i < ManyAliases::kAliases; ++i) {
    ImaInputConnectionPoint *in = group->getInputCP(i);
    ImaOutputConnectionPoint *out = group->getOutputCP(i);
    wrong += in->name != "in" + std::to_string(i) || out->name != "out" + std::to_string(i);
    // Each input alias feeds one point: probe i's input, or the output
    // alias that passes it on.
    wrong += group->getInputAlias(in).size() != 1;
    if (i < ManyAliases::kMembers) {
      const DroskSmartPtr<ImaTransform> probe = group->getTransform("P" + std::to_string(i));
      wrong += dynamic_cast<TextProbe &>(*probe).gain->getValue() != i;
      wrong += probe->getInputCP(0)->connectedOutput != dynamic_cast<ImaOutputConnectionPoint *>(in);
      wrong += group->getOutputAlias(out) != probe->getOutputCP(0);
    } else {
      wrong += dynamic_cast<ImaInputConnectionPoint &>(*out).connectedOutput !=
               dynamic_cast<ImaOutputConnectionPoint *>(in);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The alias and connection lines of a text, each kind in its order.
std::vector<std::string> linesStarting(const std::string &text, const std::string &start) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

// Thousands of aliases are read as a few are: the same points in the same
// places, whatever order their lines come in, and written back alike.
TEST(ImaGraphText, ManyAliasesAreReadBackInTheirPlaces) {
  ManyAliases many;
  const std::string text = written(*many.group);
  ASSERT_EQ(linesStarting(text, "\taliasIn ").size(), static_cast<std::size_t>(ManyAliases::kAliases));
  const DroskSmartPtr<ImaTransform> back = read(text);
  expectManyAliasesShape(back);
  const std::string again = written(*back);
  for (const char *start : {"\taliasIn ", "\taliasOut ", "\tconnect alias "})
    EXPECT_TRUE(linesStarting(again, start) == linesStarting(text, start)) << start;

  // The alias lines last (before the group's closing line) and reversed.
  std::string reordered;
  std::vector<std::string> aliasLines;
  std::istringstream stream(text.substr(0, text.size() - 2));
  for (std::string line; std::getline(stream, line);) {
    if (line.rfind("\talias", 0) == 0)
      aliasLines.push_back(line);
    else
      reordered += line + "\n";
  }
  for (auto at = aliasLines.rbegin(); at != aliasLines.rend(); ++at) reordered += *at + "\n";
  ASSERT_EQ(text.substr(text.size() - 2), "}\n");
  expectManyAliasesShape(read(reordered + "}\n"));

  // A name taken twice is still refused where it comes.
  std::string twice = text;
  const std::string last = "\taliasIn " + std::to_string(ManyAliases::kAliases - 1) + " in" +
                           std::to_string(ManyAliases::kAliases - 1) + "\n";
  twice.replace(twice.find(last), last.size(),
                "\taliasIn " + std::to_string(ManyAliases::kAliases - 1) + " in7\n");
  expectImaError([&] { read(twice); }, 13,
                 "Error during restore: supposed to insert connection point named \"in7\" at position " +
                     std::to_string(ManyAliases::kAliases - 1) + ", but that name already exists");
}

// The text of a group of `count` input aliases whose outputs pass them on
// in reverse order, as the group writes it.
std::string passedOnText(int count) {
  std::string text = "0: Transform  ImaTransformGroup\n{label = \"G\"\n";
  for (int i = 0; i < count; ++i) text += "\taliasIn " + std::to_string(i) + " in" + std::to_string(i) + "\n";
  for (int o = 0; o < count; ++o) text += "\taliasOut " + std::to_string(o) + " out" + std::to_string(o) + "\n";
  for (int o = 0; o < count; ++o)
    text += "\tconnect alias " + std::to_string(o) + " alias " + std::to_string(count - 1 - o) + "\n";
  return text + "}\n";
}

// A group passing tens of thousands of aliases on is written line for line
// as one passing three on.
TEST(ImaGraphText, AGroupPassingManyAliasesOnIsWrittenAsAFewAre) {
  ASSERT_EQ(passedOnText(3),
            "0: Transform  ImaTransformGroup\n{label = \"G\"\n\taliasIn 0 in0\n\taliasIn 1 in1\n\taliasIn 2 in2\n"
            "\taliasOut 0 out0\n\taliasOut 1 out1\n\taliasOut 2 out2\n"
            "\tconnect alias 0 alias 2\n\tconnect alias 1 alias 1\n\tconnect alias 2 alias 0\n}\n");
  for (const int count : {3, 10000}) {
    const std::string text = passedOnText(count);
    const DroskSmartPtr<ImaTransform> group = read(text);
    ASSERT_EQ(group->outputCount(), static_cast<std::size_t>(count));
    EXPECT_TRUE(written(*group) == text) << count << " aliases";
  }
}

TEST(ImaGraphText, PlainBlocksKeepLabelsAndSkipUnknownAttributes) {
  const DroskSmartPtr<TextProbe> probe = textProbe("a label with blanks", 5);
  const std::string text = written(*probe, "7");
  EXPECT_EQ(text, "7: Transform  " + probeClass + "\n{label = \"a label with blanks\"\n\tgain = 5 ;\n}\n");
  const DroskSmartPtr<ImaTransform> back = read(text);
  EXPECT_EQ(back->label, "a label with blanks");
  EXPECT_EQ(dynamic_cast<TextProbe &>(*back).gain->getValue(), 5);
  const DroskSmartPtr<ImaTransform> empty = read("1: Transform " + probeClass + "\n{label = \"\"\n\tgain = 9 ;\n}\n");
  EXPECT_EQ(empty->label, "");
  EXPECT_EQ(dynamic_cast<TextProbe &>(*empty).gain->getValue(), 9);
  // A name the class lacks ends the block there, without error.
  std::istringstream stream("{label = \"x\"\n\tunknown = 3 ;\n\tgain = 4 ;\n}\n2: Transform  next");
  const DroskSmartPtr<TextProbe> target = textProbe("t", 1);
  ImaSaveTransformVector list;
  target->restoreAttributes(list, stream);
  EXPECT_EQ(target->label, "x");
  EXPECT_EQ(target->gain->getValue(), 1);
  std::string rest;
  stream >> rest;
  EXPECT_EQ(rest, "2:");
}

// An attribute whose text never reads.
class RefusingAttribute : public ImaSimpleAttribute<int> {
 public:
  RefusingAttribute() : ImaSimpleAttribute<int>("strict", 0) {}
  void readValue(std::istream &) override { throw ImaError(21, "refused", "RefusingAttribute", 1); }
};

TEST(ImaGraphText, AnAttributeThatCannotReadItsValueStopsTheBlock) {
  DroskError refusal;
  std::istringstream nothing;
  try {
    RefusingAttribute().readValue(nothing);
  } catch (const DroskError &error) {
    refusal = error;
  }
  const DroskSmartPtr<TextProbe> plain = textProbe("t", 1);
  plain->addAttribute(DroskSmartPtr<ImaAttribute>(new RefusingAttribute()));
  ImaSaveTransformVector list;
  std::istringstream plainText("{label = \"x\"\n\tstrict = 3 ;\n}\n");
  expectImaError([&] { plain->restoreAttributes(list, plainText); }, 13,
                 std::string("Exception on reading attribute strict:") + refusal.getMessage());
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->addAttribute(DroskSmartPtr<ImaAttribute>(new RefusingAttribute()));
  std::istringstream groupText("{label = \"x\"\n\tstrict = 3 ;\n}\n");
  expectImaError([&] { group->restoreAttributes(list, groupText); }, 21,
                 std::string("Error during restore: DroskError during readValue() for attribute \"strict\".  The "
                             "following error was caught: ") +
                     refusal.getMessage());
}

TEST(ImaGraphText, AnUnregisteredClassIsRefused) {
  expectImaError([&] { read("0: Transform  NoSuchOperation\n{label = \"x\"\n}\n"); }, 13,
                 "Transform \"NoSuchOperation\" was not found in the Transform Registry.");
}

TEST(ImaGraphText, AnAggregateAttributeNameMayHoldABlank) {
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->setLabel("G");
  declareAttribute<int>("two words", 12, group.get());
  const std::string text = written(*group);
  EXPECT_EQ(text, "0: Transform  ImaTransformGroup\n{label = \"G\"\n\ttwo words = 12 ;\n}\n");
  const DroskSmartPtr<ImaTransformGroup> target(new ImaTransformGroup());
  auto *attribute = declareAttribute<int>("two words", 0, target.get());
  std::istringstream stream(text.substr(text.find('\n') + 1));
  ImaSaveTransformVector list;
  target->restoreAttributes(list, stream);
  EXPECT_EQ(attribute->getValue(), 12);
  EXPECT_EQ(target->label, "G");
}

TEST(ImaGraphText, AMemberThatCannotBeWrittenIsLeftOut) {
  Grouped g;
  const DroskSmartPtr<TextProbe> loose = textProbe("L", 0);
  g.group->add(DroskSmartPtr<ImaTransform>(loose.get()), true);
  loose->persistent = false;
  const std::string text = written(*g.group);
  const std::string looseId = "0GT" + std::to_string(g.group->memberCount() - 1);
  EXPECT_NE(text.find(looseId + ": Transform"), std::string::npos) << "its block stays";
  EXPECT_EQ(text.find("connect " + looseId), std::string::npos);
  // With a consumer it cannot be left out.
  g.b->connect(0, DroskSmartPtr<ImaTransform>(loose.get()), 0);
  const std::string group = g.group->className();
  ImaSaveTransformVector list{{g.group.get(), "0"}};
  std::ostringstream out;
  expectImaError([&] { g.group->writeHeader(list, out, "0: Transform ", 0); }, 9,
                 "Cannot complete save operation on aggregate of class " + group +
                     " because internal transform of class " + probeClass + " cannot be made persistent");
}

TEST(ImaGraphText, NamesTheTextCannotHoldAreRefusedOnWriting) {
  const auto refused = [](const std::function<void(ImaTransformGroup &)> &spoil, std::uint32_t code,
                          const std::string &text) {
    const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
    spoil(*group);
    std::ostringstream out;
    ImaSaveTransformVector list{{group.get(), "0"}};
    expectImaError([&] { group->writeHeader(list, out, "0: Transform ", 0); }, code, text);
  };
  refused([](ImaTransformGroup &g) { g.label = "say \"hi\""; }, 13, "Transform label must not contain double-quotes");
  refused([](ImaTransformGroup &g) { declareAttribute<int>("a:b", 0, &g); }, 13,
          "Attribute name must not contain colons");
  for (const char *start : {"connect ", "aliasIn ", "aliasOut "})
    refused([&](ImaTransformGroup &g) { declareAttribute<int>(std::string(start) + "x", 0, &g); }, 13,
            std::string("Attribute name must not begin with \"") + start + "\"");
  refused(
      [](ImaTransformGroup &g) {
        g.addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("two\nlines")));
      },
      13, "Connection point names must not contain newlines");
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  ImaSaveTransformVector empty;
  std::ostringstream out;
  expectImaError([&] { group->writeHeader(empty, out, "0: Transform ", 0); }, 3, "Graph iterator error");
}

TEST(ImaGraphText, MalformedGroupBlocksAreRefusedWithTheirMessages) {
  Grouped g;
  const std::string good = g.expected();
  const bool aFirst = g.group->getMember(0).get() == g.a.get();
  const std::string aId = aFirst ? "0GT0" : "0GT1";
  const auto replaced = [&](const std::string &from, const std::string &to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    std::uint32_t code;
    std::string message;
  };
  const std::string head = "0: Transform  ImaTransformGroup\n";
  const Case cases[] = {
      {head, 13, "Error during restore. Could not find \"{\""},
      {head + "{name = \"G\"\n}\n", 13, "Error during restore.  Expected \"label\" but found \"name\""},
      {head + "{label := \"G\"\n}\n", 13,
       "Error during restore.  Expected \"=\" following \"label\", but found \":=\""},
      {head + "{label = G\n}\n", 13, "Error during restore. Could not find opening quote for label value"},
      {head + "{label = \"G\n}\n", 13, "Error during restore. Could not find closing quote for label value"},
      {head + "{label = \"G\"\n\taliasIn 0 in", 13, "Did not find new line at end of connection point name"},
      {head + "{label = \"G\"\n\tconnect a b c d\n}\n", 13, "Problem reading \"connect\" line from input stream"},
      {head + "{label = \"G\"\n0GT0: Operation x\n}\n", 13,
       "Error during restore:  Expected \"Transform\" following \"0GT0:\" but found \"Operation\""},
      {head + "{label = \"G\"\n\tnothing", 13,
       "Error during restore: could not find \"=\" following attribute name \"nothing\""},
      {head + "{label = \"G\"\n\tabcdefghijabcdefghijabcdefghijabc", 13,
       "Error during restore: could not find \"=\" following attribute name \"abcdefghijabcdefghijabcdefghija...\""},
      {head + "{label = \"G\"\n\tgain =5 ;\n}\n", 13,
       "Error during restore: expected \" \" following \"=\" on attribute line for attribute \"gain\", but found "
       "\"5\""},
      {head + "{label = \"G\"\n\tgain = 5 ;\n}\n", 13, "Error during restore: could not find attribute named \"gain"},
      {replaced("\tconnect alias 0 ", "\tconnect alias 0 9"), 10,
       "Error during restore: attempting to establish output alias with transform with ID = \"9" +
           good.substr(good.find("\tconnect alias 0 ") + 17, 4) + "\" but could not locate transform in restore map"},
      {replaced("\tconnect " + aId + " 0 alias 0", "\tconnect " + aId + " 3 alias 0"), 7,
       "Error during restore: attempting to establish input alias to connection point 3 of transform with ID = \"" +
           aId + "\", but that transform has only 1 input connection points"},
      {replaced("\tconnect alias 1 alias 0", "\tconnect alias 1 alias 4"), 7,
       "Error during restore: attempting to establish pass-thru alias from output 1 to input 4, but the aggregate "
       "has only 1 input connection points"},
      {replaced("\taliasIn 0 in", "\taliasIn 1 in"), 13,
       "Error during restore:  supposed to insert connection point at position 1 but the next available "
       "connection point index is 0"},
      {replaced("\taliasOut 1 through", "\taliasOut 1 out"), 13,
       "Error during restore: supposed to insert output connection point named \"out\" at position 1, but that "
       "name already exists"},
      {replaced("}\n\tconnect", "}\n\tconnect 0GT7 0 " + aId + " 0\n\tconnect"), 13,
       "Error during restore: Cannot find transform with ID = \"0GT7\" in aggregate's restore map"},
      {replaced("}\n\tconnect", "}\n\tconnect " + aId + " 5 " + aId + " 0\n\tconnect"), 13,
       "Error during restore: Attempt to create input connection on transform with ID = \"" + aId +
           "\" to connection point index 5, when transform has only 1 input connection points"},
      {replaced("}\n\tconnect", "}\n\tconnect " + aId + " 0 alias 6\n\tconnect"), 13,
       "Error during restore: Attempt to create input alias to transform with ID = \"" + aId +
           "\" with connection point index 0 to aggregate's input index 6, when aggregate has only 1 input "
           "connection points"},
  };
  for (const Case &c : cases) expectImaError([&] { read(c.text); }, c.code, c.message);
}


// The id of the group at that level of nestedGroupsText.
std::string nestedId(int level) { return level == 0 ? "0" : "0G" + std::to_string(level); }

// Groups nested depth deep, each holding the next (short ids, as a hostile
// text would have them, so that a deep text stays small).
std::string nestedGroupsText(int depth) {
  std::string text;
  for (int level = 0; level < depth; ++level)
    text += nestedId(level) + ": Transform  ImaTransformGroup\n{label = \"g\"\n";
  for (int level = 0; level < depth; ++level) text += "}\n";
  return text;
}

TEST(ImaGraphText, GroupsNestedBeyondTheLimitAreRefusedOnReading) {
  const int limit = ImaTransformGroup::kMaxNesting;
  const DroskSmartPtr<ImaTransform> deepest = read(nestedGroupsText(limit + 1));
  int depth = 1;
  for (ImaTransform *at = deepest.get(); dynamic_cast<ImaTransformGroup &>(*at).memberCount() == 1; ++depth)
    at = dynamic_cast<ImaTransformGroup &>(*at).getMember(0).get();
  EXPECT_EQ(depth, limit + 1) << "the deepest text allowed is read whole";
  for (const int tooDeep : {limit + 2, 1000, 100000})
    expectImaError([&] { read(nestedGroupsText(tooDeep)); }, 13,
                   "Error during restore: groups are nested more than " + std::to_string(limit) +
                       " deep at the block \"" + nestedId(limit + 1) + "\"");
}

TEST(ImaGraphText, GroupsNestedBeyondTheLimitAreRefusedOnWriting) {
  const int limit = ImaTransformGroup::kMaxNesting;
  // outer holds a chain of groups, levels deep in all.
  const auto chain = [](int levels) {
    std::vector<DroskSmartPtr<ImaTransformGroup>> groups;
    for (int level = 0; level < levels; ++level) groups.emplace_back(new ImaTransformGroup());
    for (int level = levels - 1; level > 0; --level)
      groups[static_cast<std::size_t>(level - 1)]->add(DroskSmartPtr<ImaTransform>(groups[static_cast<std::size_t>(level)].get()), true);
    return groups;
  };
  const auto allowed = chain(limit + 1);
  EXPECT_EQ(read(written(*allowed.front()))->className(), std::string("ImaTransformGroup"));
  const auto deeper = chain(limit + 2);
  ImaSaveTransformVector list{{deeper.front().get(), "0"}};
  std::ostringstream text;
  expectImaError([&] { deeper.front()->writeHeader(list, text, "0: Transform ", 0); }, 9,
                 "Cannot complete save operation on aggregate of class ImaTransformGroup because its groups are "
                 "nested more than " + std::to_string(limit) + " deep");
}

}  // namespace ima_graph_text_test
