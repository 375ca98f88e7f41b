// A whole render of a cloned sink on a thread of its own. Its outcome goes
// to the render context; nothing it meets escapes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "DroskThread.h"
#include "ImaTransform.h"

class ImaDataDesc;
class ImaRenderContext;
class ImaSink;

class ImaAsyncRenderThread : public DroskThread<DroskMutex> {
 public:
  enum RenderType : std::int32_t { OneSink = 0, AllSinks = 1 };

  ImaAsyncRenderThread(const DroskSmartPtr<ImaSink> &sink, const DroskSmartPtr<ImaDataDesc> &request,
                       const DroskSmartPtr<ImaRenderContext> &renderContext);
  ~ImaAsyncRenderThread() override;

  void run() override;

  // The priority of a render whose context names none (-2 .. 2 after
  // clamping); 0 leaves the thread's priority alone.
  static void setDefaultPriority(std::int32_t priority) { defaultPriority.store(priority); }
  static std::int32_t getDefaultPriority() { return defaultPriority.load(); }

  DroskSmartPtr<ImaSink> sink;
  DroskSmartPtr<ImaDataDesc> request;
  DroskSmartPtr<ImaRenderContext> renderContext;
  std::vector<DroskSmartPtr<ImaSink>> sinks;
  std::vector<DroskSmartPtr<ImaDataDesc>> requests;
  std::int32_t renderType = OneSink;

 private:
  void notifyStart(std::uint32_t id, ImaTransform::ThreadList &list);
  void renderAll();
  // Reports a failure that is not a DroskError.
  void recordUnrecognised(std::int32_t line);

  static std::atomic<std::int32_t> defaultPriority;
};
