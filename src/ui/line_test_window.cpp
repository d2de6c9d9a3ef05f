/*
 * Runs a dialog for trying a serial line against a converter. The user picks a port and line
 * settings, reads, writes or searches registers, and watches counts and status.
 * LineTestWindowLogic holds the settings and results: each widget change is passed on to it, the
 * dialog registers itself with set_view, and the show_ methods redraw from the logic's state.
 * LineRegisterModel asks the logic for each cell as it is drawn, so a refresh is a reset or a
 * dataChanged, never a copy of the rows. A 50 ms timer runs logic_.tick from showEvent until done.
 * While a test runs, show_running leaves Cancel as the only enabled button.
 */
#include "ui/line_test_window.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace lw::ui {

using namespace Qt::StringLiterals;

// The table's rows as the logic tells them, asked for as they are drawn:
// a converter has up to 65535 channels, refreshed every second.
class LineRegisterModel : public QAbstractTableModel {
public:
  LineRegisterModel(const LineTestWindowLogic& logic, QObject* parent)
      : QAbstractTableModel(parent), logic_(logic) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : logic_.row_count(); }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kLineColumnCount;
  }
  // The display text of every column comes from the logic. The mnemonic also serves as its own
  // tool tip, and the numeric columns align right.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto column = static_cast<LineColumn>(index.column());
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column == LineColumn::Mnemonic))
      return q(logic_.cell(index.row(), column));
    if (role == Qt::TextAlignmentRole && column != LineColumn::Mnemonic)
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return q(logic_.heading(static_cast<LineColumn>(section)));
  }
  // Used for a new set of rows: the reset makes the view ask again for row_count and every cell.
  void rebuild() {
    beginResetModel();
    endResetModel();
  }
  // A reading changes only values, so only that column is repainted. With no rows, index(-1, …)
  // would be invalid, hence the early return.
  void values_changed() {
    if (logic_.row_count() == 0) return;
    const int value = static_cast<int>(LineColumn::Value);
    emit dataChanged(index(0, value), index(logic_.row_count() - 1, value), {Qt::DisplayRole});
  }
  void headings_changed() { emit headerDataChanged(Qt::Horizontal, 0, kLineColumnCount - 1); }

private:
  const LineTestWindowLogic& logic_;
};

namespace {
// How often the window looks for the end of a test and paces the reading
// every second.
constexpr int kTickMs = 50;
constexpr QSize kPreferredSize{820, 640};
constexpr int kHighestSlave = 247;
// Order of the parity choices: a combo index picks from this list, and show_settings finds the
// index in it.
constexpr std::array kParities{Parity::None, Parity::Odd, Parity::Even};

// Creates a widget under parent and gives it the object name that styling and lookups use.
template <class W> W* named(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}
} // namespace

