/*
 * Makes the DMX default editor's decisions over rows that the window passes in. FormShow loads the
 * table, sized by ParGen.xml's channel count, and keeps a copy in stored_. Btn_OKClick checks the
 * values first and then the mnemonics against that copy, and only then saves and replaces it. CSV
 * import and export go through the file picker, and each success moves csv_folder_ to that file's
 * folder so the next dialog starts there. File errors are caught and shown through messages_, so
 * callers see only nullopt or false.
 */
#include "window_logic/dmx_editor.h"

#include "core/catalogue.h"
#include "core/limits.h"
#include "core/open_configuration.h"
#include "core/ports.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "formats/errors.h"
#include "formats/utf8.h"
#include "params/dmx_csv.h"
#include "params/dmx_levels.h"
#include "params/grid_edits.h"
#include "params/par_gen.h"
#include "platform/files.h"
#include "projects/output_guard.h"

#include <array>

namespace lw {

std::optional<DMX_Def_Table> DmxEditorLogic::FormShow() {
  // Without its channel count the table would be saved with 512 rows, which
  // may be fewer than the file holds.
  try {
    stored_ = Load_DMX_Defaults(conf_.File_DMX_Default, dmx_channel_count(conf_.File_ParGen));
    return stored_;
  } catch (const FileError& e) {
    messages_.error(e.what());
    // After a failed read stored_ is emptied, so OK's mnemonic check has no earlier rows to
    // compare with.
    stored_.clear();
    return std::nullopt;
  }
}

bool DmxEditorLogic::Btn_OKClick(const DMX_Def_Table& rows) {
  // Cleared first so failed_cell() names only this attempt; a save that fails on the file leaves
  // it nullopt.
  failed_cell_.reset();
  // Controllo_dati gives the first bad channel counted from 1, while grid rows count from 0, so
  // channel 5 marks row 4.
  if (auto channel = Controllo_dati(rows)) {
    failed_cell_ = DmxCell{*channel - 1, DmxColumn::Value};
    messages_.error(dmx_row_error(catalogue_.text(text_id::kMsgDmxErrorRow), *channel,
                                  catalogue_.text(text_id::kMsgDmxValueRange)));
    return false;
  }
  // Values are checked before mnemonics, so a table with both faults reports the value.
  if (auto failure = first_bad_mnemonic(rows, stored_)) {
    failed_cell_ = DmxCell{failure->channel - 1, DmxColumn::Mnemonic};
    messages_.error(mnemonic_error(*failure));
    return false;
  }
  try {
    Save_DMX_Defaults(conf_.File_DMX_Default, rows);
  } catch (const FileError& e) {
    messages_.error(e.what());
    return false;
  }
  // stored_ follows the file only after a successful save, so the next OK compares mnemonics with
  // what the file now holds.
  stored_ = rows;
  return true;
}

std::string DmxEditorLogic::value_fault(std::string_view value) const {
  // A value that dmx_level reads as kBadLevel gets the catalogue's range message; any other value
  // gets an empty string.
  return dmx_level(value) == kBadLevel ? catalogue_.text(text_id::kDmxNotAValue) : std::string();
}

std::string DmxEditorLogic::mnemonic_error(const MnemonicFailure& failure) const {
  // A mnemonic that is too long is reported with its channel and the limit kMaxMnemonicChars;
  // every other fault names the offending character.
  if (failure.check.fault == MnemonicFault::TooLong)
    return fill_places(catalogue_.text(text_id::kMsgDmxMnemonicTooLong),
                       std::array{std::to_string(failure.channel), std::to_string(kMaxMnemonicChars)});
  // Bytes that are no UTF-8 have no character to name.
  std::string character =
      failure.check.fault == MnemonicFault::NotUtf8 ? "?" : utf8::code_point_text(failure.check.character);
  return fill_places(catalogue_.text(text_id::kMsgDmxMnemonicCharacter),
                     std::array{std::to_string(failure.channel), character});
}

std::optional<DMX_Def_Table> DmxEditorLogic::import_csv(const DMX_Def_Table& rows) {
  std::string path = files_.open_file(
      {without_access_key(catalogue_.text(text_id::kDmxImportCsv)), csv_folder(), csv_filter(true)});
  // An empty path means the dialog was cancelled: nothing is read and nothing is reported.
  if (path.empty()) return std::nullopt;
  return import_csv_from(path, rows);
}

bool DmxEditorLogic::export_csv(const DMX_Def_Table& rows) {
  std::string path = files_.save_file(
      {without_access_key(catalogue_.text(text_id::kDmxExportCsv)), csv_suggestion(), csv_filter(false)});
  // A cancelled dialog short-circuits to false without writing anything or showing a message.
  return !path.empty() && export_csv_to(path, rows);
}

std::string DmxEditorLogic::csv_filter(bool with_all_files) const {
  std::string filter = catalogue_.text(text_id::kDmxCsvFilter);
  // ";;" separates the filters: the import dialog also offers all files, while the export dialog
  // offers only CSV.
  if (with_all_files) filter += ";;" + catalogue_.text(text_id::kDmxAllFilesFilter);
  return filter;
}

std::optional<DMX_Def_Table> DmxEditorLogic::import_csv_from(const std::string& path,
                                                             const DMX_Def_Table& rows) {
  try {
    // The file is read with kMaxCsvBytes as its limit, and the shown rows are passed in for the
    // sheet to be laid over; the folder is remembered only once the import succeeds.
    DMX_Def_Table out = import_dmx_csv(fs::read_bytes(path, kMaxCsvBytes), rows, path);
    remember_folder(path);
    return out;
  } catch (const FileError& e) {
    messages_.error(e.what());
    return std::nullopt;
  }
}

bool DmxEditorLogic::export_csv_to(const std::string& path, const DMX_Def_Table& rows) {
  try {
    // ParGen.xml is read again on each export for its MODBUS_SLAVE_DMX_MAP, which decides the
    // sheet's register column.
    save_output(path, dmx_csv(rows, Load_Par_Gen(conf_.File_ParGen).MODBUS_SLAVE_DMX_MAP));
  } catch (const FileError& e) {
    messages_.error(e.what());
    return false;
  }
  remember_folder(path);
  return true;
}

std::string DmxEditorLogic::csv_folder() const { return csv_folder_.empty() ? conf_.Conf_Dir : csv_folder_; }

std::string DmxEditorLogic::csv_suggestion() const {
  return fs::join(csv_folder(), conf_.Conf_Name + ".csv");
}

bool DmxEditorLogic::may_discard(bool changed) {
  // The confirmation is asked only when something changed.
  return !changed || messages_.confirm(catalogue_.text(text_id::kDmxDiscardChanges));
}

std::string DmxEditorLogic::import_summary(int changed) const {
  // The count is appended straight after the catalogue text, e.g. a summary text followed by 3.
  return catalogue_.text(text_id::kDmxImportSummary) + std::to_string(changed);
}

void DmxEditorLogic::remember_folder(const std::string& path) {
  // A bare name has no folder of its own: the next dialog starts where it did.
  csv_folder_ = fs::file_name(path) == path ? std::string() : fs::parent_folder(path);
}

std::optional<int> DmxEditorLogic::fill_level(const std::string& typed) {
  LevelReading reading = read_level(typed);
  // Any fault other than None is reported with the typed text appended, and no level is returned.
  if (reading.fault == LevelFault::None) return reading.level;
  messages_.error(catalogue_.text(text_id::kMsgDmxNotALevel) + typed);
  return std::nullopt;
}

bool DmxEditorLogic::ramp(DMX_Def_Table& rows, GridRange range) {
  // ramp_values edits rows in place; true only with no fault and some change, and every fault
  // returns false after its message.
  RampOutcome outcome = ramp_values(rows, range);
  switch (outcome.fault) {
  case RampFault::None: return outcome.changed;
  case RampFault::TooFewChannels: messages_.error(catalogue_.text(text_id::kMsgDmxRampTooShort)); break;
  case RampFault::EndNotALevel:
    messages_.error(catalogue_.text(text_id::kMsgDmxRampEnd) + std::to_string(outcome.channel));
    break;
  }
  return false;
}

} // namespace lw
