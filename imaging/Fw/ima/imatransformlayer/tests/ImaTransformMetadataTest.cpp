// The metadata query along a graph, the persistence groups, the value copy
// between nodes and what a file sink persists, on the real metadata toolkit
// with a small definition registered as the default one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaSinkMetadata.h"
#include "ImaTransformGroup.h"
#include "PmtError.h"
#include "PmtFreshProcess.h"
#include "PmtKeyListRegistry.h"
#include "PmtPrototypeDictionary.h"
#include "PmtMetadataT.h"
#include "PmtTestDefinition.h"
#include "TransformTestKit.h"
#include "imaPersistKeyLists.h"
#include "pmtCreateMetadataTree.h"
#include "pmtLoadedDefinitionFiles.h"
#include "temp_dir.h"

namespace ima_transform_metadata_test {

using transform_test_kit::Probe;
using Keys = ImaTransform::MetadataKeys;
using Node = ZnSmartPtr<PmtMetadata>;

// The default definition: the one the query lists names in.
Node defaultTree() { return pmt_test_definition::newTree(""); }

// A transform that holds some metadata of its own and records the keys it
// was asked for.
class Holder : public Probe {
 public:
  Node getOwnMetadata(const ptstring<char> &key, std::int32_t option) override {
    asked.push_back(key.str());
    options.push_back(option);
    const auto found = held.find(key.str());
    return found == held.end() ? Node() : found->second;
  }
  // Holds the node of the default tree at the key, set from the text.
  PmtMetadata *hold(const std::string &key, const std::u16string &value) {
    const Node node = tree->getMetadata(key.c_str(), true);
    node->setValueText(value);
    held[key] = node;
    return node.get();
  }

