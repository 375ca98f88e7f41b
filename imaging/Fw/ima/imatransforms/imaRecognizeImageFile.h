// Finding the source kind of an image file by its content: recognisers,
// registered with a priority, are asked in descending priority (equal
// priorities in registration order) with the file's name and an open
// stream (null when the file does not open); the first that answers with a
// source wins. A recogniser that throws is skipped.
#pragma once

#include <cstdint>
#include <string>

#include "DroskPlatform.h"
#include "DroskSmartPtr.h"
#include "ImaImageFileSource.h"

// Answers a new, unreferenced source for the file, or null; it positions
// the stream itself and never closes it.
using ImaFileSourceRecognizer = ImaImageFileSource *(*)(const std::u16string &name, drosk_platform::File *stream,
                                                        bool keepOpen);

void registerImageFileRecognizer(ImaFileSourceRecognizer recognizer, std::int32_t priority);
// Removes the first entry of the recogniser.
void unregisterImageFileRecognizer(ImaFileSourceRecognizer recognizer);
// Null for an empty name, when nothing is registered, or when no recogniser
// answers.
DroskSmartPtr<ImaImageFileSource> imaRecognizeImageFile(const std::u16string &name, bool keepOpen);

// A source kind's registration, made once at load and undone at unload.
class ImaFileSourceRegistration {
 public:
  ImaFileSourceRegistration(ImaFileSourceRecognizer recognizer, std::int32_t priority) : recognizer(recognizer) {
    registerImageFileRecognizer(recognizer, priority);
  }
  ImaFileSourceRegistration(const ImaFileSourceRegistration &) = delete;
  ImaFileSourceRegistration &operator=(const ImaFileSourceRegistration &) = delete;
  ~ImaFileSourceRegistration() { unregisterImageFileRecognizer(recognizer); }

 private:
  ImaFileSourceRecognizer recognizer;
};
