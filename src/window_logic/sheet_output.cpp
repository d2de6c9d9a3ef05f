/*
 * Puts a generated sheet into a file the user picks: save_sheet asks for the path and refuses any
 * suffix that is neither PDF nor HTML. Only then is the document built and written through
 * write_sheet, and the user is offered the chance to open it. sheet_folder turns the written path
 * into the folder proposed next time.
 */
#include "window_logic/sheet_output.h"

#include "core/catalogue.h"
#include "core/ports.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "formats/errors.h"
#include "platform/files.h"
#include "platform/url_opener.h"
#include "projects/output_guard.h"
#include "report/commissioning_sheet.h"

#include <array>

namespace lw {

std::optional<std::string> save_sheet(const SheetPorts& ports, const Catalogue& catalogue,
                                      const std::string& title, const std::string& suggestion,
                                      const std::function<doc::Document()>& make) {
  std::string path = ports.files.save_file({title, suggestion, catalogue.text(text_id::kSheetFilter)});
  // An empty path means the user cancelled the dialog, so nothing is written and nothing is shown.
  if (path.empty()) return std::nullopt;
  // One value for the message's single placeholder.
  const std::array<std::string, 1> shown{path};
  // The dialog gives a bare name its filter's suffix before it asks about
  // replacing a file; adding one here would write a file it never asked about.
  if (!sheet_format(path)) {
    ports.messages.error(fill_places(catalogue.text(text_id::kSheetWrongSuffix), shown));
    return std::nullopt;
  }
  if (!write_sheet(ports, path, make)) return std::nullopt;
  // An error appears only when the user agreed to open the file and opening it failed.
  if (ports.messages.confirm(fill_places(catalogue.text(text_id::kSheetWritten), shown)) &&
      !ports.urls.open(path))
    ports.messages.error(catalogue.text(text_id::kSheetNotOpened));
  return path;
}

bool write_sheet(const SheetPorts& ports, const std::string& path,
                 const std::function<doc::Document()>& make) {
  try {
    // make() runs only here, so nothing is built before the path is known. When write_sheet is
    // called directly with a path of no known suffix, the sheet is written as PDF.
    save_output(path,
                commissioning_sheet_bytes(make(), sheet_format(path).value_or(SheetFormat::Pdf), ports.pdf));
  } catch (const FileError& e) {
    // Only FileError is turned into a message; other exceptions propagate to the caller.
    ports.messages.error(e.what());
    return false;
  }
  return true;
}

std::string sheet_folder(const std::string& path) {
  // A bare file name has no folder, so the result is empty; otherwise it is the parent folder.
  return fs::file_name(path) == path ? std::string() : fs::parent_folder(path);
}

} // namespace lw
