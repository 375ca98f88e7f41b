// The node of the demand-driven image-operation graph. A transform owns its
// attributes, its input and output connection points and a label; it sets
// itself up lazily (a failure becomes a status that travels downstream with
// its outputs' stream data) and forgets the set-up when an attribute or an
// upstream connection changes.
#pragma once

#include <memory>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <unordered_set>
#include <typeinfo>
#include <vector>

#include "DroskError.h"
#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "ImaAttributeBased.h"
#include "ImaSaveTransformVector.h"
#include "PmtTypes.h"
#include "VDroskRefCount.h"

class Ima2DImage;
class ImaCoordSpace;
class ImaDataOrg;
class ImaImageOp;
class ImaImageOutputCP;
class ImaImageRequestDesc;
class ImaRectBuffer;
class ImaTile;
class ImaTileId;
class ImaXyRegion;
class ImaInputConnectionPoint;
class ImaOutputConnectionPoint;
class ImaRenderContext;
class ImaRenderLocalStorage;
class ImaRenderedItem;
class ImaSmartRenderedItemVector;

class ImaTransform : public ImaAttributeBased, public virtual DroskRefCount<DroskMutex> {
 public:
  using ThreadList = std::list<ImaTransform *>;

  // The label is the object's address in hexadecimal digits.
  ImaTransform();
  // Attributes cloned with their callbacks rebound to the copy, label
  // copied, connection points cloned unconnected.
  ImaTransform(const ImaTransform &other);
  ImaTransform &operator=(const ImaTransform &) = delete;
  virtual ~ImaTransform();

