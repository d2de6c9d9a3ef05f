/*
 * Checks the companion's help against its own command table, cli::commands(), and against the
 * README. Each command's --help must give its synopsis, a line for each option, and its exit
 * statuses after an "exit status:" heading, the usage error's among them; each allowed option
 * value must be named in its description; commands whose names share a beginning point to each
 * other under "see also"; dmx lists its subcommands; and the README's table must name the same
 * synopses and statuses. Most tests run in-process through run_cli; the last runs the built
 * program through the shell, outside Windows.
 */
#include "cli_run.h"
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <ranges>
#include <regex>
#include <set>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace lw {
namespace {

using test::CliRun;
using test::command_words;
using test::run_cli;

// Two spaces, the status, two spaces and its meaning: the same layout that the exit lines below
// are built in.
const std::string kUsageErrorLine = "  2  a usage error: bad arguments, or a folder not of the kind asked\n";

// Each command's help is all a script needs: its usage, each argument and
// option (the option's line naming it), and a line for each exit status,
// the usage error's among them.
TEST(CliHelp, EveryCommandGivesItsExitStatuses) {
  test::TempDir dir;
  for (const auto& command : cli::commands()) {
    if (command.syntax.rest_ignored) continue;
    // The words that reach this command, to which --help is added.
    cli::Args args = command_words(command);
    args.push_back("--help");
    const CliRun r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 0) << command.name;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(
        r.out.starts_with("usage: loomwork-cli " + cli::synopsis(command.name, command.syntax) + "\n"))
        << r.out;
    for (const auto& option : command.syntax.options)
      EXPECT_NE(r.out.find("\n  " + std::string(option.name)), std::string::npos) << option.name << r.out;
    // Later searches start here, so an exit line counts only if it comes after this heading.
    const auto statuses = r.out.find("\nexit status:\n");
    ASSERT_NE(statuses, std::string::npos) << r.out;
    // At least one exit status of each command must be the success status.
    EXPECT_TRUE(std::ranges::any_of(command.exits, [](const auto& e) { return e.status == cli::kExitOk; }))
        << command.name << " says nothing of success";
    for (const cli::ExitMeaning& exit : command.exits) {
      EXPECT_FALSE(exit.meaning.empty()) << command.name;
      const std::string line = "  " + std::to_string(exit.status) + "  " + std::string(exit.meaning) + "\n";
      EXPECT_NE(r.out.find(line, statuses), std::string::npos) << line << r.out;
    }
    EXPECT_NE(r.out.find(kUsageErrorLine, statuses), std::string::npos) << r.out;
  }
}

// A value an option takes is explained by name in the option's line.
TEST(CliHelp, EachValueAnOptionTakesIsExplained) {
  std::size_t explained = 0;
  for (const auto& command : cli::commands())
    for (const auto& option : command.syntax.options)
      for (std::string_view value : option.allowed) {
        // The value must come after a line start, space, comma, semicolon or open parenthesis and
        // before a space or colon: "; failed: ..." matches failed, while "unfailed" and "failed,"
        // do not.
        const std::regex named("(^|[ ,;(])" + std::string(value) + "[ :]");
        EXPECT_TRUE(std::regex_search(std::string(option.description), named))
            << command.name << " " << option.name << " " << value << ": " << option.description;
        ++explained;
      }
  EXPECT_GE(explained, 6u); // --option's three and --only's three
}

// `check --help` tells of `check --site`, and so for each command whose
// name another begins.
TEST(CliHelp, ACommandNamesTheCommandsItsNameBegins) {
  test::TempDir dir;
  const std::pair<std::string, std::string> related[] = {
      {"check", "check --site [PROJECTS_DIR]"},
      {"report", "report --site [PROJECTS_DIR] -o FILE [--language NAME]"},
      {"update", "update --site [PROJECTS_DIR]"}};
  for (const auto& [command, other] : related) {
    const CliRun r = run_cli(dir.path(), {command, "--help"});
    EXPECT_EQ(r.status, 0);
    const auto at = r.out.find("\nsee also:\n  " + other);
    EXPECT_NE(at, std::string::npos) << r.out;
    // The see-also lines must come before the exit statuses.
    EXPECT_LT(at, r.out.find("\nexit status:\n")) << r.out;
  }
  // compile's name begins no other command's, so it has no see-also section.
  EXPECT_EQ(run_cli(dir.path(), {"compile", "--help"}).out.find("see also"), std::string::npos);
}

TEST(CliHelp, TheHelpSaysWhereTheExitStatusesAre) {
  test::TempDir dir;
  const std::string help = run_cli(dir.path(), {"--help"}).out;
  EXPECT_NE(help.find("\nCOMMAND --help explains each argument and option of COMMAND and gives its exit "
                      "statuses.\n"),
            std::string::npos)
      << help;
}

