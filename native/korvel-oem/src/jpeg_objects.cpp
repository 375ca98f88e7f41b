/*
 * Creates and destroys the table where its type is complete.
 */
#include "jpeg_objects.h"

#include "guest_jpeg_coders.h"

namespace korvel {

JpegObjects::JpegObjects() : table_(std::make_unique<Table>()) {}
JpegObjects::~JpegObjects() = default;

}  // namespace korvel
