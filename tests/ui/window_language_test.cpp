// The real window in the language the environment names.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

#include "language/interface_language.h"
#include "support/program_locale.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/login_window.h"
#include "ui/status_bar.h"
#include "web/program_text.h"
#include "window_logic/start_arguments.h"

namespace mirevo {
namespace {

// The locale variables as a desktop session sets them, for one test, and the
// window's texts in its language.
class DesktopLocale {
 public:
  // locale_ is initialised before this body runs, so the environment already names the test's
  // locale when the language is read from it.
  explicit DesktopLocale(const char* locale) : locale_(locale) {
    use_interface_language(interface_language_from_environment());
  }
  DesktopLocale(const DesktopLocale&) = delete;
  DesktopLocale& operator=(const DesktopLocale&) = delete;
  // Goes back to Chinese, not to whichever language was in use before.
  ~DesktopLocale() { use_interface_language(InterfaceLanguage::chinese); }

 private:
  testing::ProgramLocale locale_;
};

struct LocaleCase {
  const char* locale;
  const char* decode;
  const char* monitor;
  const char* thunder_tooltip;
  const char* login_title;
  const char* notice;  // of more than one start argument
};

class WindowLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

// The locale is declared before the app, so the language is set when the window is built and stays
// until the window is gone: locals are destroyed in reverse order.
TEST_P(WindowLanguageTest, ControlsAndNoticesSpeakTheDesktopsLanguage) {
  const LocaleCase& expected = GetParam();
  const DesktopLocale locale(expected.locale);
  DesktopApp app;
  const MainWindowControls& c = app.window().controls();
  EXPECT_EQ(c.decode->text(), QString::fromUtf8(expected.decode));
  EXPECT_EQ(c.monitor->text(), QString::fromUtf8(expected.monitor));
  EXPECT_EQ(c.thunder->toolTip(), QString::fromUtf8(expected.thunder_tooltip));

  // Two links are one too many and bring up the notice. The list must hold exactly that one pane,
  // leading space included.
  take_start_arguments(app.session(), {"thunder://a", "thunder://b"});
  EXPECT_EQ(c.status_bar->pane_texts(), QStringList{QString::fromUtf8(expected.notice)});

  app.show();
  app.port().open_login_window([](const std::optional<LoginEntry>&) {});
  const auto* login = app.window().findChild<LoginWindow*>();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->windowTitle(), QString::fromUtf8(expected.login_title));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, WindowLanguageTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", "Decode", "Watch clip", "Address to Thunder link",
                                 "Log in...", " Only one link can be opened: start arguments ignored"},
                      LocaleCase{"zh_CN.UTF-8", "解析", "监视剪切板", "普通地址转迅雷链", "账号登入...",
                                 " 提示：只能打开一个专用链，启动参数已忽略"},
                      LocaleCase{"C.UTF-8", "解析", "监视剪切板", "普通地址转迅雷链", "账号登入...",
                                 " 提示：只能打开一个专用链，启动参数已忽略"}),
    [](const ::testing::TestParamInfo<LocaleCase>& test) {
      // Test names may not hold dots or hyphens, so only the part before the first dot is kept:
      // en_US.UTF-8 becomes en_US. Two locales that differ only after the dot would clash.
      return QString::fromLatin1(test.param.locale).section('.', 0, 0).toStdString();
    });

// Room the text of a control has, after its indicator or margins.
int room_for_text(const QWidget* control) {
  const QStyle* style = control->style();
  // A check box 100 pixels wide with a 16 pixel indicator and 6 pixels of spacing leaves 78 for
  // its text.
  if (control->inherits("QCheckBox"))
    return control->width() - style->pixelMetric(QStyle::PM_IndicatorWidth) -
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  if (control->inherits("QRadioButton"))
    return control->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  return control->contentsRect().width();
}

TEST(EnglishWindowTest, EveryControlsTextFitsItsControl) {
  const DesktopLocale locale("en_US.UTF-8");
  DesktopApp app;
  app.show();
  // The login window is a child of the main window, so findChildren() below, which searches the
  // whole tree, takes in its controls too.
  app.port().open_login_window([](const std::optional<LoginEntry>&) {});
  int controls_with_text = 0;
  for (const QWidget* control : app.window().findChildren<QWidget*>()) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
    if (text.isEmpty() || control->parentWidget() == app.window().controls().status_bar) continue;
    ++controls_with_text;
    EXPECT_LE(control->fontMetrics().horizontalAdvance(text), room_for_text(control))
        << control->objectName().toStdString() << ": " << text.toStdString();
  }
  EXPECT_GE(controls_with_text, 18) << "the main window's and the login window's";
}

// The whole notices of the English translation, numbers filled in.
std::vector<QString> english_notices() {
  QFile file(QStringLiteral(MIREVO_SOURCE_DIR "/translations/mirevo_en.ts"));
  // An ASSERT cannot be used in a function that returns a value. A file that does not open gives
  // an empty list, which the caller's count rejects.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::vector<QString> notices;
  QString context, source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // In a .ts file a context's name comes before its messages and a source before its
    // translation, so both are known when a translation is reached. readElementText() stops at the
    // closing tag of the same name, so the ifs after it do not match.
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"source") source = xml.readElementText();
    // The prefix is four UTF-16 units long, a space and three characters, so size() > 4 leaves out
    // a source that is the bare prefix.
    if (xml.name() == u"translation" && context == u"Notices" &&
        source.startsWith(QString::fromUtf8(" 提示：")) && source.size() > 4) {
      // Each number is measured with two digits: "%1 of %2" would become "10 of 10".
      notices.push_back(xml.readElementText().replace("%1", "10").replace("%2", "10"));
    }
  }
  return notices;
}

TEST(EnglishWindowTest, EveryNoticeFitsTheStatusBarWhole) {
  const DesktopLocale locale("en_US.UTF-8");
  DesktopApp app;
  app.show();
  const std::vector<QString> notices = english_notices();
  EXPECT_GE(notices.size(), 15u);
  for (const QString& notice : notices) {
    app.port().show_notice(to_program_text(notice));
    const auto panes = app.window().controls().status_bar->findChildren<QLabel*>();
    ASSERT_EQ(panes.size(), 1);
    // A notice cut to fit the bar would differ from the whole text here.
    EXPECT_EQ(panes[0]->text(), notice) << "shortened: " << notice.toStdString();
  }
}

}  // namespace
}  // namespace mirevo
