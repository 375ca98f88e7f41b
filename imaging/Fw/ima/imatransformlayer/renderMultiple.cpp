/*
 * Takes a set of sinks through a render stage by stage: all sinks finish one stage before the
 * first enters the next. An exception from a stage is reported to the context, the output files
 * are restored and the sinks closed, and then the error is raised again. Refusal, failure and
 * success each finish by telling the context that all work is done.
 */
#include "renderMultiple.h"

#include "DroskError.h"
#include "ImaDataDesc.h"
#include "ImaError.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"

namespace render_multiple {

const char *const kRenderMultipleFile = "ImaSink";

void renderAll(const std::vector<DroskSmartPtr<ImaSink>> &sinks, const std::vector<DroskSmartPtr<ImaDataDesc>> &descs,
               const DroskSmartPtr<ImaRenderContext> &context) {
  // All statuses are checked before the first preRender, so one bad sink stops the set before work
  // has begun on another.
  for (const DroskSmartPtr<ImaSink> &sink : sinks)
    if (!sink->isStatusGood()) {
      DroskError status;
      throw sink->getStatusError(status);
    }
  for (const DroskSmartPtr<ImaSink> &sink : sinks) sink->preRender(context);
  // Preparation gets a clone of the descriptor, while the compute run below gets the caller's own
  // object; a null descriptor stays null.
  for (std::size_t i = 0; i < sinks.size(); ++i)
    sinks[i]->prepareRender(descs[i].isNull() ? DroskSmartPtr<ImaDataDesc>() : descs[i]->clone());
  // Must follow the last prepareRender, as it declares the set's expected work complete.
  context->allWorkAdded();
  for (std::size_t i = 0; i < sinks.size(); ++i) sinks[i]->runComputeOrder(descs[i]);
}

// Goes over the whole set, however far the render came: if the second of three sinks has a bad
// status, all three are still restored and closed though none was started.
void failAll(const std::vector<DroskSmartPtr<ImaSink>> &sinks, const DroskSmartPtr<ImaRenderContext> &context,
             const DroskError &error) {
  context->addError(error);
  for (const DroskSmartPtr<ImaSink> &sink : sinks) {
    sink->restoreOutputFile();
    sink->postRender();
  }
  context->allWorkDone();
}

}  // namespace render_multiple

void renderMultiple(const std::vector<DroskSmartPtr<ImaSink>> &sinks,
                    const std::vector<DroskSmartPtr<ImaDataDesc>> &descs, DroskSmartPtr<ImaRenderContext> context) {
  using namespace render_multiple;
  if (context.isNull()) context = DroskSmartPtr<ImaRenderContext>(new ImaRenderContext());
  const char *refusal = nullptr;
  if (sinks.empty() || descs.empty())
    refusal = "Empty sink or descriptor vector for multi-sink render";
  else if (sinks.size() != descs.size())
    refusal = "Number of sinks and descriptors do not match for multi-sink render";
  // Refused before the try block, so no sink is touched.
  if (refusal != nullptr) {
    const ImaError refused(203, refusal, kRenderMultipleFile, __LINE__);
    context->addError(refused);
    context->allWorkDone();
    throw refused;
  }
  try {
    renderAll(sinks, descs, context);
  } catch (const DroskError &error) {
    failAll(sinks, context, error);
    // What leaves here is a plain DroskError copy, also when a derived type was caught.
    throw DroskError(error);
  } catch (...) {
    const ImaError failed(203, "Non-DROSK exception during multi-sink render", kRenderMultipleFile, __LINE__);
    failAll(sinks, context, failed);
    throw failed;
  }
  // Workers leave a cancelled render without an error; its outputs are
  // incomplete and must not replace their targets.
  const ImaRenderContext::State state = context->getState();
  if (state == ImaRenderContext::CancelRequested || state == ImaRenderContext::Cancelled)
    for (const DroskSmartPtr<ImaSink> &sink : sinks) sink->restoreOutputFile();
  for (const DroskSmartPtr<ImaSink> &sink : sinks) sink->postRender();
  context->allWorkDone();
}
