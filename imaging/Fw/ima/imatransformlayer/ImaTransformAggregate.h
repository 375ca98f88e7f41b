// A transform made of member transforms. Its own points are alias points:
// an input alias takes data from outside and hands it to member inputs, an
// output alias shows one member output (or, as a pass-through, one input
// alias) outside. Connections resolve through the aliases, so the aggregate
// never computes: every request that reaches it goes on to the transform
// behind the alias concerned.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"

class ImaTransformAggregate : public virtual ImaTransform {
 public:
  ImaTransformAggregate();
  // The points as the transform copies them, every member cloned and the
  // clones wired and aliased as the members are.
  ImaTransformAggregate(const ImaTransformAggregate &other);
  // Members unaliased and freed; nothing leaves the destructor.
  ~ImaTransformAggregate() override;

  // Told when a member changes; nothing by default.
  virtual void memberChanged(ImaTransform *member);
  // The transform with everything connected to it, moved from the
  // aggregate it was in; ImaError 4, 64, 8.
  virtual void add(const DroskSmartPtr<ImaTransform> &transform, bool prune);
  // The transform with everything connected to it; ImaError 66, 8. prune
  // removes alias points left without use.
  virtual void remove(const DroskSmartPtr<ImaTransform> &transform, bool prune);
  virtual void removeAll(bool prune);
  // Connects a member input to an input alias (made when no input has the
  // name) and locks the connection.
  virtual void aliasInput(ImaInputConnectionPoint *memberInput, std::int32_t index);
  virtual void aliasInput(ImaInputConnectionPoint *memberInput, const std::string &name);
  // Feeds an output alias (made when no output has the name) from a member
  // output, replacing what fed it.
  virtual void aliasOutput(ImaOutputConnectionPoint *memberOutput, std::int32_t index);
  virtual void aliasOutput(ImaOutputConnectionPoint *memberOutput, const std::string &name);
  // The member inputs an input alias feeds.
  virtual const std::vector<ImaInputConnectionPoint *> &getInputAlias(ImaInputConnectionPoint *alias);
  // The real output behind an output alias.
  virtual ImaOutputConnectionPoint *getOutputAlias(ImaOutputConnectionPoint *alias);
  // Unlocks and disconnects a member input from its input alias (or a
  // pass-through's output alias from its input alias).
  virtual void unaliasInput(ImaInputConnectionPoint *memberInput, bool prune);
  virtual void unaliasOutput(ImaOutputConnectionPoint *alias, bool prune);
  // Whether the graph text format writes and reads the members.
  virtual bool savesMembers() const { return false; }
  virtual bool exportsMemberIds() const { return false; }

  std::size_t memberCount() const { return members.size(); }
  // ImaError 7 out of range.
  DroskSmartPtr<ImaTransform> getMember(std::int32_t index) const;
  // The first direct member of that label; ImaError 605.
  DroskSmartPtr<ImaTransform> getTransform(const std::string &label) const;
  // The point that feeds an output alias (followed through nested aliases
  // when asked) and its owner: the aggregate itself for a pass-through.
  ImaOutputConnectionPoint *resolveOutputAlias(ImaOutputConnectionPoint *alias, bool nested, ImaTransform *&owner);
  bool isBeingDestroyed() const { return beingDestroyed; }

  DroskSmartPtr<ImaTransform> clone() const override;
  void inputChanged(ImaInputConnectionPoint *input, bool resetSetup) override;
  // Good when anything it delivers is good.
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  // The whole of what feeds the input alias, or of the output.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
  DroskSmartPtr<ImaXyRegion> forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                    std::int32_t inputIndex, std::int32_t outputIndex) override;
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;
  DroskSmartPtr<ImaTile> getTile(const DroskSmartPtr<ImaTile> &tile,
                                 const DroskSmartPtr<ImaImageRequestDesc> &request) override;
  bool fillRect(const DroskSmartPtr<ImaRectBuffer> &buffer, ImaImageOutputCP *output,
                const DroskSmartPtr<ImaImageRequestDesc> &request, bool allowTileCopy) override;
  void genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request) override;
  void genRect(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaImageRequestDesc> &request) override;
  // Never cloned itself: the downstream input meets the clone of the real
  // producer.
  void cloneForRender(const std::string &outputName, ImaInputConnectionPoint *downstream,
                      ImaTransform *requester) override;
  void clearClonePtr(ImaTransform *requester) override;
  void invalidate(bool resetSetup) override;
  void preRender(const DroskSmartPtr<ImaRenderContext> &context) override;
  void postRender() override;
  // The label and attributes; a class that saves its members also writes
  // its aliases, a block per member and its connections. ImaError 13 for
  // names the text cannot hold, 3, 9 and 10 for a graph it cannot write.
  bool saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option) override;
  // Reads such a block: members, then aliases and connections once the
  // whole block is read. ImaError 13, 10 and 7 for text that does not
  // describe a graph.
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;
  // Groups nested deeper than this are neither written nor read: no real
  // graph comes near it, and the text's reader and writer recurse once per
  // level.
  static constexpr std::int32_t kMaxNesting = 64;
  // The query goes to the member output behind the output it arrived
  // through (output 0 when none is named); with mode 0 it cannot leave
  // through the aggregate's inputs.
  void forwardMetadataQuery(MetadataKeys &keys, MetadataResults &results, std::int32_t mode, bool keepKeys,
                            bool merge, ImaOutputConnectionPoint *via, std::int32_t option) override;
  // The aggregate's own points, its member list, then every member's dump.
  // A library error is reported on the stream and raised again; anything
  // else is reported and ends the dump.
  void printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                      bool followAliases) override;

 protected:
  // Appends a member to another aggregate's list, as dissolving a group
  // into the aggregate around it does.
  static void appendMember(ImaTransformAggregate &to, const DroskSmartPtr<ImaTransform> &member) {
    to.members.push_back(member);
  }

  // Members in the order they were added; each counted once.
  std::vector<DroskSmartPtr<ImaTransform>> members;

 private:
  // The producer outside that feeds an input alias; ImaError 58, 68.
  ImaOutputConnectionPoint *outsideProducer(ImaInputConnectionPoint &alias);
  // The member transform whose output holds the item; ImaError 4, 120,
  // 121, 108, 68.
  ImaTransform *ownerOfItem(const ImaRenderedItem *item);
  void dropMember(ImaTransform *transform);
  // A new alias named `name` at the end of the list, made from the member's
  // point; the caller knows that no point has the name. Its index.
  std::int32_t addInputAlias(ImaInputConnectionPoint *memberInput, const std::string &name);
  std::int32_t addOutputAlias(ImaOutputConnectionPoint *memberOutput, const std::string &name);
  // An attribute line of the block after its first word; ImaError 13.
  void readAttributeLine(const std::string &first, std::istream &stream);

  bool settingUp = false;
  bool beingDestroyed = false;
  // How many groups enclose this one's block while it is read.
  std::int32_t restoreNesting = 0;
  friend DroskSmartPtr<ImaTransform> ImaTransform::readNestedTransform(ImaSaveTransformVector &, std::istream &,
                                                                       std::int32_t);
};
