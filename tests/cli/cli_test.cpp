/*
 * Drives the command-line program end to end through run_cli, which takes a temporary folder and
 * the arguments and returns the exit status, standard output and standard error. kSynopses fixes
 * every command's usage line and is checked against the command table, the general help and each
 * command's own help. Further tests fix the help layouts word for word. Others walk every command,
 * checking that unknown options, surplus words, folders of the wrong kind and control bytes in
 * arguments give a nonzero status (2 for usage errors) and one-line messages prefixed with the
 * command. Several tests compare the folder tree before and after a run to show nothing was
 * written.
 */
#include "cli_run.h"
#include "folder_tree.h"
#include "formats/utf8.h"
#include "projects/configuration_folder.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ranges>

namespace lw {
namespace {

using test::CliRun;
using test::command_words;
using test::run_cli;

// The usage line of every command, as the companion has always printed it.
const std::map<std::string_view, std::string> kSynopses{
    {"texts", "texts [--language NAME]"},
    {"check", "check CONF_DIR"},
    {"check --site", "check --site [PROJECTS_DIR]"},
    {"duplicate", "duplicate CONF_DIR NEW_NAME"},
    {"import-image", "import-image IMAGE NAME [--projects PROJECTS_DIR]"},
    {"export", "export CONF_DIR -o FILE.zip"},
    {"import", "import FILE.zip [--name NAME]"},
    {"batch", "batch TEMPLATE_DIR SHEET.csv [--replace] [--dry-run]"},
    {"site", "site [PROJECTS_DIR] [--probe] [--json]"},
    {"sheet", "sheet [PROJECTS_DIR] [-o FILE]"},
    {"compile", "compile CONF_DIR [-o FILE]"},
    {"inspect", "inspect FILE [--json]"},
    {"diff", "diff A B [--json]"},
    {"report",
     "report CONF_DIR -o FILE [--language NAME] [--site-name TEXT] [--customer TEXT] [--engineer TEXT]"},
    {"report --site", "report --site [PROJECTS_DIR] -o FILE [--language NAME]"},
    {"descriptor", "descriptor CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back] [-o FILE]"},
    {"update", "update CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back]"},
    {"update --site",
     "update --site [PROJECTS_DIR] [--only changed|never-sent|failed] [--option 0|1|2] [--no-read-back] "
     "[--dry-run]"},
    {"line", "line CONF_DIR [ACTION] [VALUE...] --port PORT [--baud N] [--parity none|odd|even] [--stop 1|2] "
             "[--slave N] [--input-registers] [--json]"},
    {"dmx export", "dmx export CONF_DIR [-o FILE]"},
    {"dmx import", "dmx import CONF_DIR FILE"},
    {"check-update", "check-update [--server URL]"},
    {"--help", "--help"},
    {"--version", "--version"},
};

TEST(CliCommands, EveryRowHasItsUsageLineAndItsLineInTheHelp) {
  test::TempDir dir;
  CliRun help = run_cli(dir.path(), {"--help"});
  ASSERT_EQ(help.status, 0);
  // With equal sizes, and at() called for every command, the table's names and the keys of
  // kSynopses must match one for one. A command added without its row fails here.
  ASSERT_EQ(cli::commands().size(), kSynopses.size());
  for (const auto& command : cli::commands()) {
    std::string line = cli::synopsis(command.name, command.syntax);
    EXPECT_EQ(line, kSynopses.at(command.name));
    // The blank or line end after the synopsis makes sure the whole line matched, not just the
    // start of a longer one. A blank means the summary follows on the same line; a line end means
    // it sits on the next.
    auto at = help.out.find("\n  " + line + " ");
    if (at == std::string::npos) at = help.out.find("\n  " + line + "\n");
    ASSERT_NE(at, std::string::npos) << line << "\n" << help.out;
    auto summary = help.out.find(command.summary, at);
    ASSERT_NE(summary, std::string::npos) << command.summary;
    // The summary follows on the same line or the next one, nothing between.
    EXPECT_LE(std::count(help.out.begin() + static_cast<long>(at) + 1,
                         help.out.begin() + static_cast<long>(summary), '\n'),
              1);
  }
}

// The summary column starts at character 29. "dmx import CONF_DIR FILE", 24 characters, ends at
// character 26, so its summary follows after two blanks. "duplicate CONF_DIR NEW_NAME", 27
// characters, would leave no gap, so its summary moves to the next line and is indented by 28
// blanks.
TEST(CliCommands, HelpKeepsItsLayout) {
  test::TempDir dir;
  EXPECT_EQ(
      run_cli(dir.path(), {"--help"}).out,
      "usage: loomwork-cli COMMAND [ARGS]\n"
      "\n"
      "Headless companion of the Loomwork configurator.\n"
      "\n"
      "commands:\n"
      "  texts [--language NAME]   print the text catalogue as a complete language file\n"
      "  check CONF_DIR            run the editors' tests on a configuration's stored files,"
      " then its addressing notes\n"
      "  check --site [PROJECTS_DIR]\n"
      "                            check every configuration in PROJECTS_DIR"
      " (default: PROJECTS beside the program), then their addressing\n"
      "  duplicate CONF_DIR NEW_NAME\n"
      "                            copy a configuration beside it under a new name\n"
      "  import-image IMAGE NAME [--projects PROJECTS_DIR]\n"
      "                            make the configuration NAME in PROJECTS_DIR (default: PROJECTS beside the "
      "program) from a parameter image; mnemonics can't be recovered\n"
      "  export CONF_DIR -o FILE.zip\n"
      "                            write the configuration, its update log and the images sent as one zip\n"
      "  import FILE.zip [--name NAME]\n"
      "                            make a configuration in PROJECTS beside the program from a zip written "
      "by export\n"
      "  batch TEMPLATE_DIR SHEET.csv [--replace] [--dry-run]\n"
      "                            make a configuration for each row of a site sheet from a template, all or "
      "none\n"
      "  site [PROJECTS_DIR] [--probe] [--json]\n"
      "                            every unit of PROJECTS_DIR (default: PROJECTS beside the program) with "
      "its "
      "state, address now and last attempt\n"
      "  sheet [PROJECTS_DIR] [-o FILE]\n"
      "                            write the site sheet of the configurations in PROJECTS_DIR (default: "
      "PROJECTS"
      " beside the program)\n"
      "  compile CONF_DIR [-o FILE]\n"
      "                            compile the configuration into bank.bin (or FILE)\n"
      "  inspect FILE [--json]     decode a parameter image: fields, checksum, DMX values\n"
      "  diff A B [--json]         what changes from image A to image B; each an image file or a "
      "configuration "
      "folder\n"
      "  report CONF_DIR -o FILE [--language NAME] [--site-name TEXT] [--customer TEXT] [--engineer TEXT]\n"
      "                            write the configuration's commissioning sheet as FILE.pdf or FILE.html, "
      "labels in NAME (default: the program's language); its head names the site, customer and engineer of "
      "handover.xml, each option given over it\n"
      "  report --site [PROJECTS_DIR] -o FILE [--language NAME]\n"
      "                            write the site report of every configuration in PROJECTS_DIR as "
      "FILE.pdf or FILE.html: each unit's addresses, image and state, then the addressing notes\n"
      "  descriptor CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back] [-o FILE]\n"
      "                            write the update descriptor for the configuration\n"
      "  update CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back]\n"
      "                            the whole device update: image, probe, descriptor, updater\n"
      "  update --site [PROJECTS_DIR] [--only changed|never-sent|failed] [--option 0|1|2] [--no-read-back] "
      "[--dry-run]\n"
      "                            update the units of PROJECTS_DIR (default: PROJECTS beside the program) "
      "one "
      "after another, each at its address now, a line each and a summary\n"
      "  line CONF_DIR [ACTION] [VALUE...] --port PORT [--baud N] [--parity none|odd|even] [--stop 1|2] "
      "[--slave N] [--input-registers] [--json]\n"
      "                            test the Modbus slave line at the settings of the image last sent (or "
      "compiled now): read the "
      "channels' registers, write them (a DMX output converter only; the command is the consent) or "
      "find a silent device at every address, then every baud rate and parity; each test a line in "
      "line-log.csv\n"
      "  dmx export CONF_DIR [-o FILE]\n"
      "                            write the DMX channel table as CSV to standard output (or FILE)\n"
      "  dmx import CONF_DIR FILE  read channel values and mnemonics from a CSV file into the table\n"
      "  check-update [--server URL]\n"
      "                            ask the vendor's server (or URL) for a newer version: newer or none\n"
      "  --help                    show this help\n"
      "  --version                 print the configurator's version\n"
      "\n"
      "COMMAND --help explains each argument and option of COMMAND and gives its exit statuses.\n"
      "An argument that starts with - goes after --, which ends the options.\n");
  // -h and help print the same text as --help, even with a further word after them.
  for (const char* alias : {"-h", "help"})
    EXPECT_EQ(run_cli(dir.path(), {alias, "whatever"}).out, run_cli(dir.path(), {"--help"}).out) << alias;
}

// An unknown command gives status 2 with nothing on standard output and a one-line error that
// points to --help.
TEST(CliCommands, UnknownCommandIsAUsageError) {
  test::TempDir dir;
  CliRun r = run_cli(dir.path(), {"frobnicate"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "loomwork-cli: unknown command 'frobnicate' (try --help)\n");
  EXPECT_EQ(r.out, "");
  // The name's two control bytes come back as '?', and the printable part stays as typed.
  EXPECT_EQ(run_cli(dir.path(), {"\x1B[2J\r"}).err, "loomwork-cli: unknown command '?[2J?' (try --help)\n");
  // A two-word command is two arguments, never one with a blank in it.
  EXPECT_EQ(run_cli(dir.path(), {"dmx export", "."}).status, 2);
}

// For every command that checks its arguments, the command's own words are followed first by an
// unknown option and then by four surplus words. Each run must give status 2, an error that starts
// with the command and the fault and ends with its synopsis, and nothing on standard output. The
// unknown option is reported even though required arguments are missing.
TEST(CliCommands, BadArgumentOfEachCommandIsAUsageError) {
  test::TempDir dir;
  for (const auto& command : cli::commands()) {
    // A syntax with rest_ignored accepts anything, so it has no usage error to provoke.
    if (command.syntax.rest_ignored) continue;
    std::string name(command.name);
    cli::Args words = command_words(command);
    const std::pair<cli::Args, std::string> extras[] = {
        {{"--no-such-option"}, "unknown option --no-such-option"},
        {{"a", "b", "c", "d"}, "one argument too many: "}};
    for (const auto& [extra, what] : extras) {
      // A command whose last argument repeats takes any number.
      if (extra.size() > 1 && !command.syntax.positionals.empty() &&
          command.syntax.positionals.back().repeats)
        continue;
      cli::Args args = words;
      args.insert(args.end(), extra.begin(), extra.end());
      CliRun r = run_cli(dir.path(), args);
      EXPECT_EQ(r.status, 2) << name;
      EXPECT_TRUE(r.err.starts_with("loomwork-cli " + name + ": " + what)) << r.err;
      EXPECT_TRUE(r.err.ends_with("; usage: " + kSynopses.at(command.name) + "\n")) << r.err;
      EXPECT_EQ(r.out, "") << name;
    }
  }
}

// Each argument and option of a command has its line in `COMMAND --help`,
// under its usage line and its summary.
TEST(CliCommands, EachCommandExplainsItsArguments) {
  // Each command's words followed by --help must give status 0, an empty error stream, and a help
  // that starts with the usage line, a blank line and the summary. After that, every positional
  // and option needs a non-empty, single-line description that sits on its own left text's line or
  // the next one.
  test::TempDir dir;
  for (const auto& command : cli::commands()) {
    if (command.syntax.rest_ignored) continue;
    cli::Args args = command_words(command);
    args.push_back("--help");
    CliRun r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 0) << command.name;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("usage: loomwork-cli " + kSynopses.at(command.name) + "\n\n" +
                                  std::string(command.summary) + "\n"))
        << r.out;
    auto explained = [&](const std::string& left, std::string_view description) {
      EXPECT_FALSE(description.empty()) << command.name << " " << left;
      EXPECT_EQ(description.find('\n'), std::string_view::npos) << description;
      auto at = r.out.find("\n  " + left + " ");
      if (at == std::string::npos) at = r.out.find("\n  " + left + "\n");
      ASSERT_NE(at, std::string::npos) << left << "\n" << r.out;
      auto text = r.out.find(description, at);
      ASSERT_NE(text, std::string::npos) << description << "\n" << r.out;
      EXPECT_LE(std::count(r.out.begin() + static_cast<long>(at) + 1, r.out.begin() + static_cast<long>(text),
                           '\n'),
                1);
    };
    for (const auto& positional : command.syntax.positionals)
      explained(std::string(positional.name), positional.description);
    for (const auto& option : command.syntax.options)
      explained(cli::option_text(option), option.description);
  }
}

// Three layouts are fixed here. descriptor shows arguments, options and exit statuses. check
// --site, which has an optional positional and no options, has no options section. check-update,
// which has no positionals, has no arguments section and lists its own status 3 after the usage
// error.
TEST(CliCommands, CommandHelpKeepsItsLayout) {
  test::TempDir dir;
  EXPECT_EQ(
      run_cli(dir.path(), {"descriptor", "--help"}).out,
      "usage: loomwork-cli descriptor CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back] [-o FILE]\n"
      "\n"
      "write the update descriptor for the configuration\n"
      "\n"
      "arguments:\n"
      "  CONF_DIR                  the configuration's folder\n"
      "\n"
      "options:\n"
      "  --ip A.B.C.D              the device's address\n"
      "  --option 0|1|2            0 firmware and configuration, 1 firmware alone, 2 configuration alone "
      "(default: 0)\n"
      "  --no-read-back            the updater does not read back what it wrote\n"
      "  -o FILE                   write it there (default: Ethernet_Update.xml beside the program)\n"
      "\n"
      "exit status:\n"
      "  0  the descriptor written\n"
      "  1  not written; what was there stays\n"
      "  2  an address the probe would refuse\n"
      "  2  a usage error: bad arguments, or a folder not of the kind asked\n");
  EXPECT_EQ(run_cli(dir.path(), {"check", "--site", "--help"}).out,
            "usage: loomwork-cli check --site [PROJECTS_DIR]\n"
            "\n"
            "check every configuration in PROJECTS_DIR (default: PROJECTS beside the program), then their "
            "addressing\n"
            "\n"
            "arguments:\n"
            "  PROJECTS_DIR              a folder of configurations (default: PROJECTS beside the program)\n"
            "\n"
            "exit status:\n"
            "  0  every configuration OK\n"
            "  1  a test failed\n"
            "  2  a file can't be read or parsed\n"
            "  2  a usage error: bad arguments, or a folder not of the kind asked\n");
  EXPECT_EQ(run_cli(dir.path(), {"check-update", "--help"}).out,
            "usage: loomwork-cli check-update [--server URL]\n"
            "\n"
            "ask the vendor's server (or URL) for a newer version: newer or none\n"
            "\n"
            "options:\n"
            "  --server URL              ask this server (default: the vendor's)\n"
            "\n"
            "exit status:\n"
            "  0  answered\n"
            "  2  a usage error: bad arguments, or a folder not of the kind asked\n"
            "  3  the server could not be asked\n");
}

// The help is all a command does when asked for it; --help as an option's
// value is that value.
TEST(CliCommands, HelpRunsNothing) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.file("PROJECTS/A/bin"));
  const auto before = test::tree(dir.path());
  // A real configuration folder followed by --help prints only help. The tree stays unchanged, so
  // compile wrote none of its output.
  CliRun r = run_cli(dir.path(), {"compile", dir.file("PROJECTS/A"), "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("usage: loomwork-cli compile CONF_DIR [-o FILE]\n")) << r.out;
  EXPECT_EQ(test::tree(dir.path()), before);
  // Here --help is the value of -o, so compile goes on and refuses the missing folder with status
  // 2.
  r = run_cli(dir.path(), {"compile", dir.file("nowhere"), "-o", "--help"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "loomwork-cli compile: " + dir.file("nowhere") + " is not a folder\n");
}

// Every folder a command is given is checked as its kind says before the
// command looks at anything: what is no folder is said so, a folder that is
// no configuration's gets the reason the one rule gives, a folder of
// configurations left out is the PROJECTS beside the program. Nothing is
// written and the status is 2.
TEST(CliCommands, EveryFolderIsCheckedAsItsKindSays) {
  test::TempDir dir;
  // LANGUAGE exists but is no configuration, and PROJECTS is never created, so a projects folder
  // left out defaults to a path that is no folder.
  std::filesystem::create_directories(dir.file("LANGUAGE"));
  const auto before = test::tree(dir.path());
  std::size_t checked = 0;
  for (const auto& command : cli::commands()) {
    const auto& positionals = command.syntax.positionals;
    for (std::size_t at = 0; at < positionals.size(); ++at) {
      const auto kind = positionals[at].kind;
      if (kind != cli::Positional::Configuration && kind != cli::Positional::Projects) continue;
      // Every folder positional is tried as a missing path. A configuration positional is also
      // tried as the existing LANGUAGE folder, expecting not_configuration_reason's text. An
      // optional one is also tried left out, expecting the default PROJECTS path.
      std::vector<std::pair<std::string, std::string>> cases = {
          {dir.file("nowhere"), dir.file("nowhere") + " is not a folder"}};
      if (kind == cli::Positional::Configuration)
        cases.emplace_back(dir.file("LANGUAGE"),
                           dir.file("LANGUAGE") + ": " + *not_configuration_reason(dir.file("LANGUAGE")));
      if (positionals[at].optional) cases.emplace_back("", dir.file("PROJECTS") + " is not a folder");
      for (const auto& [given, said] : cases) {
        cli::Args args = command_words(command);
        for (std::size_t i = 0; i < positionals.size(); ++i)
          if (i != at || !given.empty()) args.push_back(i == at ? given : dir.file("other"));
        for (const auto& option : command.syntax.options)
          if (option.required) args.insert(args.end(), {std::string(option.name), dir.file("out")});
        CliRun r = run_cli(dir.path(), args);
        EXPECT_EQ(r.status, 2) << command.name << " " << given;
        EXPECT_EQ(r.err, "loomwork-cli " + std::string(command.name) + ": " + said + "\n");
        EXPECT_EQ(r.out, "") << command.name;
        ++checked;
      }
    }
  }
  // A lower bound here keeps the loops from passing by finding nothing to check.
  EXPECT_GE(checked, 20u); // two for each configuration folder a command takes, and more
  EXPECT_EQ(test::tree(dir.path()), before);
}

// A configuration given where a folder of configurations is meant, as an
// argument or as an option's value, would have configurations listed, made
// or replaced inside it.
TEST(CliCommands, AConfigurationIsNoFolderOfConfigurations) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.file("conf/bin"));
  // A bin folder plus ParGen.xml makes conf count as a configuration, which the expected message
  // confirms. image.bin is only an existing file to fill the other positionals.
  test::write_file(dir.file("conf/ParGen.xml"), "<Par_Gen/>");
  test::write_file(dir.file("image.bin"), std::string(2560, '\0'));
  const auto before = test::tree(dir.path());
  const std::string said = dir.file("conf") + " is a configuration, not a folder of configurations\n";
  std::size_t checked = 0;
  for (const auto& command : cli::commands()) {
    const auto& syntax = command.syntax;
    // Puts conf at the given position and image.bin at every other required one, stopping at the
    // first optional positional that is not the tested one. Passing the positional count as the
    // position puts conf nowhere.
    auto filled = [&](std::size_t projects_at) {
      cli::Args args = command_words(command);
      for (std::size_t i = 0; i < syntax.positionals.size(); ++i) {
        if (syntax.positionals[i].optional && i != projects_at) break;
        args.push_back(i == projects_at ? dir.file("conf") : dir.file("image.bin"));
      }
      for (const auto& option : syntax.options)
        if (option.required) args.insert(args.end(), {std::string(option.name), dir.file("out")});
      return args;
    };
    auto expect_refused = [&](const cli::Args& args) {
      CliRun r = run_cli(dir.path(), args);
      EXPECT_EQ(r.status, 2) << command.name;
      EXPECT_EQ(r.err, "loomwork-cli " + std::string(command.name) + ": " + said);
      ++checked;
    };
    for (std::size_t at = 0; at < syntax.positionals.size(); ++at)
      if (syntax.positionals[at].kind == cli::Positional::Projects) expect_refused(filled(at));
    // An option of kind Projects gets conf as its value, after the required positionals are filled
    // with image.bin.
    for (const auto& option : syntax.options)
      if (option.kind == cli::Positional::Projects) {
        cli::Args args = filled(syntax.positionals.size());
        args.insert(args.end(), {std::string(option.name), dir.file("conf")});
        expect_refused(args);
      }
  }
  EXPECT_GE(checked, 3u); // the site commands and import-image's --projects at least
  EXPECT_EQ(test::tree(dir.path()), before);
}

