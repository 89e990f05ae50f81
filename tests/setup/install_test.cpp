// The install as a user meets it: the build's install into a temporary
// prefix (leaving the build folder's record of a real install alone), install.sh registering the installed library (in a registry file
// inside that prefix, never the user's), a client compiled against the
// installed headers creating the chart by its ProgID and drawing titles
// through the installed font aliases, the installed Setup program showing
// its window, and uninstall.sh unregistering.

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/registry.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

extern char** environ;

namespace plotvane::test {
namespace {

namespace fs = std::filesystem;

const std::string kClassKey = "CLSID\\{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}";

struct RunResult {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs a program (no shell) in folder with extra environment settings,
// its output captured in a file.
RunResult RunIn(const std::string& folder, const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  const std::string log = folder + "/.run.log";
  std::string script = "cd \"$1\" && shift && exec \"$@\" > \"$0\" 2>&1 < /dev/null";
  std::vector<std::string> args = {"/bin/sh", "-c", script, log, folder};
  args.insert(args.end(), argv.begin(), argv.end());
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> cenv;
  for (auto& e : environment) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  RunResult run;
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, cargs.data(), cenv.data()) != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  fs::remove(log);
  return run;
}

// Decoded RGB pixels of a PNG file; empty when it does not decode.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture Decode(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (pixels) {
    p.rgb.assign(pixels, pixels + p.width * p.height * 3);
    stbi_image_free(pixels);
  }
  return p;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build folder's install records (install_manifest*.txt), by name.
std::map<std::string, std::string> InstallRecords() {
  std::map<std::string, std::string> records;
  for (const auto& entry : fs::directory_iterator(PV_BUILD_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("install_manifest")) records[name] = FileText(entry.path().string());
  }
  return records;
}

// What `cmake --install <build> --prefix <prefix>` does, but with the record
// of the installed files written into the prefix: cmake --install writes it
// over the build folder's install_manifest.txt, which is the record of a
// real install that uninstalling relies on (and which two tests at once
// would write together). The build's own install script runs from a copy
// that differs in that one place.
RunResult InstallInto(const std::string& prefix) {
  std::string script = FileText(PV_BUILD_DIR "/cmake_install.cmake");
  const std::string record = "file(WRITE \"" PV_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}\"";
  const auto at = script.find(record);
  if (at == std::string::npos || script.find(record, at + 1) != std::string::npos) {
    return {-1, "the install script does not write its record in the one expected place"};
  }
  script.replace(at, record.size(), "file(WRITE \"" + prefix + "/${CMAKE_INSTALL_MANIFEST}\"");
  const std::string copy = prefix + "/cmake_install.cmake";
  std::ofstream(copy) << script;
  return RunIn(prefix, {PV_CMAKE, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", copy});
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-install-test-XXXXXX";
    prefix_ = mkdtemp(pattern);
    component_ = prefix_ + "/" PV_INSTALL_LIBDIR "/plotvane";
    registry_ = prefix_ + "/registry";
    // The registry of this process, for reading what the scripts wrote.
    setenv("PLOTVANE_REGISTRY", registry_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PLOTVANE_REGISTRY");
    fs::remove_all(prefix_);
  }

  std::string prefix_, component_, registry_;
};

TEST_F(Install, IntoAPrefixThenRegisterUseAndUnregister) {
  const auto recordsBefore = InstallRecords();
  const RunResult install = InstallInto(prefix_);
  ASSERT_EQ(install.status, 0) << install.output;
  // The build folder's records as they were; the prefix has its own.
  EXPECT_EQ(InstallRecords(), recordsBefore);
  EXPECT_NE(FileText(prefix_ + "/install_manifest.txt").find(component_ + "/libPlotvane.so"), std::string::npos);
  const std::string bin = prefix_ + "/" PV_INSTALL_BINDIR;
  const std::string lib = prefix_ + "/" PV_INSTALL_LIBDIR;
  const std::string include = prefix_ + "/" PV_INSTALL_INCLUDEDIR "/plotvane";
  for (const std::string& file :
       {lib + "/libpv_com.so", component_ + "/libPlotvane.so", component_ + "/fonts.conf", component_ + "/pv-setup",
        component_ + "/install.sh", component_ + "/uninstall.sh", bin + "/pv-regsvr",
        include + "/server/plotvane_interface.h", include + "/platform/com/automation.h"}) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  for (const std::string& program : {component_ + "/pv-setup", component_ + "/install.sh", bin + "/pv-regsvr"}) {
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
  }

  // The installed copy of the font aliases gets one alias more, which no
  // other copy has: a title in that family shows which file the library
  // read.
  {
    const std::string conf = component_ + "/fonts.conf";
    std::ifstream in(conf);
    std::stringstream text;
    text << in.rdbuf();
    std::string edited = text.str();
    const auto end = edited.rfind("</fontconfig>");
    ASSERT_NE(end, std::string::npos);
    edited.insert(end,
                  "  <alias binding=\"strong\"><family>PvInstalledProbe</family>"
                  "<prefer><family>DejaVu Serif</family></prefer></alias>\n");
    std::ofstream(conf) << edited;
  }

  const std::vector<std::string> env = {"PLOTVANE_REGISTRY=" + registry_};
  const RunResult registered = RunIn(prefix_, {"/bin/sh", component_ + "/install.sh"}, env);
  ASSERT_EQ(registered.status, 0) << registered.output;
  EXPECT_NE(registered.output.find("registered in " + registry_), std::string::npos) << registered.output;
  std::string path;
  ASSERT_EQ(platform::com::RegistryGetValue(kClassKey + "\\InprocServer32", "", &path), platform::com::S_OK);
  EXPECT_EQ(fs::path(path), fs::canonical(component_ + "/libPlotvane.so"));

  // A client built from the installed headers and runtime only, run from
  // the prefix.
  const std::string client = prefix_ + "/client";
  const RunResult compiled = RunIn(prefix_, {PV_CXX, "-std=c++20", "-I" + include, PV_CLIENT_SOURCE, "-o", client,
                                       "-L" + lib, "-lpv_com", "-Wl,-rpath," + lib});
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  const std::string pictures = prefix_ + "/pictures";
  fs::create_directory(pictures);
  const RunResult drawn = RunIn(prefix_,
                          {client, pictures, "cjk=宋体:Plotvane统计图表", "cjkFace=WenQuanYi Micro Hei:Plotvane统计图表",
                           "probe=PvInstalledProbe:Probe 1234", "serif=DejaVu Serif:Probe 1234",
                           "sans=DejaVu Sans:Probe 1234"},
                          env);
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  const auto picture = [&](const char* name) { return Decode(pictures + "/" + name + ".png"); };
  const Picture cjk = picture("cjk"), cjkFace = picture("cjkFace");
  ASSERT_EQ(cjk.width, 360);
  ASSERT_EQ(cjk.height, 260);
  // "宋体" is drawn with the CJK face it is aliased to, Latin letters too.
  EXPECT_TRUE(cjk.rgb == cjkFace.rgb);
  // The alias only the installed copy has is in force.
  EXPECT_TRUE(picture("probe").rgb == picture("serif").rgb);
  EXPECT_FALSE(picture("probe").rgb == picture("sans").rgb);

  // The installed Setup program shows its window (offscreen here).
  const RunResult shown = RunIn(component_, {component_ + "/pv-setup", "--pv-screenshot=" + pictures + "/setup.png"},
                          {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(shown.status, 0) << shown.output;
  const Picture setup = picture("setup");
  EXPECT_EQ(setup.width, 600);
  EXPECT_EQ(setup.height, 380);
  const RunResult about = RunIn(
      component_, {component_ + "/pv-setup", "--pv-about", "--pv-screenshot=" + pictures + "/about.png"},
      {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(about.status, 0) << about.output;
  EXPECT_EQ(picture("about").width, 460);
  EXPECT_EQ(picture("about").height, 240);

  const RunResult unregistered = RunIn(prefix_, {"/bin/sh", component_ + "/uninstall.sh"}, env);
  ASSERT_EQ(unregistered.status, 0) << unregistered.output;
  EXPECT_NE(unregistered.output.find("no longer registered in " + registry_), std::string::npos)
      << unregistered.output;
  EXPECT_NE(platform::com::RegistryGetValue(kClassKey + "\\InprocServer32", "", &path), platform::com::S_OK);
  const RunResult afterwards = RunIn(prefix_, {client, pictures, "again=宋体:x"}, env);
  EXPECT_EQ(afterwards.status, 1) << afterwards.output;
}

TEST_F(Install, ScriptsSayWhyTheyFail) {
  const RunResult install = InstallInto(prefix_);
  ASSERT_EQ(install.status, 0) << install.output;
  // The library moved away from beside the script.
  fs::rename(component_ + "/libPlotvane.so", prefix_ + "/elsewhere.so");
  const RunResult registered = RunIn(prefix_, {"/bin/sh", component_ + "/install.sh"}, {"PLOTVANE_REGISTRY=" + registry_});
  EXPECT_NE(registered.status, 0);
  EXPECT_NE(registered.output.find("Plotvane is not installed"), std::string::npos) << registered.output;
  EXPECT_FALSE(fs::exists(registry_));
}

}  // namespace
}  // namespace plotvane::test
