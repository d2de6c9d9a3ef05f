#pragma once
#include "echo_network.h"
#include "fakes.h"
#include "program_folder.h"
#include "temp_dir.h"
#include "ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

namespace lw::test {

// The program's windows over a fresh folder, with fake message boxes and
// web address handler.
struct UiFixture {
  explicit UiFixture(const std::function<void(const TempDir&)>& prepare = {}) {
    if (prepare) prepare(dir);
    app = std::make_unique<ui::Application>(
        ui::Services{messages, urls, echo, clock, launcher, http, files, wall, log, &pdf,
                     "http://127.0.0.1:9", [this] { return std::make_unique<NetworkEcho>(network); },
                     [this] { return std::make_unique<GatedMaster>(modbus); },
                     [this] { return serial_ports; }},
        dir.path());
  }
  void open_configuration(const std::string& name) { app->conf = made_configuration(app->folders, name); }
  TempDir dir;
  FakeMessages messages;
  FakeUrlOpener urls;
  FakeClock clock;
  ScriptedEcho echo{clock};
  FakeLauncher launcher{clock};
  FakeHttp http;
  FakeFilePicker files;
  FakeWallClock wall;
  FakeAppender log;
  QtPdfRenderer pdf;
  FakeNetwork network;     // what the site window's probes reach
  FakeModbusMaster modbus; // what the line test reaches
  std::vector<std::string> serial_ports{"/dev/ttyUSB0"};
  std::unique_ptr<ui::Application> app;
};

// Runs action on the modal dialog that opens next, once it is shown and
// active: on a busy machine the activation comes a while after the showing,
// and until then a widget given the focus doesn't take it, so keys sent
// to it go nowhere. A dialog that never becomes active gets the action
// after about two seconds all the same.
inline void when_modal_opens(const std::function<void(QWidget*)>& action) {
  constexpr int kPollMs = 10, kActivationPolls = 200;
  auto* poll = new QTimer;
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, action, polls] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (modal->isActiveWindow() || ++*polls > kActivationPolls)) {
      poll->stop();
      poll->deleteLater();
      action(modal);
    }
  });
  poll->start(kPollMs);
}

} // namespace lw::test
