// The test program's entry: the Qt application (offscreen unless a platform is chosen) must
// exist before any window, font or image is made.
//
// Every file of the run (the tests' directories, the notes files of games, Qt's runtime
// directory and its settings) is made under one private directory that the program removes at
// its end.
// The death tests' children run the program again and leave through _exit, past every
// destructor: they inherit the directory, so what they leave goes with it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

namespace {

const char private_temp_variable[] = "TESSARINE_FRONTEND_TEST_TMPDIR";

// The run's private temporary directory, made (and put in TMPDIR) unless a parent run made it;
// empty when this run did not make it.
std::string make_private_temp_directory() {
  if (getenv(private_temp_variable)) return "";
  std::string name = (std::filesystem::temp_directory_path() / "tessarine_frontend_run_XXXXXX").string();
  if (!mkdtemp(name.data())) return "";
  setenv(private_temp_variable, name.c_str(), 1);
  setenv("TMPDIR", name.c_str(), 1);
  // Qt keeps its own settings (the file dialog's history) under the configuration directory.
  setenv("XDG_CONFIG_HOME", name.c_str(), 1);
  return name;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string private_temp = make_private_temp_directory();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int status;
  {
    QApplication application(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  if (!private_temp.empty()) std::filesystem::remove_all(private_temp, ignored);
  return status;
}
