#pragma once
#include "window_logic/commissioning_sheet_logic.h"

class QWidget;

namespace lw::ui {

// The small dialog before the commissioning sheet's file dialog: the site,
// the customer and the engineer its head names, each field reached by its
// Alt key; Enter in any field goes on, Escape cancels.
class HandoverDialog : public HandoverAsker {
public:
  explicit HandoverDialog(QWidget* parent) : parent_(parent) {}
  std::optional<Handover> ask(const HandoverQuestion& question) override;

private:
  QWidget* parent_;
};

} // namespace lw::ui
