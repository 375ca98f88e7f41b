// The block of an aggregate in the graph's text form. Alias and connection
// lines are applied only once the whole block is read, so their order in
// the text does not matter.
#include <algorithm>
#include <deque>
#include <istream>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ImaAttribute.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformAggregate.h"
#include "ImaTransformAggregateParts.h"

using namespace ima_transform_aggregate_parts;

namespace ima_transform_aggregate_text {

const char *const kImaTransformAggregateTextFile = "ImaTransformAggregate";

[[noreturn]] void fail(std::uint32_t code, const std::string &text) {
  throw ImaError(code, text, kImaTransformAggregateTextFile, __LINE__);
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

bool startsWith(const std::string &text, const char *start) { return text.rfind(start, 0) == 0; }

// Refuses names that restoreAttributes would read as something else. readAttributeLine ends a name
// at " =", a word that ends in a colon opens a member's block, and a name such as "connect speed"
// would be taken for a connection line.
void checkAttributeName(const std::string &name) {
  if (name.find('=') != std::string::npos) fail(13, "Attribute name must not contain equal signs");
  if (name.find(':') != std::string::npos) fail(13, "Attribute name must not contain colons");
  for (const char *word : {"connect ", "aliasIn ", "aliasOut "})
    if (startsWith(name, word)) fail(13, std::string("Attribute name must not begin with \"") + word + "\"");
}

// An alias line: the index and the name.
struct AliasLine {
  std::int32_t index;
  std::string name;
};

// A connection line; "alias" in either place leaves that id empty.
struct ConnectLine {
  // The first pair is the receiving side and the second the feeding one: "connect T5GT0 1 T5GT1 2"
  // has output 2 of T5GT1 feed input 1 of T5GT0. When read from text, an alias has the word
  // "alias" here.
  std::string first;
  std::int32_t firstIndex;
  std::string second;
  std::int32_t secondIndex;
};

std::string numberText(std::size_t n) { return std::to_string(n); }

// How many aggregates enclose the transform.
std::int32_t nestingDepth(const ImaTransform &transform) {
  // The count stops just past kMaxNesting, which is enough for the test in saveAttributes and
  // bounds the walk. A group at the top gives 0, a group inside it 1.
  std::int32_t depth = 0;
  for (const ImaTransform *at = transform.aggregate; at != nullptr && depth <= ImaTransformAggregate::kMaxNesting;
       at = at->aggregate)
    ++depth;
  return depth;
}

}  // namespace ima_transform_aggregate_text

// Writes the label, the attributes, the alias lines, the members' blocks and then the connections,
// which use the ids given to the members. The opening brace is not written here, though readLabel
// looks for it.
bool ImaTransformAggregate::saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option) {
  using namespace ima_transform_aggregate_text;
  // The label has no escapes: readLabel ends it at the next double quote.
  if (label.find('"') != std::string::npos) fail(13, "Transform label must not contain double-quotes");
  stream << "label = \"" << label << "\"\n";
  for (std::size_t i = 0; i < getAttributeCount(); ++i) {
    const DroskSmartPtr<ImaAttribute> attribute = getAttributeByIndex(i);
    checkAttributeName(attribute->getName());
    // The blanks around "=" and before ";" are part of the form, since readAttributeLine depends
    // on them.
    stream << "\t" << attribute->getName() << " = ";
    attribute->writeValue(stream);
    stream << " ;\n";
  }
  if (!savesMembers()) {
    stream << "}\n";
    return true;
  }
  // The same limit as in restoreAttributes, so that nesting accepted here is accepted there. A
  // group at the limit passes if it has no members, as it then writes no nested block.
  if (!members.empty() && nestingDepth(*this) >= kMaxNesting)
    fail(9, std::string("Cannot complete save operation on aggregate of class ") + className() +
                " because its groups are nested more than " + std::to_string(kMaxNesting) + " deep");
  // Each input alias's index by its output face, which is what the
  // connections name: a group may pass hundreds of thousands on, and a
  // search of the inputs for each would take the save quadratic time.
  std::unordered_map<const ImaOutputConnectionPoint *, std::size_t> aliasIndex;
  aliasIndex.reserve(inputCount());
  for (std::size_t i = 0; i < inputCount(); ++i) {
    ImaInputConnectionPoint *input = getInputCP(static_cast<std::int32_t>(i));
    // An alias line has its name up to the line feed, so a newline inside would cut the name short
    // and leave the rest to be read as another line.
    if (input->name.find('\n') != std::string::npos) fail(13, "Connection point names must not contain newlines");
    const ImaOutputConnectionPoint *face = outputFace(input);
    // A plain input gets no line, but the index written counts plain inputs too, because the
    // restore compares it with the place among the aggregate's points.
    if (face == nullptr) continue;
    stream << "\taliasIn " << i << " " << input->name << "\n";
    aliasIndex.emplace(face, i);
  }
  // The input face of each output alias, null for another output.
  std::vector<const ImaInputConnectionPoint *> outputSides(outputCount());
  for (std::size_t o = 0; o < outputCount(); ++o) {
    ImaOutputConnectionPoint *output = getOutputCP(static_cast<std::int32_t>(o));
    if (output->name.find('\n') != std::string::npos) fail(13, "Connection point names must not contain newlines");
    outputSides[o] = inputFace(output);
    if (outputSides[o] != nullptr) stream << "\taliasOut " << o << " " << output->name << "\n";
  }
  // The caller must have put this aggregate in the list already, as the loop below does for a
  // nested one.
  const std::string *own = findSavedId(list, this);
  if (own == nullptr) fail(3, "Graph iterator error");
  const std::string base = *own;
  ImaSaveTransformVector local;
  for (std::size_t m = 0; m < members.size(); ++m) {
    ImaTransform *member = members[m].get();
    // If the aggregate's own id is "T5", its members become "T5GT0", "T5GT1" and so on, and a
    // group nested in the second starts with "T5GT1GT0".
    const std::string id = base + "GT" + std::to_string(m);
    // Entered before writeHeader, because a nested aggregate looks up its own id in the list it is
    // given when it saves.
    local.emplace_back(member, id);
    if (member->writeHeader(local, stream, id + ": Transform ", option)) continue;
    // A member that cannot be saved is left out if nothing uses its outputs; otherwise the text
    // would lack a feeder, and the save fails. The number of a member left out is not given to
    // another.
    for (std::size_t o = 0; o < member->outputCount(); ++o)
      if (!member->getOutputCP(static_cast<std::int32_t>(o))->inputs.empty())
        fail(9, std::string("Cannot complete save operation on aggregate of class ") + className() +
                    " because internal transform of class " + member->className() + " cannot be made persistent");
    // Searched for and not taken from the end, as writeHeader is given the list and a nested group
    // may have added entries.
    const auto at = std::find_if(local.begin(), local.end(), [&](const auto &pair) { return pair.first == member; });
    if (at != local.end()) local.erase(at);
  }
  // The members' ids by transform, the last entry of each winning as a
  // search from the end finds it.
  std::unordered_map<const ImaTransform *, const std::string *> memberId;
  memberId.reserve(local.size());
  for (const auto &[member, id] : local) memberId[member] = &id;
  // The feeding output as the text names it: "alias <k>" for an input
  // alias, otherwise "<id> <index>".
  const auto source = [&](const ImaOutputConnectionPoint &feeding) {
    if (feeding.owner == this) {
      // A point of the group's own that is no input alias goes to the
      // search, which refuses it.
      const auto alias = aliasIndex.find(&feeding);
      if (alias != aliasIndex.end()) return "alias " + std::to_string(alias->second);
      return "alias " + std::to_string(findInputIndex(dynamic_cast<const ImaInputConnectionPoint *>(&feeding)));
    }
    const auto id = memberId.find(feeding.owner);
    if (id == memberId.end()) fail(10, "Unexpected lookup failure in ImaSaveTransformVector");
    return *id->second + " " + std::to_string(feeding.owner->findOutputIndex(&feeding));
  };
  for (const auto &[member, id] : local) {
    // Entries exported by a nested group are in the list too, but their connections stand in that
    // group's own block.
    if (member->aggregate != this) continue;
    for (std::size_t i = 0; i < member->inputCount(); ++i) {
      const ImaOutputConnectionPoint *feeding = member->getInputCP(static_cast<std::int32_t>(i))->connectedOutput;
      if (feeding != nullptr) stream << "\tconnect " << id << " " << i << " " << source(*feeding) << "\n";
    }
  }
  // A pass-through gives a line like "connect alias 0 alias 2": output alias 0 is fed by input
  // alias 2. An alias without a feeder gets no connection line.
  for (std::size_t o = 0; o < outputSides.size(); ++o) {
    const ImaInputConnectionPoint *side = outputSides[o];
    if (side != nullptr && side->connectedOutput != nullptr)
      stream << "\tconnect alias " << o << " " << source(*side->connectedOutput) << "\n";
  }
  stream << "}\n";
  // Hands the members' ids to the enclosing list, so that the outer text can name them.
  // restoreAttributes makes the same test, and the two must agree.
  if (exportsMemberIds()) list.insert(list.end(), local.begin(), local.end());
  return true;
}

