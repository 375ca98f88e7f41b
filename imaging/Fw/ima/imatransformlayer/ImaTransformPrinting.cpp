// The transform's diagnostic dumps: one transform in full, or the graph
// around it one line per transform.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "ImaAttribute.h"
#include "ImaConsumerIterator.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaGraphIterator.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransform.h"
#include "printRenderedItems.h"

namespace ima_transform_printing {

constexpr const char *kImaTransformPrintingFile = "ImaTransform";

// Runs the dump; a library error is reported on the stream and raised
// again, anything else is reported and raised as error 14.
template <class F>
void guarded(std::ostream &stream, const char *operation, F &&dump) {
  try {
    dump();
  } catch (const DroskError &error) {
    stream << "Error caught in ImaTransform::" << operation << ": " << error.getMessage() << '\n';
    throw;
  } catch (...) {
    stream << "Error caught in ImaTransform::" << operation << ": NOT-DROSK\n";
    throw ImaError(14, std::string("Non-Drosk error encountered in ") + operation, kImaTransformPrintingFile, __LINE__);
  }
}

std::string labelOf(const ImaTransform *transform) { return transform == nullptr ? "NULL" : transform->label; }

// "<owner's label>:<name>" of the output an input is connected to, or "*".
std::string upstreamOf(ImaInputConnectionPoint &input, bool followAliases) {
  ImaOutputConnectionPoint *output = input.getConnectedOutput(followAliases);
  return output == nullptr ? "*" : labelOf(output->owner) + ":" + output->name;
}

// The graph line's inputs: "<name>=<output name>:<owner label>" or
// "<name>=*", separated by commas.
std::string inputsText(ImaTransform &transform, bool followAliases) {
  std::string text;
  for (std::size_t i = 0; i < transform.inputCount(); ++i) {
    ImaInputConnectionPoint &input = *transform.getInputCP(static_cast<std::int32_t>(i));
    if (i != 0) text += ',';
    text += input.name + '=';
    ImaOutputConnectionPoint *output = input.getConnectedOutput(followAliases);
    text += output == nullptr ? std::string("*") : output->name + ":" + labelOf(output->owner);
  }
  return text;
}

// The graph line's outputs: "<name>=(<consumer labels>)".
std::string outputsText(ImaTransform &transform, bool followAliases) {
  std::string text;
  for (std::size_t i = 0; i < transform.outputCount(); ++i) {
    ImaOutputConnectionPoint *output = transform.getOutputCP(static_cast<std::int32_t>(i));
    if (i != 0) text += ',';
    text += output->name + "=(";
    bool first = true;
    for (ImaConsumerIterator consumers(output, followAliases); !consumers.done(); consumers.next()) {
      if (!first) text += ',';
      first = false;
      text += labelOf(consumers.get()->owner);
    }
    text += ')';
  }
  return text;
}

std::string paddedTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace ima_transform_printing

void ImaTransform::printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                                  bool followAliases) {
  using namespace ima_transform_printing;
  guarded(stream, "printTransform", [&] {
    stream << indent << "Transform " << label << '(' << className() << ")-ADDRESS-- [status=" << statusGood
           << ",upToDate=" << setUp << "]\n";
    if (!statusGood && statusError != nullptr) stream << ">>>" << statusError->getMessage() << "<<<\n";
    stream << "    attributes " << getAttributeCount() << '\n';
    for (std::size_t i = 0; i < getAttributeCount(); ++i) {
      const DroskSmartPtr<ImaAttribute> attribute = getAttributeByIndex(i);
      stream << std::string(12, ' ') << attribute->getName() << ' ';
      attribute->writeValue(stream);
      stream << " (locked=" << attribute->isLocked() << ",time=" << static_cast<std::uint32_t>(attribute->getTime())
             << ")\n";
    }
    stream << "    input  CPs: num(max)CPs=" << inputs.size() << '(' << maxInputs() << "):\n";
    for (const DroskSmartPtr<ImaInputConnectionPoint> &input : inputs) {
      stream << std::string(9, ' ') << input->name << ' ';
      ImaCoreMisc::printAddress(stream, input.get());
      stream << " locked=" << input->aliasLocked << " owner=" << labelOf(input->owner) << "  --> "
             << upstreamOf(*input, followAliases) << '\n';
    }
    stream << "    output CPs: " << outputs.size() << '(' << maxOutputs() << "):\n";
    const std::string margin(9, ' ');
    for (const DroskSmartPtr<ImaOutputConnectionPoint> &output : outputs) {
      stream << margin;
      output->print(stream, margin.c_str());
      stream << '\n';
      if (level >= 2) printRenderedItems(stream, *output, "NULL");
    }
  });
}

void ImaTransform::printGraph(std::ostream &stream, std::int32_t level, bool followAliases) {
  using namespace ima_transform_printing;
  guarded(stream, "printGraph", [&] {
    std::vector<ImaTransform *> ordered;
    ImaGraphIterator walk(this, followAliases, true);
    for (; walk.current() != nullptr; walk.next()) {
      ImaTransform &transform = *walk.current();
      stream << paddedTo(inputsText(transform, followAliases), 25) << " --->    " << paddedTo(transform.label, 15)
             << " --->    " << outputsText(transform, followAliases) << '\n';
      ordered.push_back(&transform);
    }
    if (walk.cyclic()) stream << "GRAPH IS CYCLIC\n";
    if (level != 0)
      for (ImaTransform *transform : ordered) transform->printTransform(stream, "", level, true);
  });
}

void ImaTransform::printGraph(std::int32_t level, bool followAliases) {
  std::ostringstream text;
  try {
    printGraph(text, level, followAliases);
  } catch (...) {
    drosk_platform::writeStandardOutput(text.str());
    throw;
  }
  drosk_platform::writeStandardOutput(text.str());
}
