// Installs the build into a fresh prefix as a user would, with
// `cmake --install BUILD --prefix PREFIX --strip`, and checks what lands there:
// every tool stripped, with its manual page; the guide without a maintainers'
// comment; every example lesson and its scenario file; the licence and the editor files; the
// installed interpreter printing what the installed scenario files write for the installed lessons,
// and the installed tester passing them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"
#include "tester/scenario_parser.h"

#if !defined(PILOT_BUILD_DIR) || !defined(PILOT_CMAKE_COMMAND) || !defined(PILOT_READELF) || \
    !defined(PILOT_GROFF)
#error "PILOT_BUILD_DIR, PILOT_CMAKE_COMMAND, PILOT_READELF and PILOT_GROFF must be defined"
#endif

namespace pilot::transcript {
namespace {

constexpr auto TOOL_TIMEOUT = std::chrono::minutes(2);
constexpr std::string_view COMMENT_START = "<!--";

// The installed files, relative to the prefix.
struct installed_tool {
  const char* program;  // relative to the prefix
  const char* page;     // relative to the prefix
  const char* source_page;
  bool has_version;  // answers --version with "<name> <version>"
};
constexpr installed_tool TOOLS[] = {
    {"bin/pilot", "share/man/man1/pilot.1", "docs/pilot.1", true},
    {"bin/pilot-test", "share/man/man1/pilot-test.1", "docs/pilot-test.1", true},
    {"bin/pilot-check", "share/man/man1/pilot-check.1", "docs/pilot-check.1", true},
#ifdef PILOT_LSP_BUILT
    {"bin/pilot-lsp", "share/man/man1/pilot-lsp.1", "docs/pilot-lsp.1", true},
    {"bin/pilot-dap", "share/man/man1/pilot-dap.1", "docs/pilot-dap.1", true},
#endif
};
constexpr const char* INSTALLED_PILOT = "bin/pilot";
constexpr const char* INSTALLED_TESTER = "bin/pilot-test";
constexpr const char* INSTALLED_CHECKER = "bin/pilot-check";
constexpr const char* INSTALLED_GUIDE = "share/doc/pilot/language.md";
constexpr const char* INSTALLED_EXAMPLES = "share/doc/pilot/examples";
constexpr const char* INSTALLED_LICENCE = "share/doc/pilot/LICENSE";
constexpr const char* INSTALLED_VIM = "share/pilot/vim";
constexpr const char* INSTALLED_GRAMMARS = "share/pilot/textmate";
constexpr const char* INSTALLED_EXTENSION = "share/pilot/vscode";
constexpr const char* INSTALLED_EMACS = "share/emacs/site-lisp";

std::string source_file(std::string_view relative) {
  return std::string(PILOT_SOURCE_DIR) + "/" + std::string(relative);
}

// One installation, shared by the tests below.
class Install : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<scratch_folder>();
    problem_ = std::make_unique<std::string>(prefix_->problem);
    if (prefix_->path.empty()) return;
    *problem_ = run_tool(PILOT_CMAKE_COMMAND,
                         {PILOT_CMAKE_COMMAND, "--install", PILOT_BUILD_DIR, "--prefix",
                          prefix_->path, "--strip"},
                         "", "", TOOL_TIMEOUT)
                    .failure();
  }
  static void TearDownTestSuite() {
    prefix_.reset();
    problem_.reset();
  }
  void SetUp() override { ASSERT_EQ(*problem_, "") << "cmake --install failed"; }

  static std::string installed(std::string_view relative) {
    return prefix_->path + "/" + std::string(relative);
  }

  // Runs an installed tool in the installed examples' folder on every file there with
  // `extension`.
  static run_result run_on_examples(const char* tool, const char* extension) {
    std::vector<std::string> argv{installed(tool)};
    for (const auto& entry : std::filesystem::directory_iterator(installed(INSTALLED_EXAMPLES))) {
      if (entry.path().extension() == extension) argv.push_back(entry.path().filename().string());
    }
    run_request request;
    request.binary = argv[0];
    request.argv = argv;
    request.working_directory = installed(INSTALLED_EXAMPLES);
    run_result run = argv.size() > 1 ? run_child(request) : run_result{};
    if (argv.size() == 1) run.error = std::string("no ") + extension + " files installed";
    if (run.error.empty()) run.error = run_trouble(request, run);
    return run;
  }

