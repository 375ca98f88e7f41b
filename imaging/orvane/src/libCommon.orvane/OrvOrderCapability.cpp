/*
 * collectOrderData gathers nothing itself: it sets isOrderDataCollected and answers no error.
 */
#include "OrvOrderCapability.h"

#include "orvNoError.h"

OrvOrderCapability::OrvOrderCapability() = default;

OrvOrderCapability::~OrvOrderCapability() = default;

OrvErrorPtr OrvOrderCapability::collectOrderData() {
  isOrderDataCollected = true;
  return orvNoError;
}
