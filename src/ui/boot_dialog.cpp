/*
 * Builds the Ethernet update dialog as fixed-height panels stacked in one column: the title, four
 * address fields with two note lines, the update options, a scrolling preview, and Cancel/Execute.
 * The BootLogic member does the work. The widgets feed it the typed octets, the option index and
 * the read-back flag, and show what it returns. Texts come from text_rows_ and the catalogue in
 * Set_Lang, which FormShow calls at every show the program makes. The logic's stored choices and
 * prefilled address then replace the defaults. While an update runs, the inputs are disabled, and
 * Enter never presses Execute.
 */
#include "ui/boot_dialog.h"

#include "core/catalogue.h"
#include "core/identity.h"
#include "ui/address_row.h"
#include "ui/qt_text.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace lw::ui {

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidth = 449;
// The address panel holds the fields and two lines about the configuration's
// own address; the preview gives up their room, as it scrolls.
constexpr int kTitleHeight = 69, kAddressHeight = 89, kOptionsHeight = 72, kPreviewHeight = 110,
              kButtonHeight = 40;
// The panel heights add up to the dialog's fixed height: 69 + 89 + 72 + 110 + 40 = 380. The
// static_assert pins this, so changing one panel forces the total to be rechecked.
constexpr int kHeight = kTitleHeight + kAddressHeight + kOptionsHeight + kPreviewHeight + kButtonHeight;
static_assert(kHeight == 380);
} // namespace

