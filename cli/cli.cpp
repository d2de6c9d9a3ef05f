/*
 * Dispatches the companion's command line. run picks the table row whose name matches the most
 * leading words, parses the arguments after those words by that row's syntax, answers --help,
 * checks the positionals, then calls the handler and turns NotWritten and FileError into exit
 * statuses. The rest are helpers the handlers share: absolute folders, the English texts, note
 * lines, printing or saving output, and placing a new configuration.
 */
#include "cli.h"

#include "core/identity.h"
#include "core/program_folders.h"
#include "formats/errors.h"
#include "formats/utf8.h"
#include "platform/files.h"
#include "projects/output_guard.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace lw::cli {

namespace {
// How many leading arguments name the command: 0 when they don't.
std::size_t words_named(const Command& command, const Args& args) {
  // A two-word name matches only when the first two arguments, joined by one space, equal it;
  // aliases are looked at for one-word names alone.
  if (command.name.find(' ') != std::string_view::npos)
    return args.size() > 1 && command.name == args[0] + " " + args[1] ? 2 : 0;
  // args[0] is read unguarded: run returns on empty arguments before it ranks any row.
  return command.name == args[0] || std::ranges::find(command.aliases, args[0]) != command.aliases.end() ? 1
                                                                                                         : 0;
}

// `dmx`, `dmx --help` and `dmx exprot`: the first word of commands with
// subcommands and no command itself. kExitOk after its help, else kExitUsage
// after naming what is missing or unknown and the subcommands there are.
int group_without_subcommand(const Args& args, Io& io) {
  const std::string& group = args[0];
  // Only `GROUP --help` prints the group's help; any other second word is reported as an unknown
  // subcommand.
  if (args.size() > 1 && args[1] == kHelpOption) {
    io.out << group_help(group);
    return kExitOk;
  }
  const std::string choices = joined(subcommand_words(group), ", ", " or ");
  // With one argument the subcommand is missing; otherwise the typed word is named, made printable
  // since it comes from the user.
  complain(io.err, group) << (args.size() == 1 ? "missing subcommand, "
                                               : "unknown subcommand " + utf8::printable(args[1]) + ", not ")
                          << choices << " (try " << group << " --help)\n";
  return kExitUsage;
}
} // namespace

// A folder as an absolute path without a trailing separator: the descriptor
// names absolute files.
std::string absolute_folder(const std::string& dir) {
  // Built from a u8string so the bytes are read as UTF-8, not in the system's narrow encoding.
  std::u8string typed(dir.begin(), dir.end());
  // lexically_normal drops "." and ".." without looking at the disk, so a folder that does not
  // exist yet still gets its path.
  std::u8string normal =
      std::filesystem::absolute(std::filesystem::path(typed)).lexically_normal().u8string();
  return fs::without_trailing_separators(std::string(normal.begin(), normal.end()));
}

TextTable english_texts() {
  TextTable texts;
  texts.Fill_English_Texts();
  return texts;
}

void print_notes(const std::vector<SiteNote>& notes, const TextTable& texts, Io& io) {
  for (const SiteNote& note : notes)
    io.out << "note: " << utf8::printable(note_text(note, texts)) << "\n";
}

void print_or_save(const std::string& text, const std::string& output, Io& io) {
  if (output.empty()) {
    io.out << text;
    return;
  }
  // The path is printed only after save_output returns.
  written([&] { save_output(output, text); });
  io.out << utf8::printable(output) << "\n";
}

int place_new(const Parsed& args, Io& io, const std::string& projects_dir, const std::string& name,
              const ConfigurationFiles& files, std::string_view hint) {
  // The name check and the placing share one written call, so a failure of make_dirs or of placing
  // comes out as NotWritten.
  std::optional<NameRefusal> refusal = written([&] {
    // A refused name returns before make_dirs, so no folder is made for it.
    std::optional<NameRefusal> refusal = new_name_refusal(projects_dir, name);
    if (refusal) return refusal;
    fs::make_dirs(projects_dir);
    return place_configuration(projects_dir, name, files);
  });
  if (refusal) {
    // The hint follows the message with nothing between them.
    complain(io.err, args.command) << english_texts().Get(refusal_message(*refusal)) << hint << "\n";
    return kExitNameRefused;
  }
  io.out << utf8::printable(fs::join(projects_dir, name)) << "\n";
  return kExitOk;
}

std::string projects_beside(const Io& io) { return program_folders(io.exe_dir).Projects_Dir; }

std::string master_beside(const Io& io) { return program_folders(io.exe_dir).Master_Dir; }

int run(const Args& args, Io& io) {
  if (args.empty()) {
    io.err << "loomwork-cli: no command given (try --help)\n";
    return kExitUsage;
  }
  const auto& table = commands();
  // The row naming the most words: "check --site" before "check".
  auto command = std::max_element(table.begin(), table.end(), [&](const Command& a, const Command& b) {
    return words_named(a, args) < words_named(b, args);
  });
  if (words_named(*command, args) == 0) {
    // A word that begins subcommands but is no command itself.
    if (!subcommands(args[0]).empty()) return group_without_subcommand(args, io);
    io.err << "loomwork-cli: unknown command '" << utf8::printable(args[0]) << "' (try --help)\n";
    return kExitUsage;
  }
  auto words = static_cast<long>(words_named(*command, args));
  // The parser sees only the arguments after the command's words.
  auto parsed = parse(command->name, command->syntax, Args(args.begin() + words, args.end()), io.err);
  if (!parsed) return kExitUsage;
  if (parsed->help) {
    io.out << command_help(*command);
    return kExitOk;
  }
  // check_positionals may fill in defaults in parsed before the handler sees it.
  if (!check_positionals(command->syntax, *parsed, io)) return kExitUsage;
  // Only NotWritten and FileError become statuses here; any other exception leaves run.
  try {
    return command->handler(*parsed, io);
  } catch (const NotWritten& e) {
    complain(io.err, command->name) << e.what() << "\n";
    return kExitNotWritten;
  } catch (const FileError& e) {
    complain(io.err, command->name) << e.what() << "\n";
    return kExitUnreadable;
  }
}

} // namespace lw::cli
