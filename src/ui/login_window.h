#pragma once
// login_window: asks for the account and password of the file-sharing
// service. Only its login button hands them on; the close box hands on nothing.
#include <QDialog>
#include <functional>

#include "core/text.h"

class QLineEdit;

namespace mirevo {

// Outer top-left corner that centres a window of `outer` size over `owner`
// (outer geometry); half pixels are dropped toward zero.
QPoint centred_over(const QRect& owner, const QSize& outer);

class LoginWindow : public QDialog {
 public:
  using LoginHandler = std::function<void(const Text& account, const Text& password)>;
  LoginWindow(QWidget* main_window, LoginHandler on_login);

 private:
  void log_in();

  QLineEdit* account_;
  QLineEdit* password_;
  LoginHandler on_login_;
};

}  // namespace mirevo