TFLineTest::TFLineTest(const Catalogue& catalogue, LineTestPorts ports, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      catalogue_(catalogue), logic_(catalogue, std::move(ports)) {
  setObjectName("FLineTest");
  QVBoxLayout* layout = dialog_column(this, P_Title, kSW_Code);
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 8, 12, 4);

  auto* port_row = new QHBoxLayout;
  CB_Port = named<QComboBox>(body, "CB_Port");
  // A typed port name goes to the logic, but NoInsert keeps it out of the list of found ports.
  CB_Port->setEditable(true);
  CB_Port->setInsertPolicy(QComboBox::NoInsert);
  CB_Port->setMinimumContentsLength(24);
  L_Port = label_for(body, "L_Port", CB_Port);
  port_row->addWidget(L_Port);
  port_row->addWidget(CB_Port);
  port_row->addStretch();
  column->addLayout(port_row);
  L_Configured = named<QLabel>(body, "L_Configured");
  L_Configured->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Configured->setWordWrap(true);
  column->addWidget(L_Configured);

  // What this test changes of the line, each starting at the configuration's;
  // on two rows, so the longest labels of any language leave the window
  // narrow enough for a laptop at 200 %.
  auto* line_grid = new QGridLayout;
  L_ThisTest = named<QLabel>(body, "L_ThisTest");
  CB_Baud = named<QComboBox>(body, "CB_Baud");
  L_Baud = label_for(body, "L_Baud", CB_Baud);
  CB_Parity = named<QComboBox>(body, "CB_Parity");
  L_Parity = label_for(body, "L_Parity", CB_Parity);
  CB_StopBits = named<QComboBox>(body, "CB_StopBits");
  L_StopBits = label_for(body, "L_StopBits", CB_StopBits);
  SE_Slave = named<QSpinBox>(body, "SE_Slave");
  SE_Slave->setRange(1, kHighestSlave);
  L_Slave = label_for(body, "L_Slave", SE_Slave);
  Btn_Reset = body_button(body, "Btn_Reset");
  line_grid->addWidget(L_ThisTest, 0, 0);
  line_grid->addWidget(L_Baud, 0, 1);
  line_grid->addWidget(CB_Baud, 0, 2);
  line_grid->addWidget(L_Parity, 0, 3);
  line_grid->addWidget(CB_Parity, 0, 4);
  line_grid->addWidget(L_StopBits, 1, 1);
  line_grid->addWidget(CB_StopBits, 1, 2);
  line_grid->addWidget(L_Slave, 1, 3);
  line_grid->addWidget(SE_Slave, 1, 4);
  line_grid->addWidget(Btn_Reset, 1, 5);
  line_grid->setColumnStretch(6, 1);
  column->addLayout(line_grid);

  L_Layout = named<QLabel>(body, "L_Layout");
  L_Layout->setWordWrap(true);
  column->addWidget(L_Layout);

  G_Registers = named<QTableView>(body, "G_Registers");
  model_ = new LineRegisterModel(logic_, this);
  G_Registers->setModel(model_);
  G_Registers->setSelectionBehavior(QAbstractItemView::SelectRows);
  G_Registers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Cells are read-only; selecting rows chooses which ones Write sends to.
  G_Registers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  G_Registers->setTabKeyNavigation(false);
  G_Registers->setWordWrap(false);
  G_Registers->verticalHeader()->hide();
  G_Registers->verticalHeader()->setDefaultSectionSize(22);
  G_Registers->horizontalHeader()->setStretchLastSection(false);
  // The mnemonic column takes the width the number columns leave, as fit_columns expects.
  G_Registers->horizontalHeader()->setSectionResizeMode(static_cast<int>(LineColumn::Mnemonic),
                                                        QHeaderView::Stretch);
  L_Registers = label_for(body, "L_Registers", G_Registers);
  column->addWidget(L_Registers);
  column->addWidget(G_Registers, 1);

  // How the registers are read, and the value a write sends.
  auto* options_row = new QHBoxLayout;
  CB_Input = named<QCheckBox>(body, "CB_Input");
  CB_EverySecond = named<QCheckBox>(body, "CB_EverySecond");
  SE_Value = named<QSpinBox>(body, "SE_Value");
  L_Value = label_for(body, "L_Value", SE_Value);
  options_row->addWidget(CB_Input);
  options_row->addWidget(CB_EverySecond);
  options_row->addSpacing(16);
  options_row->addWidget(L_Value);
  options_row->addWidget(SE_Value);
  options_row->addStretch();
  column->addLayout(options_row);

  L_Counts = named<QLabel>(body, "L_Counts");
  L_Counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Counts->setWordWrap(true);
  column->addWidget(L_Counts);
  L_Status = named<QLabel>(body, "L_Status");
  L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Status->setWordWrap(true);
  column->addWidget(L_Status);
  layout->addWidget(body, 1);

  // The tests and their Cancel in the strip, in sight on the smallest screen
  // while the table scrolls.
  auto buttons = add_button_strip(this, "Btn_Cancel", "Btn_Close");
  Btn_Cancel = buttons.first;
  Btn_Close = buttons.second;
  Btn_Find = add_side_button(buttons, "Btn_Find", SE_Value);
  Btn_Write = add_side_button(buttons, "Btn_Write", SE_Value);
  Btn_Read = add_side_button(buttons, "Btn_Read", SE_Value);
  // No button is pressed by Enter alone: a slip of the hand writes nothing.
  for (QPushButton* b : {Btn_Read, Btn_Write, Btn_Find, Btn_Cancel, Btn_Close}) {
    b->setDefault(false);
    b->setAutoDefault(false);
  }

  // Tab runs top to bottom, following the order of the layout.
  chain_tab_order({CB_Port, CB_Baud, CB_Parity, CB_StopBits, SE_Slave, Btn_Reset, G_Registers, CB_Input,
                   CB_EverySecond, SE_Value, Btn_Read, Btn_Write, Btn_Find, Btn_Cancel, Btn_Close});

  // The text is trimmed first, so stray spaces never change the port the logic uses.
  connect(CB_Port, &QComboBox::editTextChanged, this,
          [this](const QString& text) { logic_.set_port(s(text.trimmed())); });
  // activated fires only on a user's choice. The index maps straight into baud_rates(), the same
  // list fill_choices filled the combo from.
  connect(CB_Baud, &QComboBox::activated, this, [this](int index) {
    logic_.set_baud(LineTestWindowLogic::baud_rates()[static_cast<std::size_t>(index)]);
  });
  connect(CB_Parity, &QComboBox::activated, this,
          [this](int index) { logic_.set_parity(kParities[static_cast<std::size_t>(index)]); });
  // Index 0 and index 1 stand for 1 and 2 stop bits.
  connect(CB_StopBits, &QComboBox::activated, this, [this](int index) { logic_.set_stop_bits(index + 1); });
  connect(SE_Slave, &QSpinBox::valueChanged, this, [this](int slave) { logic_.set_slave(slave); });
  connect(Btn_Reset, &QPushButton::clicked, this, [this] { logic_.Reset(); });
  connect(CB_Input, &QCheckBox::toggled, this, [this](bool on) { logic_.input_registers = on; });
  connect(CB_EverySecond, &QCheckBox::toggled, this, [this](bool on) { logic_.every_second = on; });
  connect(Btn_Read, &QPushButton::clicked, this, [this] { logic_.Read(); });
  // Write sends the spin box's value to the selected rows, in ascending order.
  connect(Btn_Write, &QPushButton::clicked, this,
          [this] { logic_.Write(selected_rows(), static_cast<std::uint16_t>(SE_Value->value())); });
  connect(Btn_Find, &QPushButton::clicked, this, [this] { logic_.Find(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { logic_.Cancel(); });
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
  // The timer only runs while the window is shown; showEvent starts it and done stops it.
  connect(&Timer_Tick, &QTimer::timeout, this, [this] { logic_.tick(); });
  Timer_Tick.setInterval(kTickMs);

  text_rows_ = {{this, text_id::kLineTitle},
                {P_Title->L_SW_Desc, text_id::kLineButtonHint},
                {L_Port, text_id::kLinePort},
                {L_ThisTest, text_id::kLineThisTest},
                {L_Baud, text_id::kLineBaud},
                {L_Parity, text_id::kLineParity},
                {L_StopBits, text_id::kLineStopBits},
                {L_Slave, text_id::kLineSlave},
                {Btn_Reset, text_id::kLineReset, text_id::kLineResetHint},
                {L_Registers, text_id::kLineRegisters},
                {CB_Input, text_id::kLineInputRegisters},
                {CB_EverySecond, text_id::kLineEverySecond},
                {Btn_Read, text_id::kLineRead, text_id::kLineReadHint},
                {L_Value, text_id::kLineWriteValue},
                {Btn_Write, text_id::kLineWrite, text_id::kLineWriteHint},
                {Btn_Find, text_id::kLineFind, text_id::kLineFindHint},
                {Btn_Cancel, text_id::kLineCancel},
                {Btn_Close, text_id::kLineClose}};
  logic_.set_view(this);
  resize(kPreferredSize);
  Set_Lang();
  // Starts idle: settings are editable and Cancel is disabled.
  show_running(false);
}

// Also closes the line when the window is destroyed without passing through done.
TFLineTest::~TFLineTest() { logic_.close(); }

// Order matters here. fill_choices clears the combos, so show_settings must reselect their
// entries. The headings change width with the language, so the columns are fitted after the new
// headings.
void TFLineTest::Set_Lang() {
  apply_texts(text_rows_, catalogue_);
  fill_choices();
  model_->headings_changed();
  fit_columns();
  show_settings();
  show_values();
}

void TFLineTest::fill_choices() {
  // While the combos are cleared and refilled, none of their signals reach the logic.
  QSignalBlocker block_baud(CB_Baud);
  QSignalBlocker block_parity(CB_Parity);
  QSignalBlocker block_stop(CB_StopBits);
  CB_Baud->clear();
  for (std::uint32_t baud : LineTestWindowLogic::baud_rates())
    CB_Baud->addItem(QString::number(baud));
  CB_Parity->clear();
  for (Parity parity : kParities)
    CB_Parity->addItem(q(logic_.parity_text(parity)));
  CB_StopBits->clear();
  CB_StopBits->addItems({QStringLiteral("1"), QStringLiteral("2")});
}

void TFLineTest::test(const OpenConfiguration& conf) {
  // The dialog only opens when the logic could open the configuration.
  if (logic_.open(conf)) exec();
}

void TFLineTest::showEvent(QShowEvent* event) {
  {
    // The port list is refilled on every show without calling set_port, and the edit text shows
    // the logic's current port.
    QSignalBlocker block(CB_Port);
    CB_Port->clear();
    for (const std::string& port : logic_.ports())
      CB_Port->addItem(q(port));
    CB_Port->setEditText(q(logic_.port()));
  }
  QSize wanted = kPreferredSize;
  if (QScreen* screen = this->screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
  resize(wanted);
  Timer_Tick.start();
  QDialog::showEvent(event);
  // Focus is set after the base showEvent, once the window is visible.
  CB_Port->setFocus(Qt::OtherFocusReason);
}

// Every way of closing comes here: the timer stops and the logic closes before the dialog ends.
void TFLineTest::done(int result) {
  Timer_Tick.stop();
  logic_.close();
  QDialog::done(result);
}

void TFLineTest::show_settings() {
  const LineSettings now = logic_.settings();
  {
    // Blocked so that setting the widgets from the logic, which fires valueChanged on the spin
    // box, doesn't echo back into the logic.
    QSignalBlocker block_baud(CB_Baud);
    QSignalBlocker block_parity(CB_Parity);
    QSignalBlocker block_stop(CB_StopBits);
    QSignalBlocker block_slave(SE_Slave);
    const auto rates = LineTestWindowLogic::baud_rates();
    const auto at = std::ranges::find(rates, now.line.baud);
    // A rate missing from the list leaves the combo with no selection.
    CB_Baud->setCurrentIndex(at == rates.end() ? -1 : static_cast<int>(at - rates.begin()));
    CB_Parity->setCurrentIndex(
        static_cast<int>(std::ranges::find(kParities, now.line.parity) - kParities.begin()));
    // Stop bits 1 and 2 become indexes 0 and 1.
    CB_StopBits->setCurrentIndex(now.line.stop_bits - 1);
    SE_Slave->setValue(now.slave);
  }
  L_Configured->setText(q(logic_.configured_text()));
  const std::string layout = logic_.layout_text();
  L_Layout->setText(q(layout));
  // The layout line is hidden when the logic has nothing to say about it.
  L_Layout->setVisible(!layout.empty());
  // The value range follows the logic, so Write can't send a value above highest_value.
  SE_Value->setRange(0, logic_.highest_value());
  set_write_button();
}

void TFLineTest::set_write_button() {
  // Write and its value are disabled while a test runs, and also when the logic can't write.
  Btn_Write->setEnabled(!running_ && logic_.can_write());
  SE_Value->setEnabled(!running_ && logic_.can_write());
  const std::string refusal = logic_.write_refusal();
  // The tool tip gives the logic's reason for refusing, or else the plain hint with its access key
  // removed.
  Btn_Write->setToolTip(
      q(refusal.empty() ? without_access_key(catalogue_.text(text_id::kLineWriteHint)) : refusal));
}

void TFLineTest::show_rows() {
  model_->rebuild();
  fit_columns();
  // The keyboard starts at the first row, and shows where it is.
  if (model_->rowCount({}) > 0)
    G_Registers->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  show_values();
}

void TFLineTest::fit_columns() {
  // The number columns as wide as their heading or their widest value; the
  // mnemonic takes the rest.
  const int widest_value = G_Registers->fontMetrics().horizontalAdvance(u"0x0000"_s) + 16;
  for (LineColumn column : {LineColumn::Channel, LineColumn::Register, LineColumn::Value}) {
    const int c = static_cast<int>(column);
    G_Registers->resizeColumnToContents(c);
    if (column == LineColumn::Value)
      G_Registers->setColumnWidth(c, std::max(G_Registers->columnWidth(c), widest_value));
  }
}

void TFLineTest::show_values() {
  model_->values_changed();
  L_Counts->setText(q(logic_.counts_text()));
}

void TFLineTest::show_running(bool running) {
  running_ = running;
  for (QWidget* w :
       std::initializer_list<QWidget*>{CB_Port, CB_Baud, CB_Parity, CB_StopBits, SE_Slave, Btn_Reset,
                                       CB_Input, CB_EverySecond, Btn_Read, Btn_Find, Btn_Close})
    w->setEnabled(!running);
  set_write_button();
  Btn_Cancel->setEnabled(running);
  // Focus goes to Cancel so that Escape or Space can stop the test. Afterwards it returns to Read
  // only if focus was lost or sits on a disabled widget.
  if (running)
    Btn_Cancel->setFocus(Qt::OtherFocusReason);
  else if (!focusWidget() || !focusWidget()->isEnabled())
    Btn_Read->setFocus(Qt::OtherFocusReason);
}

void TFLineTest::show_status(const std::string& text) { L_Status->setText(q(text)); }

std::vector<int> TFLineTest::selected_rows() const {
  std::vector<int> rows;
  // selectedRows lists rows in the order they were selected, so they are sorted before being
  // handed to Write.
  for (const QModelIndex& index : G_Registers->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::ranges::sort(rows);
  return rows;
}

} // namespace lw::ui
