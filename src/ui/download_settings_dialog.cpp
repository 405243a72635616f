/*
 * The dialog fills its fields from the downloads' current settings and writes nothing back until
 * keep() runs on OK; Cancel simply drops the fields. The connection test works on what is typed,
 * not on what is stored, so an address and secret can be tried before they are kept. Two small
 * slots follow the typing: one enables the fields that matter only for aria2, the other shows or
 * hides the clear-text warning.
 */
#include "ui/download_settings_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "aria2/aria2_engine.h"
#include "aria2/aria2_rpc.h"
#include "aria2/rpc_listener.h"

namespace mirevo {
namespace {

QString where_the_secret_is(SecretPlace place) {
  switch (place) {
    case SecretPlace::secret_service:
      return QCoreApplication::translate("DownloadSettings", "密钥保存在桌面的密钥环里。");
    case SecretPlace::preferences_file:
      return QCoreApplication::translate("DownloadSettings",
                                         "桌面没有运行密钥服务：密钥保存在设置文件里，只有你能读。");
    case SecretPlace::environment:
      return QCoreApplication::translate("DownloadSettings",
                                         "本次运行的密钥来自环境变量 MIREVO_ARIA2_SECRET，不会保存。");
  }
  return {};
}

}  // namespace

DownloadSettingsDialog::DownloadSettingsDialog(Aria2Engine& downloads, QWidget* parent)
    : QDialog(parent), downloads_(downloads) {
  setWindowTitle(QCoreApplication::translate("DownloadSettings", "下载设置"));
  setWindowModality(Qt::WindowModal);
  const DownloadSettings& settings = downloads.settings();

  // Radio buttons under one parent exclude each other, so checking one clears the other, and
  // listening to aria2_ alone catches both changes.
  desktop_ = new QRadioButton(QCoreApplication::translate("DownloadSettings", "交给桌面的默认程序"), this);
  aria2_ = new QRadioButton(QCoreApplication::translate("DownloadSettings", "交给 aria2 下载"), this);
  (settings.downloader == Downloader::aria2 ? aria2_ : desktop_)->setChecked(true);
  address_ = new QLineEdit(settings.rpc.toString(), this);
  address_->setPlaceholderText(QString::fromLatin1(default_aria2_rpc));
  address_->setToolTip(
      QCoreApplication::translate("DownloadSettings", "aria2 默认在 6800 端口，Motrix 在 16800 端口"));
  secret_ = new QLineEdit(downloads.secret(), this);
  secret_->setEchoMode(QLineEdit::Password);
  auto* test = new QPushButton(QCoreApplication::translate("DownloadSettings", "测试"), this);
  answer_ = new QLabel(this);
  answer_->setWordWrap(true);
  address_warning_ = new QLabel(QCoreApplication::translate("DownloadSettings",
                                                            "这个地址用不加密的 http 连到另一台主机：密钥和 "
                                                            "Cookie 会以明文经过网络，可以改用 https。"),
                                this);
  address_warning_->setWordWrap(true);
  notify_ = new QCheckBox(QCoreApplication::translate("DownloadSettings", "下载结束时发送桌面通知"), this);
  notify_->setChecked(settings.notify_when_done);
  auto* secret_note = new QLabel(where_the_secret_is(downloads.secret_place()), this);
  secret_note->setWordWrap(true);

  auto* aria2_fields = new QFormLayout;
  aria2_fields->addRow(QCoreApplication::translate("DownloadSettings", "RPC 地址："), address_);
  aria2_fields->addRow(address_warning_);
  aria2_fields->addRow(QCoreApplication::translate("DownloadSettings", "密钥："), secret_);
  aria2_fields->addRow(test);
  aria2_fields->addRow(answer_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QCoreApplication::translate("DownloadSettings", "“立即下载”把地址："), this));
  layout->addWidget(desktop_);
  layout->addWidget(aria2_);
  layout->addLayout(aria2_fields);
  layout->addWidget(secret_note);
  layout->addWidget(notify_);
  // The environment can name aria2's address for this run; the note tells the user where the
  // address comes from.
  if (environment_names_aria2()) {
    layout->addWidget(
        new QLabel(QCoreApplication::translate("DownloadSettings",
                                               "本次运行由环境变量 MIREVO_ARIA2_RPC 指定 aria2 的地址。"),
                   this));
  }
  layout->addWidget(buttons);

