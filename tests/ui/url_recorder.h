#pragma once
// Stands in for the desktop's handlers of some URL schemes: QDesktopServices
// hands it what the program opens instead of starting another program.
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace mirevo::testing {

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  explicit UrlRecorder(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "record");
  }
  ~UrlRecorder() override {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  }

  QStringList opened;

 public slots:
  void record(const QUrl& url) { opened << url.toString(); }

 private:
  QStringList schemes_;
};

}  // namespace mirevo::testing
