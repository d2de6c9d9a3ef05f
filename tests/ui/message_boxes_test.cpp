/*
 * Checks that lw::ui::MessageBoxes shows its standard buttons in the current language, gives every
 * kind of box the same title, and returns focus to the window it opened over. NextBox sets a hook
 * before each box opens. The hook records the box's title and its sorted button texts, then clicks
 * the chosen button. StartedInGerman builds a fixture whose temporary folder holds two copied
 * language files and a settings file that names Deutsch. answer must be called before the call
 * that opens the box, because that call blocks in the modal loop until the hook clicks a button.
 */
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/qt_ports.h"
#include "ui_fixture.h"
#include "window_logic/startup.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

namespace stdfs = std::filesystem;
using lw::test::UiFixture;
using namespace Qt::StringLiterals;

namespace {

// What the user sees in the message box that opens next.
struct NextBox {
  QString title;
  QStringList buttons;
  // Reads the box once it shows, then presses `press`.
  void answer(QMessageBox::StandardButton press) {
    // Cleared first, so a modal that is not a QMessageBox leaves both fields empty rather than
    // holding the previous box's values.
    title.clear();
    buttons.clear();
    lw::test::when_modal_opens([this, press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return;
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons())
        buttons << b->text();
      // Sorting makes the comparison independent of the order the platform lays out buttons in:
      // German sorts as "&Ja", "&Nein" and English as "&No", "&Yes".
      buttons.sort();
      box->button(press)->click();
    });
  }
};

// The program started with Deutsch as its stored language.
struct StartedInGerman : UiFixture {
  StartedInGerman()
      : UiFixture([](const lw::test::TempDir& dir) {
          // The folder must exist before the two language files are copied into it.
          stdfs::create_directories(dir.file("LANGUAGE"));
          for (const char* name : {"Deutsch.lng", "English.lng"})
            stdfs::copy_file(stdfs::path(LOOMWORK_SOURCE "/LANGUAGE") / name,
                             stdfs::path(dir.file("LANGUAGE")) / name);
          lw::test::write_file(
              dir.file("Loomwork.xml"),
              "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
        }) {}
  // The catalogue is reloaded for the new name before Change_Language, so the main window
  // re-translates from the new texts.
  void change_language(const std::string& name) {
    app->settings.Language_Name = name;
    lw::load_chosen_language(app->catalogue, app->folders.Language_Dir, app->settings);
    app->FLoomworkeFirmWare->Change_Language();
  }
};

} // namespace

class MessageBoxesTest : public QObject {
  Q_OBJECT
private slots:
  // One MessageBoxes object serves all three boxes, so the button texts must follow the language
  // at each call, not the language it was built in.
  void standardButtonsSpeakTheLanguageOfTheTexts() {
    StartedInGerman f;
    QCOMPARE(f.app->settings.Language_Name, std::string("Deutsch"));
    lw::ui::MessageBoxes boxes;
    NextBox seen;
    seen.answer(QMessageBox::Yes);
    QVERIFY(boxes.confirm("Sprache wechseln?"));
    QCOMPARE(seen.buttons, QStringList({u"&Ja"_s, u"&Nein"_s}));

    f.change_language("English");
    seen.answer(QMessageBox::No);
    QVERIFY(!boxes.confirm("Change the language?"));
    QCOMPARE(seen.buttons, QStringList({u"&No"_s, u"&Yes"_s}));

    // Switching back checks that no English text stays behind after a second change.
    f.change_language("Deutsch");
    seen.answer(QMessageBox::No);
    QVERIFY(!boxes.confirm("Sprache wechseln?"));
    QCOMPARE(seen.buttons, QStringList({u"&Ja"_s, u"&Nein"_s}));
  }

  // Error and warning are answered with Ok; confirm is answered with No.
  void everyKindOfBoxIsTitledWithTheProductCode() {
    StartedInGerman f;
    lw::ui::MessageBoxes boxes;
    NextBox seen;
    seen.answer(QMessageBox::Ok);
    boxes.error("Fehler");
    QCOMPARE(seen.title, u"SW40873"_s);
    seen.answer(QMessageBox::Ok);
    boxes.warning("Warnung");
    QCOMPARE(seen.title, u"SW40873"_s);
    seen.answer(QMessageBox::No);
    boxes.confirm("Frage?");
    QCOMPARE(seen.title, u"SW40873"_s);
  }

  // Whatever the window system did with the activation while a box was up
  // (here it took it away from every window), the window the box was opened
  // over has the focus again once it closes, on the control that had it.
  void theWindowUnderABoxHasTheFocusBackWhenItCloses() {
    UiFixture f;
    auto* dialog = f.app->FNew_Project;
    dialog->show();
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Focus is set on Cancel rather than on the default control, so the last check can tell a
    // restored control from a freshly focused one.
    dialog->Btn_Cancel->setFocus(Qt::TabFocusReason);
    lw::ui::MessageBoxes boxes;
    bool over_the_dialog = false;
    lw::test::when_modal_opens([&](QWidget* box) {
      // The result is stored and checked after the box closes, because a failing QCOMPARE inside
      // the hook would only return from the lambda.
      over_the_dialog = box->parentWidget() == dialog;
      // Imitates the window system taking activation from every window while the box is up.
      QApplication::setActiveWindow(nullptr);
      static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    boxes.error("From Image: the image can't be read");
    QVERIFY(over_the_dialog);
    // QTRY_COMPARE waits, because activation can come back through later events.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->Btn_Cancel));
    dialog->hide();
  }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
