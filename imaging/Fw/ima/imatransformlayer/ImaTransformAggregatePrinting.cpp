// The aggregate's dump: its own points and attributes, the list of its
// members, then every member's own dump.
#include <cstdint>
#include <ostream>
#include <string>

#include "DroskError.h"
#include "ImaAttribute.h"
#include "ImaCoreMisc.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransformAggregate.h"
#include "ImaTransformAggregateParts.h"
#include "printRenderedItems.h"

namespace ima_transform_aggregate_printing {

// Gives the dump a printable name even for a point without an owner, so callers can pass `owner`
// unchecked.
std::string labelOf(const ImaTransform *transform) { return transform == nullptr ? "NULL" : transform->label; }

// The status line shows both flags as 1 or 0, so a good aggregate that is not set up reads
// `[status=0...` only if its status is bad, and otherwise `[status=1,upToDate=0]`.
void printHead(std::ostream &stream, ImaTransformAggregate &aggregate, const std::string &indent) {
  stream << indent << "TransformAggregate " << aggregate.label << '(' << aggregate.className() << "): ";
  ImaCoreMisc::printAddress(stream, &aggregate);
  stream << " [status=" << (aggregate.hasGoodStatus() ? 1 : 0) << ",upToDate=" << (aggregate.isSetUp() ? 1 : 0)
         << "]\n";
  const DroskError *held = aggregate.heldStatusError();
  // Both tests are needed: a bad status may come without a held error, and the pointer is
  // dereferenced below.
  if (!aggregate.hasGoodStatus() && held != nullptr) {
    stream << ">>>";
    held->print(stream);
    stream << "<<<\n";
  }
}

// Each line ends in the lock flag and the time: a locked attribute with time 7 ends in ` (1,7)`.
void printAttributes(std::ostream &stream, ImaTransformAggregate &aggregate) {
  stream << "    attributes " << aggregate.getAttributeCount() << '\n';
  for (std::size_t i = 0; i < aggregate.getAttributeCount(); ++i) {
    const DroskSmartPtr<ImaAttribute> attribute = aggregate.getAttributeByIndex(i);
    stream << std::string(12, ' ') << attribute->getName() << ' ';
    attribute->writeValue(stream);
    stream << " (" << (attribute->isLocked() ? 1 : 0) << ',' << static_cast<std::uint32_t>(attribute->getTime())
           << ")\n";
  }
}

// Inputs name their direct upstream: the aggregate's aliases are not
// looked through.
void printInputs(std::ostream &stream, ImaTransformAggregate &aggregate) {
  stream << "    input  CPs: " << aggregate.inputCount() << '(' << aggregate.maxInputs() << "):\n";
  for (std::size_t i = 0; i < aggregate.inputCount(); ++i) {
    ImaInputConnectionPoint &input = *aggregate.getInputCP(static_cast<std::int32_t>(i));
    // The address is written as a signed decimal number, so one in the upper half of the address
    // range shows as negative.
    stream << std::string(9, ' ') << input.name << ' '
           << static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(&input)) << ' ' << labelOf(input.owner)
           << "  --> ";
    ImaOutputConnectionPoint *upstream = input.getConnectedOutput(false);
    // An unconnected input ends in `*`; one fed by output `out` of a transform labelled `src` ends
    // in `src:out`.
    if (upstream == nullptr)
      stream << '*';
    else
      stream << labelOf(upstream->owner) << ':' << upstream->name;
    stream << '\n';
  }
}

void printOutputs(std::ostream &stream, ImaTransformAggregate &aggregate, std::int32_t level) {
  stream << "    output CPs: " << aggregate.outputCount() << '(' << aggregate.maxOutputs() << "):\n";
  const std::string margin(9, ' ');
  for (std::size_t i = 0; i < aggregate.outputCount(); ++i) {
    ImaOutputConnectionPoint &output = *aggregate.getOutputCP(static_cast<std::int32_t>(i));
    stream << margin;
    output.print(stream, margin.c_str());
    stream << '\n';
    // Rendered items appear from level 2 up, and only for outputs that are no alias. What an alias
    // shows belongs to the point behind it.
    if (level > 1 && !ima_transform_aggregate_parts::isAlias(&output))
      printRenderedItems(stream, output, "NULL ");
  }
}

}  // namespace ima_transform_aggregate_printing

// Recurses through the virtual call on each member, so a nested aggregate runs this whole method
// again inside the outer dump. `level` and `followAliases` go down unchanged, while `indent`
// affects only the head line.
void ImaTransformAggregate::printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                                           bool followAliases) {
  using namespace ima_transform_aggregate_printing;
  try {
    printHead(stream, *this, indent);
    printAttributes(stream, *this);
    printInputs(stream, *this);
    printOutputs(stream, *this, level);
    stream << "    transforms: \n";
    // Lists direct members only; the members of a nested group appear in that group's own dump.
    for (const DroskSmartPtr<ImaTransform> &member : members)
      stream << std::string(8, ' ') << "Transform: " << member->label << '(' << member->className() << ")\n";
    // Members get an empty indent, so nested heads start at the left margin whatever the depth.
    for (const DroskSmartPtr<ImaTransform> &member : members) member->printTransform(stream, "", level, followAliases);
  } catch (const DroskError &error) {
    // Text already written stays on the stream. Since the error is raised again, every enclosing
    // aggregate adds its own report: a failure two groups deep is reported twice. A foreign
    // exception stops at the innermost aggregate, and the outer one goes on with its next member.
    stream << "Error caught in ImaTransformAggregate::printTransform: ";
    error.print(stream);
    stream << '\n';
    throw;
  } catch (...) {
    // A dump is a diagnostic: a foreign failure ends it without taking the
    // caller down.
    stream << "Error caught in ImaTransformAggregate::printTransform: NOT-DROSK\n";
  }
}
