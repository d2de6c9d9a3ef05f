#pragma once
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

namespace lw::test {

// A monitor as the offscreen platform shows it: its size in device pixels
// and the scale the system gives it, as a 1.5x or 2x display setting does.
struct OffscreenScreen {
  int width;
  int height;
  double scale;
};

constexpr int kBaseDpi = 96;

// Runs the Qt Test object T on the offscreen platform with these screens
// side by side, left to right, the first one primary. The platform takes
// them from a file; a `-platform` given on the command line (as under Wine)
// is overridden, the last one counting.
template <class T> int run_on_screens(int argc, char** argv, const std::vector<OffscreenScreen>& screens) {
  QTemporaryDir dir;
  QJsonArray list;
  int left = 0;
  for (const OffscreenScreen& s : screens) {
    list.append(QJsonObject{
        {QStringLiteral("name"), QStringLiteral("%1x%2@%3").arg(s.width).arg(s.height).arg(s.scale)},
        {QStringLiteral("x"), left},
        {QStringLiteral("y"), 0},
        {QStringLiteral("width"), s.width},
        {QStringLiteral("height"), s.height},
        {QStringLiteral("logicalDpi"), kBaseDpi * s.scale},
        {QStringLiteral("logicalBaseDpi"), kBaseDpi}});
    left += s.width;
  }
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
      file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson()) < 0)
    return 2;
  file.close();
  QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
  std::vector<char*> args(argv, argv + argc);
  char option[] = "-platform";
  args.push_back(option);
  args.push_back(platform.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  QApplication app(count, args.data());
  QTEST_SET_MAIN_SOURCE_PATH
  T test;
  return QTest::qExec(&test, count, args.data());
}

} // namespace lw::test
