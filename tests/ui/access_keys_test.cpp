// Every control of every window is reached by an Alt key in every shipped
// language, and no key serves two controls of one window.
#include "core/text.h"
#include "in_language.h"
#include "ui/about_window.h"
#include "ui/address_row.h"
#include "ui/boot_dialog.h"
#include "ui/dmx_editor.h"
#include "ui/duplicate_conf_dialog.h"
#include "ui/line_test_window.h"
#include "ui/link_label.h"
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/open_conf_dialog.h"
#include "ui/par_gen_editor.h"
#include "ui/qt_text.h"
#include "ui/sheet_conf_dialog.h"
#include "ui/site_window.h"
#include "ui/soft_options_dialog.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <map>

using lw::test::InLanguage;
using namespace Qt::StringLiterals;

namespace {

// The key a caption gives: its mnemonic as Qt reads it, or an empty sequence.
QKeySequence key_of(const QString& caption) { return QKeySequence::mnemonic(caption); }

// One window: how the program reaches it and how it is made to show every
// control it can show.
struct WindowRow {
  const char* name;
  std::function<QWidget*(lw::ui::Application&)> window;
  std::function<void(lw::ui::Application&)> show_all = [](lw::ui::Application&) {};
};

const WindowRow kWindows[] = {
    {"main window", [](auto& a) { return a.FLoomworkeFirmWare.get(); },
     [](auto& a) { a.FLoomworkeFirmWare->show_update_link(true, "New", "http://127.0.0.1:9/"); }},
    {"New Configuration", [](auto& a) { return a.FNew_Project; }},
    {"Open Configuration", [](auto& a) { return a.FOpenConf; }},
    {"Duplicate Configuration", [](auto& a) { return a.FDuplicateConf; }},
    {"Configurations from a Sheet", [](auto& a) { return a.FSheetConf; }},
    {"About", [](auto& a) { return a.FAbout; }},
    {"Software Options", [](auto& a) { return a.FSoftOptions; }},
    {"DMX Default Value", [](auto& a) { return a.FDMXDefVal; }},
    {"Update Device", [](auto& a) { return a.FBoot; }},
    {"Set Communication", [](auto& a) { return a.FParGen2; }},
    {"Site", [](auto& a) { return a.FSite; }},
    {"Test Line", [](auto& a) { return a.FLineTest; }, [](auto& a) { a.FLineTest->logic().open(a.conf); }},
};

// A control Tab reaches, as the user sees it: a tab page by its tab, an
// address by its first octet, a number box by the box around its editor. A
// label one clicks (a web address, a language's name) and a box one only
// reads show their text as written and are reached by Tab.
bool needs_no_key(QWidget* w) {
  if (qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QScrollBar*>(w)) return true;
  if (qobject_cast<lw::ui::ClickableLabel*>(w) || qobject_cast<lw::ui::LinkNotice*>(w) ||
      dynamic_cast<lw::ui::ReadingBox*>(w))
    return true;
  for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QTabBar*>(p) ||
        qobject_cast<QAbstractSpinBox*>(p))
      return true;
  for (auto* row : w->window()->findChildren<lw::ui::AddressRow*>())
    if (std::find(row->fields.begin() + 1, row->fields.end(), w) != row->fields.end()) return true;
  return false;
}

// An address whose row a check box opens (the gateway) is reached through
// the box: its key sets the box, Tab goes on into the address.
bool opened_by_check_box(QWidget* w) {
  bool first_octet = false;
  for (auto* row : w->window()->findChildren<lw::ui::AddressRow*>())
    first_octet = first_octet || row->fields.front() == w;
  if (!first_octet) return false;
  for (auto* box : w->parentWidget()->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
    if (box->geometry().top() == w->geometry().top() && !key_of(box->text()).isEmpty()) return true;
  return false;
}

QString describe(QWidget* w) {
  return u"%1 %2"_s.arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

struct Keyed {
  QString control;
  QString caption;
  QKeySequence key;
};

std::vector<Keyed> keyed_controls(QWidget* window) {
  std::vector<Keyed> out;
  auto labels = window->findChildren<QLabel*>();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) ||
        needs_no_key(w))
      continue;
    if (opened_by_check_box(w)) continue;
    QString caption;
    QKeySequence key;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      caption = b->text();
      key = caption.isEmpty() ? b->shortcut() : key_of(caption);
    }
    for (QLabel* l : labels)
      if (l->buddy() == w) {
        caption = l->text();
        key = key_of(caption);
      }
    out.push_back({describe(w), caption, key});
  }
  for (auto* tabs : window->findChildren<QTabWidget*>())
    if (tabs->window() == window)
      for (int i = 0; i < tabs->count(); ++i)
        out.push_back(
            {u"tab "_s + tabs->widget(i)->objectName(), tabs->tabText(i), key_of(tabs->tabText(i))});
  return out;
}

} // namespace

class AccessKeysTest : public QObject {
  Q_OBJECT
private slots:
  void everyControlHasItsOwnKey_data() { lw::test::add_language_rows(); }

  void everyControlHasItsOwnKey() {
    QFETCH(QString, language);
    InLanguage f(language);
    QVERIFY(!f.problem);
    QStringList faults;
    int controls = 0;
    for (const WindowRow& row : kWindows) {
      QWidget* window = row.window(*f.app);
      row.show_all(*f.app);
      window->show();
      QCoreApplication::processEvents();
      std::map<QKeySequence, QStringList> users;
      for (const Keyed& k : keyed_controls(window)) {
        ++controls;
        if (k.key.isEmpty())
          faults << u"%1: %2 \"%3\" has no key"_s.arg(QLatin1String(row.name), k.control, k.caption);
        else
          users[k.key] << k.control;
      }
      // A label shown as plain text hides its '&' only when it names a field.
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->window() == window && !key_of(l->text()).isEmpty() && !l->buddy())
          faults << u"%1: %2 shows \"%3\" with its '&'"_s.arg(QLatin1String(row.name), describe(l),
                                                              l->text());
      for (const auto& [key, controls] : users)
        if (controls.size() > 1)
          faults << u"%1: %2 serves %3"_s.arg(QLatin1String(row.name), key.toString(),
                                              controls.join(u", "_s));
      window->hide();
    }
    QVERIFY2(controls > 60, qPrintable(QString::number(controls)));
    QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
  }

  // A label shown as plain text still takes its key to its field, and shows
  // the letter underlined, not the '&'.
  void aPlainTextLabelsKeyLeadsToItsField() {
    InLanguage f(u"English"_s);
    auto* editor = f.app->FParGen2;
    auto* label = editor->findChild<QLabel*>(u"L_DMX_ChannelNum"_s);
    QWidget* field = editor->findChild<QWidget*>(u"E_DMX_ChannelNum"_s);
    QVERIFY(label && field);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->buddy(), field);
    QLabel words(lw::ui::q(lw::without_access_key(lw::ui::s(label->text()))));
    words.setFont(label->font());
    QCOMPARE(label->sizeHint().width(), words.sizeHint().width());
    editor->show();
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->findChild<QWidget*>(u"Btn_OK"_s)->setFocus();
    QKeySequence key = key_of(label->text());
    QVERIFY(!key.isEmpty());
    QTest::keySequence(editor, key);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    editor->hide();
  }
};

QTEST_MAIN(AccessKeysTest)
#include "access_keys_test.moc"
