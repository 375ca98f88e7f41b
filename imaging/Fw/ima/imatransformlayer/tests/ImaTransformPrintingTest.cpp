// The dumps of a transform and of a graph, with addresses masked.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "ImaError.h"
#include "ImaSimpleRenderedItemContainer.h"
#include "ImaSinkRenderedItem.h"
#include "ImaTransformGroup.h"
#include "ImaProbeGraph.h"
#include "TransformTestKit.h"
#include "declareAttribute.h"

namespace ima_transform_printing_test {

using transform_test_kit::Probe;
using transform_test_kit::makeProbe;
using ProbePtr = DroskSmartPtr<Probe>;

// Addresses and mangled type names differ from run to run and build to
// build.
std::string masked(const std::string &text) {
  return std::regex_replace(text, std::regex("0x[0-9a-f]{8,16}"), "0xADDR");
}

std::string transformText(ImaTransform &transform, std::int32_t level, bool followAliases = true) {
  std::ostringstream text;
  transform.printTransform(text, "  ", level, followAliases);
  return masked(text.str());
}

std::string graphText(ImaTransform &transform, std::int32_t level) {
  std::ostringstream text;
  transform.printGraph(text, level, true);
  return masked(text.str());
}

TEST(ImaTransformPrinting, ATransformWithoutAttributesOrPointsWritesFiveLines) {
  const ProbePtr lone = makeProbe("Lone", 0, 0);
  EXPECT_EQ(transformText(*lone, 0),
            "  Transform Lone(transform_test_kit::Probe)-ADDRESS-- [status=0,upToDate=0]\n"
            "    attributes 0\n"
            "    input  CPs: num(max)CPs=0(0):\n"
            "    output CPs: 0(0):\n");
}

TEST(ImaTransformPrinting, ATransformWithAttributesAndConnections) {
  transform_test_kit::Chain chain;
  const ImaAttribute *gain = declareAttribute<int>("gain", 3, chain.a.get());
  ImaAttribute *name = declareAttribute<std::string>("name", "left", chain.a.get());
  name->setLocked(true);
  chain.a->ensureSetUp();
  EXPECT_EQ(transformText(*chain.a, 0),
            "  Transform A(transform_test_kit::Probe)-ADDRESS-- [status=1,upToDate=1]\n"
            "    attributes 2\n"
            "            gain 3 (locked=0,time=" + std::to_string(gain->getTime()) + ")\n"
            "            name \"left\" (locked=1,time=" + std::to_string(name->getTime()) + ")\n"
            "    input  CPs: num(max)CPs=1(1):\n"
            "         in 0xADDR locked=0 owner=A  --> S:out\n"
            "    output CPs: 1(1):\n"
            "         out [addr:0xADDR type:ImaSimpleOutputCP<int> owner:A role:output-cp]\n"
            "             downstream connections: 0xADDR(in on B)\n"
            "             stream data: \n"
            "                  addr:        0xADDR\n"
            "                  type:        19ImaSimpleStreamDataIiE\n"
            "                  owner:       0xADDR\n"
            "                  status:      1\n"
            "                  out-of-date: 0\n"
            "                  caching:     1\n");
}

TEST(ImaTransformPrinting, ABadStatusShowsItsErrorAndAnUnconnectedInputAStar) {
  const ProbePtr bad = makeProbe("Bad", 1, 0);
  bad->setup = Probe::Setup::Bad;
  bad->ensureSetUp();
  DroskError status;
  bad->getStatusError(status);
  EXPECT_EQ(transformText(*bad, 0),
            std::string("  Transform Bad(transform_test_kit::Probe)-ADDRESS-- [status=0,upToDate=1]\n") +
                ">>>" + status.getMessage() + "<<<\n"
            "    attributes 0\n"
            "    input  CPs: num(max)CPs=1(1):\n"
            "         in 0xADDR locked=0 owner=Bad  --> *\n"
            "    output CPs: 0(0):\n");
}

TEST(ImaTransformPrinting, FromLevelTwoTheRenderedItemsOfEveryOutputFollow) {
  const ProbePtr source = makeProbe("S", 0, 1);
  auto *container = dynamic_cast<ImaSimpleRenderedItemContainer<int> *>(
      source->getOutputCP(0)->streamData->getRenderedItemContainer());
  ASSERT_NE(container, nullptr);
  const std::string withoutItems = transformText(*source, 2);
  EXPECT_EQ(transformText(*source, 1), withoutItems);
  const auto item = container->makeItem();
  std::ostringstream itemText;
  {
    // The dump's walk holds one more reference while it prints the item.
    const auto walking = item;
    item->print(itemText);
  }
  EXPECT_EQ(transformText(*source, 2), withoutItems + std::string(17, ' ') + masked(itemText.str()) + "\n");
  EXPECT_EQ(transformText(*source, 1), withoutItems);
}

TEST(ImaTransformPrinting, TheGraphOneLinePerTransformProducersFirst) {
  transform_test_kit::Diamond diamond;
  diamond.b->setLabel("a-rather-long-label");
  const std::string lines =
      "                          --->    S               --->    out=(A,a-rather-long-label)\n"
      "in=out:S                  --->    a-rather-long-label --->    out=(C)\n"
      "in=out:S                  --->    A               --->    out=(C)\n"
      "in=out:A,in1=out:a-rather-long-label --->    C               --->    out=()\n";
  EXPECT_EQ(graphText(*diamond.b, 0), lines);
  // Level 1 adds every transform's dump, in the same order.
  std::string dumps;
  for (const ProbePtr &t : {diamond.s, diamond.b, diamond.a, diamond.c}) {
    std::ostringstream one;
    t->printTransform(one, "", 1, true);
    dumps += masked(one.str());
  }
  EXPECT_EQ(graphText(*diamond.b, 1), lines + dumps);
}

TEST(ImaTransformPrinting, TheGraphGoesToStandardOutputWhenNoStreamIsGiven) {
  transform_test_kit::Chain chain;
  testing::internal::CaptureStdout();
  chain.a->printGraph(1, true);
  const std::string written = masked(testing::internal::GetCapturedStdout());
  EXPECT_EQ(written, graphText(*chain.a, 1));
}

TEST(ImaTransformPrinting, ACyclicGraphIsNamedAfterTheLinesItCouldOrder) {
  const ProbePtr a = makeProbe("A"), b = makeProbe("B");
  b->connect(0, a, 0);
  a->connect(0, b, 0);
  const std::string text = graphText(*a, 0);
  const std::string tail = "GRAPH IS CYCLIC\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find(" --->    A               --->    out=(B)\n"), std::string::npos) << text;
  a->getInputCP(0)->disconnect();
}

// An attribute whose text cannot be written.
class FailingAttribute : public ImaAttribute {
 public:
  FailingAttribute(const std::string &name, bool drosk) : ImaAttribute(name), drosk(drosk) {}
  DroskSmartPtr<ImaAttribute> clone(ImaAttributeBased *, ImaAttributeBased *) const override {
    return DroskSmartPtr<ImaAttribute>(new FailingAttribute(getName(), drosk));
  }
  const std::type_info &getValueType() const override { return typeid(int); }
  void writeValue(std::ostream &) const override {
    if (drosk) throw ImaError(7, "cannot write", "FailingAttribute", 1);
    throw 5;
  }
  void readValue(std::istream &) override {}
  bool assignFrom(const ImaAttribute &) override { return false; }
  bool drosk;
};

TEST(ImaTransformPrinting, FailuresAreReportedOnTheStreamAndRaised) {
  for (bool drosk : {true, false}) {
    const ProbePtr probe = makeProbe("F", 0, 0);
    probe->addAttribute(DroskSmartPtr<ImaAttribute>(new FailingAttribute("broken", drosk)));
    std::ostringstream text;
    try {
      probe->printTransform(text, "", 0, true);
      ADD_FAILURE() << "no error";
    } catch (const ImaError &error) {
      const std::string expectedLine =
          drosk ? std::string("Error caught in ImaTransform::printTransform: ") + error.getMessage() + "\n"
                : std::string("Error caught in ImaTransform::printTransform: NOT-DROSK\n");
      EXPECT_EQ(error.getCode(), drosk ? 7u : 14u);
      if (!drosk) {
        EXPECT_EQ(transform_test_kit::errorText(error), "Non-Drosk error encountered in printTransform");
      }
      const std::string written = text.str();
      ASSERT_GE(written.size(), expectedLine.size());
      EXPECT_EQ(written.substr(written.size() - expectedLine.size()), expectedLine);
    }
  }
}

TEST(ImaTransformPrinting, AFailingDumpInsideTheGraphIsReportedTwice) {
  const ProbePtr probe = makeProbe("F", 0, 0);
  probe->addAttribute(DroskSmartPtr<ImaAttribute>(new FailingAttribute("broken", false)));
  std::ostringstream text;
  try {
    probe->printGraph(text, 1, true);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &error) {
    // The dump's own error is a library error by the time the graph sees it.
    EXPECT_EQ(error.getCode(), 14u);
    EXPECT_EQ(transform_test_kit::errorText(error), "Non-Drosk error encountered in printTransform");
    const std::string written = text.str();
    EXPECT_NE(written.find("Error caught in ImaTransform::printTransform: NOT-DROSK\n"), std::string::npos);
    const std::string graphLine = std::string("Error caught in ImaTransform::printGraph: ") + error.getMessage() + "\n";
    ASSERT_GE(written.size(), graphLine.size());
    EXPECT_EQ(written.substr(written.size() - graphLine.size()), graphLine);
  }
}

TEST(ImaTransformPrinting, AnOutputWithoutStreamDataCannotListItsItems) {
  const ProbePtr source = makeProbe("S", 0, 1);
  ImaOutputConnectionPoint *output = source->getOutputCP(0);
  ImaStreamData *kept = output->streamData;
  output->streamData = nullptr;
  std::ostringstream text;
  DroskError expected;
  output->noStreamDataError(expected);
  try {
    source->printTransform(text, "", 2, true);
    ADD_FAILURE() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_NE(transform_test_kit::errorText(error).find("getRenderedItemContainer"), std::string::npos)
        << error.getMessage();
  }
  output->streamData = kept;
}

// The aggregate's input lines carry each point's identity in decimal.
std::string identitiesMasked(const std::string &text) {
  return std::regex_replace(masked(text), std::regex("(\n         [a-z0-9]+ )-?[0-9]+ "), "$1ID ");
}

std::string dumpOf(ImaTransform &transform, const std::string &indent, std::int32_t level) {
  std::ostringstream text;
  transform.printTransform(text, indent, level, true);
  return text.str();
}

// S outside feeding input alias "in" of group G, whose member M feeds
// output alias "out".
struct PrintedGroup {
  PrintedGroup() {
    group->setLabel("G");
    group->add(DroskSmartPtr<ImaTransform>(m.get()), true);
    group->aliasInput(m->getInputCP(0), "in");
    group->aliasOutput(m->getOutputCP(0), "out");
    group->connect(0, DroskSmartPtr<ImaTransform>(s.get()), 0);
  }
  ProbePtr s = makeProbe("S", 0, 1);
  ProbePtr m = makeProbe("M");
  DroskSmartPtr<ImaTransformGroup> group{new ImaTransformGroup()};
};

TEST(ImaTransformAggregatePrinting, ItsPointsAndMembersThenEachMembersDump) {
  PrintedGroup g;
  g.group->ensureSetUp();
  std::ostringstream alias;
  g.group->getOutputCP(0)->print(alias, "         ");
  const std::string head =
      "  TransformAggregate G(ImaTransformGroup): 0xADDR [status=1,upToDate=1]\n"
      "    attributes 0\n"
      "    input  CPs: 1(-1):\n"
      "         in ID G  --> S:out\n"
      "    output CPs: 1(-1):\n"
      "         " + masked(alias.str()) + "\n"
      "    transforms: \n"
      "        Transform: M(transform_test_kit::Probe)\n";
  for (std::int32_t level : {0, 2}) {
    EXPECT_EQ(identitiesMasked(dumpOf(*g.group, "  ", level)), head + identitiesMasked(dumpOf(*g.m, "", level)))
        << "level " << level;
  }
  // The identity is the input point's address.
  const std::string text = dumpOf(*g.group, "", 0);
  const std::string identity =
      std::to_string(static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(g.group->getInputCP(0))));
  EXPECT_NE(text.find("\n         in " + identity + " G  --> S:out\n"), std::string::npos) << text;
}

