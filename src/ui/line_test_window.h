#pragma once
#include "ui/translatable.h"
#include "window_logic/line_test_window.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace lw::ui {

class TitleStrip;
class LineRegisterModel;

// A configuration's Modbus line tested from the desk: its registers read
// and written, a silent device looked for.
class TFLineTest : public QDialog, public Translatable, public LineTestView {
  Q_OBJECT
public:
  TFLineTest(const Catalogue& catalogue, LineTestPorts ports, QWidget* parent);
  ~TFLineTest() override;
  void Set_Lang() override;
  LineTestWindowLogic& logic() { return logic_; }
  // Opens the window on the configuration; nothing when its settings can't
  // be had (the logic has said why).
  void test(const OpenConfiguration& conf);
  // The rows selected, top to bottom.
  std::vector<int> selected_rows() const;
  // Cancels a running test and waits for its end before closing.
  void done(int result) override;

  // LineTestView
  void show_settings() override;
  void show_rows() override;
  void show_values() override;
  void show_running(bool running) override;
  void show_status(const std::string& text) override;

  TitleStrip* P_Title;
  QLabel* L_Port;
  QComboBox* CB_Port;
  QLabel* L_Configured;
  QLabel* L_ThisTest;
  QLabel* L_Baud;
  QComboBox* CB_Baud;
  QLabel* L_Parity;
  QComboBox* CB_Parity;
  QLabel* L_StopBits;
  QComboBox* CB_StopBits;
  QLabel* L_Slave;
  QSpinBox* SE_Slave;
  QPushButton* Btn_Reset;
  QLabel* L_Layout;
  QLabel* L_Registers;
  QTableView* G_Registers;
  QCheckBox* CB_Input;
  QCheckBox* CB_EverySecond;
  QPushButton* Btn_Read;
  QLabel* L_Value;
  QSpinBox* SE_Value;
  QPushButton* Btn_Write;
  QPushButton* Btn_Find;
  QLabel* L_Counts;
  QLabel* L_Status;
  QPushButton* Btn_Cancel;
  QPushButton* Btn_Close;
  QTimer Timer_Tick;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void fill_choices();
  void fit_columns();
  void set_write_button();

  const Catalogue& catalogue_;
  LineTestWindowLogic logic_;
  LineRegisterModel* model_;
  bool running_ = false;
};

} // namespace lw::ui