TFBoot::TFBoot(const ProgramFolders& folders, Settings& settings, const OpenConfiguration& conf,
               const Catalogue& catalogue, UserMessages& messages, UpdatePorts ports, RecordPorts record,
               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      catalogue_(catalogue), logic_(folders, settings, conf, catalogue, messages, std::move(ports), record) {
  setObjectName("FBoot");
  // P_Title->L_SW_Desc is read when text_rows_ is built at the end, so this call has to come
  // first.
  QVBoxLayout* layout = dialog_column(this, P_Title, {});

  P_IP_Address = new QWidget(this);
  P_IP_Address->setObjectName("P_IP_Address");
  P_IP_Address->setFixedHeight(kAddressHeight);
  L_IP_Address = new QLabel(P_IP_Address);
  L_IP_Address->setObjectName("L_IP_Address");
  L_IP_Address->setGeometry(12, 14, 200, 22);
  auto* address = new AddressRow(P_IP_Address, 220, 13);
  // Each field starts at "0". Any edit recomputes the two note lines, because the note depends on
  // the typed address.
  for (int i = 0; i < 4; ++i) {
    E_IP[i] = address->fields[static_cast<std::size_t>(i)];
    E_IP[i]->setObjectName(u"E_IP%1"_s.arg(i + 1));
    E_IP[i]->setText(u"0"_s);
    connect(E_IP[i], &QLineEdit::textChanged, this, &TFBoot::show_address_note);
  }
  L_IP_Address->setBuddy(E_IP[0]);
  L_Own_Address = new QLabel(P_IP_Address);
  L_Own_Address->setObjectName("L_Own_Address");
  L_Own_Address->setGeometry(12, 42, kWidth - 24, 20);
  L_Address_Move = new QLabel(P_IP_Address);
  L_Address_Move->setObjectName("L_Address_Move");
  L_Address_Move->setGeometry(12, 64, kWidth - 24, 20);
  for (QLabel* label : {L_Own_Address, L_Address_Move})
    label->setTextFormat(Qt::PlainText);
  layout->addWidget(P_IP_Address);

  P_Options = new QWidget(this);
  P_Options->setObjectName("P_Options");
  P_Options->setFixedHeight(kOptionsHeight);
  L_Update_Option = new QLabel(P_Options);
  L_Update_Option->setObjectName("L_Update_Option");
  L_Update_Option->setGeometry(12, 8, 200, 22);
  CB_Update_Options = new QComboBox(P_Options);
  CB_Update_Options->setObjectName("CB_Update_Options");
  CB_Update_Options->setGeometry(220, 7, 212, 24);
  L_Update_Option->setBuddy(CB_Update_Options);
  CB_Update_Option_Read_Back = new QCheckBox(P_Options);
  CB_Update_Option_Read_Back->setObjectName("CB_Update_Option_Read_Back");
  CB_Update_Option_Read_Back->setGeometry(220, 40, 212, 22);
  CB_Update_Option_Read_Back->setChecked(true);
  // Changing the option also redraws the notes, since address_note takes the option index as well
  // as the fields.
  connect(CB_Update_Options, &QComboBox::currentIndexChanged, this, &TFBoot::show_address_note);
  layout->addWidget(P_Options);

  // A long list of changes scrolls, so the dialog keeps its size in every language.
  P_Preview = new QWidget(this);
  P_Preview->setObjectName("P_Preview");
  P_Preview->setFixedHeight(kPreviewHeight);
  M_Preview = new ReadingBox(P_Preview);
  M_Preview->setObjectName("M_Preview");
  M_Preview->setGeometry(12, 4, kWidth - 24, kPreviewHeight - 8);
  layout->addWidget(P_Preview);

  auto buttons = add_button_strip(this, "Btn_Cancel", "Btn_Update");
  Btn_Cancel = buttons.first;
  Btn_Update = buttons.second;
  P_Button = buttons.strip;
  // Execute starts a probe and then the updater: only a click, Space or its
  // Alt key runs it. No button is one that Enter presses (keyPressEvent).
  for (QPushButton* b : {Btn_Cancel, Btn_Update})
    b->setAutoDefault(false);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

  setFixedSize(kWidth, kHeight);
  // Each row pairs a widget with a caption index and, where a third is given, a hint index. kNone
  // marks the address fields and the option box, which get only a hint.
  text_rows_ = {{this, 802},
                {P_Title->L_SW_Desc, 803},
                {L_IP_Address, 806},
                {E_IP[0], text_id::kNone, 821},
                {E_IP[1], text_id::kNone, 822},
                {E_IP[2], text_id::kNone, 823},
                {E_IP[3], text_id::kNone, 824},
                {L_Update_Option, 814},
                {CB_Update_Options, text_id::kNone, 832},
                {CB_Update_Option_Read_Back, 818, 833},
                {Btn_Cancel, 819, 834},
                {Btn_Update, 820, 835}};
}

// Clearing and refilling the box moves its index through -1 and 0 and fires currentIndexChanged
// each time, so show_address_note also runs mid-rebuild. The explicit index 0 and the final call
// leave the notes matching a full list.
void TFBoot::Set_Lang() {
  apply_texts(text_rows_, catalogue_);
  CB_Update_Options->clear();
  for (int index : {815, 816, 817})
    CB_Update_Options->addItem(q(catalogue_.text(index)));
  CB_Update_Options->setCurrentIndex(0);
  show_address_note();
}

// Order matters here. Set_Lang resets the option to 0, so the logic's stored index and read-back
// flag must be applied after it.
void TFBoot::FormShow() {
  Set_Lang();
  P_Title->L_SW_Code->setText(q(kSW_Code));
  // When prefill yields nothing, the fields keep whatever they held before: "0" on the first
  // showing, or the last texts otherwise.
  if (auto octets = logic_.prefill())
    for (int i = 0; i < 4; ++i)
      E_IP[i]->setText(q((*octets)[static_cast<std::size_t>(i)]));
  CB_Update_Options->setCurrentIndex(logic_.Update_Option_Index);
  CB_Update_Option_Read_Back->setChecked(logic_.Update_Read_Back);
  show_preview();
  show_address_note();
  E_IP[0]->setFocus();
}

void TFBoot::show_preview() { M_Preview->setPlainText(q(logic_.preview())); }

// Runs on every keystroke in an address field and on every option change. It passes the field
// texts exactly as typed.
void TFBoot::show_address_note() {
  const AddressNote note = logic_.address_note(fields(), CB_Update_Options->currentIndex());
  L_Own_Address->setText(q(note.own));
  L_Address_Move->setText(q(note.move));
}

OctetTexts TFBoot::fields() const {
  return {s(E_IP[0]->text()), s(E_IP[1]->text()), s(E_IP[2]->text()), s(E_IP[3]->text())};
}

// The running() guard turns away a click that comes in while an update is in progress. QPointer
// becomes null if the focused widget is destroyed during the call, so focus is restored only to a
// live widget. The fields are rewritten only when the logic returns an address to show.
void TFBoot::Btn_UpdateClick() {
  if (logic_.running()) return;
  QPointer<QWidget> had_focus = focusWidget();
  show_running(true);
  auto shown = logic_.Btn_UpdateClick(fields(), CB_Update_Options->currentIndex(),
                                      CB_Update_Option_Read_Back->isChecked());
  show_running(false);
  show_preview();
  if (had_focus) had_focus->setFocus();
  if (shown)
    for (int i = 0; i < 4; ++i)
      E_IP[i]->setText(q((*shown)[static_cast<std::size_t>(i)]));
}

void TFBoot::show_running(bool running) {
  // What is being handed over can't change under the probe, and a second
  // Execute can't start another; Cancel stays usable throughout.
  Btn_Update->setEnabled(!running);
  for (QLineEdit* field : E_IP)
    field->setEnabled(!running);
  CB_Update_Options->setEnabled(!running);
  CB_Update_Option_Read_Back->setEnabled(!running);
  if (running)
    setCursor(Qt::BusyCursor);
  else
    unsetCursor();
}

void TFBoot::reject() {
  // Cancel, Escape, the close box and a stop signal all end here.
  logic_.Stop();
  QDialog::reject();
}

void TFBoot::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter carries KeypadModifier. Masking it out lets Return and keypad Enter both count as
  // plain, while Shift, Ctrl or Alt with Enter go on to QDialog.
  bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (!plain || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
    return QDialog::keyPressEvent(event);
  event->accept();
  // Enter moves on from field to field, from the last one to Execute, which
  // it leaves unpressed; on Cancel it cancels, as everywhere.
  QWidget* const fields[] = {
      E_IP[0], E_IP[1], E_IP[2], E_IP[3], CB_Update_Options, CB_Update_Option_Read_Back, Btn_Update};
  QWidget* focus = focusWidget();
  // reject() is called instead of just closing, so Enter on Cancel stops a running probe just as a
  // click does.
  if (focus == Btn_Cancel) return reject();
  auto at = std::find(std::begin(fields), std::end(fields), focus);
  // With the focus outside the list, or already on Execute as the last entry, Enter does nothing.
  // The event was accepted above, so QDialog never sees it.
  if (at == std::end(fields) || at + 1 == std::end(fields)) return;
  // Moved by a key, the focus shows where it went, as after Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  (*(at + 1))->setFocus(Qt::TabFocusReason);
}

void TFBoot::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, for example restoring from minimised. Only
  // shows made by the program reload the dialog, so a restore keeps what was typed.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

} // namespace lw::ui