  Node tree = defaultTree();
  std::map<std::string, Node> held;
  std::vector<std::string> asked;
  std::vector<std::int32_t> options;
};

using HolderPtr = DroskSmartPtr<Holder>;

HolderPtr makeHolder(const std::string &label, int inputs = 1, int outputs = 1) {
  HolderPtr holder(new Holder());
  holder->setLabel(label);
  for (int i = 0; i < inputs; ++i) holder->addIntInput(i == 0 ? "in" : "in" + std::to_string(i));
  for (int i = 0; i < outputs; ++i) holder->addIntOutput(i == 0 ? "out" : "out" + std::to_string(i));
  return holder;
}

// Two sources A and B feeding inputs 0 and 1 of C.
struct Fork {
  Fork() {
    c->connect(0, a, 0);
    c->connect(1, b, 0);
  }
  HolderPtr a = makeHolder("A", 0), b = makeHolder("B", 0), c = makeHolder("C", 2);
};

std::string valueOf(PmtMetadata &root, const char *key) {
  const Node node = root.getMetadata(key, false);
  return node.isNull() ? "<none>" : pmtNarrow(node->getValueText()).str();
}

TEST(ImaTransformMetadata, AKeyTheTransformHoldsLeavesItsInputsUnasked) {
  Fork fork;
  PmtMetadata *make = fork.c->hold("Make", u"Kodak");
  fork.a->hold("Make", u"other");
  Node out;
  fork.c->queryMetadataKey("Make", out);
  EXPECT_EQ(out.get(), make);
  EXPECT_TRUE(fork.a->asked.empty());
  EXPECT_TRUE(fork.b->asked.empty());
}

TEST(ImaTransformMetadata, TheModeChoosesWhichInputsAreAsked) {
  struct Case {
    const char *name;
    std::int32_t mode;
    bool firstTakesPart;
    bool overrideToZero;
    bool askA, askB;
  } cases[] = {
      {"mode 1: the first input only", 1, true, false, true, false},
      {"mode 2: every input while keys remain", 2, true, false, true, true},
      {"mode 0: no input", 0, true, false, false, false},
      {"mode 1, the first input does not take part", 1, false, false, false, true},
      {"mode 1 overridden by 0", 1, true, true, false, false},
  };
  for (const Case &c : cases) {
    Fork fork;
    fork.c->getInputCP(0)->upstreamEnabled = c.firstTakesPart;
    if (c.overrideToZero) {
      fork.c->metadataModeOverride = 0;
      fork.c->metadataModeOverrideSet = true;
    }
    Node out;
    fork.c->queryMetadataKey("Make", out, c.mode);
    EXPECT_TRUE(out.isNull()) << c.name;
    EXPECT_EQ(fork.a->asked, c.askA ? std::vector<std::string>{"Make"} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(fork.b->asked, c.askB ? std::vector<std::string>{"Make"} : std::vector<std::string>{}) << c.name;
  }
}

TEST(ImaTransformMetadata, AnAnswerUpstreamEndsTheWalk) {
  Fork fork;
  PmtMetadata *make = fork.a->hold("Make", u"Kodak");
  Node out;
  fork.c->queryMetadataKey("Make", out, 2);
  EXPECT_EQ(out.get(), make);
  EXPECT_TRUE(fork.b->asked.empty()) << "no key remained for B";
}

TEST(ImaTransformMetadata, SeveralKeysAreCollectedIntoOneInstance) {
  Fork fork;
  fork.c->hold("Make", u"Kodak");
  fork.b->hold("CaptureConditions.Aperture", u"2.5");
  fork.a->hold("CaptureConditions.Flash.Fired", u"true");
  Node out;
  fork.c->queryMetadata({"Make", "CaptureConditions.Aperture", "CaptureConditions.Flash.Fired"}, out, 2);
  ASSERT_FALSE(out.isNull());
  EXPECT_TRUE(out->isComposite());
  EXPECT_EQ(valueOf(*out, "Make"), "Kodak");
  EXPECT_EQ(valueOf(*out, "CaptureConditions.Aperture"), "2.5");
  EXPECT_EQ(valueOf(*out, "CaptureConditions.Flash.Fired"), "true");
  EXPECT_EQ(fork.c->asked, (std::vector<std::string>{"Make", "CaptureConditions.Aperture",
                                                     "CaptureConditions.Flash.Fired"}));
  EXPECT_EQ(fork.a->asked, (std::vector<std::string>{"CaptureConditions.Aperture", "CaptureConditions.Flash.Fired"}));
  EXPECT_EQ(fork.b->asked, (std::vector<std::string>{"CaptureConditions.Aperture"}));
}

TEST(ImaTransformMetadata, APersistenceGroupNamesTheKeysTheDefinitionHas) {
  const HolderPtr sink = makeHolder("S", 0, 0);
  PmtMetadata *aperture = sink->hold("CaptureConditions.Aperture", u"4");
  Node out;
  sink->queryMetadataKey("exif_persist", out);
  EXPECT_TRUE(ImaTransform::persistGroupsDefined());
  // Of the group's keys only the aperture exists in the definition: one
  // key, answered by the node itself.
  EXPECT_EQ(sink->asked, std::vector<std::string>{"CaptureConditions.Aperture"});
  EXPECT_EQ(out.get(), aperture);
  const struct {
    const char *name;
    std::size_t keys;
  } groups[] = {{"exif_persist", 101}, {"tiff_persist", 76}, {"delta_persist", 21}};
  for (const auto &group : groups) {
    PmtKeyList keys;
    pmtMetadataRegistry().getKeys(group.name, keys);
    EXPECT_EQ(keys.size(), group.keys) << group.name << " (sorted, repeats dropped)";
  }
  EXPECT_EQ(imaPersistKeyLists().delta.size(), 22u);
  EXPECT_EQ(imaPersistKeyLists().tiff[17].str(), "CaptureDevice.CameraOwner");
}

TEST(ImaTransformMetadata, AConnectedInputWithABadStatusRaisesItsError) {
  const HolderPtr sink = makeHolder("S");
  const DroskSmartPtr<Probe> bad = transform_test_kit::makeProbe("Bad", 0, 1);
  bad->setup = Probe::Setup::Bad;
  sink->connect(0, bad, 0);
  try {
    Node out;
    sink->queryMetadataKey("Make", out);
    ADD_FAILURE() << "no error";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 7u);
    EXPECT_EQ(transform_test_kit::errorText(error), "probe is bad");
  }
  EXPECT_TRUE(sink->asked.empty());
}

// Forwards nowhere but adds two instances of its own.
class Splitter : public Holder {
 public:
  void forwardMetadataQuery(Keys &, MetadataResults &results, std::int32_t, bool, bool, ImaOutputConnectionPoint *,
                            std::int32_t) override {
    results.push_back(defaultTree());
    results.push_back(defaultTree());
  }
};

TEST(ImaTransformMetadata, MoreThanOneInstanceIsAnError) {
  const DroskSmartPtr<Splitter> splitter(new Splitter());
  transform_test_kit::expectImaError(
      [&] {
        Node out;
        splitter->queryMetadataKey("Make", out);
      },
      3, "Unexpectedly got multiple metadata instances.");
}

// Loading definitions changes the process-wide dictionaries that the other
// tests here share: these run in a process of their own, started afresh.
void inOwnProcess(const std::function<void()> &body) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  pmtInFreshProcess(body);
  GTEST_FLAG_SET(death_test_style, style);
}

