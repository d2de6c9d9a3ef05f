#pragma once
#include "formats/document.h"

#include <functional>
#include <optional>
#include <string>

namespace lw {

struct Catalogue;
class UserMessages;
class FilePicker;
class UrlOpener;
class WallClock;
class PdfRenderer;
class HandoverAsker;

struct SheetPorts {
  UserMessages& messages;
  FilePicker& files;
  UrlOpener& urls;
  WallClock& wall;
  PdfRenderer* pdf;                  // null where the program has no PDF writer
  HandoverAsker* handover = nullptr; // null: the head names what handover.xml holds, unasked
};

// How every sheet the windows print reaches a file: asked where under
// `title`, starting at `suggestion`; a name of neither PDF nor HTML is
// refused; the sheet is made only then, written, and offered to open. The
// path written, or nullopt when the user cancelled or an error was shown.
std::optional<std::string> save_sheet(const SheetPorts& ports, const Catalogue& catalogue,
                                      const std::string& title, const std::string& suggestion,
                                      const std::function<doc::Document()>& make);

// Writes the sheet `make` gives at path, in the format its suffix names;
// an error is shown.
bool write_sheet(const SheetPorts& ports, const std::string& path,
                 const std::function<doc::Document()>& make);

// The folder a sheet written at path went to, where the next is proposed.
std::string sheet_folder(const std::string& path);

} // namespace lw
