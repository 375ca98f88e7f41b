// The user text of the toolkit's errors, for tests that compare it whole.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "IemError.h"

namespace iem_testing {

// What follows "  User text: " in the message, without the final line feed.
inline std::string userText(const IemError &error) {
  const std::string message = error.getMessage();
  const std::string label = "  User text: ";
  const std::size_t at = message.find(label) + label.size();
  return message.substr(at, message.size() - at - 1);
}

// The user text of the IemError that `action` throws, whose category must
// be `expected`; a failure when nothing is thrown.
template <class Action>
std::string userTextOf(Action action, const IemErrorType &expected) {
  try {
    action();
  } catch (const IemError &error) {
    EXPECT_EQ(&error.getErrorType(), &expected) << error.getMessage();
    return userText(error);
  }
  ADD_FAILURE() << "no error";
  return "";
}

}  // namespace iem_testing
