// GoogleTest main for tests that drive real widgets. Listing the tests (as
// ctest's discovery does) needs no display, so no application is made then.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // The window's history goes to a folder of the run's own, never the user's.
  QTemporaryDir data_home;
  qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