std::string definitionFile(korvel::testing::TempDir &dir) {
  return dir
      .write("extra.xsd", "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                          "<xsd:complexType name=\"PmtRootElement\"><xsd:sequence>"
                          "<xsd:element name=\"ScannerGain\" type=\"xsd:int\"/></xsd:sequence>"
                          "</xsd:complexType></xsd:schema>")
      .string();
}

std::string schemaInformation(korvel::testing::TempDir &dir, const std::string &definition) {
  return dir
      .write("info.xml", "<Info><MetadataDefinitionBinding><MetadataDefnFileURI>" + definition +
                             "</MetadataDefnFileURI><RootElementName>PmtRootElement</RootElementName>"
                             "</MetadataDefinitionBinding></Info>")
      .string();
}

// The registry hands a list back sorted and without repeats.
bool registered(const char *name, PmtKeyList expected) {
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  PmtKeyList keys;
  pmtMetadataRegistry().getKeys(name, keys);
  return !keys.empty() && keys == expected;
}

TEST(ImaTransformMetadata, DefinitionFilesAreLoadedBeforeTheGroups) {
  inOwnProcess([] {
    korvel::testing::TempDir dir;
    const std::string definition = definitionFile(dir);
    ImaTransform::definePersistGroups(schemaInformation(dir, definition));
    EXPECT_EQ(pmtLoadedDefinitionFiles().count(ptstring<char>(definition)), 1u);
    EXPECT_FALSE(pmtGetElementPrototypes("")->find("ScannerGain").isNull());
    const ImaPersistKeyLists &lists = imaPersistKeyLists();
    EXPECT_TRUE(registered("exif_persist", lists.exif));
    EXPECT_TRUE(registered("tiff_persist", lists.tiff));
    EXPECT_TRUE(registered("delta_persist", lists.delta));
    EXPECT_TRUE(ImaTransform::persistGroupsDefined());
    // The built-in definition is there too: the toolkit was initialised.
    EXPECT_FALSE(pmtGetElementPrototypes("")->find("CaptureConditions").isNull());
  });
}

TEST(ImaTransformMetadata, UnreadableDefinitionListsRaiseTheToolkitsError) {
  inOwnProcess([] {
    korvel::testing::TempDir dir;
    const std::string cases[] = {
        (dir / "missing.xml").string(),
        dir.write("broken.xml", "<Info><MetadataDefinitionBinding>").string(),
        schemaInformation(dir, (dir / "missing.xsd").string()),
    };
    for (const std::string &file : cases) {
      try {
        ImaTransform::definePersistGroups(file);
        ADD_FAILURE() << "no error for " << file;
      } catch (const PmtError &) {
      } catch (...) {
        ADD_FAILURE() << "another error for " << file;
      }
    }
    // Nothing was registered over definitions that were never loaded.
    EXPECT_FALSE(ImaTransform::persistGroupsDefined());
    PmtKeyList keys;
    pmtMetadataRegistry().getKeys("exif_persist", keys);
    EXPECT_TRUE(keys.empty());
  });
}

TEST(ImaTransformMetadata, ValuesAreCopiedByTheSourcesTypeName) {
  const Node from = defaultTree(), to = defaultTree();
  const HolderPtr copier = makeHolder("X", 0, 0);
  const struct {
    const char *key;
    const char16_t *value;
  } cases[] = {{"Make", u"Kodak"},
               {"CaptureConditions.Aperture", u"2.5"},
               {"CaptureConditions.Flash.Fired", u"true"},
               {"CaptureConditions.Times", u"1.5 2 3"},
               {"V", u"-17"}};
  for (const auto &c : cases) {
    const Node source = from->getMetadata(c.key, true), destination = to->getMetadata(c.key, true);
    source->setValueText(c.value);
    source->mValueSet = false;
    copier->copyMetadataValue(destination.get(), source.get());
    EXPECT_EQ(destination->getValueText(), source->getValueText()) << c.key;
    EXPECT_TRUE(destination->isValueSet()) << c.key;
    EXPECT_TRUE(source->isValueSet()) << c.key;
  }
  // Nodes of other types, and composites, are left alone.
  const Node make = to->getMetadata("Make", true), v = from->getMetadata("V", true);
  copier->copyMetadataValue(make.get(), v.get());
  EXPECT_EQ(pmtNarrow(make->getValueText()).str(), "Kodak");
  const Node conditions = to->getMetadata("CaptureConditions", true);
  const Node otherConditions = from->getMetadata("CaptureConditions", true);
  const std::string before = conditions->briefText(true);
  copier->copyMetadataValue(conditions.get(), otherConditions.get());
  EXPECT_EQ(conditions->briefText(true), before);
  copier->copyMetadataValue(nullptr, v.get());
}