// Each kind of slip on the command line is named, with the option or
// argument at fault, after the command; nothing runs and the status is 2.
TEST(CliCommands, EachUsageErrorNamesWhatIsWrong) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.file("PROJECTS/A/bin"));
  const std::string conf = dir.file("PROJECTS/A");
  const auto before = test::tree(dir.path());
  // An empty value counts as a missing one. After --, "-o" counts as a surplus positional, and
  // "-x" is checked as a folder. A value outside an option's allowed set is quoted back in the
  // error.
  const std::pair<cli::Args, std::string> slips[] = {
      {{"compile", conf, "--bogus"}, "compile: unknown option --bogus"},
      {{"compile", conf, "-x"}, "compile: unknown option -x"},
      {{"compile", conf, "-o"}, "compile: -o needs FILE"},
      {{"compile", conf, "-o", ""}, "compile: -o needs FILE"},
      {{"update", conf, "--ip", "1.2.3.4", "--option", "7"}, "update: --option takes 0, 1 or 2, not 7"},
      {{"update", "--site", "--only", "sent"},
       "update --site: --only takes changed, never-sent or failed, not sent"},
      {{"duplicate", conf}, "duplicate: missing NEW_NAME"},
      {{"export", conf}, "export: missing -o"},
      {{"update", conf}, "update: missing --ip"},
      {{"inspect", "a", "b"}, "inspect: one argument too many: b"},
      {{"texts", "English"}, "texts: one argument too many: English"},
      {{"compile", conf, "-o", "a", "-o", "b"}, "compile: -o given twice"},
      {{"site", "--json", "--probe", "--json"}, "site: --json given twice"},
      {{"report", "--site", "-o", "a.html", "--language", "English", "--language", "Deutsch"},
       "report --site: --language given twice"},
      {{"compile", "--", conf, "-o", "b"}, "compile: one argument too many: -o"},
      // After -- an argument starting with - is an argument, checked as its kind says.
      {{"check", "--", "-x"}, "check: -x is not a folder"},
  };
  for (const auto& [args, what] : slips) {
    const CliRun r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_TRUE(r.err.starts_with("loomwork-cli " + what)) << r.err;
    // Exactly one line break: the usage error is a single line and nothing else is written to
    // standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "") << what;
  }
  EXPECT_EQ(test::tree(dir.path()), before);
}

