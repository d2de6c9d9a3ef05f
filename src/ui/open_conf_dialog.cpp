/*
 * A dialog for choosing a saved configuration to open, with buttons to duplicate, export and
 * import entries. logic_ holds the name list (SL) and the chosen name (Name_Conf), which it
 * updates from each change of the list's current row. The caller reads the choice after accept.
 * Duplicating runs through the child FDuplicateConf, and export and import through archive_. After
 * a duplicate or import adds an entry, choose reloads the list with the new name selected.
 */
#include "ui/open_conf_dialog.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "ui/duplicate_conf_dialog.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lw::ui {

TFOpenConf::TFOpenConf(const ProgramFolders& folders, const OpenConfiguration& conf,
                       const Catalogue& catalogue, UserMessages& messages, FilePicker& files, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), catalogue_(catalogue),
      logic_(folders, conf), archive_(folders, catalogue, messages, files) {
  setObjectName("FOpenConf");
  QVBoxLayout* layout = dialog_column(this, P_Title, kSW_Code);

  auto* body = new QWidget(this);
  auto* body_layout = new QVBoxLayout(body);
  body_layout->setContentsMargins(12, 8, 12, 4);
  Label1 = new QLabel(body);
  Label1->setObjectName("Label1");
  ListBox1 = new QListWidget(body);
  ListBox1->setObjectName("ListBox1");
  // Only one configuration can be chosen at a time.
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  Label1->setBuddy(ListBox1);
  body_layout->addWidget(Label1);
  body_layout->addWidget(ListBox1, 1);
  // Under the list, as they act on it: its chosen entry out, a new one in.
  auto* archive_row = new QHBoxLayout;
  Btn_Export = new FocusButton(body);
  Btn_Export->setObjectName("Btn_Export");
  Btn_Import = new FocusButton(body);
  Btn_Import->setObjectName("Btn_Import");
  for (QPushButton* button : {Btn_Export, Btn_Import}) {
    button->setAutoDefault(true);
    archive_row->addWidget(button);
  }
  archive_row->addStretch();
  body_layout->addLayout(archive_row);
  layout->addWidget(body, 1);

  auto buttons = add_button_strip(this, "Btn_OK", "Btn_Cancel");
  Btn_OK = buttons.first;
  Btn_Cancel = buttons.second;
  Btn_OK->setDefault(true); // Enter opens the selected configuration
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Keeps logic_.Name_Conf in step with the highlighted row; fill_list blocks this while it
  // rebuilds.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { logic_.ListBox1Click(row); });
  // The double-clicked row is already current, so accepting opens it.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  // Placed beside the button strip; the tab order runs list, export, import.
  Btn_Duplicate = add_side_button(buttons, "Btn_Duplicate", Btn_Import);
  setTabOrder(ListBox1, Btn_Export);
  setTabOrder(Btn_Export, Btn_Import);
  connect(Btn_Duplicate, &QPushButton::clicked, this, &TFOpenConf::Btn_DuplicateClick);
  connect(Btn_Export, &QPushButton::clicked, this, &TFOpenConf::Btn_ExportClick);
  connect(Btn_Import, &QPushButton::clicked, this, &TFOpenConf::Btn_ImportClick);
  // Created once and reused for both duplicate and import naming.
  FDuplicateConf = new TFDuplicateConf(folders, catalogue, messages, this);

  resize(377, 351);
  text_rows_ = {{this, 200},
                {P_Title->L_SW_Desc, 201},
                {Label1, 202},
                {Btn_OK, 203, 206},
                {Btn_Cancel, 204, 207},
                {ListBox1, text_id::kNone, 205},
                {Btn_Duplicate, 208, 209},
                {Btn_Export, 1230, 1231},
                {Btn_Import, 1232, 1233}};
  Set_Lang();
}

void TFOpenConf::Set_Lang() { apply_texts(text_rows_, catalogue_); }

// logic_.FormShow rebuilds the names and returns the row to select, or a negative value for none.
void TFOpenConf::FormShow() {
  fill_list(logic_.FormShow());
  ListBox1->setFocus(Qt::OtherFocusReason); // each showing starts on the list
}

void TFOpenConf::fill_list(int index) {
  // Refilling the list must not move Name_Conf: the logic chose already.
  QSignalBlocker block(ListBox1);
  ListBox1->clear();
  for (const auto& name : logic_.SL())
    ListBox1->addItem(q(name));
  // With no valid index, nothing is selected, and duplicate and export are disabled because both
  // act on the selection.
  if (index >= 0) ListBox1->setCurrentRow(index);
  Btn_Duplicate->setEnabled(index >= 0);
  Btn_Export->setEnabled(index >= 0);
}

// Does nothing without a selection, or when the naming dialog is cancelled; otherwise the copy
// becomes the selected entry.
void TFOpenConf::Btn_DuplicateClick() {
  if (ListBox1->currentRow() < 0 || !FDuplicateConf->Duplicate(logic_.Name_Conf)) return;
  choose(FDuplicateConf->new_name());
}

void TFOpenConf::choose(const std::string& name) {
  // reload_choosing re-reads the names and returns the index of the given one, which fill_list
  // then selects.
  fill_list(logic_.reload_choosing(name));
  ListBox1->setFocus(Qt::OtherFocusReason);
}

void TFOpenConf::Btn_ExportClick() {
  if (ListBox1->currentRow() >= 0) archive_.Btn_ExportClick(logic_.Name_Conf);
}

// Made: the archive is added under its own name. NeedsName: the naming dialog asks for a name and
// creates the entry through archive_.make_as; the new entry is selected only if the naming dialog
// returns true. Cancelled and Refused leave the list as it was.
void TFOpenConf::Btn_ImportClick() {
  switch (archive_.Btn_ImportClick()) {
  case ConfArchiveLogic::Import::Made: choose(archive_.name()); break;
  case ConfArchiveLogic::Import::NeedsName:
    if (FDuplicateConf->Import(archive_.name(),
                               [this](const std::string& name) { return archive_.make_as(name); }))
      choose(archive_.name());
    break;
  case ConfArchiveLogic::Import::Cancelled:
  case ConfArchiveLogic::Import::Refused: break;
  }
}

void TFOpenConf::showEvent(QShowEvent* event) {
  // Fills the list before the base class shows the window, so it never appears empty or stale.
  FormShow();
  QDialog::showEvent(event);
}

} // namespace lw::ui
