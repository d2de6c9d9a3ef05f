/*
 * Writes a configuration's commissioning sheet, or a site report over a folder of configurations,
 * as the PDF or HTML file named by -o. Both commands check the -o ending first and choose the text
 * catalogue second, so a usage mistake ends with kExitUsage before any sheet is built. Each sheet
 * carries the local time now and the locale of the catalogue's language. The single sheet also
 * carries the configuration's handover facts, which options may replace.
 */
#include "cli.h"
#include "core/catalogue.h"
#include "core/portable_name.h"
#include "core/program_folders.h"
#include "formats/utf8.h"
#include "languages/language_file.h"
#include "languages/language_locale.h"
#include "options/settings_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "projects/configuration_copy.h"
#include "projects/handover_file.h"
#include "report/commissioning_sheet.h"
#include "report/site_report.h"

#include <array>
#include <ostream>
#include <utility>

namespace lw::cli {

namespace {
// The catalogue in --language, else in the language the program was last
// set to, else English.
std::optional<Catalogue> sheet_language(const Parsed& args, Io& io) {
  const ProgramFolders folders = program_folders(io.exe_dir);
  std::string name;
  if (args.has("--language")) {
    name = args.value("--language");
    // A name that fails is_portable_name, or has no .lng file in the language folder, is a usage
    // error rather than a fall back to English.
    if (!is_portable_name(name) || !fs::is_file(fs::join(folders.Language_Dir, name + ".lng"))) {
      complain(io.err, args.command) << "no language " << utf8::printable(name) << " in "
                                     << utf8::printable(folders.Language_Dir) << "\n";
      return std::nullopt;
    }
  } else {
    // Without --language the saved settings name the language, unchecked here; Load_Language
    // reports any trouble with it.
    name = read_settings_file(settings_file(folders.App_Dir).path).settings.Language_Name;
  }
  Catalogue catalogue;
  // A load problem is printed, but the catalogue is still returned, so the sheet is still made.
  if (auto problem = Load_Language(catalogue, folders.Language_Dir, name))
    complain(io.err, args.command) << utf8::printable(*problem) << "\n";
  return catalogue;
}
} // namespace

namespace {
// The format -o asks for, or nullopt once told why there is none.
std::optional<SheetFormat> output_format(const Parsed& args, Io& io) {
  const std::string output = args.value("-o");
  // sheet_format judges the -o name; when it gives no format, the message names the accepted
  // endings.
  std::optional<SheetFormat> format = sheet_format(output);
  if (!format)
    complain(io.err, args.command) << utf8::printable(output)
                                   << ": a sheet is written as .pdf, .html or .htm\n";
  return format;
}
} // namespace

int cmd_report(const Parsed& args, Io& io) {
  std::string conf_dir = args.positionals[0];
  const std::string output = args.value("-o");
  std::optional<SheetFormat> format = output_format(args, io);
  if (!format) return kExitUsage;
  std::optional<Catalogue> catalogue = sheet_language(args, io);
  if (!catalogue) return kExitUsage;
  // Resolved before fs::file_name, so the sheet's name comes from the resolved folder rather than
  // from the argument as typed.
  conf_dir = absolute_folder(conf_dir);
  SystemWallClock wall;
  SheetFacts facts{fs::file_name(conf_dir), conf_dir, wall.local_now(),
                   std::string(locale_of_language(catalogue->Texts_Language)), read_handover(conf_dir)};
  // For this sheet only: the companion stores nothing it wasn't asked to.
  const std::array<std::pair<std::string_view, std::string Handover::*>, 3> overrides{
      {{"--site-name", &Handover::site},
       {"--customer", &Handover::customer},
       {"--engineer", &Handover::engineer}}};
  // Each pair ties an option to the Handover field it replaces; an option not given leaves the
  // value read from handover.xml.
  for (const auto& [option, field] : overrides)
    if (args.has(option)) facts.handover.*field = handover_field(args.value(option));
  doc::Document sheet = commissioning_sheet(facts, catalogue->Text_Table);
  print_or_save(commissioning_sheet_bytes(sheet, *format, io.pdf), output, io);
  return kExitOk;
}

// Every unit of the site on one sheet, written as the commissioning sheet is.
int cmd_report_site(const Parsed& args, Io& io) {
  const std::string output = args.value("-o");
  std::optional<SheetFormat> format = output_format(args, io);
  if (!format) return kExitUsage;
  std::optional<Catalogue> catalogue = sheet_language(args, io);
  if (!catalogue) return kExitUsage;
  SystemWallClock wall;
  // The site report takes only the resolved folder, the time and the locale; no handover options
  // apply to it.
  SiteReportFacts facts{absolute_folder(args.positionals[0]), wall.local_now(),
                        std::string(locale_of_language(catalogue->Texts_Language))};
  doc::Document sheet = site_report(facts, catalogue->Text_Table);
  print_or_save(commissioning_sheet_bytes(sheet, *format, io.pdf), output, io);
  return kExitOk;
}

} // namespace lw::cli
