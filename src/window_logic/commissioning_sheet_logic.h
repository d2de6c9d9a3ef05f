#pragma once
#include "window_logic/sheet_output.h"

#include <optional>
#include <string>

namespace lw {

struct OpenConfiguration;
struct Catalogue;

// The commissioning sheet of the open configuration, beside step 4.
class CommissioningSheetLogic {
public:
  CommissioningSheetLogic(const OpenConfiguration& conf, const Catalogue& catalogue, SheetPorts ports)
      : conf_(conf), catalogue_(catalogue), ports_(ports) {}

  // Asks where to write the sheet (PDF or HTML by the name's suffix; any
  // other is refused), writes it and offers to open it. The path written,
  // or nullopt when the user cancelled or an error was shown.
  std::optional<std::string> save_commissioning_sheet();
  // Writes the sheet there in the catalogue's language; an error is shown.
  bool write(const std::string& path);

private:
  std::string suggestion() const;
  doc::Document sheet() const;

  const OpenConfiguration& conf_;
  const Catalogue& catalogue_;
  SheetPorts ports_;
  std::string folder_; // where the last sheet went
};

} // namespace lw
