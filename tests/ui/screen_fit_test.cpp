// Every window on the screens of common laptops at the display scales their
// owners choose: its frame inside the screen's free area and the buttons
// that close it in sight, however small the screen.
#include "offscreen_screens.h"
#include "ui/about_window.h"
#include "ui/boot_dialog.h"
#include "ui/dmx_editor.h"
#include "ui/duplicate_conf_dialog.h"
#include "ui/line_test_window.h"
#include "ui/main_window.h"
#include "ui/new_project_dialog.h"
#include "ui/open_conf_dialog.h"
#include "ui/par_gen_editor.h"
#include "ui/sheet_conf_dialog.h"
#include "ui/site_window.h"
#include "ui/soft_options_dialog.h"
#include "ui_fixture.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <functional>

using lw::test::UiFixture;
using lw::ui::Application;
using namespace Qt::StringLiterals;

namespace {

// 1366x768 and 1920x1080 at 1.5x and 2x, in this order on the desktop.
const std::vector<lw::test::OffscreenScreen> kScreens = {
    {1366, 768, 1.5}, {1366, 768, 2.0}, {1920, 1080, 1.5}, {1920, 1080, 2.0}};

// One window a row: how to reach it and the buttons that must stay in sight.
struct WindowRow {
  const char* name;
  std::function<QWidget*(Application&)> window;
  QStringList buttons;
};

const std::vector<WindowRow>& window_rows() {
  static const std::vector<WindowRow> rows = {
      {"New project",
       [](Application& a) { return a.FNew_Project; },
       {u"Btn_FromImage"_s, u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"Open configuration",
       [](Application& a) { return a.FOpenConf; },
       {u"Btn_Duplicate"_s, u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"Duplicate configuration",
       [](Application& a) { return a.FDuplicateConf; },
       {u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"From a sheet", [](Application& a) { return a.FSheetConf; }, {u"Btn_Create"_s, u"Btn_Cancel"_s}},
      {"About", [](Application& a) { return a.FAbout; }, {}},
      {"Options", [](Application& a) { return a.FSoftOptions; }, {u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"DMX defaults", [](Application& a) { return a.FDMXDefVal; }, {u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"Update device", [](Application& a) { return a.FBoot; }, {u"Btn_Cancel"_s, u"Btn_Update"_s}},
      {"Set communication", [](Application& a) { return a.FParGen2; }, {u"Btn_OK"_s, u"Btn_Cancel"_s}},
      {"Site",
       [](Application& a) { return a.FSite; },
       {u"Btn_Report"_s, u"Btn_Open"_s, u"Btn_Close"_s, u"Btn_UpdateSelected"_s, u"Btn_Stop"_s}},
      {"Test Line",
       [](Application& a) { return a.FLineTest; },
       {u"Btn_Read"_s, u"Btn_Write"_s, u"Btn_Find"_s, u"Btn_Cancel"_s, u"Btn_Close"_s}},
  };
  return rows;
}

QString text(QRect r) { return u"(%1,%2 %3x%4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QString screen_name(QScreen* screen) {
  const auto& s = kScreens.at(static_cast<std::size_t>(QGuiApplication::screens().indexOf(screen)));
  return u"%1x%2 at %3x"_s.arg(s.width).arg(s.height).arg(s.scale);
}

// The first ancestor, up to the window, that cuts off part of `widget`.
const QWidget* clipping_ancestor(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
    if (!w->rect().contains(QRect(widget->mapTo(w, QPoint(0, 0)), widget->size()))) return w;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// What is wrong with `window` as it stands on `screen`, one line a fault.
QStringList faults(const WindowRow& row, QWidget* window, QScreen* screen) {
  QStringList out;
  const QString at = u"%1 on %2: "_s.arg(QString::fromUtf8(row.name), screen_name(screen));
  const QRect free = screen->availableGeometry();
  if (!free.contains(window->frameGeometry()))
    out << at + u"frame %1 outside %2"_s.arg(text(window->frameGeometry()), text(free));
  for (const QString& name : row.buttons) {
    auto* button = window->findChild<QPushButton*>(name);
    if (!button || !button->isVisibleTo(window)) {
      out << at + name + u" missing"_s;
      continue;
    }
    QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (!free.contains(global)) out << at + u"%1 at %2 outside %3"_s.arg(name, text(global), text(free));
    if (const QWidget* clip = clipping_ancestor(button))
      out << at + u"%1 cut off by %2"_s.arg(name, clip->objectName());
  }
  // A body too large for the window scrolls rather than squeezes.
  if (auto* body = window->findChild<QScrollArea*>(u"P_Body"_s)) {
    QSize least = body->widget()->minimumSizeHint();
    QSize has = body->widget()->size();
    if (has.width() < least.width() || has.height() < least.height())
      out << at + u"body squeezed to %1x%2 under its least %3x%4"_s.arg(has.width())
                      .arg(has.height())
                      .arg(least.width())
                      .arg(least.height());
  }
  return out;
}

// The main window, parent of every dialog, moved onto `screen`. The system
// tells a window shown on the desktop which screen it went to; a window this
// test never shows is told here.
void move_main_window(Application& app, QScreen* screen) {
  QWidget* main = app.FLoomworkeFirmWare.get();
  if (QWindow* handle = main->windowHandle()) handle->setScreen(screen);
  main->move(screen->availableGeometry().topLeft() + QPoint(8, 40));
}

} // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT
private slots:
  void theScreensAreTheLaptops() {
    QCOMPARE(QGuiApplication::screens().size(), qsizetype(kScreens.size()));
    QCOMPARE(QGuiApplication::screens()[1]->size(), QSize(683, 384));
    QCOMPARE(QGuiApplication::screens()[2]->size(), QSize(1280, 720));
  }

  // The table lists every window the program has but its main window.
  void everyWindowHasARow() {
    UiFixture f;
    QSet<QWidget*> listed;
    for (const WindowRow& row : window_rows())
      listed << row.window(*f.app);
    for (const Application::Window& w : f.app->windows())
      if (w.widget != f.app->FLoomworkeFirmWare.get())
        QVERIFY2(listed.contains(w.widget), qPrintable(w.widget->objectName()));
  }

  void everyWindowFitsTheScreenItOpensOn_data() {
    QTest::addColumn<int>("screen");
    for (int i = 0; i < static_cast<int>(kScreens.size()); ++i)
      QTest::newRow(qPrintable(screen_name(QGuiApplication::screens()[i]))) << i;
  }

  void everyWindowFitsTheScreenItOpensOn() {
    QFETCH(int, screen);
    QScreen* on = QGuiApplication::screens()[screen];
    UiFixture f;
    f.open_configuration("Line 3");
    move_main_window(*f.app, on);
    QStringList all;
    for (const WindowRow& row : window_rows()) {
      QWidget* window = row.window(*f.app);
      window->show();
      QCoreApplication::processEvents();
      QCOMPARE(window->screen(), on);
      all << faults(row, window, on);
      window->hide();
    }
    QVERIFY2(all.isEmpty(), qPrintable(u"\n"_s + all.join(u'\n')));
  }

  // A dialog bounded on a small screen may grow again on one with room: its
  // own limits come back.
  void aDialogGetsItsLimitsBackOnALargerScreen() {
    UiFixture f;
    f.open_configuration("Line 3");
    auto* editor = f.app->FParGen2;
    auto show_on = [&](int screen) {
      editor->hide();
      move_main_window(*f.app, QGuiApplication::screens()[screen]);
      editor->show();
      QCoreApplication::processEvents();
    };
    show_on(2);
    const QSize least = editor->minimumSize(), most = editor->maximumSize();
    show_on(1);
    QVERIFY2(editor->maximumHeight() < QGuiApplication::screens()[1]->size().height(),
             qPrintable(QString::number(editor->maximumHeight())));
    show_on(2);
    QCOMPARE(editor->minimumSize(), least);
    QCOMPARE(editor->maximumSize(), most);
    editor->hide();
  }
};

int main(int argc, char** argv) { return lw::test::run_on_screens<ScreenFitTest>(argc, argv, kScreens); }
#include "screen_fit_test.moc"
