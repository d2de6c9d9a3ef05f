#include "window_logic/commissioning_sheet_logic.h"

#include "core/catalogue.h"
#include "core/open_configuration.h"
#include "core/text_ids.h"
#include "languages/language_locale.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "report/commissioning_sheet.h"

namespace lw {

std::string CommissioningSheetLogic::suggestion() const {
  const std::string& folder = folder_.empty() ? conf_.Conf_Dir : folder_;
  return fs::join(folder, conf_.Conf_Name + ".pdf");
}

std::optional<std::string> CommissioningSheetLogic::save_commissioning_sheet() {
  std::optional<std::string> path = save_sheet(ports_, catalogue_, catalogue_.text(text_id::kSheetTitle),
                                               suggestion(), [this] { return sheet(); });
  if (path) folder_ = sheet_folder(*path);
  return path;
}

bool CommissioningSheetLogic::write(const std::string& path) {
  if (!write_sheet(ports_, path, [this] { return sheet(); })) return false;
  folder_ = sheet_folder(path);
  return true;
}

doc::Document CommissioningSheetLogic::sheet() const {
  SheetFacts facts{conf_.Conf_Name, conf_.Conf_Dir, ports_.wall.local_now(),
                   std::string(locale_of_language(catalogue_.Texts_Language))};
  return commissioning_sheet(facts, catalogue_.Text_Table);
}

} // namespace lw