namespace ima_transform_aggregate_text {

using Eof = std::char_traits<char>;

bool within(std::int32_t index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// The label line of an aggregate's block.
std::string readLabel(std::istream &stream) {
  // Whatever stands before the opening brace is dropped. The words "label" and "=" must follow
  // with blanks between them, because they are read as whole words.
  int c = stream.get();
  while (c != Eof::eof() && c != '{') c = stream.get();
  if (c == Eof::eof()) fail(13, "Error during restore. Could not find \"{\"");
  std::string word;
  stream >> word;
  if (word != "label") fail(13, "Error during restore.  Expected \"label\" but found " + quoted(word));
  word.clear();
  stream >> word;
  if (word != "=") fail(13, "Error during restore.  Expected \"=\" following \"label\", but found " + quoted(word));
  for (c = stream.get(); c != Eof::eof() && c != '"'; c = stream.get()) {
  }
  if (c == Eof::eof()) fail(13, "Error during restore. Could not find opening quote for label value");
  std::string text;
  for (c = stream.get(); c != Eof::eof() && c != '"'; c = stream.get()) text += static_cast<char>(c);
  if (c == Eof::eof()) fail(13, "Error during restore. Could not find closing quote for label value");
  return text;
}

// The rest of an alias line: the index, a blank, and the name up to the
// line feed.
AliasLine readAliasLine(std::istream &stream) {
  AliasLine line{0, ""};
  // If no number stands here the stream fails, the later reads return end of file, and the error
  // below is thrown.
  stream >> line.index;
  // Drops exactly one blank, so further blanks belong to the name: "0 my input" gives index 0 and
  // the name "my input".
  stream.get();
  int c = stream.get();
  for (; c != Eof::eof() && c != '\n'; c = stream.get()) line.name += static_cast<char>(c);
  if (c == Eof::eof()) fail(13, "Did not find new line at end of connection point name");
  return line;
}

// The first unused line of the list whose chosen index is that one,
// removed from the list.
// The connection lines of one kind, in text order, found by one of their
// indexes: each alias takes the first line of its index that no other has
// taken, and the rest keep their order.
class ConnectLines {
 public:
  // The member pointer picks which of a line's two indexes it is found by: the second for an input
  // alias feeding a member, the first for an output alias.
  explicit ConnectLines(std::int32_t ConnectLine::*field_) : field(field_) {}

  void add(const ConnectLine &line) {
    byIndex[line.*field].push_back(lines.size());
    lines.push_back(line);
    taken.push_back(false);
  }

  // Returns false and leaves line as it was when nothing is left for the index. With two lines for
  // index 0, the first call gets the earlier, the second the later, and the third false.
  bool take(std::int32_t index, ConnectLine &line) {
    const auto found = byIndex.find(index);
    if (found == byIndex.end() || found->second.empty()) return false;
    const std::size_t at = found->second.front();
    found->second.pop_front();
    // Marked and not erased, so that the places stored in byIndex stay right and rest() can keep
    // the text order.
    taken[at] = true;
    line = lines[at];
    return true;
  }

  // The lines no alias took, in text order.
  std::vector<ConnectLine> rest() const {
    std::vector<ConnectLine> left;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!taken[i]) left.push_back(lines[i]);
    return left;
  }

 private:
  std::int32_t ConnectLine::*field;
  std::vector<ConnectLine> lines;
  std::vector<bool> taken;
  std::unordered_map<std::int32_t, std::deque<std::size_t>> byIndex;
};

// Entries whose alias the aggregate has already (made by its constructor)
// must carry its name; the others come out sorted by index, each checked to
// take the next place under a new name. kind is "Input" or "Output"; the
// points' current names are given.
std::vector<AliasLine> aliasesToMake(const std::vector<AliasLine> &entries, const std::vector<std::string> &names,
                                     const std::string &kind) {
  // With points "in" and "mask" in place, the entries 3 "c", 0 "in" and 2 "b" come out as 2 and 3,
  // since entry 0 agrees with its point. A negative index lands here too and is refused by
  // checkNextPlace.
  std::vector<AliasLine> missing;
  for (const AliasLine &e : entries) {
    if (!within(e.index, names.size())) {
      missing.push_back(e);
      continue;
    }
    const std::string &has = names[static_cast<std::size_t>(e.index)];
    if (has != e.name)
      fail(13, "Error during restore: " + kind + " connection point with index " + std::to_string(e.index) +
                   " is supposed to have name " + quoted(e.name) + ", but it has name " + quoted(has));
  }
  // Sorted because new points go at the end of the list. Two entries with one index keep their
  // text order, and the second is refused, as its place has been filled by then.
  std::stable_sort(missing.begin(), missing.end(),
                   [](const AliasLine &a, const AliasLine &b) { return a.index < b.index; });
  return missing;
}

// The names of one list of points, in order and as a set, kept up to date
// as aliases are made at its end.
struct PointNames {
  std::vector<std::string> inOrder;
  std::unordered_set<std::string> taken;

