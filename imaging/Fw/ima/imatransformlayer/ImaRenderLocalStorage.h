// What a transform keeps while it takes part in a render: the render's
// context, shared by the whole graph upstream of the sink, and one further
// counted object for derived transforms (empty when made).
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"
#include "VDroskRefCount.h"

class ImaRenderContext;

class ImaRenderLocalStorage : public DroskRefCount<DroskMutex> {
 public:
  explicit ImaRenderLocalStorage(const DroskSmartPtr<ImaRenderContext> &context);
  ImaRenderLocalStorage(const ImaRenderLocalStorage &) = delete;
  ImaRenderLocalStorage &operator=(const ImaRenderLocalStorage &) = delete;
  // Releases the further object first, then the context.
  virtual ~ImaRenderLocalStorage();

  DroskSmartPtr<ImaRenderContext> getRenderContext() const;

  DroskSmartPtr<VDroskRefCount<DroskMutex>> further;

 private:
  DroskSmartPtr<ImaRenderContext> context;
};