// Whether text holds no control character but the tab and the line end.
::testing::AssertionResult printable(const std::string& text) {
  // Tab and line end are allowed because help and errors need them. Bytes below 0x20 and the byte
  // 0x7F fail, bytes above 0x7F are not judged here, and the failure message shows the text
  // through utf8::printable.
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == '\x7F')
      return ::testing::AssertionFailure() << "a control character in: " << utf8::printable(text);
  return ::testing::AssertionSuccess();
}

// Every command given arguments full of control characters (folders,
// files, names and values that are none of them) says so without one
// reaching the terminal, each line of standard error after the command's
// name, the runtime's complaints (a file that can't be read) as the usage
// errors.
TEST(CliCommands, HostileArgumentsNeverReachTheTerminalRaw) {
  test::TempDir dir;
  // The string mixes letters with control bytes and bytes above 0x7F. Word positionals get it as
  // it is, other positionals get it as a file name inside the temporary folder, and required
  // options get that name with .html added.
  const std::string evil = "Ev\x1B[31mil\r\x07X\xC2\x9B";
  const auto before = test::tree(dir.path());
  for (const auto& command : cli::commands()) {
    if (command.syntax.rest_ignored) continue;
    cli::Args args = command_words(command);
    for (const auto& positional : command.syntax.positionals)
      args.push_back(positional.kind == cli::Positional::Word ? evil : dir.file(evil));
    for (const auto& option : command.syntax.options)
      if (option.required) args.insert(args.end(), {std::string(option.name), dir.file(evil + ".html")});
    // A command without positionals gets it as a surplus word, so it still fails.
    if (command.syntax.positionals.empty()) args.push_back(evil);
    const CliRun r = run_cli(dir.path(), args);
    EXPECT_NE(r.status, 0) << command.name;
    EXPECT_TRUE(printable(r.out + r.err)) << command.name;
    EXPECT_FALSE(r.err.empty()) << command.name;
    // Every non-empty error line, not only the first, must start with the program's prefix and the
    // command's name.
    for (auto part : std::views::split(r.err, '\n')) {
      const std::string_view line(part.begin(), part.end());
      EXPECT_TRUE(line.empty() || line.starts_with("loomwork-cli " + std::string(command.name) + ": "))
          << r.err;
    }
  }
  // The same string is also tried as the command, inside an option name, as the second word of a
  // two-word command, and as an option's value. Each run must end in status 2 with printable
  // output.
  for (const cli::Args& args : {cli::Args{evil}, cli::Args{"check", "--" + evil}, cli::Args{"dmx", evil},
                                cli::Args{"update", dir.file("x"), "--ip", "1.2.3.4", "--option", evil}}) {
    const CliRun r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(printable(r.out + r.err));
  }
  // Across all of these runs nothing is created, even where a file name was built from the string.
  EXPECT_EQ(test::tree(dir.path()), before);
}

} // namespace
} // namespace lw