TEST(ImaTransformMetadata, WideStringValuesAreCopiedToo) {
  const HolderPtr copier = makeHolder("X", 0, 0);
  using Wide = std::u16string;
  using Wides = std::vector<Wide>;
  const Wide title(u"Gr\u00FC\u00DFe \xD800", 7);
  const ZnSmartPtr<PmtMetadataT<Wide>> from(new PmtMetadataT<Wide>("T", "wstring", 22, title, "false"));
  const ZnSmartPtr<PmtMetadataT<Wide>> to(new PmtMetadataT<Wide>("T", "wstring", 22, u"", "false"));
  copier->copyMetadataValue(to.get(), from.get());
  EXPECT_EQ(to->mValue, title) << "no character is lost on the way";
  EXPECT_TRUE(to->isValueSet());
  EXPECT_TRUE(from->isValueSet());
  const ZnSmartPtr<PmtMetadataT<Wides>> names(
      new PmtMetadataT<Wides>("N", "vector<wstring>", 23, Wides{u"a", u"\u00E9"}, "false"));
  const ZnSmartPtr<PmtMetadataT<Wides>> copied(new PmtMetadataT<Wides>("N", "vector<wstring>", 23, Wides(), "false"));
  copier->copyMetadataValue(copied.get(), names.get());
  EXPECT_EQ(copied->mValue, names->mValue);
  EXPECT_TRUE(copied->isValueSet());
  // A narrow string node is not a wide one: nothing changes either way.
  const ZnSmartPtr<PmtMetadataT<std::string>> narrow(new PmtMetadataT<std::string>("T", "string", 20, "x", "false"));
  copier->copyMetadataValue(narrow.get(), from.get());
  copier->copyMetadataValue(to.get(), narrow.get());
  EXPECT_EQ(narrow->mValue, "x");
  EXPECT_FALSE(narrow->isValueSet());
  EXPECT_EQ(to->mValue, title);
}

// An accessor of the file being written, as the sinks hand metadata to it.
class RecordingAccessor : public PmtAccessor {
 public:
  RecordingAccessor() : PmtAccessor(50) {}
  void setMdValue(const Node &node, bool flag) override {
    written.push_back(node);
    flags.push_back(flag);
  }
  bool open(const char *, std::int32_t) override { return false; }
  ZnSmartPtr<PmtAccessor> create() override { return ZnSmartPtr<PmtAccessor>(new RecordingAccessor()); }
  bool readLeaf(PmtMetadata *) override { return false; }
  bool writeLeaf(PmtMetadata *) override { return false; }
  bool canOpen(const ptstring<char> &) override { return false; }

  std::vector<Node> written;
  std::vector<bool> flags;
};

class MetadataSink : public ImaSinkMetadata {
 public:
  explicit MetadataSink(bool autoPersist) : ImaSinkMetadata(autoPersist, "Make") {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new MetadataSink(*this)); }
  void setupTransform() override { clearStatus(); }
};

TEST(ImaSinkMetadata, PersistsWhatTheSourceHoldsUnderItsKeys) {
  const HolderPtr source = makeHolder("Src", 0);
  PmtMetadata *make = source->hold("Make", u"Kodak");
  for (bool autoPersist : {false, true}) {
    const DroskSmartPtr<MetadataSink> sink(new MetadataSink(autoPersist));
    RecordingAccessor accessor;
    source->asked.clear();
    sink->persistMetadata(source.get(), &accessor);
    sink->persistMetadata(nullptr, &accessor);
    sink->persistMetadata(source.get(), nullptr);
    if (autoPersist) {
      ASSERT_EQ(accessor.written.size(), 1u);
      EXPECT_EQ(accessor.written[0].get(), make);
      EXPECT_EQ(accessor.flags, std::vector<bool>{false});
      EXPECT_EQ(source->asked, std::vector<std::string>{"Make"});
    } else {
      EXPECT_TRUE(accessor.written.empty());
      EXPECT_TRUE(source->asked.empty()) << "the source is not queried";
    }
  }
  // The render parameters of the write travel with the query.
  source->asked.clear();
  source->options.clear();
  RecordingAccessor accessor;
  const DroskSmartPtr<MetadataSink> withParameters(new MetadataSink(true));
  withParameters->persistMetadata(source.get(), &accessor, 7);
  EXPECT_EQ(source->asked, std::vector<std::string>{"Make"});
  EXPECT_EQ(source->options, std::vector<std::int32_t>{7});
  EXPECT_EQ(accessor.written.size(), 1u);
  // Further keys join the query.
  const DroskSmartPtr<MetadataSink> sink(new MetadataSink(true));
  sink->addMetadataKey("CaptureConditions.Aperture");
  source->hold("CaptureConditions.Aperture", u"8");
  const Node persisted = sink->metadataToPersist(source.get());
  ASSERT_FALSE(persisted.isNull());
  EXPECT_EQ(valueOf(*persisted, "Make"), "Kodak");
  EXPECT_EQ(valueOf(*persisted, "CaptureConditions.Aperture"), "8");
}

