/*
 * Declares every command the command line knows: its name, positionals, options, one-line summary,
 * exit statuses with their meanings, and the handler that runs it. Arguments, options and exit
 * meanings that several commands share are defined once above the table, so each command that
 * takes them describes them in the same words. commands() builds the table on its first call and
 * hands back the same vector on every later call. The help and version handlers are defined here
 * because nothing else needs them.
 */
#include "cli.h"
#include "core/identity.h"
#include "site_selection.h"

#include <ostream>

namespace lw::cli {

namespace {
// Both the parsed arguments and anything after the command are ignored; the table marks --help
// with rest_ignored, so extra words never make it fail.
int cmd_help(const Parsed&, Io& io) {
  // help_text() supplies the whole text; this handler adds nothing to it.
  io.out << help_text();
  // Returns kExitOk whatever follows, which matches the "always" the table gives for this command.
  return kExitOk;
}

// Like cmd_help, this ignores every argument; --version is also marked rest_ignored in the table.
int cmd_version(const Parsed&, Io& io) {
  // Prints only SW_Version and a newline, so a script can read the version as the whole line.
  io.out << SW_Version << "\n";
  return kExitOk;
}

// The arguments several commands share, said the same way in each.
constexpr Positional kConfDir{
    .name = "CONF_DIR", .kind = Positional::Configuration, .description = "the configuration's folder"};
// Marked optional, so a command that takes it may be given no folder at all; the description names
// the default, but nothing in this table supplies that default, and the handler has to.
constexpr Positional kProjectsDir{.name = "PROJECTS_DIR",
                                  .kind = Positional::Projects,
                                  .description =
                                      "a folder of configurations (default: PROJECTS beside the program)",
                                  .optional = true};
// Has no value, so it is a bare flag; the site, inspect, diff and line commands share it, and each
// prints JSON in place of its text.
const Option kJson{.name = "--json", .description = "print JSON in place of text"};
// NAME is looked up as LANGUAGE/NAME.lng. The texts, report and report --site commands take this
// option, and with report and report --site cmd_report.cpp refuses a name with no such file.
const Option kLanguage{.name = "--language",
                       .value = "NAME",
                       .description =
                           "the texts of LANGUAGE/NAME.lng over English (default: the program's language)"};
// The head of a commissioning sheet, over the configuration's handover.xml
// for this sheet only: nothing is stored.
const Option kSiteName{.name = "--site-name",
                       .value = "TEXT",
                       .description = "the site the sheet names, over the configuration's handover.xml"};
// Used only by report, together with kSiteName and kEngineer. cmd_report looks each option up by
// the same name string, so renaming one here means renaming it in that handler's override table
// too.
const Option kCustomer{.name = "--customer",
                       .value = "TEXT",
                       .description = "the customer the sheet names, over the configuration's handover.xml"};
// As with kCustomer, only report takes this, and its value replaces the engineer read from
// handover.xml for one sheet.
const Option kEngineer{.name = "--engineer",
                       .value = "TEXT",
                       .description = "the engineer the sheet names, over the configuration's handover.xml"};
// Required, so report and report --site can't run without it. The endings listed here should match
// those that sheet_format accepts and that output_format's message names.
const Option kSheetOutput{.name = "-o",
                          .value = "FILE",
                          .description = "the sheet: FILE.pdf, FILE.html or FILE.htm",
                          .required = true};

// What exit statuses several commands share, said the same way in each.
constexpr ExitMeaning kMadeOk{kExitOk, "the new configuration made; its folder printed"};
// Shared by duplicate, import-image, export, import, sheet, compile, report, report --site,
// descriptor and the two dmx commands, all of which leave an existing file as it was when writing
// fails.
constexpr ExitMeaning kNotWritten{kExitNotWritten, "not written; what was there stays"};
// Commands whose unreadable case needs other words, such as import-image, import, inspect or
// report, give kExitUnreadable inline in place of this.
constexpr ExitMeaning kUnreadable{kExitUnreadable, "a file can't be read or parsed"};
// Used by duplicate and import-image; import gives the same status with its own hint about --name.
constexpr ExitMeaning kNameRefused{kExitNameRefused,
                                   "the name refused: empty, taken, hidden or no folder name"};

// What every hand-over lets the engineer choose.
const Option kUpdateOption{.name = "--option",
                           .description = "0 firmware and configuration, 1 firmware alone, 2 configuration "
                                          "alone (default: 0)",
                           .allowed = {"0", "1", "2"}};
// A bare flag, shared with kUpdateOption by update_syntax and by update --site, so each hand-over
// offers the same two choices.
const Option kNoReadBack{.name = "--no-read-back",
                         .description = "the updater does not read back what it wrote"};

// CONF_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back], and -o FILE where
// the descriptor is the output.
Syntax update_syntax(bool takes_output) {
  // Options appear in this order in the syntax: --ip (required), then --option, then
  // --no-read-back. Only --ip is written inline, since no other command shares it.
  Syntax syntax{
      .positionals = {kConfDir},
      .options = {
          {.name = "--ip", .value = "A.B.C.D", .description = "the device's address", .required = true},
          kUpdateOption,
          kNoReadBack}};
  // Only the descriptor command passes true; update passes false, because it writes the descriptor
  // beside the program itself. -o is always appended last, after the shared options.
  if (takes_output)
    syntax.options.push_back(
        {.name = "-o",
         .value = "FILE",
         .description = "write it there (default: Ethernet_Update.xml beside the program)"});
  // Returned by value, so each caller gets its own Syntax to place in its command's entry.
  return syntax;
}
} // namespace

// Returns the one table of commands. Each entry's exits list pairs a status with the words help
// prints for it, and its handler receives the parsed arguments and the Io streams.
const std::vector<Command>& commands() {
  // A function-local static, so the table is built once on the first call; since C++11 that first
  // build happens once even if threads race to it. Two-word names such as "check --site" and "dmx
  // export" are separate entries from "check" and "dmx". Options with an allowed list accept only
  // those words, and update --site takes its list from selection_words(). Nothing here checks that
  // names or aliases are unique.
  static const std::vector<Command> table{
      {.name = "texts",
       .syntax = {.options = {kLanguage}},
       .summary = "print the text catalogue as a complete language file",
       .exits = {{kExitOk, "the catalogue printed"},
                 {kExitUnreadable, "no such language, or its file can't be read"}},
       .handler = cmd_texts},
      {.name = "check",
       .syntax = {.positionals = {kConfDir}},
       .summary = "run the editors' tests on a configuration's stored files, then its addressing notes",
       .exits = {{kExitOk, "OK"}, {kExitTestFailed, "a test failed"}, kUnreadable},
       .handler = cmd_check},
      {.name = "check --site",
       .syntax = {.positionals = {kProjectsDir}},
       .summary = "check every configuration in PROJECTS_DIR (default: PROJECTS beside the program), then "
                  "their addressing",
       .exits = {{kExitOk, "every configuration OK"}, {kExitTestFailed, "a test failed"}, kUnreadable},
       .handler = cmd_check_site},
      {.name = "duplicate",
       .syntax = {.positionals = {kConfDir,
                                  {.name = "NEW_NAME",
                                   .kind = Positional::Word,
                                   .description = "the copy's name, by the new-configuration rules"}}},
       .summary = "copy a configuration beside it under a new name",
       .exits = {kMadeOk, kNotWritten, kUnreadable, kNameRefused},
       .handler = cmd_duplicate},
      {.name = "import-image",
       .syntax =
           {.positionals = {{.name = "IMAGE", .kind = Positional::Input, .description = "a parameter image"},
                            {.name = "NAME",
                             .kind = Positional::Word,
                             .description = "the new configuration's name, by the new-configuration rules"}},
            .options = {{.name = "--projects",
                         .value = "PROJECTS_DIR",
                         .description = "make it there (default: PROJECTS beside the program)",
                         .kind = Positional::Projects}}},
       .summary = "make the configuration NAME in PROJECTS_DIR (default: PROJECTS beside the program) from a "
                  "parameter image; mnemonics can't be recovered",
       .exits = {kMadeOk,
                 kNotWritten,
                 {kExitImageUnsound,
                  "the image refused: wrong size or checksum, or bytes its files can't give back"},
                 {kExitUnreadable, "the image can't be read"},
                 kNameRefused},
       .handler = cmd_import_image},
      {.name = "export",
       .syntax =
           {.positionals = {kConfDir},
            .options = {{.name = "-o", .value = "FILE.zip", .description = "the zip", .required = true}}},
       .summary = "write the configuration, its update log and the images sent as one zip",
       .exits = {{kExitOk, "the zip written"}, kNotWritten, kUnreadable},
       .handler = cmd_export},
      {.name = "import",
       .syntax = {.positionals = {{.name = "FILE.zip",
                                   .kind = Positional::Input,
                                   .description = "a zip written by export"}},
                  .options = {{.name = "--name",
                               .value = "NAME",
                               .description = "the new configuration's name (default: the zip's)"}}},
       .summary = "make a configuration in PROJECTS beside the program from a zip written by export",
       .exits = {kMadeOk,
                 kNotWritten,
                 {kExitUnreadable, "the zip can't be read or is refused"},
                 {kExitNameRefused, "the name refused (taken: give another with --name)"}},
       .handler = cmd_import},
      {.name = "batch",
       .syntax =
           {.positionals =
                {{.name = "TEMPLATE_DIR",
                  .kind = Positional::Configuration,
                  .description = "the configuration each row starts from; the new ones go beside it"},
                 {.name = "SHEET.csv",
                  .kind = Positional::Input,
                  .description = "the site sheet: a Name column and a column for each parameter set"}},
            .options = {{.name = "--replace",
                         .description = "a row naming a configuration that exists writes its files anew"},
                        {.name = "--dry-run", .description = "say what would be made and write nothing"}}},
       .summary = "make a configuration for each row of a site sheet from a template, all or none",
       .exits = {{kExitOk, "every configuration made (or, with --dry-run, would be)"},
                 {kExitNotWritten, "not written; the configurations made before the failure stand"},
                 {kExitUnreadable, "the template or the sheet can't be read"},
                 {kExitSheetRefused, "the sheet refused; nothing written"}},
       .handler = cmd_batch},
      {.name = "site",
       .syntax = {.positionals = {kProjectsDir},
                  .options = {{.name = "--probe",
                               .description = "send the echo probe to every unit's address now, all at once"},
                              kJson}},
       .summary = "every unit of PROJECTS_DIR (default: PROJECTS beside the program) with its state, "
                  "address now and last attempt",
       .exits = {{kExitOk, "every unit up to date"},
                 {kExitNotUpToDate, "a unit is not up to date"},
                 {kExitUnreadable, "the folder can't be listed"}},
       .handler = cmd_site},
      {.name = "sheet",
       .syntax = {.positionals = {kProjectsDir},
                  .options = {{.name = "-o",
                               .value = "FILE",
                               .description = "write the sheet there (default: standard output)"}}},
       .summary = "write the site sheet of the configurations in PROJECTS_DIR (default: PROJECTS beside the "
                  "program)",
       .exits = {{kExitOk, "the sheet written"},
                 kNotWritten,
                 {kExitUnreadable, "a ParGen.xml can't be read (the others are written)"}},
       .handler = cmd_sheet},
      {.name = "compile",
       .syntax = {.positionals = {kConfDir},
                  .options = {{.name = "-o",
                               .value = "FILE",
                               .description =
                                   "write the image there (default: the configuration's bin/bank.bin)"}}},
       .summary = "compile the configuration into bank.bin (or FILE)",
       .exits = {{kExitOk, "the image written"}, kNotWritten, kUnreadable},
       .handler = cmd_compile},
      {.name = "inspect",
       .syntax =
           {.positionals = {{.name = "FILE", .kind = Positional::Input, .description = "a parameter image"}},
            .options = {kJson}},
       .summary = "decode a parameter image: fields, checksum, DMX values",
       .exits = {{kExitOk, "a sound image"},
                 {kExitImageUnsound, "wrong size or checksum"},
                 {kExitUnreadable, "the file can't be read"}},
       .handler = cmd_inspect},
      {.name = "diff",
       .syntax =
           {.positionals = {{.name = "A",
                             .kind = Positional::Input,
                             .description = "the image before: an image file or a configuration folder"},
                            {.name = "B",
                             .kind = Positional::Input,
                             .description = "the image after: an image file or a configuration folder"}},
            .options = {kJson}},
       .summary = "what changes from image A to image B; each an image file or a configuration folder",
       .exits = {{kExitImagesEqual, "equal"},
                 {kExitImagesDiffer, "they differ"},
                 {kExitUnreadable, "one can't be read or is no image"}},
       .handler = cmd_diff},
      {.name = "report",
       .syntax = {.positionals = {kConfDir},
                  .options = {kSheetOutput, kLanguage, kSiteName, kCustomer, kEngineer}},
       .summary = "write the configuration's commissioning sheet as FILE.pdf or FILE.html, labels in NAME "
                  "(default: the program's language); its head names the site, customer and engineer of "
                  "handover.xml, each option given over it",
       .exits = {{kExitOk, "the sheet written"},
                 kNotWritten,
                 {kExitUnreadable,
                  "a file can't be read, the configuration can't be compiled, or no PDF writer"}},
       .handler = cmd_report},
      {.name = "report --site",
       .syntax = {.positionals = {kProjectsDir}, .options = {kSheetOutput, kLanguage}},
       .summary = "write the site report of every configuration in PROJECTS_DIR as FILE.pdf or FILE.html: "
                  "each unit's addresses, image and state, then the addressing notes",
       .exits = {{kExitOk, "the report written"}, kNotWritten, {kExitUsage, "no PDF writer"}},
       .handler = cmd_report_site},
      {.name = "descriptor",
       .syntax = update_syntax(true),
       .summary = "write the update descriptor for the configuration",
       .exits = {{kExitOk, "the descriptor written"},
                 kNotWritten,
                 {kExitUnusableAddress, "an address the probe would refuse"}},
       .handler = cmd_descriptor},
      {.name = "update",
       .syntax = update_syntax(false),
       .summary = "the whole device update: image, probe, descriptor, updater",
       .exits = {{kExitOk, "the updater ended with status 0, or still runs after its wait"},
                 {kExitFailure, "a failure"},
                 {kExitUnusableAddress, "an address the probe would refuse; nothing written"},
                 {kExitDeviceNotFound, "the device did not answer the probe"},
                 {kExitUpdaterFailed, "the updater ended with another status (printed)"}},
       .handler = cmd_update},
      {.name = "update --site",
       .syntax = {.positionals = {kProjectsDir},
                  .options = {{.name = "--only",
                               .description =
                                   "changed: the units sent before whose image changed since, "
                                   "never-sent: those never sent, failed: those whose last attempt "
                                   "failed (default: every unit that can be sent)",
                               .allowed = selection_words()},
                              kUpdateOption,
                              kNoReadBack,
                              {.name = "--dry-run", .description = "say what would be done; send nothing"}}},
       .summary = "update the units of PROJECTS_DIR (default: PROJECTS beside the program) one after "
                  "another, each at its address now, a line each and a summary",
       .exits = {{kExitOk, "every unit tried was updated (or its updater still runs), or none was tried"},
                 {kExitPassFailed, "a unit tried failed or was not found"},
                 {kExitUnreadable, "the folder can't be listed"}},
       .handler = cmd_update_site},
      {.name = "line",
       .syntax =
           {.positionals = {kConfDir,
                            {.name = "ACTION",
                             .kind = Positional::Word,
                             .description = "read (the default), write or find",
                             .optional = true},
                            {.name = "VALUE",
                             .kind = Positional::Word,
                             .description = "with write: CH=VALUE, a channel's level 0 to 255 where each "
                                            "channel has its register; rN=VALUE, register N from 0 raw (0 to "
                                            "65535 where two channels share it, the odd one high)",
                             .optional = true,
                             .repeats = true}},
            .options = {{.name = "--port",
                         .value = "PORT",
                         .description = "the serial port: /dev/ttyUSB0, /dev/serial/by-id/..., COM3",
                         .required = true},
                        {.name = "--baud",
                         .value = "N",
                         .description = "over the image's baud rate, for this test only: one the converter "
                                        "offers, 1200 to 115200"},
                        {.name = "--parity",
                         .description = "over the image's parity, for this test only (none: no parity bit, "
                                        "odd or even: one)",
                         .allowed = {"none", "odd", "even"}},
                        {.name = "--stop",
                         .description = "over the image's stop bits, for this test only (1 or 2 stop bits)",
                         .allowed = {"1", "2"}},
                        {.name = "--slave",
                         .value = "N",
                         .description = "over the image's slave address (1 to 247), for this test only"},
                        {.name = "--input-registers",
                         .description = "read with function 04 (input registers) in place of 03"},
                        kJson}},
       .summary = "test the Modbus slave line at the settings of the image last sent (or compiled now): read "
                  "the channels' registers, write them (a DMX output converter only; the command is the "
                  "consent) or find a silent device at every address, then every baud rate and parity; each "
                  "test a line in line-log.csv",
       .exits = {{kExitOk, "answered (find: a device answered)"},
                 {kExitNoAnswer, "no answer, an exception reply or a damaged reply"},
                 {kExitPortUnusable, "the port can't be opened or the configuration can't be read"}},
       .handler = cmd_line},
      {.name = "dmx export",
       .syntax = {.positionals = {kConfDir},
                  .options = {{.name = "-o",
                               .value = "FILE",
                               .description = "write the table there (default: standard output)"}}},
       .summary = "write the DMX channel table as CSV to standard output (or FILE)",
       .exits = {{kExitOk, "the table written"}, kNotWritten, kUnreadable},
       .handler = cmd_dmx_export},
      {.name = "dmx import",
       .syntax = {.positionals = {kConfDir,
                                  {.name = "FILE",
                                   .kind = Positional::Input,
                                   .description = "a CSV sheet: Channel, Value and Mnemonic columns"}}},
       .summary = "read channel values and mnemonics from a CSV file into the table",
       .exits = {{kExitOk, "the sheet read (its changes written, if any)"},
                 kNotWritten,
                 {kExitUnreadable, "a file can't be read, or the sheet refused"}},
       .handler = cmd_dmx_import},
      {.name = "check-update",
       .syntax = {.options = {{.name = "--server",
                               .value = "URL",
                               .description = "ask this server (default: the vendor's)"}}},
       .summary = "ask the vendor's server (or URL) for a newer version: newer or none",
       .exits = {{kExitOk, "answered"}, {kExitCheckFailed, "the server could not be asked"}},
       .handler = cmd_check_update},
      // Whatever follows these two has never been looked at.
      {.name = "--help",
       .syntax = {.rest_ignored = true},
       .summary = "show this help",
       .exits = {{kExitOk, "always"}},
       .handler = cmd_help,
       .aliases = {"-h", "help"}},
      {.name = "--version",
       .syntax = {.rest_ignored = true},
       .summary = "print the configurator's version",
       .exits = {{kExitOk, "always"}},
       .handler = cmd_version},
  };
  // The reference stays valid for the whole run, because the static outlives every caller.
  return table;
}

} // namespace lw::cli
