#pragma once
// The settings of "立即下载": the desktop's program or aria2, aria2's RPC
// address and secret, a button that asks aria2 for its version and says
// plainly what went wrong, and whether the desktop is told when a download ends. An address that sends the
// secret and the cookies over the network unencrypted is the user's choice, with a warning. Opens
// window-modal; its answer goes straight to the downloads when the user presses OK.
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace mirevo {

class Aria2Engine;
class Aria2Rpc;

class DownloadSettingsDialog : public QDialog {
 public:
  DownloadSettingsDialog(Aria2Engine& downloads, QWidget* parent);
  ~DownloadSettingsDialog() override;

  // For tests: the test's answer as the user would read it.
  QString test_answer() const;
  // For tests: the warning under the address, empty while none is shown.
  QString address_warning() const;

 private:
  void test_connection();
  void keep();
  void enable_aria2_fields();
  void warn_of_clear_text();

  Aria2Engine& downloads_;
  QRadioButton* desktop_ = nullptr;
  QRadioButton* aria2_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* secret_ = nullptr;
  QCheckBox* notify_ = nullptr;
  QLabel* answer_ = nullptr;
  QLabel* address_warning_ = nullptr;
  std::unique_ptr<Aria2Rpc> testing_;
};

// Opens the dialog over the window; it deletes itself when closed.
void open_download_settings(Aria2Engine& downloads, QWidget* window);

}  // namespace mirevo
