#pragma once
#include "core/text_table.h"
#include "formats/document.h"
#include "platform/clock.h"
#include "projects/handover_file.h"
#include "report/sheet_parts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

class PdfRenderer;

enum class SheetFormat { Pdf, Html };

// By the file's suffix, in any case: ".pdf", or ".html" and ".htm".
std::optional<SheetFormat> sheet_format(const std::string& path);

// What the sheet says besides the configuration's own files.
struct SheetFacts {
  std::string conf_name;
  std::string conf_dir;
  LocalTime produced;
  std::string language;   // the locale code of the catalogue's language
  Handover handover = {}; // who the head names
};

// How many of the update log's last lines a sheet shows.
inline constexpr std::size_t kSheetLogLines = 10;

// The DMX table goes down the page in this many blocks side by side, each
// of at most this many rows: a block's rows fit one A4 page in the PDF and
// in a browser's print alike, so 512 channels take four pages, six with the
// register column, whose words leave room for two blocks only. A PDF takes
// fewer blocks where mnemonics' words are wider still.
inline constexpr int kSheetChannelBlocks = 3;
inline constexpr int kSheetChannelBlocksWithRegisters = 2;
inline constexpr int kSheetChannelBlockRows = 45;

// The configuration as handed to a customer: a head with its name, the
// site, the customer and the engineer, lines to write the device's serial
// number and firmware on, and the sheet's times said local once; every field of the
// Set Communication editor with its label and the DMX table as the image the
// device would get holds them, the image's checksum and SHA-256, and the last
// lines of the update log in the sheet's language; at the end, lines for the
// engineer's and the customer's names, dates and signatures. The image is
// compiled from the files as they are now; throws FileError as the compiler
// does. A log that can't be read is said so on the sheet.
doc::Document commissioning_sheet(const SheetFacts& facts, const TextTable& texts);

// The sheet's bytes in the format asked for. Throws FileError when the PDF
// can't be laid out, or when there is no renderer for it.
std::string commissioning_sheet_bytes(const doc::Document& sheet, SheetFormat format, PdfRenderer* pdf);

} // namespace lw