  // The two must grow together: the size of inOrder is the next free index, and taken tells
  // whether a name is in use without a search.
  void add(const std::string &name) {
    inOrder.push_back(name);
    taken.insert(name);
  }
};

// Before an alias is made at the end of the list of points.
void checkNextPlace(const AliasLine &e, const PointNames &names, bool output) {
  const std::string what = output ? "output connection point" : "connection point";
  if (e.index < 0 || static_cast<std::size_t>(e.index) != names.inOrder.size())
    fail(13, "Error during restore:  supposed to insert " + what + " at position " + std::to_string(e.index) +
                 " but the next available connection point index is " + numberText(names.inOrder.size()));
  if (names.taken.count(e.name) != 0)
    fail(13, "Error during restore: supposed to insert " + what + " named " + quoted(e.name) + " at position " +
                 std::to_string(e.index) + ", but that name already exists");
}

template <class List>
PointNames namesOf(std::size_t size, const List &at) {
  PointNames names;
  for (std::size_t i = 0; i < size; ++i) names.add(at(static_cast<std::int32_t>(i))->name);
  return names;
}

}  // namespace ima_transform_aggregate_text

// Members and attributes are restored as they are read, while alias and connection lines are
// stored. Once the block ends, the missing input aliases are made, then the output aliases, and
// last the connections that no new alias has used.
void ImaTransformAggregate::restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) {
  using namespace ima_transform_aggregate_text;
  setLabel(readLabel(stream));
  ImaSaveTransformVector local;
  std::vector<AliasLine> inputAliases, outputAliases;
  // By kind: member to member, input alias to member, member to output
  // alias, pass-through; each by the index its aliases look for.
  ConnectLines lines[4] = {ConnectLines(&ConnectLine::firstIndex), ConnectLines(&ConnectLine::secondIndex),
                           ConnectLines(&ConnectLine::firstIndex), ConnectLines(&ConnectLine::firstIndex)};
  std::string word;
  while (stream >> word && word != "}") {
    if (word == "aliasIn") {
      inputAliases.push_back(readAliasLine(stream));
    } else if (word == "aliasOut") {
      outputAliases.push_back(readAliasLine(stream));
    } else if (word == "connect") {
      ConnectLine line{"", 0, "", 0};
      if (!(stream >> line.first >> line.firstIndex >> line.second >> line.secondIndex))
        fail(13, "Problem reading \"connect\" line from input stream");
      // The kind is worked out as a number: "connect alias 0 T5GT0 1" gives 2 + 0, member to
      // output alias; "connect T5GT0 1 alias 0" gives 0 + 1, input alias to member; an alias in
      // both places gives 3.
      lines[(line.first == "alias" ? 2 : 0) + (line.second == "alias" ? 1 : 0)].add(line);
    } else if (word.back() == ':') {
      std::string next;
      stream >> next;
      if (next != "Transform")
        fail(13, "Error during restore:  Expected \"Transform\" following " + quoted(word) + " but found " +
                     quoted(next));
      // Tested before the nested block is read, so that the text cannot drive the recursion beyond
      // the limit.
      if (restoreNesting >= kMaxNesting)
        fail(13, "Error during restore: groups are nested more than " + std::to_string(kMaxNesting) +
                     " deep at the block " + quoted(word.substr(0, word.size() - 1)));
      // The nested group gets this block's list to export its ids into, so they are known here by
      // the time the connections are made.
      const DroskSmartPtr<ImaTransform> member = readNestedTransform(local, stream, restoreNesting + 1);
      local.emplace_back(member.get(), word.substr(0, word.size() - 1));
      add(member, true);
    } else {
      // A word of none of the kinds above is the first word of an attribute's name; the rest of
      // the line is read there.
      readAttributeLine(word, stream);
    }
  }
  const auto inputs = [&](std::int32_t i) { return getInputCP(i); };
  const auto outputs = [&](std::int32_t o) { return getOutputCP(o); };
  // Looks in this block's own list, so a connection line finds just the members and the ids that
  // nested groups exported. The result is not null, and callers use it without a test.
  const auto member = [&](const std::string &id, std::uint32_t code, const std::string &text) {
    ImaTransform *found = findSavedTransform(local, id);
    if (found == nullptr) fail(code, text);
    return found;
  };
  // Input aliases come before output aliases because a pass-through needs its input in place.
  PointNames inputNames = namesOf(inputCount(), inputs);
  for (const AliasLine &e : aliasesToMake(inputAliases, inputNames.inOrder, "Input")) {
    checkNextPlace(e, inputNames, false);
    inputNames.add(e.name);
    ConnectLine line{"", 0, "", 0};
    // The first connection line for a new alias supplies the member input that the alias is made
    // after; further lines for it wait for the loop over rest() below.
    if (lines[1].take(e.index, line)) {
      ImaTransform *target = member(line.first, 10,
                                    "Error during restore: attempting to establish input alias with transform with "
                                    "ID = " + quoted(line.first) + " but could not locate transform in restore map");
      if (!within(line.firstIndex, target->inputCount()))
        fail(7, "Error during restore: attempting to establish input alias to connection point " +
                    std::to_string(line.firstIndex) + " of transform with ID = " + quoted(line.first) +
                    ", but that transform has only " + numberText(target->inputCount()) + " input connection points");
      ImaInputConnectionPoint *memberInput = target->getInputCP(line.firstIndex);
      aliasInput(memberInput, addInputAlias(memberInput, e.name));
      continue;
    }
    // No member line names this alias, though a pass-through may, so there is no member input to
    // make it after and an image input is used. The dummy serves just for createAlias.
    const DroskSmartPtr<ImaInputConnectionPoint> dummy(new ImaImageInputCP("dummy"));
    addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(dummy->createAlias(e.name)));
  }
  PointNames outputNames = namesOf(outputCount(), outputs);
  for (const AliasLine &e : aliasesToMake(outputAliases, outputNames.inOrder, "Output")) {
    checkNextPlace(e, outputNames, true);
    outputNames.add(e.name);
    ConnectLine line{"", 0, "", 0};
    // A member is looked for as feeder before a pass-through. With neither, the alias is made
    // after an image output and stays unconnected at this point.
    if (lines[2].take(e.index, line)) {
      ImaTransform *target = member(line.second, 10,
                                    "Error during restore: attempting to establish output alias with transform with "
                                    "ID = " + quoted(line.second) + " but could not locate transform in restore map");
      if (!within(line.secondIndex, target->outputCount()))
        fail(7, "Error during restore: attempting to establish output alias to connection point " +
                    std::to_string(line.secondIndex) + " of transform with ID = " + quoted(line.second) +
                    ", but that transform has only " + numberText(target->outputCount()) + " output connection points");
      ImaOutputConnectionPoint *memberOutput = target->getOutputCP(line.secondIndex);
      aliasOutput(memberOutput, addOutputAlias(memberOutput, e.name));
      continue;
    }
    if (lines[3].take(e.index, line)) {
      const std::string start = "Error during restore: attempting to establish pass-thru alias from output " +
                                std::to_string(line.firstIndex) + " to input " + std::to_string(line.secondIndex);
      if (!within(line.secondIndex, inputCount()))
        fail(7, start + ", but the aggregate has only " + numberText(inputCount()) + " input connection points");
      ImaOutputConnectionPoint *passed = outputFace(getInputCP(line.secondIndex));
      if (passed == nullptr) fail(13, start + ", but the input does not appear to be an alias connection point");
      aliasOutput(passed, addOutputAlias(passed, e.name));
      continue;
    }
    const DroskSmartPtr<ImaOutputConnectionPoint> dummy(new ImaImageOutputCP("dummy"));
    addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(dummy->createAlias(e.name)));
  }
  const auto restored = [&](const std::string &id) {
    return member(id, 13, "Error during restore: Cannot find transform with ID = " + quoted(id) +
                              " in aggregate's restore map");
  };
  // What is left are further members on an alias made above, and lines for aliases that were there
  // before. If "connect T5GT0 0 alias 0" made alias 0, "connect T5GT1 1 alias 0" joins it here.
  for (const ConnectLine &l : lines[1].rest()) {
    ImaTransform *target = restored(l.first);
    std::string text = "Error during restore: Attempt to create input alias to transform with ID = " +
                       quoted(l.first) + " with connection point index " + std::to_string(l.firstIndex);
    if (!within(l.firstIndex, target->inputCount()))
      fail(13, text + ", when transform has only " + numberText(target->inputCount()) + " input connection points");
    text += " to aggregate's input index " + std::to_string(l.secondIndex);
    if (!within(l.secondIndex, inputCount()))
      fail(13, text + ", when aggregate has only " + numberText(inputCount()) + " input connection points");
    ImaOutputConnectionPoint *alias = outputFace(getInputCP(l.secondIndex));
    if (alias == nullptr) fail(13, text + ", but aggregate's input connection point is not an alias connection point");
    ImaInputConnectionPoint *input = target->getInputCP(l.firstIndex);
    // Needed here because the alias may have been made after another member's input, or by the
    // constructor, and so may be of another kind.
    if (!input->isCompatible(alias))
      fail(13, text + ", but aggregate's input connection point is not compatible with that input of the transform");
    aliasInput(input, l.secondIndex);
  }
  // Serves output aliases that were there before the block was read, since they took no line
  // above. The alias's inner input face receives the member's output, so that face is asked
  // whether the two are compatible.
  for (const ConnectLine &l : lines[2].rest()) {
    ImaTransform *target = restored(l.second);
    std::string text = "Error during restore: Attempt to create output alias to transform with ID = " +
                       quoted(l.second) + " with connection point index " + std::to_string(l.secondIndex);
    if (!within(l.secondIndex, target->outputCount()))
      fail(13, text + ", when transform has only " + numberText(target->outputCount()) + " output connection points");
    text += " to aggregate's output index " + std::to_string(l.firstIndex);
    if (!within(l.firstIndex, outputCount()))
      fail(13, text + ", when aggregate has only " + numberText(outputCount()) + " output connection points");
    ImaInputConnectionPoint *side = inputFace(getOutputCP(l.firstIndex));
    if (side == nullptr) fail(13, text + ", but aggregate's output connection point is not an alias connection point");
    ImaOutputConnectionPoint *output = target->getOutputCP(l.secondIndex);
    if (!side->isCompatible(output))
      fail(13, text + ", but aggregate's output connection point is not compatible with that output of the transform");
    aliasOutput(output, l.firstIndex);
  }
  // Pass-throughs for output aliases that were not made above. The compatibility test is between
  // the aggregate's outer points, while the connection is made from the input's inner face.
  for (const ConnectLine &l : lines[3].rest()) {
    const std::string text = "Error during restore: Attempt to create pass-thru alias from output index " +
                             std::to_string(l.firstIndex) + " to input index " + std::to_string(l.secondIndex);
    if (!within(l.firstIndex, outputCount()))
      fail(13, text + ", when aggregate has only " + numberText(outputCount()) + " output connection points");
    if (!within(l.secondIndex, inputCount()))
      fail(13, text + ", when aggregate has only " + numberText(inputCount()) + " input connection points");
    if (inputFace(getOutputCP(l.firstIndex)) == nullptr)
      fail(13, text + ", when that output connection point is not an alias cp");
    if (!getInputCP(l.secondIndex)->isCompatible(getOutputCP(l.firstIndex)))
      fail(13, text + ", when the two connection points are not compatible");
    ImaOutputConnectionPoint *passed = outputFace(getInputCP(l.secondIndex));
    if (passed == nullptr) fail(13, text + ", when the input connection point is not an alias cp");
    aliasOutput(passed, l.firstIndex);
  }
  // No alias takes lines of this kind, so rest() gives the whole set in text order. The first id
  // is the receiving member and the second the feeder.
  for (const ConnectLine &l : lines[0].rest()) {
    ImaTransform *to = restored(l.first);
    ImaTransform *from = restored(l.second);
    if (!within(l.firstIndex, to->inputCount()))
      fail(13, "Error during restore: Attempt to create input connection on transform with ID = " + quoted(l.first) +
                   " to connection point index " + std::to_string(l.firstIndex) + ", when transform has only " +
                   numberText(to->inputCount()) + " input connection points");
    if (!within(l.secondIndex, from->outputCount()))
      fail(13, "Error during restore: Attempt to create output connection on transform with ID = " +
                   quoted(l.second) + " to connection point index " + std::to_string(l.secondIndex) +
                   ", when the transform has only " + numberText(from->outputCount()) + " output connection points");
    ImaInputConnectionPoint *input = to->getInputCP(l.firstIndex);
    ImaOutputConnectionPoint *output = from->getOutputCP(l.secondIndex);
    if (!input->isCompatible(output))
      fail(13, "Error during restore: Attempt to create connection between transform with ID = " + quoted(l.second) +
                   " (output connection point index " + std::to_string(l.secondIndex) +
                   ") and transform with ID = " + quoted(l.first) + " (input connection point index " +
                   std::to_string(l.firstIndex) + "), but the connection points are not compatible");
    input->connect(output);
  }
  // Lets the enclosing block connect straight to members of this one, by the ids that saving
  // exported.
  if (exportsMemberIds()) list.insert(list.end(), local.begin(), local.end());
}

