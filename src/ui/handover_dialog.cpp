/*
 * Builds and runs, on each call, a modal form of three line edits for the site, the customer and
 * the engineer. Each field is captioned and prefilled from the question. The dialog lives on the
 * stack for one ask, and its widgets are its children. Cancel or closing the window gives no
 * value; OK gives the three texts as typed.
 */
#include "ui/handover_dialog.h"

#include "ui/qt_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace lw::ui {

namespace {
// Wide enough for a customer's name on one line; the captions take what
// their language needs beside it.
constexpr int kFieldWidth = 320;
} // namespace

std::optional<Handover> HandoverDialog::ask(const HandoverQuestion& question) {
  QDialog dialog(parent_,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  dialog.setObjectName("FHandover");
  dialog.setWindowTitle(q(question.title));
  auto* form = new QFormLayout(&dialog);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  // Caption and starting text for each row, as pointers into the question, which outlives the
  // dialog.
  const std::array<std::pair<const std::string*, const std::string*>, 3> rows{
      {{&question.site_caption, &question.start.site},
       {&question.customer_caption, &question.start.customer},
       {&question.engineer_caption, &question.start.engineer}}};
  const std::array<const char*, 3> names{"E_Site", "E_Customer", "E_Engineer"};
  std::array<QLineEdit*, 3> fields{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    fields[i] = new QLineEdit(q(*rows[i].second), &dialog);
    fields[i]->setObjectName(names[i]);
    fields[i]->setMaxLength(static_cast<int>(kHandoverFieldChars));
    fields[i]->setMinimumWidth(kFieldWidth);
    auto* label = new QLabel(q(*rows[i].first), &dialog);
    // With the label as buddy, the access key in its caption moves focus to this field.
    label->setBuddy(fields[i]);
    form->addRow(label, fields[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // The window takes the size its contents need and can't be resized.
  form->setSizeConstraint(QLayout::SetFixedSize);
  fields[0]->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The texts are read before the dialog leaves scope, in the rows' order: site, customer,
  // engineer.
  return Handover{s(fields[0]->text()), s(fields[1]->text()), s(fields[2]->text())};
}

} // namespace lw::ui