  static inline std::unique_ptr<scratch_folder> prefix_;
  static inline std::unique_ptr<std::string> problem_;  // "" when the install worked
};

void expect_same_file(const std::string& source, const std::string& installed) {
  std::string want, got;
  ASSERT_TRUE(read_file(source, &want)) << "cannot read " << source;
  ASSERT_TRUE(read_file(installed, &got)) << installed << " is not installed";
  EXPECT_TRUE(want == got) << installed << " differs from " << source;
}

TEST_F(Install, PutsEveryFileInPlace) {
  for (const installed_tool& tool : TOOLS) {
    EXPECT_EQ(access(installed(tool.program).c_str(), X_OK), 0)
        << tool.program << " is missing or not executable";
    expect_same_file(source_file(tool.source_page), installed(tool.page));
  }

  int lessons = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source_file("examples"))) {
    if (entry.path().extension() != ".pil" && entry.path().extension() != ".scenarios") continue;
    SCOPED_TRACE(entry.path().filename().string());
    expect_same_file(entry.path().string(),
                     installed(INSTALLED_EXAMPLES) + "/" + entry.path().filename().string());
    ++lessons;
  }
  EXPECT_GT(lessons, 0) << "no example lessons in the source tree";
}

// The licence beside the guide, and the editor files under share/pilot/ as the sources have
// them: the Vim package, the TextMate grammar in both its forms, and the VS Code extension's
// package when one has been built (`npm run package` in editors/vscode); Emacs's mode where a
// system Emacs finds it.
TEST_F(Install, InstallsTheEditorFilesAndTheLicence) {
  expect_same_file(source_file("LICENSE"), installed(INSTALLED_LICENCE));
  int vim_files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(source_file("editors/vim"))) {
    if (!entry.is_regular_file()) continue;
    std::string relative =
        std::filesystem::relative(entry.path(), source_file("editors/vim")).string();
    SCOPED_TRACE(relative);
    expect_same_file(entry.path().string(), installed(INSTALLED_VIM) + "/" + relative);
    ++vim_files;
  }
  EXPECT_GT(vim_files, 0) << "no Vim files in the source tree";
  for (const char* grammar :
       {"editors/textmate/pilot.tmLanguage", "editors/vscode/syntaxes/pilot.tmLanguage.json"}) {
    expect_same_file(source_file(grammar), installed(INSTALLED_GRAMMARS) + "/" +
                                               std::filesystem::path(grammar).filename().string());
  }
  expect_same_file(source_file("editors/emacs/pilot-mode.el"),
                   installed(INSTALLED_EMACS) + "/pilot-mode.el");
  int packages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source_file("editors/vscode"))) {
    if (entry.path().extension() != ".vsix") continue;
    expect_same_file(entry.path().string(),
                     installed(INSTALLED_EXTENSION) + "/" + entry.path().filename().string());
    ++packages;
  }
  if (packages == 0) {
    EXPECT_FALSE(std::filesystem::exists(installed(INSTALLED_EXTENSION)))
        << "no .vsix was built, yet " << INSTALLED_EXTENSION << " is installed";
  }
}

// The guide as the source tree has it, less any comment for the test suite's
// maintainers that it opens with: readers of the installed guide never see one.
TEST_F(Install, InstallsTheGuideWithoutTheMaintainersComment) {
  std::string source, guide;
  ASSERT_TRUE(read_file(source_file("docs/language.md"), &source));
  ASSERT_TRUE(read_file(installed(INSTALLED_GUIDE), &guide)) << INSTALLED_GUIDE << " is missing";
  EXPECT_FALSE(guide.starts_with(COMMENT_START)) << INSTALLED_GUIDE << " opens with a comment";
  ASSERT_FALSE(guide.empty());
  EXPECT_TRUE(source.ends_with(guide) &&
              (guide.size() == source.size() || source.starts_with(COMMENT_START)))
      << INSTALLED_GUIDE << " is not docs/language.md (less its opening comment)";
}

