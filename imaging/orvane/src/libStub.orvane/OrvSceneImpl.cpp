/*
 * Builds the body of a scene with a context of its own and, if supplied, a first image record.
 * Exceptions caught on the way become a status, which the creator must read after construction.
 */
#include "OrvSceneImpl.h"

#include <new>

#include "orvNoError.h"

namespace orv_scene_impl {

const char *const kOrvSceneImplFile = "src/libStub.orvane/OrvSceneImpl";

}  // namespace orv_scene_impl

using orv_scene_impl::kOrvSceneImplFile;

OrvSceneImpl::OrvSceneImpl(std::int32_t sceneId, const OrvImageData &image, const OrvSceneContextPtr &callerContext)
    : identifier(sceneId) {
  const char *const function = "OrvSceneImpl::OrvSceneImpl";
  try {
    context = callerContext ? OrvSceneContextPtr(new OrvSceneContext(*callerContext))
                            : OrvSceneContextPtr(new OrvSceneContext());
    // A copy constructor cannot return an error, so a refused source shows only in the new
    // context's status. Returning here leaves the image list empty.
    if (context->getError() != orvNoError) {
      setStatus(context->getError());
      return;
    }
    // A record without a buffer is no error: nothing is listed and the status stays as it was.
    if (image.image != nullptr) setStatus(addImage(image));
  } catch (const std::bad_alloc &) {
    setStatus(OrvError::create(202, function, "Caught bad_alloc.", kOrvSceneImplFile, __LINE__));
  } catch (...) {
    setStatus(OrvError::create(1, function, "Caught exception.", kOrvSceneImplFile, __LINE__));
  }
}

// The portfolio goes first, the image list last, as the fields' order says.
OrvSceneImpl::~OrvSceneImpl() = default;

OrvErrorPtr OrvSceneImpl::addImage(const OrvImageData &image) {
  try {
    m_imageList.push_back(image);
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, "OrvScene::addImage", "Error thrown while adding image to m_imageList",
                            kOrvSceneImplFile, __LINE__);
  }
}
