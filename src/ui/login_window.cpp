/*
 * Lays out a fixed-size login dialog at designed pixel positions and centres it over the main
 * window. A click on the button converts both texts, passes them to the handler and closes the
 * dialog.
 */
#include "ui/login_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "ui/fonts.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

// The designed outer size is 277 x 141; the client area is what is left of it
// inside the same frame the main window gets.
constexpr QSize login_client_size(271, 113);

QLineEdit* make_box(QWidget* parent, const char* name, int y) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(51, y, 164, 22);
  return box;
}

void make_label(QWidget* parent, const char* name, int y, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(12, y, 39, 20);
}

}  // namespace

// Dividing by 2.0 keeps the half pixel until the cut: an owner at -200, 500 wide, and a window 277
// wide give -88.5, so -88, where rounding down would give -89.
QPoint centred_over(const QRect& owner, const QSize& outer) {
  const double left = owner.left() + (owner.width() - outer.width()) / 2.0;
  const double top = owner.top() + (owner.height() - outer.height()) / 2.0;
  return {static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top))};
}

// `main_window` must not be null: its frame is measured below.
LoginWindow::LoginWindow(QWidget* main_window, LoginHandler on_login)
    : QDialog(main_window,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      on_login_(std::move(on_login)) {
  setObjectName("login_window");
  setWindowTitle(QCoreApplication::translate("LoginWindow", "账号登入..."));
  setWindowModality(Qt::WindowModal);
  setFixedSize(login_client_size);
  setFont(chinese_font(12));

  make_label(this, "标签5", 18, QCoreApplication::translate("LoginWindow", "邮箱："));
  account_ = make_box(this, "编辑框2", 16);
  make_label(this, "标签6", 62, QCoreApplication::translate("LoginWindow", "密码："));
  password_ = make_box(this, "编辑框3", 61);
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet("lineedit-password-character: 42;");  // "*"
  auto* button = new QPushButton(QCoreApplication::translate("LoginWindow", "登入"), this);
  button->setObjectName("按钮1");
  button->setGeometry(224, 27, 40, 42);
  // Buttons in a dialog are auto-default unless told otherwise, and Enter in a text box would then
  // press this one.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, &LoginWindow::log_in);

  // This dialog has no frame to measure before it is shown, so the main window's frame stands for
  // it.
  const QSize frame_extra = main_window->frameGeometry().size() - main_window->size();
  move(centred_over(main_window->frameGeometry(), login_client_size + frame_extra));
}

// The handler runs before accept(), while the dialog is still open.
void LoginWindow::log_in() {
  on_login_(to_program_text(account_->text()), to_program_text(password_->text()));
  accept();
}

}  // namespace mirevo