// `--strip` leaves no symbol table and no debug information in the programs.
TEST_F(Install, StripsEveryTool) {
  ASSERT_STRNE(PILOT_READELF, "") << "readelf was not found (it comes with binutils)";
  for (const installed_tool& tool : TOOLS) {
    SCOPED_TRACE(tool.program);
    tool_run run = run_tool(PILOT_READELF,
                            {PILOT_READELF, "--section-headers", "--wide", installed(tool.program)},
                            "", "", TOOL_TIMEOUT);
    ASSERT_EQ(run.failure(), "");
    ASSERT_NE(run.out.find(" .text "), std::string::npos) << "no section list:\n" << run.out;
    for (std::string_view section : {" .symtab ", " .debug_", " .zdebug_"}) {
      EXPECT_EQ(run.out.find(section), std::string::npos)
          << tool.program << " has a section '" << section << "':\n"
          << run.out;
    }
  }
}

TEST_F(Install, ManualPagesFormatWithoutWarnings) {
  if (std::string_view(PILOT_GROFF).empty()) GTEST_SKIP() << "groff is not installed";
  for (const installed_tool& tool : TOOLS) {
    tool_run run =
        run_tool(PILOT_GROFF, {PILOT_GROFF, "-man", "-Tutf8", "-ww", "-z", installed(tool.page)},
                 "", "", TOOL_TIMEOUT);
    EXPECT_EQ(run.failure(), "");
    EXPECT_EQ(run.out + run.err, "") << "groff warns about " << tool.page;
  }
}

TEST_F(Install, ToolsTellTheirVersion) {
  for (const installed_tool& tool : TOOLS) {
    if (!tool.has_version) continue;
    tool_run run = run_tool(installed(tool.program), {installed(tool.program), "--version"}, "", "",
                            TOOL_TIMEOUT);
    ASSERT_EQ(run.failure(), "");
    std::string name = std::filesystem::path(tool.program).filename().string();
    EXPECT_EQ(run.out, name + " " + PILOT_VERSION + "\n");
  }
}

// The installed tester runs the installed scenario files against the installed lessons.
TEST_F(Install, InstalledTesterPassesTheInstalledScenarios) {
  run_result run = run_on_examples(INSTALLED_TESTER, ".scenarios");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.exit_status(), 0) << run.out << run.err;
  EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
}

// The installed checker finds no error in the installed lessons (arithmetic.pil keeps a
// warning on purpose: a word for a number ends it).
TEST_F(Install, InstalledCheckerPassesTheInstalledLessons) {
  run_result run = run_on_examples(INSTALLED_CHECKER, ".pil");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.exit_status(), 0) << run.out << run.err;
  EXPECT_EQ(run.out.find(": error: "), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

// The installed interpreter prints, for the installed lessons, the whole outputs that the
// installed scenario files write, fed their answers through a pipe.
TEST_F(Install, InstalledInterpreterPrintsWhatTheScenariosWrite) {
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(installed(INSTALLED_EXAMPLES))) {
    if (entry.path().extension() != ".scenarios") continue;
    tester::scenario_file file;
    std::vector<tester::format_error> errors;
    ASSERT_TRUE(tester::parse_scenario_file(file_bytes(entry.path()), file, errors))
        << entry.path() << ":" << errors[0].line << ": " << errors[0].message;
    for (const tester::scenario& s : file.scenarios) {
      if (!s.output) continue;
      SCOPED_TRACE(entry.path().filename().string() + ":" + std::to_string(s.line));
      run_request request;
      request.binary = installed(INSTALLED_PILOT);
      request.argv = {"pilot"};
      if (s.trace) request.argv.push_back("-d");
      request.argv.push_back(s.lesson);
      request.working_directory = installed(INSTALLED_EXAMPLES);
      for (const std::string& answer : s.answers) request.input += answer + "\n";
      run_result run = run_child(request);
      ASSERT_EQ(run_trouble(request, run), "");
      EXPECT_EQ(run.exit_status(), s.status) << run.status_text();
      EXPECT_TRUE(run.out == *s.output) << describe_mismatch("stdout", *s.output, run.out);
      ++compared;
    }
  }
  EXPECT_GT(compared, 0) << "no installed scenario writes a whole output";
}

}  // namespace
}  // namespace pilot::transcript