  connect(aria2_, &QRadioButton::toggled, this, &DownloadSettingsDialog::enable_aria2_fields);
  connect(address_, &QLineEdit::textChanged, this, &DownloadSettingsDialog::warn_of_clear_text);
  connect(test, &QPushButton::clicked, this, &DownloadSettingsDialog::test_connection);
  connect(buttons, &QDialogButtonBox::accepted, this, &DownloadSettingsDialog::keep);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The fields were filled before the signals were connected, so both states are worked out once
  // by hand here.
  enable_aria2_fields();
  warn_of_clear_text();
}

// Defined here, where Aria2Rpc is a complete type; the header only declares it, and the unique_ptr
// could not delete it there.
DownloadSettingsDialog::~DownloadSettingsDialog() = default;

QString DownloadSettingsDialog::test_answer() const { return answer_->text(); }

QString DownloadSettingsDialog::address_warning() const {
  // isHidden() gives what warn_of_clear_text() last set, even before the dialog is on screen, when
  // isVisible() would still be false.
  return address_warning_->isHidden() ? QString() : address_warning_->text();
}

void DownloadSettingsDialog::warn_of_clear_text() {
  const QUrl address(address_->text().trimmed());
  // Text that is not yet an RPC address, such as one half typed, shows no warning; only a usable
  // address that crosses the network in clear does.
  address_warning_->setHidden(!is_rpc_address(address) || !crosses_network_in_clear(address));
}

void DownloadSettingsDialog::enable_aria2_fields() {
  // Disabled fields keep their contents, and keep() still reads them: switching to the desktop's
  // program does not lose aria2's address, secret or tick.
  for (QWidget* field :
       {static_cast<QWidget*>(address_), static_cast<QWidget*>(secret_), static_cast<QWidget*>(notify_)}) {
    field->setEnabled(aria2_->isChecked());
  }
}

void DownloadSettingsDialog::test_connection() {
  const QUrl address(address_->text().trimmed());
  if (!is_rpc_address(address)) {
    answer_->setText(QCoreApplication::translate("DownloadSettings", "这不是 http 或 https 地址。"));
    return;
  }
  answer_->setText(QCoreApplication::translate("DownloadSettings", "正在询问 aria2……"));
  // The member keeps the client alive after this method returns, since the answer comes later;
  // another click replaces it with a client for the fields as they are then.
  testing_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{address, secret_->text()});
  testing_->get_version([this](const Aria2Answer& answer) {
    if (!answer.ok())
      return answer_->setText(QCoreApplication::translate("DownloadSettings", "%1。").arg(explain(answer)));
    // Each step yields an empty value when the answer has another shape, so a missing version
    // leaves a gap in the text rather than failing.
    const QString version = answer.result.toObject().value(QStringLiteral("version")).toString();
    answer_->setText(QCoreApplication::translate("DownloadSettings", "已连上 aria2 %1。").arg(version));
  });
}

void DownloadSettingsDialog::keep() {
  // Starts from a copy of the current settings, so whatever the dialog does not show passes
  // through unchanged.
  DownloadSettings settings = downloads_.settings();
  settings.downloader = aria2_->isChecked() ? Downloader::aria2 : Downloader::desktop;
  const QUrl address(address_->text().trimmed());
  // Anything that is not an http or https address leaves the previous one in force; the other
  // choices are applied all the same.
  if (is_rpc_address(address)) settings.rpc = address;
  settings.notify_when_done = notify_->isChecked();
  downloads_.apply(settings, secret_->text());
  accept();
}

void open_download_settings(Aria2Engine& downloads, QWidget* window) {
  // The secret may become known only later, and the window may be closed by then; the QPointer
  // turns null in that case and no dialog is made. `downloads` is held by plain reference and must
  // outlive the wait.
  QPointer<QWidget> still_there(window);
  downloads.when_secret_known([&downloads, still_there] {
    if (still_there.isNull()) return;
    auto* dialog = new DownloadSettingsDialog(downloads, still_there);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of running its own event loop, which is why the dialog lives
    // on the heap and deletes itself on closing.
    dialog->open();
  });
}

}  // namespace mirevo
