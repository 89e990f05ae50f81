// The main of the Qt window tests: one QApplication for the whole run, on
// Qt's offscreen platform unless QT_QPA_PLATFORM names another, so that
// CTest's listing of the tests and the tests themselves need no display.
// Clicks and keys come from Qt's test library inside GoogleTest's tests.

#include <stdlib.h>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
