/*
 * Builds the commissioning sheet of the open configuration. ask_handover starts from handover.xml,
 * lets the HandoverAsker edit the site, customer and engineer, and saves them only when they
 * changed. save_commissioning_sheet keeps that answer in asked_ before save_sheet calls back into
 * sheet(), which names asked_ or else reads the file again. Both save paths move folder_ to the
 * written sheet's folder, and read or save errors are shown through the messages port instead of
 * being thrown.
 */
#include "window_logic/commissioning_sheet_logic.h"

#include "core/catalogue.h"
#include "core/open_configuration.h"
#include "core/ports.h"
#include "core/text_ids.h"
#include "formats/errors.h"
#include "languages/language_locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "report/commissioning_sheet.h"

namespace lw {

std::string CommissioningSheetLogic::suggestion() const {
  // Until a sheet has been written, the suggestion lies in the configuration's own folder and is
  // named after it, e.g. Conf_Name "Hall" gives Hall.pdf there.
  const std::string& folder = folder_.empty() ? conf_.Conf_Dir : folder_;
  return fs::join(folder, conf_.Conf_Name + ".pdf");
}

Handover CommissioningSheetLogic::stored_handover() {
  try {
    return read_handover(conf_.Conf_Dir);
  } catch (const FileError& e) {
    ports_.messages.error(e.what());
    // An unreadable file starts the dialog from an empty handover, so the user can still type all
    // three fields.
    return {};
  }
}

std::optional<Handover> CommissioningSheetLogic::ask_handover() {
  const Handover stored = stored_handover();
  // With no asker port, the stored values are used as they are: nothing is asked and nothing is
  // saved.
  if (!ports_.handover) return stored;
  const Catalogue& c = catalogue_;
  // The Alt key of each field is its caption's first letter, different in
  // every shipped language.
  std::optional<Handover> answer = ports_.handover->ask(
      {c.text(text_id::kSheetTitle), "&" + c.text(text_id::kSiteReportSite),
       "&" + c.text(text_id::kSheetCustomer), "&" + c.text(text_id::kSheetEngineer), stored});
  // A cancelled dialog saves nothing, and the caller gets nullopt.
  if (!answer) return std::nullopt;
  // The comparison, the save and the sheet all use the answers after handover_field, never the raw
  // text typed.
  Handover kept{handover_field(answer->site), handover_field(answer->customer),
                handover_field(answer->engineer)};
  // Unchanged answers leave handover.xml as it is.
  if (kept != stored) {
    try {
      save_handover(conf_.Conf_Dir, kept);
    } catch (const FileError& e) {
      // The sheet names them all the same; only the next one won't.
      ports_.messages.error(e.what());
    }
  }
  return kept;
}

std::optional<std::string> CommissioningSheetLogic::save_commissioning_sheet() {
  // Set before save_sheet runs, so sheet() names this answer; a cancel stores nullopt, so a later
  // write() falls back to handover.xml.
  asked_ = ask_handover();
  if (!asked_) return std::nullopt;
  std::optional<std::string> path = save_sheet(ports_, catalogue_, catalogue_.text(text_id::kSheetTitle),
                                               suggestion(), [this] { return sheet(); });
  // folder_ moves only when a path was written.
  if (path) folder_ = sheet_folder(*path);
  return path;
}

bool CommissioningSheetLogic::write(const std::string& path) {
  if (!write_sheet(ports_, path, [this] { return sheet(); })) return false;
  folder_ = sheet_folder(path);
  return true;
}

doc::Document CommissioningSheetLogic::sheet() {
  // The time is taken each time sheet() is called, so a sheet names the moment it was built.
  SheetFacts facts{conf_.Conf_Name, conf_.Conf_Dir, ports_.wall.local_now(),
                   std::string(locale_of_language(catalogue_.Texts_Language)),
                   asked_ ? *asked_ : stored_handover()};
  return commissioning_sheet(facts, catalogue_.Text_Table);
}

} // namespace lw
