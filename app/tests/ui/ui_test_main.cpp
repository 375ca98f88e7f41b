// The main of the interface suites: a widget application with the
// application's theme in the prepared test process.
#include <QApplication>
#include <gtest/gtest.h>

#include "test_process.h"
#include "ui/common/theme.h"

int main(int argc, char **argv) {
  std::vector<char *> args = korvel::testing::prepareTestProcess(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  QApplication app(count, args.data());
  korvel::ui::theme::apply(app);
  ::testing::InitGoogleTest(&count, args.data());
  return RUN_ALL_TESTS();
}
