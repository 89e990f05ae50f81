// The code examples of README.md as a reader copies them: every fenced C++
// and C block is taken from the file's own text, compiled as it stands
// (warnings are errors), and run against the built component, registered
// in a private registry; each must save its chart.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/com/test_support.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace plotvane::test {
namespace {

namespace fs = std::filesystem;

// One example taken from the README. The text is what gets compiled, and the line number both
// names the example in failure traces and keeps its build folder distinct from those of other
// examples in the same language.
struct Block {
  std::string language;
  int line;  // of the opening fence
  std::string text;
};

// The fenced blocks of a Markdown text whose fence names the language.
std::vector<Block> FencedBlocks(const std::string& markdown, const std::string& language) {
  std::vector<Block> blocks;
  std::istringstream lines(markdown);
  std::string line;
  int number = 0;
  // Points into blocks, which is sound because push_back runs only while this is null, so the
  // vector cannot grow and move the element under a live pointer.
  Block* open = nullptr;
  bool inOther = false;
  while (std::getline(lines, line)) {
    ++number;
    // Any line that begins with three backticks switches state. Inside a block it closes that
    // block whatever follows the backticks, and an indented fence is read as ordinary text.
    if (line.starts_with("```")) {
      if (open != nullptr) {
        open = nullptr;
      } else if (inOther) {
        inOther = false;
      } else if (line.substr(3) == language) {
        blocks.push_back({language, number, {}});
        open = &blocks.back();
      } else {
        inOther = true;
      }
      continue;
    }
    if (open != nullptr) open->text += line + "\n";
  }
  EXPECT_EQ(open, nullptr) << "a " << language << " block is not closed";
  return blocks;
}

// The status stays -1 when the program cannot be started or is ended by a signal, so neither case
// can be taken for an exit status of 0.
struct RunResult {
  int status = -1;
  std::string output;
};

// Runs a program in folder, its standard output and error captured.
RunResult RunIn(const std::string& folder, std::vector<std::string> args) {
  const std::string log = folder + "/run.log";
  // The pointers refer to the strings in args, which is a by-value copy and so outlives the spawn.
  // The list must end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added. Standard error is duplicated after standard
  // output is opened on the log, so both end up in the one file.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  RunResult run;
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
      WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&files);
  run.output = ReadFile(log);
  return run;
}

TEST(Readme, ItsCppAndCExamplesCompileAndSaveTheirChart) {
  const std::string readme = ReadFile(std::string(PV_SOURCE_DIR) + "/README.md");
  ASSERT_FALSE(readme.empty());
  TempRegistry registry;
  ASSERT_EQ(RunProgram({PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY}), 0);
  const struct {
    std::string language, compiler, standard, suffix;
  } languages[] = {{"cpp", PV_CXX, "-std=c++20", ".cpp"}, {"c", PV_CC, "-std=c11", ".c"}};
  for (const auto& language : languages) {
    const std::vector<Block> blocks = FencedBlocks(readme, language.language);
    // Without this check a README with no matching fence would pass, as the loop below would never
    // run.
    EXPECT_FALSE(blocks.empty()) << "no " << language.language << " example";
    for (const Block& block : blocks) {
      SCOPED_TRACE("README.md:" + std::to_string(block.line));
      const std::string folder = registry.Dir() + "/" + language.language + std::to_string(block.line);
      fs::create_directory(folder);
      std::ofstream(folder + "/example" + language.suffix) << block.text;
      // The bare file names resolve because RunIn changes into the folder first. The rpath lets
      // the finished example find the component library when it is started.
      const RunResult compiled =
          RunIn(folder, {language.compiler, language.standard, "-Wall", "-Wextra", "-Werror", "-I" PV_SOURCE_DIR,
                         "example" + language.suffix, "-o", "example", "-L" PV_COM_DIR, "-lpv_com",
                         "-Wl,-rpath," PV_COM_DIR});
      ASSERT_EQ(compiled.status, 0) << compiled.output;
      const RunResult ran = RunIn(folder, {folder + "/example"});
      EXPECT_EQ(ran.status, 0) << ran.output;
      int width = 0, height = 0, channels = 0;
      // The example runs inside its own new folder, so a chart found here cannot be left over from
      // another example.
      unsigned char* pixels = stbi_load((folder + "/sales.png").c_str(), &width, &height, &channels, 3);
      ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
      stbi_image_free(pixels);
      EXPECT_GT(width, 0);
      EXPECT_GT(height, 0);
    }
  }
}

}  // namespace
}  // namespace plotvane::test
