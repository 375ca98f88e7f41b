// The main of the application's core suites: a Qt event loop in the prepared
// test process.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "test_process.h"

int main(int argc, char **argv) {
  std::vector<char *> args = korvel::testing::prepareTestProcess(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  QCoreApplication app(count, args.data());
  ::testing::InitGoogleTest(&count, args.data());
  return RUN_ALL_TESTS();
}
