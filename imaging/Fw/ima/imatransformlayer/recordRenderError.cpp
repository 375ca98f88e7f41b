/*
 * Adds an error to a render context only while it holds none.
 */
#include "recordRenderError.h"

#include "ImaRenderContext.h"

bool recordRenderError(const DroskSmartPtr<ImaRenderContext> &context, const DroskError &error) {
  if (context.isNull() || context->errorCount() != 0) return false;
  context->addError(error);
  return true;
}
