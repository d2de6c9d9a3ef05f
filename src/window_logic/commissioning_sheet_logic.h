#pragma once
#include "projects/handover_file.h"
#include "window_logic/sheet_output.h"

#include <optional>
#include <string>

namespace lw {

struct OpenConfiguration;
struct Catalogue;
// What the sheet's head names, asked before the file dialog: the window's
// title, a caption with its Alt key for each field, and the values to start
// with.
struct HandoverQuestion {
  std::string title;
  std::string site_caption, customer_caption, engineer_caption;
  Handover start;
};

// The small dialog that asks it; nullopt when the user cancelled.
class HandoverAsker {
public:
  virtual ~HandoverAsker() = default;
  virtual std::optional<Handover> ask(const HandoverQuestion& question) = 0;
};

// The commissioning sheet of the open configuration, beside step 4.
class CommissioningSheetLogic {
public:
  CommissioningSheetLogic(const OpenConfiguration& conf, const Catalogue& catalogue, SheetPorts ports)
      : conf_(conf), catalogue_(catalogue), ports_(ports) {}

  // Asks for the site, customer and engineer the head names, starting from
  // the configuration's handover.xml, and keeps what was changed there; then
  // asks where to write the sheet (PDF or HTML by the name's suffix; any
  // other is refused), writes it and offers to open it. The path written,
  // or nullopt when the user cancelled or an error was shown.
  std::optional<std::string> save_commissioning_sheet();
  // Writes the sheet there in the catalogue's language, its head naming
  // what was asked last, or else what handover.xml holds; an error is shown.
  bool write(const std::string& path);

private:
  std::string suggestion() const;
  // The sheet as it would be written now.
  doc::Document sheet();
  // What handover.xml holds; empty, with its error shown, when it can't be read.
  Handover stored_handover();
  // Asked, and kept when changed; nullopt when the user cancelled.
  std::optional<Handover> ask_handover();

  const OpenConfiguration& conf_;
  const Catalogue& catalogue_;
  SheetPorts ports_;
  std::string folder_;            // where the last sheet went
  std::optional<Handover> asked_; // what this sheet's head names, once asked
};

} // namespace lw
