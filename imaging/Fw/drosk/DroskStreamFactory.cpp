#include "DroskStreamFactory.h"

#include <new>

#include "DroskFileStream.h"
#include "DroskMBufStream.h"
#include "DroskProxyStream.h"
#include "DroskStreamError.h"
#include "DroskStreamSpecifier.h"
#include "DroskWinInetStream.h"

DroskStreamFactory::DroskStreamFactory() : error(std::string(), 0, std::string(), 0) {}
DroskStreamFactory::~DroskStreamFactory() = default;

void DroskStreamFactory::fail(std::uint32_t code, const char *message, std::int32_t line) {
  error = DroskStreamError(code, message, "DroskStreamFactory", line);
}

DroskStream *DroskStreamFactory::create(const std::u16string &specifier, const std::string &mode, bool window) {
  DroskStream *stream = nullptr;
  if (streamSpecifierHasPrefix(specifier, "http:")) {
    stream = new (std::nothrow) DroskWinInetStream(specifier, mode);
  } else if (streamSpecifierHasPrefix(specifier, "mem:")) {
    stream = new (std::nothrow) DroskMBufStream(specifier, mode);
  } else {
    stream = new (std::nothrow) DroskFileStream(specifier, mode);
  }
  if (stream == nullptr) {
    fail(4, "Unable to allocate a new DroskStream subobject", __LINE__);
    return nullptr;
  }
  if (stream->status() != 0) {
    error = stream->error();
    delete stream;
    return nullptr;
  }
  if (!window) return stream;

  DroskStream *proxy = stream->createProxy(0, 0);
  if (proxy == nullptr) {
    fail(4, "Unable to allocate a new DroskProxyStream", __LINE__);
    delete stream;
    return nullptr;
  }
  if (proxy->status() != 0) {
    error = proxy->error();
    delete proxy;
    delete stream;
    return nullptr;
  }
  auto *windowStream = dynamic_cast<DroskProxyStream *>(proxy);
  if (windowStream == nullptr) {
    fail(21, "Unexpected Logic Error: dynamic cast should not have failed!", __LINE__);
    delete proxy;
    delete stream;
    return nullptr;
  }
  windowStream->setOwnsUnderlying(true);
  return windowStream;
}
