/*
 * Defines only the sink base's destructor, which leaves the image undeleted.
 */
#include "ImaImageSinkOp.h"

ImaImageSinkOp::~ImaImageSinkOp() = default;
