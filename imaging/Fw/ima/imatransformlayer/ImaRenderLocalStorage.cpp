/*
 * Holds a counted reference to the render context, so the context lives at least as long as this
 * storage.
 */
#include "ImaRenderLocalStorage.h"

#include "ImaRenderContext.h"

ImaRenderLocalStorage::ImaRenderLocalStorage(const DroskSmartPtr<ImaRenderContext> &context_) : context(context_) {}

ImaRenderLocalStorage::~ImaRenderLocalStorage() {
  further.release();
  context.release();
}

DroskSmartPtr<ImaRenderContext> ImaRenderLocalStorage::getRenderContext() const { return context; }
