// A double as the standard stream writes it by default (six significant
// digits), for messages built without a stream.
#pragma once

#include <string>

std::string imaNumberText(double value);