// `dmx` is no command of its own: asked for its help it lists its
// subcommands; left alone or given another word it names them.
TEST(CliHelp, DmxListsItsSubcommands) {
  test::TempDir dir;
  const CliRun help = run_cli(dir.path(), {"dmx", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out,
            "usage: loomwork-cli dmx export|import [ARGS]\n"
            "\n"
            "subcommands:\n"
            "  dmx export CONF_DIR [-o FILE]\n"
            "                            write the DMX channel table as CSV to standard output (or FILE)\n"
            "  dmx import CONF_DIR FILE  read channel values and mnemonics from a CSV file into the table\n"
            "\n"
            "dmx SUBCOMMAND --help explains each argument and option of SUBCOMMAND and gives its exit "
            "statuses.\n");
  const std::pair<cli::Args, std::string> slips[] = {
      {{"dmx"}, "missing subcommand, export or import"},
      {{"dmx", "exprot", "."}, "unknown subcommand exprot, not export or import"},
      {{"dmx", "--json"}, "unknown subcommand --json, not export or import"},
      {{"dmx", "\x1B[2J\a"}, "unknown subcommand ?[2J?, not export or import"}};
  for (const auto& [args, what] : slips) {
    const CliRun r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 2);
    // Every slip is one line on standard error, pointing to dmx --help, with nothing on standard
    // output.
    EXPECT_EQ(r.err, "loomwork-cli dmx: " + what + " (try dmx --help)\n");
    EXPECT_EQ(r.out, "");
  }
  for (const char* sub : {"export", "import"}) {
    const CliRun r = run_cli(dir.path(), {"dmx", sub, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("usage: loomwork-cli dmx " + std::string(sub) + " CONF_DIR")) << r.out;
    EXPECT_NE(r.out.find("\nexit status:\n"), std::string::npos) << r.out;
  }
}

// The README's table of commands is the companion's: a row for each
// command, its usage as the companion prints it, and the same exit statuses
// (2, every command's usage error, may go unsaid there).
TEST(CliHelp, TheReadmeListsTheCommandsOfTheTable) {
  const std::string readme = test::read_file(std::string(LOOMWORK_SOURCE) + "/README.md");
  const std::string head = "| Command | What it does | Exit status |\n|---|---|---|\n";
  const auto table = readme.find(head);
  ASSERT_NE(table, std::string::npos);
  std::map<std::string, std::set<int>> rows;
  // A status is a lone digit after the line's start or after ", ", ": " or "; ": "0 done; 1
  // failed" gives 0 and 1.
  const std::regex status_at(R"((^|[,:;] )(\d)\b)");
  for (auto at = table + head.size(); at < readme.size(); at = readme.find('\n', at) + 1) {
    const std::string line = readme.substr(at, readme.find('\n', at) - at);
    // The table ends at the first line that does not start with a code cell.
    if (!line.starts_with("| `")) break;
    std::string synopsis = line.substr(3, line.find("` |") - 3);
    // Markdown escapes a bar inside a table cell as a backslash and a bar; removing the backslash
    // turns "export\|import" back into "export|import", as the companion prints it.
    for (auto bar = synopsis.find("\\|"); bar != std::string::npos; bar = synopsis.find("\\|", bar))
      synopsis.erase(bar, 1);
    std::string statuses = line.substr(line.rfind(" | ") + 3);
    std::set<int>& found = rows[synopsis];
    for (std::sregex_iterator it(statuses.begin(), statuses.end(), status_at), end; it != end; ++it)
      found.insert(std::stoi((*it)[2]));
    // The usage status is removed on both sides, so the README may leave it out.
    found.erase(cli::kExitUsage);
  }
  std::set<std::string> named;
  for (const auto& command : cli::commands()) {
    const std::string synopsis = cli::synopsis(command.name, command.syntax);
    named.insert(synopsis);
    std::set<int> statuses;
    for (const auto& exit : command.exits)
      if (exit.status != cli::kExitUsage) statuses.insert(exit.status);
    // Checked both ways: each command has a row, and below, each row has a command.
    ASSERT_TRUE(rows.contains(synopsis)) << synopsis;
    EXPECT_EQ(rows[synopsis], statuses) << synopsis;
  }
  for (const auto& [synopsis, statuses] : rows)
    EXPECT_TRUE(named.contains(synopsis)) << "README names no command of the table: " << synopsis;
}

// The program itself: the help on standard output and status 0, a slip on
// standard error with status 2 and its control characters shown as '?'.
TEST(CliHelp, TheProgramItselfAnswers) {
#ifdef _WIN32
  GTEST_SKIP() << "the shell's redirections are the Linux build's; the commands are tested in-process";
#else
  test::TempDir dir;
  const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
  // Output and error go to files; the shell's exit status comes back through WEXITSTATUS.
  auto run = [&](const std::string& args) {
    const std::string line =
        "\"" + std::string(LOOMWORK_CLI) + "\" " + args + " >\"" + out + "\" 2>\"" + err + "\"";
    return WEXITSTATUS(std::system(line.c_str()));
  };
  EXPECT_EQ(run("dmx export --help"), 0);
  EXPECT_TRUE(test::read_file(out).starts_with("usage: loomwork-cli dmx export CONF_DIR [-o FILE]\n"));
  EXPECT_NE(test::read_file(out).find("\nexit status:\n  0  "), std::string::npos);
  EXPECT_EQ(test::read_file(err), "");
  // The repeated -o is reported before the odd folder name is looked at.
  EXPECT_EQ(run("compile \"$(printf 'a\\033[2Jb')\" -o x -o y"), 2);
  EXPECT_EQ(test::read_file(out), "");
  EXPECT_EQ(test::read_file(err),
            "loomwork-cli compile: -o given twice; usage: compile CONF_DIR [-o FILE]\n");
  EXPECT_EQ(run("compile \"$(printf 'a\\033[2Jb')\""), 2);
  // The escape character in the folder name is shown as '?'.
  EXPECT_EQ(test::read_file(err), "loomwork-cli compile: a?[2Jb is not a folder\n");
#endif
}

} // namespace
} // namespace lw