// Source A outside feeding group G's input aliases "in" and "in2"; members
// M1 and M2 (unconnected to each other) behind them, each feeding one
// output alias, "out" and "out2".
struct Grouped {
  Grouped() {
    group->setLabel("G");
    group->add(DroskSmartPtr<ImaTransform>(m1.get()), true);
    group->add(DroskSmartPtr<ImaTransform>(m2.get()), true);
    group->aliasInput(m1->getInputCP(0), "in");
    group->aliasInput(m2->getInputCP(0), "in2");
    group->aliasOutput(m1->getOutputCP(0), "out");
    group->aliasOutput(m2->getOutputCP(0), "out2");
    group->connect(0, DroskSmartPtr<ImaTransform>(a.get()), 0);
    group->connect(1, DroskSmartPtr<ImaTransform>(a.get()), 0);
  }
  HolderPtr a = makeHolder("A", 0), m1 = makeHolder("M1"), m2 = makeHolder("M2");
  DroskSmartPtr<ImaTransformGroup> group{new ImaTransformGroup()};
};

TEST(ImaTransformAggregateMetadata, TheMemberBehindTheArrivalOutputIsAsked) {
  Grouped g;
  // No output named: the member behind output 0 answers, the other is not
  // asked.
  PmtMetadata *make = g.m1->hold("Make", u"Kodak");
  Node out;
  g.group->queryMetadataKey("Make", out);
  EXPECT_EQ(out.get(), make);
  EXPECT_EQ(g.m1->asked, std::vector<std::string>{"Make"});
  EXPECT_TRUE(g.m2->asked.empty());
  // Through the second output the second member is asked, and it passes
  // the question on through its input alias.
  Keys keys{"Make"};
  ImaTransform::MetadataResults results;
  g.group->getMetadata(keys, results, 1, false, false, g.group->getOutputCP(1), 0);
  EXPECT_EQ(g.m2->asked, std::vector<std::string>{"Make"});
  EXPECT_EQ(g.a->asked, std::vector<std::string>{"Make"});
  EXPECT_EQ(g.m1->asked.size(), 1u);
  EXPECT_TRUE(results.empty());
}

TEST(ImaTransformAggregateMetadata, ModeZeroKeepsTheQueryInsideAndRestoresTheWalkFlags) {
  Grouped g;
  // The member would pass the question on whatever mode reaches it.
  g.m1->metadataModeOverride = 2;
  g.m1->metadataModeOverrideSet = true;
  g.group->getInputCP(1)->upstreamEnabled = false;
  Keys keys{"Make"};
  ImaTransform::MetadataResults results;
  g.group->getMetadata(keys, results, 0, false, false, nullptr, 0);
  EXPECT_EQ(g.m1->asked, std::vector<std::string>{"Make"});
  EXPECT_TRUE(g.a->asked.empty()) << "the aggregate's inputs were closed while the member was asked";
  EXPECT_TRUE(g.group->getInputCP(0)->upstreamEnabled);
  EXPECT_FALSE(g.group->getInputCP(1)->upstreamEnabled);
  // With another mode the inputs stay open.
  g.group->getMetadata(keys, results, 1, false, false, nullptr, 0);
  EXPECT_EQ(g.a->asked, std::vector<std::string>{"Make"});
}

TEST(ImaTransformAggregateMetadata, AnAggregateWithoutOutputsAsksItsInputs) {
  const HolderPtr a = makeHolder("A", 0);
  const HolderPtr m = makeHolder("M", 1, 0);
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->add(DroskSmartPtr<ImaTransform>(m.get()), true);
  group->aliasInput(m->getInputCP(0), "in");
  group->connect(0, DroskSmartPtr<ImaTransform>(a.get()), 0);
  Keys keys{"Make"};
  ImaTransform::MetadataResults results;
  group->getMetadata(keys, results, 1, false, false, nullptr, 0);
  EXPECT_EQ(a->asked, std::vector<std::string>{"Make"});
  EXPECT_TRUE(m->asked.empty());
}

}  // namespace ima_transform_metadata_test