TEST(ImaTransformAggregatePrinting, ABadStatusAndAnUnconnectedAliasAndAttributeLines) {
  PrintedGroup g;
  g.group->getInputCP(0)->disconnect();
  const ImaAttribute *gain = declareAttribute<int>("gain", 3, g.group.get());
  g.group->setStatus(ImaError(42, "group is broken", "Test", 1));
  DroskError status;
  g.group->getStatusError(status);
  std::ostringstream printed;
  status.print(printed);
  const std::string text = identitiesMasked(dumpOf(*g.group, "", 0));
  const std::string expected = ">>>" + printed.str() + "<<<\n"
                               "    attributes 1\n"
                               "            gain 3 (0," + std::to_string(gain->getTime()) + ")\n"
                               "    input  CPs: 1(-1):\n"
                               "         in ID G  --> *\n";
  EXPECT_NE(text.find(" [status=0,upToDate=1]\n" + expected), std::string::npos) << text;
}

TEST(ImaTransformAggregatePrinting, FailuresAreReportedAndOnlyLibraryErrorsRaised) {
  for (bool drosk : {true, false}) {
    PrintedGroup g;
    g.group->addAttribute(DroskSmartPtr<ImaAttribute>(new FailingAttribute("broken", drosk)));
    std::ostringstream text;
    if (drosk) {
      try {
        g.group->printTransform(text, "", 0, true);
        ADD_FAILURE() << "no error";
      } catch (const ImaError &error) {
        EXPECT_EQ(error.getCode(), 7u);
        std::ostringstream printed;
        error.print(printed);
        const std::string line = "Error caught in ImaTransformAggregate::printTransform: " + printed.str() + "\n";
        const std::string written = text.str();
        ASSERT_GE(written.size(), line.size());
        EXPECT_EQ(written.substr(written.size() - line.size()), line);
      }
    } else {
      EXPECT_NO_THROW(g.group->printTransform(text, "", 0, true));
      const std::string line = "Error caught in ImaTransformAggregate::printTransform: NOT-DROSK\n";
      const std::string written = text.str();
      ASSERT_GE(written.size(), line.size());
      EXPECT_EQ(written.substr(written.size() - line.size()), line);
      EXPECT_EQ(written.find("    transforms:"), std::string::npos) << "the dump ends there";
    }
  }
}

