/*
 * Builds the companion's help texts: the full list of commands, one command's usage with its
 * arguments, options, related subcommands and exit statuses, and a group word's list of
 * subcommands. Every line that pairs a left side with its explanation goes through help_line, so
 * all texts share one column. Subcommands are found by name alone: a command belongs under a word
 * when its name is that word, a space and more.
 */
#include "cli.h"

#include <algorithm>

namespace lw::cli {

namespace {
// What a line explains starts in this column; a longer left side puts it on
// the next line.
constexpr std::size_t kTextColumn = 28;

// Where a script learns what each status means; the usage error's is the
// same for every command, so it is said here once.
constexpr std::string_view kExitStatusesWhere =
    "COMMAND --help explains each argument and option of COMMAND and gives its exit statuses.\n";
constexpr std::string_view kUsageErrorMeaning =
    "a usage error: bad arguments, or a folder not of the kind asked";
constexpr std::string_view kEndOfOptionsNote =
    "An argument that starts with - goes after --, which ends the options.\n";

// The left side is indented two spaces and keeps a gap of at least two before the column. "
// update" (8 characters) is padded to 28. A 26-character left side (28 with the indent) sends the
// text to a new line indented 28 spaces.
std::string help_line(const std::string& left, std::string_view text) {
  std::string line = "  " + left;
  if (line.size() + 2 <= kTextColumn)
    line.resize(kTextColumn, ' ');
  else
    line += "\n" + std::string(kTextColumn, ' ');
  return line + std::string(text) + "\n";
}

std::string command_lines(const std::vector<const Command*>& commands) {
  std::string out;
  for (const Command* command : commands)
    out += help_line(synopsis(command->name, command->syntax), command->summary);
  return out;
}

// One line per meaning, lowest status first; a status with several meanings
// has a line for each.
std::string exit_lines(std::vector<ExitMeaning> exits) {
  // The list is taken by value, so the usage line joins this copy only. A stable sort keeps the
  // given order among equal statuses, which puts the usage line after every other meaning of 2.
  exits.push_back({kExitUsage, kUsageErrorMeaning});
  std::ranges::stable_sort(exits, {}, &ExitMeaning::status);
  std::string out;
  for (const ExitMeaning& exit : exits)
    out += "  " + std::to_string(exit.status) + "  " + std::string(exit.meaning) + "\n";
  return out;
}

} // namespace

// "site list" falls under "site", but neither "site" itself nor "sites list" does: the name must
// be longer than the word and its next character a space.
std::vector<const Command*> subcommands(std::string_view word) {
  std::vector<const Command*> out;
  for (const Command& command : commands())
    if (command.name.size() > word.size() && command.name.starts_with(word) &&
        command.name[word.size()] == ' ')
      out.push_back(&command);
  return out;
}

std::vector<std::string_view> subcommand_words(std::string_view word) {
  std::vector<std::string_view> out;
  // Dropping the word and its space is safe because subcommands returns only names longer than
  // word, so "site list" gives "list".
  for (const Command* command : subcommands(word))
    out.push_back(command->name.substr(word.size() + 1));
  return out;
}

std::string help_text() {
  std::string out = "usage: loomwork-cli COMMAND [ARGS]\n"
                    "\n"
                    "Headless companion of the Loomwork configurator.\n"
                    "\n"
                    "commands:\n";
  for (const auto& command : commands())
    out += help_line(synopsis(command.name, command.syntax), command.summary);
  return out + "\n" + std::string(kExitStatusesWhere) + std::string(kEndOfOptionsNote);
}

std::string command_help(const Command& command) {
  const Syntax& syntax = command.syntax;
  std::string out =
      "usage: loomwork-cli " + synopsis(command.name, syntax) + "\n\n" + std::string(command.summary) + "\n";
  if (!syntax.positionals.empty()) out += "\narguments:\n";
  for (const Positional& positional : syntax.positionals)
    out += help_line(std::string(positional.name), positional.description);
  if (!syntax.options.empty()) out += "\noptions:\n";
  for (const Option& option : syntax.options)
    out += help_line(option_text(option), option.description);
  if (auto related = subcommands(command.name); !related.empty())
    out += "\nsee also:\n" + command_lines(related);
  return out + "\nexit status:\n" + exit_lines(command.exits);
}

std::string group_help(std::string_view word) {
  return "usage: loomwork-cli " + std::string(word) + " " + joined(subcommand_words(word), "|", "|") +
         " [ARGS]\n\nsubcommands:\n" + command_lines(subcommands(word)) + "\n" + std::string(word) +
         " SUBCOMMAND --help explains each argument and option of SUBCOMMAND and gives its exit statuses.\n";
}

} // namespace lw::cli