// The first word has been read already and the name goes on from there, so it may hold blanks. For
// "frame rate = 5 ;" first is "frame", and " rate" is added before the loop stops at " =".
void ImaTransformAggregate::readAttributeLine(const std::string &first, std::istream &stream) {
  using namespace ima_transform_aggregate_text;
  std::string name = first;
  for (;;) {
    const int c = stream.get();
    if (c == Eof::eof()) {
      // With no " =" found, name has taken in the rest of the stream, so it is cut for the
      // message: 40 characters become the first 31 and three dots.
      const std::string shown = name.size() > 32 ? name.substr(0, 31) + "..." : name;
      fail(13, "Error during restore: could not find \"=\" following attribute name " + quoted(shown));
    }
    if (c == ' ' && stream.peek() == '=') {
      stream.get();
      break;
    }
    name += static_cast<char>(c);
  }
  const int blank = stream.get();
  if (blank != ' ')
    fail(13, "Error during restore: expected \" \" following \"=\" on attribute line for attribute " + quoted(name) +
                 ", but found " + quoted(blank == Eof::eof() ? std::string() : std::string(1, static_cast<char>(blank))));
  const DroskSmartPtr<ImaAttribute> attribute = findAttribute(name);
  if (attribute.isNull()) fail(13, "Error during restore: could not find attribute named \"" + name);
  try {
    attribute->readValue(stream);
  } catch (const DroskError &error) {
    throw ImaError(error.getCode(),
                   "Error during restore: DroskError during readValue() for attribute " + quoted(name) +
                       ".  The following error was caught: " + error.getMessage(),
                   kImaTransformAggregateTextFile, __LINE__);
  } catch (...) {
    fail(13, "Error during restore: unrecognized exception during readValue() for attribute " + quoted(name));
  }
  std::string end;
  // A readValue that reads numbers until none is left stops at ";" with the failbit set. Clearing
  // that one bit lets the ";" be read, and the test on it then decides; the other bits stay.
  stream.clear(stream.rdstate() & ~std::ios::failbit);
  stream >> end;
  if (end != ";")
    fail(13, "Error during restore: expected \";\" after attribute value for attribute " + quoted(name) +
                 ", but found " + quoted(end));
}