TEST(ImaTransformAggregatePrinting, TheGraphDumpReachesTheAggregatesOwnForm) {
  PrintedGroup g;
  std::ostringstream text;
  // Walked without following aliases, the graph holds the aggregate.
  g.s->printGraph(text, 1, false);
  EXPECT_NE(text.str().find("TransformAggregate G(ImaTransformGroup): "), std::string::npos) << text.str();
}

TEST(ImaSinkPrinting, FromLevelTwoTheSinksOwnItemsFollow) {
  ima_probe_graph::Graph graph(40, 30, 128, 1);
  ImaSink &sink = *graph.sink;
  const std::string plain = masked(dumpOf(sink, "", 1));
  EXPECT_EQ(plain.find("sink rendered items"), std::string::npos);
  const std::string withItems = masked(dumpOf(sink, "", 2));
  EXPECT_EQ(withItems, masked(dumpOf(static_cast<ImaTransform &>(sink), "", 2)));
  std::ostringstream base;
  sink.ImaTransform::printTransform(base, "", 2, true);
  EXPECT_EQ(withItems, masked(base.str()) + "    sink rendered items:  <none>\n");
  sink.renderedItems.addItem(DroskSmartPtr<ImaRenderedItem>(new ImaSinkRenderedItem(DroskSmartPtr<ImaSink>(&sink))));
  sink.renderedItems.addItem(DroskSmartPtr<ImaRenderedItem>());
  std::ostringstream item;
  sink.renderedItems.at(0)->print(item);
  EXPECT_EQ(masked(dumpOf(sink, "", 2)), masked(base.str()) + "    sink rendered items:  \n" +
                                             std::string(17, ' ') + masked(item.str()) + "\n" +
                                             std::string(17, ' ') + "NULL\n");
  sink.renderedItems.clear();
}

}  // namespace ima_transform_printing_test
