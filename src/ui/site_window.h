#pragma once
#include "ui/translatable.h"
#include "window_logic/site_window.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lw::ui {

class TitleStrip;
class TFLineTest;

// Every configuration of PROJECTS at a glance: probed at once, updated in
// one pass. Closed with Open, it names the configuration to open.
class TFSite : public QDialog, public Translatable, public SiteWindowView {
  Q_OBJECT
public:
  TFSite(const ProgramFolders& folders, const Catalogue& catalogue, SitePorts ports, QWidget* parent);
  void Set_Lang() override;
  SiteWindowLogic& logic() { return logic_; }
  // The configuration chosen with Open, Enter or a double click.
  const std::string& chosen() const { return chosen_; }
  // The units of the rows selected, top to bottom.
  std::vector<std::size_t> selected_units() const;
  // The row a unit stands in, -1 when it is not shown.
  int row_of(std::size_t unit) const;
  // The window a row's menu tests the unit's line in.
  void attach_line_test(TFLineTest* window) { line_test_ = window; }
  // The menu of the row under `at` (the list's viewport), or of the current
  // row when opened from the keyboard.
  void show_row_menu(int row, QPoint at);
  // Stops a running probe or pass instead of closing.
  void reject() override;

  // SiteWindowView
  void show_rows() override;
  void show_row(std::size_t unit) override;
  void show_running(bool running) override;
  void show_status(const std::string& text) override;
  void select_units(const std::vector<std::size_t>& units) override;
  void show_line_test(const OpenConfiguration& conf) override;

  TitleStrip* P_Title;
  QLabel* L_Filter;
  QComboBox* CB_Filter;
  QLabel* L_Search;
  QLineEdit* E_Search;
  QLabel* L_Sort;
  QComboBox* CB_Sort;
  QLabel* L_Count;
  QLabel* L_Units;
  QTableWidget* G_Units;
  QPushButton* Btn_ProbeAll;
  QPushButton* Btn_SelectChanged;
  QPushButton* Btn_SelectFailed;
  QPushButton* Btn_RetryFailed;
  QPushButton* Btn_UpdateSelected;
  QPushButton* Btn_Stop;
  QLabel* L_Update_Option;
  QComboBox* CB_Update_Options;
  QCheckBox* CB_Update_Option_Read_Back;
  QLabel* L_Status;
  QPushButton* Btn_Report;
  QPushButton* Btn_Open;
  QPushButton* Btn_Close;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fill_row(int row, std::size_t unit);
  void fill_choices();
  void open_row(int row);
  void address_edited(int row, int column);
  void set_buttons();

  const Catalogue& catalogue_;
  SiteWindowLogic logic_;
  std::vector<int> row_of_unit_;
  std::string chosen_;
  bool filling_ = false;
  TFLineTest* line_test_ = nullptr;
};

} // namespace lw::ui