  virtual DroskSmartPtr<ImaTransform> clone() const = 0;
  // The largest number of inputs (outputs); the current number by default.
  virtual std::int32_t maxInputs() const;
  virtual std::int32_t maxOutputs() const;
  // An input's upstream changed: the change notification.
  virtual void inputChanged(ImaInputConnectionPoint *input, bool resetSetup);
  // The coordinate space of image output index, after the set-up.
  virtual ConstDroskSmartPtr<ImaCoordSpace> getOutputCoordSpace(std::int32_t index);
  // The readable name of the most-derived class.
  virtual const char *className() const;
  virtual bool isRendering() const { return rendering; }
  // Checks inputs and attributes, describes the outputs, and ends with
  // clearStatus or setStatus (or raises).
  virtual void setupTransform() = 0;
  virtual bool dependsOnInput(std::int32_t outputIndex, std::int32_t inputIndex) const;
  // Asks the inputs for what the item needs, filling its dependents.
  virtual void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                    ImaSmartRenderedItemVector &dependencies);
  virtual void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                    ImaSmartRenderedItemVector &dependencies, ImaRenderedItem *requester);
  // The kernel that computes an output's pixels at the id's resolution;
  // none by default.
  virtual DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n);
  // The tile computed (genTile over the tile's rectangle) and marked so;
  // null while the status is bad.
  virtual DroskSmartPtr<ImaTile> getTile(const DroskSmartPtr<ImaTile> &tile,
                                         const DroskSmartPtr<ImaImageRequestDesc> &request);
  virtual void genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request);
  // The request's rectangle of the buffer, through the kernel or, without
  // one, copied from the output's own tiles. ImaError 3 with a bad status.
  virtual void genRect(const DroskSmartPtr<ImaRectBuffer> &buffer, const DroskSmartPtr<ImaImageRequestDesc> &request);
  // Whether the transform can compute into buffers of that organisation:
  // a simple one of the output's element type.
  virtual bool isCompatibleTile(const ImaRectBuffer &buffer, ImaImageOutputCP &output);
  virtual bool isCompatibleDataOrg(const ImaDataOrg &org, ImaImageOutputCP &output);
  // The region of input inputIndex needed for the region of output
  // outputIndex, and the region of the output an input region affects; by
  // default the whole other side at the request's pixel size.
  virtual DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                             std::int32_t outputIndex, std::int32_t inputIndex);
  virtual DroskSmartPtr<ImaXyRegion> forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                            std::int32_t inputIndex, std::int32_t outputIndex);
  // The request's rectangle of the buffer from the output's cached (or
  // shared) tiles when allowTileCopy, otherwise computed part by part
  // straight into the buffer; false (and a line on standard output) while
  // the status is bad.
  virtual bool fillRect(const DroskSmartPtr<ImaRectBuffer> &buffer, ImaImageOutputCP *output,
                        const DroskSmartPtr<ImaImageRequestDesc> &request, bool allowTileCopy);
  // The image of input inputIndex (-1: input 0) at the pixel size of the
  // id, or at the resolution that matches the output's.
  virtual Ima2DImage *getMatchingPixelInput(const ImaTileId &id, std::int32_t outputIndex, std::int32_t inputIndex);
  virtual Ima2DImage *getMatchingResolutionInput(const ImaTileId &id, std::int32_t outputIndex,
                                                 std::int32_t inputIndex);
  // The graph's text form: the block of this transform (a header line with
  // the id and class name, the label and one line per attribute; a group's
  // members, aliases and connections too), written and read back.
  virtual bool writeHeader(ImaSaveTransformVector &list, std::ostream &stream, const std::string &id,
                           std::int32_t option);
  virtual bool saveAttributes(ImaSaveTransformVector &list, std::ostream &stream, std::int32_t option);
  virtual void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream);
  // A key of the block that is no attribute but the transform's own: read
  // its value (after the "=") and answer true; false leaves the key to the
  // attributes.
  virtual bool restoreKey(const std::string &key, std::istream &stream);
  // Computes an item of a non-image output; ImaError 3 unless overridden.
  virtual void computeData(ImaRenderedItem *item, ImaRenderedItem *requester);
  // Copies the graph upstream of downstream for a render on another thread;
  // a transform reached twice is cloned once.
  virtual void cloneForRender(const std::string &outputName, ImaInputConnectionPoint *downstream,
                              ImaTransform *requester);
  virtual void clearClonePtr(ImaTransform *requester);
  virtual void invalidate(bool resetSetup);
  // Marks the graph upstream as rendering, all sharing one context.
  virtual void preRender(const DroskSmartPtr<ImaRenderContext> &context);
  // Ends the render upstream; an error there goes to the render context.
  virtual void postRender();
  virtual void resetSetup();
  virtual void threadStarting(std::uint32_t threadId, bool worker, ThreadList &list);
  virtual void threadHook(std::uint32_t threadId, bool worker);
  virtual void threadFinished(std::uint32_t threadId, bool worker);

  const char *getClassName() const { return className(); }
  std::int32_t getNumInputs() const { return maxInputs(); }
  std::int32_t getNumOutputs() const { return maxOutputs(); }
  void threadEnding(std::uint32_t threadId, bool worker) { threadFinished(threadId, worker); }

  // ImaError 13 for more than 255 characters or a double quote.
  void setLabel(const std::string &newLabel);
  // ImaError 117 unless the ImaTransform copy constructor made this part.
  void requireCopyConstructed() const;

  std::size_t inputCount() const { return inputs.size(); }
  std::size_t outputCount() const { return outputs.size(); }
  // ImaError 51 out of range.
  ImaInputConnectionPoint *getInputCP(std::int32_t index) const;
  ImaOutputConnectionPoint *getOutputCP(std::int32_t index) const;
  bool hasInputNamed(const std::string &name) const;
  bool hasOutputNamed(const std::string &name) const;
  // ImaError 52 (53, 108) when the point is not on the list.
  std::int32_t findInputIndex(const std::string &name) const;
  std::int32_t findInputIndex(const ImaInputConnectionPoint *cp) const;
  std::int32_t findOutputIndex(const std::string &name) const;
  std::int32_t findOutputIndex(const ImaOutputConnectionPoint *cp) const;
  // Appends the point and becomes its owner; refused for null, while
  // rendering, for a point owned elsewhere and for a name in use.
  ImaInputConnectionPoint *addConnectionPoint(const DroskSmartPtr<ImaInputConnectionPoint> &cp);
  ImaOutputConnectionPoint *addConnectionPoint(const DroskSmartPtr<ImaOutputConnectionPoint> &cp);
  ImaInputConnectionPoint *addInputCP(const DroskSmartPtr<ImaInputConnectionPoint> &cp) {
    return addConnectionPoint(cp);
  }
  ImaOutputConnectionPoint *addOutputCP(const DroskSmartPtr<ImaOutputConnectionPoint> &cp) {
    return addConnectionPoint(cp);
  }
  // The removed point no longer names this transform as its owner.
  virtual void removeInputConnectionPoint(ImaInputConnectionPoint *cp);
  void removeInputConnectionPoint(std::int32_t index);
  virtual void removeOutputConnectionPoint(ImaOutputConnectionPoint *cp);
  void removeInputCP(ImaInputConnectionPoint *cp) { removeInputConnectionPoint(cp); }
  void removeOutputCP(ImaOutputConnectionPoint *cp) { removeOutputConnectionPoint(cp); }
  // Connects input inputIndex to output outputIndex of source.
  ImaOutputConnectionPoint *connect(std::int32_t inputIndex, const DroskSmartPtr<ImaTransform> &source,
                                    std::int32_t outputIndex);

  // Runs the set-up once; a failure becomes the status (125).
  void ensureSetUp();
  void clearStatus();
  void setStatus(const DroskError &error);
  bool isStatusGood();
  // The status error, or "There is no status message" (100).
  DroskError &getStatusError(DroskError &out);
  bool isSetUp() const { return setUp; }
  // The status as it stands, without setting anything up.
  bool hasGoodStatus() const { return statusGood; }
  const DroskError *heldStatusError() const { return statusError.get(); }
  // The handler every attribute registration of a transform calls.
  void notifyChanged(const DroskSmartPtr<ImaAttribute> &attribute);

  // ImaError 3 "Transform class ... does not have an attribute named ...".
  [[noreturn]] void throwNoSuchAttribute(const std::string &name, const std::type_info &requested) const;

  ImaTransform *getRenderClone() const { return renderClone; }
  // Present only while the transform takes part in a render.
  DroskSmartPtr<ImaRenderLocalStorage> getRenderLocalStorage() const;

  // A transform of the class named on the rest of the line (a group, or a
  // registered class), which then reads its block; ImaError 13 for a class
  // that is not registered.
  static DroskSmartPtr<ImaTransform> readTransform(ImaSaveTransformVector &list, std::istream &stream);
  // The same for a block nested inside that many groups: an aggregate made
  // here learns its depth before it reads its own members, so that a text
  // of groups nested without end is refused before it exhausts the stack.
  static DroskSmartPtr<ImaTransform> readNestedTransform(ImaSaveTransformVector &list, std::istream &stream,
                                                         std::int32_t nesting);

  // Calls threadStarting on every transform of start's graph.
  static void callThreadStarting(ImaTransform *start, std::uint32_t threadId, bool worker, ThreadList &list);
  // Calls threadFinished on every transform of the list, in order.
  static void callThreadFinished(std::uint32_t threadId, bool worker, ThreadList &list);
  static void notifyThreadStart(ImaTransform *start, std::uint32_t threadId, bool worker, ThreadList &list) {
    callThreadStarting(start, threadId, worker, list);
  }
  static void notifyThreadEnd(std::uint32_t threadId, bool worker, ThreadList &list) {
    callThreadFinished(threadId, worker, list);
  }

  // ---- dumps ----
  // The transform with its attributes and connection points; from level 2
  // also the rendered items of every output.
  virtual void printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                              bool followAliases);
  // One line per transform of the graph around this one, producers first;
  // from level 1 also every transform's printTransform.
  void printGraph(std::ostream &stream, std::int32_t level, bool followAliases);
  // The same on standard output.
  void printGraph(std::int32_t level, bool followAliases);

  // ---- metadata ----
  // The keys still unanswered (changed in place) and the metadata
  // instances collected.
  using MetadataKeys = PmtKeyList;
  using MetadataResults = std::vector<ZnSmartPtr<PmtMetadata>>;
  // Answers what this transform holds and passes the rest upstream. Mode 0
  // asks no input, 1 the first input that takes part, others every input
  // while keys remain; merge puts every answer into results' first element.
  virtual void getMetadata(MetadataKeys &keys, MetadataResults &results, std::int32_t mode, bool keepKeys,
                           bool merge, ImaOutputConnectionPoint *via, std::int32_t option);
  // What this transform itself holds for the key; none by default.
  virtual ZnSmartPtr<PmtMetadata> getOwnMetadata(const ptstring<char> &key, std::int32_t option);
  // Passes the query to the inputs that take part, with the transform's own
  // mode when it fixes one. An aggregate asks its member behind the output
  // instead.
  virtual void forwardMetadataQuery(MetadataKeys &keys, MetadataResults &results, std::int32_t mode, bool keepKeys,
                                    bool merge, ImaOutputConnectionPoint *via, std::int32_t option);
  virtual void metadataForwarded(MetadataResults &results);
  virtual void prepareMetadataKeys(MetadataKeys &keys);
  // Copies the source's value into the destination when both are values of
  // the source's type; anything else changes nothing.
  virtual void copyMetadataValue(PmtMetadata *destination, PmtMetadata *source);
  // The metadata of the names (keys or persistence groups) in one instance,
  // or none. A connected input with a bad status raises its status error;
  // more than one instance gives ImaError 3.
  void queryMetadata(const MetadataKeys &names, ZnSmartPtr<PmtMetadata> &out, std::int32_t mode = 1,
                     ImaOutputConnectionPoint *via = nullptr, std::int32_t option = 0);
  void queryMetadataKey(const ptstring<char> &name, ZnSmartPtr<PmtMetadata> &out, std::int32_t mode = 1,
                        ImaOutputConnectionPoint *via = nullptr, std::int32_t option = 0);
  // Registers the persistence groups "exif_persist", "tiff_persist" and
  // "delta_persist" with the metadata toolkit.
  static void definePersistGroups(const std::string &definitionFile);
  static bool persistGroupsDefined();

  std::int32_t metadataModeOverride;
  bool metadataModeOverrideSet = false;
  DroskSmartPtr<VDroskRefCount<DroskMutex>> auxiliary;
  DroskSmartPtr<ImaRenderLocalStorage> renderStorage;
  // The aggregate this transform is a member of, or null; not counted.
  ImaTransform *aggregate = nullptr;
  std::string label;

 protected:
  bool rendering = false;

 private:
  template <class Point>
  Point *addPoint(std::vector<DroskSmartPtr<Point>> &list, const DroskSmartPtr<Point> &cp);
  template <class Point>
  void removePoint(std::vector<DroskSmartPtr<Point>> &list, Point *cp);

  std::vector<DroskSmartPtr<ImaInputConnectionPoint>> inputs;
  std::vector<DroskSmartPtr<ImaOutputConnectionPoint>> outputs;
  // The names of the points on each list, so that a name is looked up, not
  // searched for, as each new point's must be (a group's text may make
  // thousands of aliases). A point keeps its name while on a list.
  std::unordered_set<std::string> inputNames;
  std::unordered_set<std::string> outputNames;
  // Not counted: the clone lives through the connections made to it.
  ImaTransform *renderClone = nullptr;
  bool statusGood = false;
  std::unique_ptr<DroskError> statusError;
  bool madeByCopy = false;
  bool setUp = false;
};
