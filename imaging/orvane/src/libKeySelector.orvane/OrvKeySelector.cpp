/*
 * Puts an error-returning front on the selector's body: exceptions from reading, selecting or
 * listing keys become error values, and the stream operator writes an error text instead. The body
 * is null when it could not be made, so each use checks for that before reaching into it.
 */
#include "OrvKeySelector.h"

#include <new>

#include "orvNoError.h"

namespace orv_key_selector {

const char *const kOrvKeySelectorFile = "src/libKeySelector.orvane/OrvKeySelector";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvKeySelectorFile, line);
}

// A copy of `source`'s body, or null when none can be made.
OrvKSImpl *copyBody(const OrvKSImpl *source) noexcept {
  try {
    // A null source gives an empty body, which serves the default constructor and also the copying
    // of a selector that has no body.
    return source != nullptr ? new OrvKSImpl(*source) : new OrvKSImpl();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace orv_key_selector

using orv_key_selector::fail;

OrvKeySelector::OrvKeySelector() : impl(orv_key_selector::copyBody(nullptr)) {
  if (!impl)
    setStatus(fail(202, "OrvKeySelector::OrvKeySelector", "Failed in 'new OrvKSImpl'.", __LINE__));
}

OrvKeySelector::OrvKeySelector(const OrvKeySelector &other)
    : OrvObject(other), impl(orv_key_selector::copyBody(other.impl.get())) {
  if (!impl)
    setStatus(fail(202, "OrvKeySelector::OrvKeySelector", "Failed in 'new OrvKSImpl'.", __LINE__));
}

OrvKeySelector &OrvKeySelector::operator=(const OrvKeySelector &other) {
  if (this == &other) return *this;
  // The copy is finished before the old body is released; if it fails, this selector is left
  // without a body.
  impl.reset(orv_key_selector::copyBody(other.impl.get()));
  if (!impl) setStatus(fail(202, "OrvKeySelector::operator=", "Failed in 'new OrvKSImpl'.", __LINE__));
  return *this;
}

OrvKeySelector::~OrvKeySelector() = default;

OrvErrorPtr OrvKeySelector::missingBody() const {
  const OrvErrorPtr status = getError();
  // A status already stored, such as the constructor's, is preferred to a new error.
  return status != orvNoError ? status : fail(202, "OrvKeySelector::OrvKeySelector", "Failed in 'new OrvKSImpl'.", __LINE__);
}

OrvErrorPtr OrvKeySelector::init(std::istream &stream) {
  if (!impl) return missingBody();
  try {
    return impl->init(stream);
  } catch (...) {
    return fail(1, "OrvKeySelector::init(istream&)", "Cauht exception in 'OrvKSImpl::init'.", __LINE__);
  }
}

OrvErrorPtr OrvKeySelector::selectKey(const OrvSceneContextPtr &context, std::string &key) {
  key.clear();
  if (!impl) return missingBody();
  try {
    const std::string *selected = impl->selectKey(context);
    // The key is copied because `selected` points into the body's rules. No match is not an error:
    // `key` just stays empty, which a key read from a rule cannot be, being a word of the line.
    if (selected != nullptr) key = *selected;
    return orvNoError;
  } catch (...) {
    // Clearing again ensures that an error comes with an empty key.
    key.clear();
    return fail(1, "OrvKeySelector::selectKey", "Caught exception in 'OrvKSImpl::selectKey'.", __LINE__);
  }
}

OrvErrorPtr OrvKeySelector::getKeys(std::vector<std::string> &keys) {
  // Without a body `keys` keeps its old content, since the clearing is done by the body's getKeys.
  if (!impl) return missingBody();
  try {
    impl->getKeys(keys);
    return orvNoError;
  } catch (...) {
    return fail(1, "OrvKSImpl::getKeys", "Caught exception while traversing rules vector.", __LINE__);
  }
}

std::ostream &operator<<(std::ostream &stream, OrvKeySelector &selector) {
  if (selector.body() == nullptr) return stream << "# OrvKeySelector:\n# Error!\n";
  try {
    return selector.body()->print(stream);
  } catch (...) {
    // Part of the dump may already be in the stream; the message then follows it.
    const OrvErrorPtr error = fail(1, "operator<<(DROSK_OSTREAM&, OrvKeySelector&)",
                                   "Failed in 'operator<<(DROSK_OSTREAM&, OrvKSImpl&)'.", __LINE__);
    return stream << error->getMessage();
  }
}
