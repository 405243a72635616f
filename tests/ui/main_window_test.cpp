// The real main window on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextOption>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "core/charset.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"
#include "support/wait_until.h"
#include "ui/balloon_hint.h"
#include "ui/desktop_app.h"
#include "ui/status_bar.h"
#include "web/program_text.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/download_now.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

using testing::wait_until;

// The capital T is deliberate: the scheme is recognised whatever its case, and the input box must
// show the link just as it was copied.
const QString thunder_link = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
// What the link above decodes to, as bytes in the program's code page; being plain ASCII it reads
// the same in UTF-8.
const Text address = "http://example/a.zip";

// The length is passed along because a string_view need not end in a zero byte.
QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the whole program for each test but leaves the window hidden, so a test can prepare the
// clipboard or the state before the first activation.
class MainWindowTest : public ::testing::Test {
 protected:
  // The clipboard is shared by the whole process, so a text left by an earlier test would be
  // decoded at this one's first activation.
  MainWindowTest() { QGuiApplication::clipboard()->clear(); }

  template <typename Widget = QWidget>
  Widget* child(std::string_view name) {
    // Null when no control has both this name and this type.
    return app.window().findChild<Widget*>(from_utf8(name));
  }
  const MainWindowControls& controls() { return app.window().controls(); }
  // Activation makes the program look at the clipboard. A test that wants a link picked up sets
  // the clipboard before this call; the others start from the cleared one, and nothing is decoded.
  void show_and_settle() {
    app.show();
    ASSERT_TRUE(wait_until([&] { return app.window().isActiveWindow(); }));
    // What the activation posted (an answer of the watcher's decode) runs too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  DesktopApp app;
};

// Tells kinds apart where the class alone does not: a super button is a push button with a
// property set, and a transparent label is a label with a translucent background. The frame test
// is loose, because labels and edit boxes inherit QFrame too. With no default branch, compilers
// can warn when a new kind is not handled.
bool is_kind(const QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::status_bar:
      return dynamic_cast<const StatusBar*>(widget) != nullptr;
    case ControlKind::radio_button:
      return widget->inherits("QRadioButton");
    case ControlKind::transparent_label:
      return widget->inherits("QLabel") && widget->testAttribute(Qt::WA_TranslucentBackground);
    case ControlKind::label:
      return widget->inherits("QLabel");
    case ControlKind::button:
      return widget->inherits("QPushButton") && !widget->property("superButton").toBool();
    case ControlKind::super_button:
      return widget->inherits("QPushButton") && widget->property("superButton").toBool();
    case ControlKind::check_box:
      return widget->inherits("QCheckBox");
    case ControlKind::edit_box:
      return widget->inherits("QPlainTextEdit");
    case ControlKind::balloon_hint:
      return dynamic_cast<const BalloonHint*>(widget) != nullptr;
    case ControlKind::frame:
      return widget->inherits("QFrame");
  }
  return false;
}

// The first cast covers push buttons, radio buttons and check boxes alike. Status bar, balloon and
// frame have no text of their own here and give an empty one, which is what the table expects for
// them.
QString text_of(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) return box->toPlainText();
  return {};
}

// The window as its users know it, written down here and not taken from the
// table the window is built from: each control's name, kind, parent, place
// (relative to its parent), text, tooltip and initial tick, in the order the
// window creates them.
struct ExpectedControl {
  const char* name;
  ControlKind kind;
  // Whether the parent is the frame or the window itself; the place is counted from that parent's
  // corner.
  bool in_frame;
  // Left, top, width and height. Empty for the balloon, whose place is not compared.
  QRect place;
  const char* text;
  const char* tooltip;
  // Compared for push buttons as well, which must not be checked.
  bool ticked;
};

// clang-format off
const ExpectedControl expected_controls[] = {
    {"状态条1", ControlKind::status_bar, false, {0, 296, 491, 20}, "", "", false},
    {"单选框_联通", ControlKind::radio_button, true, {71, 123, 44, 18}, "联通", "", false},
    {"单选框_电信", ControlKind::radio_button, true, {127, 123, 44, 18}, "电信", "", true},
    {"单选框_备份", ControlKind::radio_button, true, {184, 123, 44, 18}, "备份", "", false},
    {"透明标签1", ControlKind::transparent_label, false, {371, 36, 111, 13}, "2011.12.29 By:Qen", "", false},
    {"按钮_解析", ControlKind::button, true, {259, 5, 47, 20}, "解析", "", false},
    {"选择框_前端显示", ControlKind::check_box, true, {320, 8, 68, 14}, "前端显示", "", false},
    {"选择框_监视剪切板", ControlKind::check_box, true, {397, 8, 80, 14}, "监视剪切板", "", true},
    {"按钮_立即下载", ControlKind::button, true, {239, 122, 61, 20}, "立即下载", "", false},
    {"选择框_自动拷贝到剪切板", ControlKind::check_box, true, {312, 126, 164, 14}, "解析结果自动复制到剪切板", "", true},
    {"标签_专用链", ControlKind::label, true, {7, 6, 43, 14}, "专用链:", "", false},
    {"超级按钮_迅雷", ControlKind::super_button, true, {53, 4, 34, 20}, "迅雷", "普通地址转迅雷链", false},
    {"超级按钮_快车", ControlKind::super_button, true, {88, 4, 34, 20}, "快车", "普通地址转快车链", false},
    {"超级按钮_旋风", ControlKind::super_button, true, {124, 4, 34, 20}, "旋风", "普通地址转旋风链", false},
    {"超级按钮_rayfile", ControlKind::super_button, true, {160, 4, 49, 20}, "RayFile", "普通地址转RayFile链", false},
    {"超级按钮_设置", ControlKind::super_button, true, {214, 4, 34, 20}, "设置", "立即下载交给谁：桌面的默认程序或 aria2", false},
    {"超级按钮_历史", ControlKind::super_button, false, {332, 31, 34, 20}, "历史", "解码与交出过的地址：搜索、复制、再次下载", false},
    {"编辑框_待转换", ControlKind::edit_box, true, {3, 28, 480, 92}, "", "", false},
    {"标签_真实地址", ControlKind::label, true, {6, 125, 56, 14}, "真实地址:", "", false},
    {"编辑框_转换后", ControlKind::edit_box, true, {3, 145, 480, 92}, "", "", false},
    {"气球提示框1", ControlKind::balloon_hint, false, {}, "", "", false},
    {"外形框1", ControlKind::frame, false, {2, 53, 486, 240}, "", "", false},
};
// clang-format on

TEST_F(MainWindowTest, EveryControlHasItsNameKindParentPlaceTextAndInitialState) {
  QWidget* frame = child("外形框1");
  ASSERT_NE(frame, nullptr);
  for (const ExpectedControl& expected : expected_controls) {
    SCOPED_TRACE(expected.name);
    QWidget* widget = child(expected.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(is_kind(widget, expected.kind));
    EXPECT_EQ(widget->parentWidget(), expected.in_frame ? frame : &app.window());
    EXPECT_EQ(text_of(widget), QString::fromUtf8(expected.text));
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(expected.tooltip));
    // The balloon stays hidden and has no fixed place until it is shown, so the checks of place
    // and state do not apply to it.
    if (expected.kind == ControlKind::balloon_hint) {
      EXPECT_FALSE(widget->isVisible());
      continue;
    }
    EXPECT_EQ(widget->geometry(), expected.place);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(button->isChecked(), expected.ticked);
    }
  }
  EXPECT_TRUE(controls().status_bar->pane_texts().isEmpty());
  EXPECT_FALSE(app.state().login_in_progress);
}

// Qt lists children in the order they were made. Comparing the full lists of names therefore
// catches a wrong order, a missing control and an extra one alike.
TEST_F(MainWindowTest, ControlsAreCreatedInTheirOrderAndNoOthers) {
  QStringList in_frame;
  QStringList in_window;
  for (const ExpectedControl& expected : expected_controls)
    (expected.in_frame ? in_frame : in_window) << QString::fromUtf8(expected.name);
  auto widget_names = [](const QObject* parent) {
    QStringList names;
    // Objects that are not widgets are left out, as they are no controls.
    for (const QObject* object : parent->children())
      if (object->isWidgetType()) names << object->objectName();
    return names;
  };
  EXPECT_EQ(widget_names(child("外形框1")), in_frame);
  EXPECT_EQ(widget_names(&app.window()), in_window);
}

// Written out here rather than read from the table that builds the window, so
// that a wrong number there fails. Places are in the window's client area: the
// frame's children sit 2 right and 53 down of their own coordinates.
TEST_F(MainWindowTest, ControlsSitWhereTheWindowLayoutPutsThem) {
  const struct {
    std::string_view name;
    QRect in_window;
  } cases[] = {
      {"状态条1", QRect(0, 296, 491, 20)},           {"透明标签1", QRect(371, 36, 111, 13)},
      {"外形框1", QRect(2, 53, 486, 240)},           {"超级按钮_迅雷", QRect(55, 57, 34, 20)},
      {"超级按钮_rayfile", QRect(162, 57, 49, 20)},  {"按钮_解析", QRect(261, 58, 47, 20)},
      {"选择框_监视剪切板", QRect(399, 61, 80, 14)}, {"编辑框_待转换", QRect(5, 81, 480, 92)},
      {"单选框_联通", QRect(73, 176, 44, 18)},       {"单选框_备份", QRect(186, 176, 44, 18)},
      {"按钮_立即下载", QRect(241, 175, 61, 20)},    {"选择框_自动拷贝到剪切板", QRect(314, 179, 164, 14)},
      {"编辑框_转换后", QRect(5, 198, 480, 92)},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(std::string(expected.name));
    const QWidget* widget = child(expected.name);
    ASSERT_NE(widget, nullptr);
    // Adds up the offsets of the parents. The first super button lies at (53, 4) in the frame and
    // the frame at (2, 53), which gives (55, 57) in the window.
    const QRect in_window(widget->mapTo(&app.window(), QPoint(0, 0)), widget->size());
    EXPECT_EQ(in_window, expected.in_window);
  }
}

TEST_F(MainWindowTest, WindowIsFixedTitledAndPlacedUpAndLeftOfCentre) {
  MainWindow& window = app.window();
  EXPECT_EQ(window.windowTitle(), "Mirevo 1.3");
  // Equal smallest and largest sizes are what keep the user from resizing the window.
  EXPECT_EQ(window.minimumSize(), QSize(491, 316));
  EXPECT_EQ(window.maximumSize(), QSize(491, 316));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(window.windowIcon().isNull());
  const QRect area = window.screen()->availableGeometry();
  // Whole-number halves: 245 and 158. In an area of 800 by 800 at the origin the centre is (399,
  // 399), so the centred corner is (154, 241) and the expected one (94, 141).
  const QPoint centred = area.center() - QPoint(491 / 2, 316 / 2);
  EXPECT_EQ(window.pos(), centred - QPoint(60, 100));
  // Before anything has been fetched, the recognised prefixes are those that belong to the default
  // web root.
  EXPECT_EQ(app.state().scheme_prefixes, recognised_prefixes(default_web_root));
}

TEST_F(MainWindowTest, EditBoxesUseAChineseFontOf14Pixels) {
  for (const QPlainTextEdit* box : {controls().input, controls().result}) {
    EXPECT_EQ(box->font().pixelSize(), 14);
    // QFontInfo names the font really in use after any substitution, whereas the widget's own font
    // only repeats what was asked for.
    const QString family = QFontInfo(box->font()).family();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Addresses have no spaces to break at, so a line may be broken at any character.
    EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  }
}

// Every label of the window, made over a parent whose font is the given one.
std::vector<const QLabel*> labels_made_in(const QFont& font, QWidget& parent) {
  // The font is set before the controls are made, so that they are created under it and a label
  // that fits its text to its box measures with the right one.
  parent.setFont(font);
  create_main_window_controls(&parent);
  std::vector<const QLabel*> labels;
  for (const QLabel* label : parent.findChildren<QLabel*>()) {
    // Labels without text have nothing that could be cut off.
    if (!label->text().isEmpty()) labels.push_back(label);
  }
  return labels;
}

// The two Chinese families the package's recommended font brings; the
// monospaced one sets Latin text wide enough that "2011.12.29 By:Qen" needs
// more than its 111-pixel box at 12 pixels.
class LabelFontTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LabelFontTest, EveryLabelShowsItsWholeText) {
  // A font that is missing would be silently replaced, and the test would then measure another
  // one.
  if (!QFontDatabase::families().contains(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
  QFont font(GetParam());
  font.setPixelSize(12);
  QWidget parent;
  const auto labels = labels_made_in(font, parent);
  // Guards against a loop over nothing: the window has three labels with a text of their own, the
  // two in the frame and the date label.
  ASSERT_GE(labels.size(), 3u);
  for (const QLabel* label : labels) {
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString() << " in " << GetParam();
    // Fitting by a smaller font has a limit: a text may shrink from 12 pixels, but not below 10.
    EXPECT_GE(QFontInfo(label->font()).pixelSize(), 10) << label->text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(ChineseFonts, LabelFontTest,
                         ::testing::Values("WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"));

TEST_F(MainWindowTest, TheDateLabelShowsWholeInItsPlace) {
  const QLabel* label = child<QLabel>("透明标签1");
  EXPECT_EQ(label->geometry(), QRect(371, 36, 111, 13));
  EXPECT_EQ(label->text(), "2011.12.29 By:Qen");
  // Measured with the font the running program picks, where the test above forces a family on the
  // labels.
  EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
}

TEST_F(MainWindowTest, ActivationDecodesTheLinkOnTheClipboard) {
  // The words before the link check that it is found inside a longer text; only the link itself
  // may reach the input box.
  QGuiApplication::clipboard()->setText("copied: " + thunder_link);
  show_and_settle();
  // The decode's answer is posted and not there at once, so the result is waited for.
  ASSERT_TRUE(wait_until([&] { return app.port().result_text() == address; }));
  EXPECT_EQ(controls().input->toPlainText(), thunder_link);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), address);
  // The program's own copy is noted as seen, which keeps the next check from taking the result as
  // a new text.
  EXPECT_EQ(app.state().last_seen_text, address);
}

TEST_F(MainWindowTest, ALoginInProgressStopsTheWatcherOnActivation) {
  // Set before the window is shown, because it is the activation that would start the decode.
  app.state().login_in_progress = true;
  QGuiApplication::clipboard()->setText(thunder_link);
  show_and_settle();
  EXPECT_TRUE(controls().input->toPlainText().isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), thunder_link);
}

TEST_F(MainWindowTest, RightButtonOnDecodeClearsOnlyTheInputBox) {
  show_and_settle();
  // A scheme is set so that the last check can tell whether the click touched it.
  app.state().current_scheme = thunder_entry;
  controls().input->setPlainText(thunder_link);
  // A decode of the link above would replace this text, so its survival shows that only the box
  // was cleared.
  controls().result->setPlainText(QStringLiteral("kept"));
  QTest::mouseClick(controls().decode, Qt::RightButton);
  EXPECT_EQ(app.port().input_text(), "");
  EXPECT_EQ(app.port().result_text(), "kept") << "the decode did not run";
  EXPECT_EQ(app.state().current_scheme, thunder_entry);
}

TEST_F(MainWindowTest, RightButtonOnDownloadClearsOnlyTheResultBox) {
  show_and_settle();
  controls().input->setPlainText(QStringLiteral("kept"));
  // An address the download handler refuses with a notice; an empty status bar afterwards shows
  // that the handler was never called.
  controls().result->setPlainText(QStringLiteral("file:///nothing"));
  QTest::mouseClick(controls().download, Qt::RightButton);
  EXPECT_EQ(app.port().result_text(), "");
  EXPECT_EQ(app.port().input_text(), "kept");
  EXPECT_TRUE(controls().status_bar->pane_texts().isEmpty()) << "the download handler did not run";
}

TEST_F(MainWindowTest, DecodeButtonDecodesTheInput) {
  show_and_settle();
  // With the watcher off, the result can only come from the button.
  controls().monitor->setChecked(false);
  controls().input->setPlainText(QStringLiteral("see ") + thunder_link);
  QTest::mouseClick(controls().decode, Qt::LeftButton);
  EXPECT_EQ(app.port().result_text(), address);
}

TEST_F(MainWindowTest, RadioButtonsShowTheirSlotsByteForByte) {
  show_and_settle();
  app.state().share_mirrors.telecom = "http://telecom/\xD6\xD0";
  // These bytes have no Unicode form to come back from, so a result read from the box's text would
  // differ. Equality shows that the original bytes are kept beside what is displayed.
  app.state().share_mirrors.unicom = "http://unicom/\x81\x20";  // not valid code page 936
  // An empty slot has to empty the result box and not leave the previous address standing.
  app.state().share_mirrors.backup = "";
  QGuiApplication::clipboard()->setText("untouched");
  QTest::mouseClick(controls().unicom, Qt::LeftButton);
  EXPECT_EQ(result_of(app.session()), app.state().share_mirrors.unicom);
  QTest::mouseClick(controls().backup, Qt::LeftButton);
  EXPECT_EQ(result_of(app.session()), "");
  // Clicked last because it is ticked at the start: only after another choice does the click
  // change the selection.
  QTest::mouseClick(controls().telecom, Qt::LeftButton);
  EXPECT_EQ(result_of(app.session()), app.state().share_mirrors.telecom);
  EXPECT_TRUE(controls().telecom->isChecked());
  EXPECT_FALSE(controls().unicom->isChecked());
  // Automatic copying is ticked by default, yet showing a slot must leave the clipboard alone.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}

TEST_F(MainWindowTest, AlwaysOnTopFollowsTheCheckBox) {
  show_and_settle();
  QTest::mouseClick(controls().on_top, Qt::LeftButton);
  // The flag is read from the native window, as the widget's own flags would not show that the
  // change had reached it.
  EXPECT_TRUE(app.window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  QTest::mouseClick(controls().on_top, Qt::LeftButton);
  EXPECT_FALSE(app.window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, PlainAddressShowsTheBalloonBelowTheWindowCorner) {
  show_and_settle();
  // With the watcher off, only the click can bring up the balloon.
  controls().monitor->setChecked(false);
  controls().input->setPlainText(to_qstring(address));
  QTest::mouseClick(controls().decode, Qt::LeftButton);
  BalloonHint* balloon = controls().balloon;
  ASSERT_TRUE(balloon->isVisible());
  // The tip is placed from the corner of the frame, not of the client area, so it holds with a
  // title bar too.
  EXPECT_EQ(balloon->stem_tip(), app.window().frameGeometry().topLeft() + QPoint(133, 116));
  EXPECT_EQ(balloon->text(), QStringLiteral(u"选择相应按钮转化为专用链"));
}

// Outside the bubble nothing may show: a mask cuts it away, or on a composited
// desktop (where a mask does not shape the window) the pixels stay transparent.
TEST(BalloonHintTest, OnlyTheBubbleShows) {
  for (const bool translucent : {false, true}) {
    BalloonHint balloon(nullptr, translucent);
    balloon.show_at({200, 200}, QStringLiteral(u"选择相应按钮转化为专用链"));
    const QImage image = balloon.grab().toImage();
    // The grabbed picture has its origin at the widget's corner, so mask and picture can be asked
    // about the same point.
    const QPoint outside(balloon.width() - 2, 1);  // right of the stem, above the bubble
    const QPoint inside(balloon.width() / 2, balloon.height() / 2);
    SCOPED_TRACE(translucent ? "translucent" : "masked");
    EXPECT_EQ(balloon.testAttribute(Qt::WA_TranslucentBackground), translucent);
    if (translucent) {
      // With a translucent background there must be no mask at all: transparency alone has to hide
      // the corner.
      EXPECT_TRUE(balloon.mask().isEmpty());
      EXPECT_EQ(qAlpha(image.pixel(outside)), 0);
    } else {
      EXPECT_FALSE(balloon.mask().contains(outside));
      EXPECT_TRUE(balloon.mask().contains(inside));
    }
    // Holds in both modes: the bubble itself is fully opaque.
    EXPECT_EQ(qAlpha(image.pixel(inside)), 255);
  }
}

TEST_F(MainWindowTest, DownloadRefusesAnAddressThatIsNoDownload) {
  show_and_settle();
  controls().result->setPlainText(QStringLiteral("file:///etc/passwd"));
  QTest::mouseClick(controls().download, Qt::LeftButton);
  const QStringList panes = controls().status_bar->pane_texts();
  // The refusal replaces whatever the bar showed and takes exactly one pane.
  ASSERT_EQ(panes.size(), 1);
  EXPECT_TRUE(panes[0].startsWith(QStringLiteral(u" 提示："))) << panes[0].toStdString();
}

TEST_F(MainWindowTest, SeveralLinksOnTheClipboardGiveOneAddressPerLine) {
  // One link for each of three schemes, with other words between them. The last one's Korean name
  // has no code in page 936, so its bytes are made as GB18030, which covers all of Unicode.
  const QString pasted = QStringLiteral(u"第1集 ") + thunder_link +
                         QStringLiteral(u"\n第2集 qqdl://aHR0cDovL3guY24vZGwv6Z2S6KGjLm1wNA==\n第3集 ") +
                         to_qstring(build_flashget_link(gb18030_from_utf8("http://x.kr/드라마.mp4")));
  QGuiApplication::clipboard()->setText(pasted);
  show_and_settle();
  const QString expected =
      QStringLiteral(u"http://example/a.zip\nhttp://x.cn/dl/青衣.mp4\nhttp://x.kr/드라마.mp4");
  ASSERT_TRUE(wait_until([&] { return controls().result->toPlainText() == expected; }))
      << controls().result->toPlainText().toStdString();
  // The words between the links are dropped and the three links are put on lines of their own,
  // which makes two line breaks.
  EXPECT_EQ(controls().input->toPlainText().count(QLatin1Char('\n')), 2);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << "auto-copy takes them all";
}

// Each pane's label as shown: its text must fit, and a shortened one carries
// the whole text as its tooltip.
struct ShownPane {
  // The text as displayed, which may be a shortened form of what was asked for.
  QString text;
  QString tooltip;
  // Whether the displayed text is no wider than the room inside its label.
  bool fits;
};
std::vector<ShownPane> shown_panes(const StatusBar& bar) {
  std::vector<ShownPane> panes;
  // The labels come in the order they were made, which the tests take as the order of the panes
  // from left to right.
  for (const QLabel* label : bar.findChildren<QLabel*>()) {
    // Labels of panes not in use are hidden and skipped. Asking relative to the bar keeps the
    // answer independent of whether the window itself is visible.
    if (!label->isVisibleTo(&bar)) continue;
    // A label's margin lies inside its contents and is taken off at both sides.
    const int room = label->contentsRect().width() - 2 * label->margin();
    panes.push_back(
        {label->text(), label->toolTip(), label->fontMetrics().horizontalAdvance(label->text()) <= room});
  }
  return panes;
}

TEST_F(MainWindowTest, ANoticeTooLongForItsPaneIsShortenedAndWholeInItsTooltip) {
  show_and_settle();
  // 64 characters for a pane of 190 pixels leave less than 3 pixels for each, so the text cannot
  // fit in any readable font.
  const QString file_name = QString::fromUtf8("文件名：") + QString(60, QChar(0x6587));
  app.port().show_status({{to_program_text(file_name), 190}, {"size", 120}});
  const std::vector<ShownPane> panes = shown_panes(*controls().status_bar);
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_TRUE(panes[0].fits);
  // U+2026 is the ellipsis that marks a shortened text.
  EXPECT_TRUE(panes[0].text.endsWith(QChar(0x2026))) << panes[0].text.toStdString();
  EXPECT_EQ(panes[0].tooltip, file_name);
  EXPECT_EQ(panes[1].text, "size");
  // A text that fits gets no tooltip, as it would only repeat what is already shown.
  EXPECT_EQ(panes[1].tooltip, "");
  // The bar still reports the full text: shortening changes the display and not what the pane
  // holds.
  EXPECT_EQ(controls().status_bar->pane_texts(), (QStringList{file_name, "size"}));
}

TEST_F(MainWindowTest, TheProgramsNoticesFitTheWindowWhole) {
  show_and_settle();
  for (const Text& notice :
       {refusal_notice(), gb18030_from_utf8(" 提示：没有找到打开地址的程序，此地址未打开。")}) {
    app.port().show_notice(notice);
    const std::vector<ShownPane> panes = shown_panes(*controls().status_bar);
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_TRUE(panes[0].fits);
    // Equality with the whole notice rules out that it fits only because it was shortened.
    EXPECT_EQ(panes[0].text, to_qstring(notice));
  }
}

TEST_F(MainWindowTest, StatusBarPanesEndAtTheSumOfTheirWidths) {
  show_and_settle();
  StatusBar* bar = controls().status_bar;
  // An earlier notice is put there first, to show that the new panes replace it and are not added
  // to it.
  app.port().show_notice("old");
  app.port().show_status(
      {{gb18030_from_utf8("文件名：a.zip"), 190}, {"size", 120}, {"time", -1}, {"no room", 40}});
  // A pane without room keeps its text in the list, though it is not displayed.
  EXPECT_EQ(bar->pane_texts(), QStringList({QStringLiteral(u"文件名：a.zip"), "size", "time", "no room"}));
  const QList<QRect> rects = bar->pane_geometries();
  EXPECT_EQ(rects[0], QRect(0, 0, 190, 20));
  EXPECT_EQ(rects[1], QRect(190, 0, 120, 20));
  // A width of -1 takes what is left: 190 + 120 puts its start at 310, and the window's 491 leaves
  // 181.
  EXPECT_EQ(rects[2], QRect(310, 0, 181, 20));
  // Nothing remains after the filling pane, so the 40 pixels asked for are not given and the
  // rectangle is null.
  EXPECT_TRUE(rects[3].isNull());
  app.port().show_status({});
  EXPECT_TRUE(bar->pane_texts().isEmpty());
}

TEST_F(MainWindowTest, TextsWrittenByTheProgramReadBackByteForByte) {
  // Broken byte pairs, a Chinese character, a line break and a control character: a trip through
  // the box's Unicode text would change some of these.
  const Text not_gbk = "Http://\x80\xFF\x81\x20/\xD6\xD0\r\n\x01";
  show_input(app.session(), not_gbk);
  show_result(app.session(), not_gbk);
  EXPECT_EQ(input_of(app.session()), not_gbk);
  EXPECT_EQ(result_of(app.session()), not_gbk);
  app.port().set_clipboard_text(not_gbk);
  // The clipboard keeps the program's own bytes in the same way, as long as nobody else has put a
  // text there.
  EXPECT_EQ(app.port().clipboard_text(), not_gbk);

  // Once the user changes a box, its Unicode text is what counts; the other
  // box keeps the bytes.
  controls().input->setPlainText(QStringLiteral(u"中文 ok \U0001F600"));
  // The emoji lies outside page 936 and becomes the four bytes 94 39 FC 36 of GB18030.
  EXPECT_EQ(input_of(app.session()), "\xD6\xD0\xCE\xC4 ok \x94\x39\xFC\x36");  // no character lost
  EXPECT_EQ(result_of(app.session()), not_gbk);
  controls().result->selectAll();
  // Real key presses over the selected text replace it, so typing drops the kept bytes just as
  // setting the text does.
  QTest::keyClicks(controls().result, "x");
  EXPECT_EQ(result_of(app.session()), "x");
  QGuiApplication::clipboard()->setText(QStringLiteral(u"中"));
  // A text from elsewhere replaces the remembered bytes, and the clipboard is converted afresh.
  EXPECT_EQ(app.port().clipboard_text(), "\xD6\xD0");
}

TEST_F(MainWindowTest, OwnResultOnTheClipboardIsNotTakenBackEvenWhenNotCodePage936) {
  show_and_settle();
  // A Thunder link whose address holds a character code page 936 lacks (U+1F600,
  // four bytes in the program's code page); bytes that are no text give no address.
  const Text odd = "http://x/\x94\x39\xFC\x36.zip";
  controls().input->setPlainText(QStringLiteral(""));
  QGuiApplication::clipboard()->setText(to_qstring(build_thunder_link(odd)));
  app.window().activateWindow();
  // The check is called directly, since the window is active already and need not get another
  // activation.
  check_clipboard(app.session(), ClipboardCheck::if_monitoring);
  ASSERT_EQ(result_of(app.session()), odd);
  // A marker: if the second check took the program's own result for a new text, the input box
  // would no longer hold this word.
  controls().input->setPlainText(QStringLiteral("typed"));
  check_clipboard(app.session(), ClipboardCheck::if_monitoring);
  EXPECT_EQ(app.port().input_text(), "typed");
}

TEST_F(MainWindowTest, DraggingTheBackgroundMovesTheWindow) {
  show_and_settle();
  const QPoint before = app.window().pos();
  const QPoint grip(150, 20);  // the top strip shows only the background picture
  QTest::mousePress(&app.window(), Qt::LeftButton, {}, grip);
  // Moving by (30, 12) from the grip must shift the window by exactly the same amount, with no
  // jump when the drag starts.
  QTest::mouseMove(&app.window(), grip + QPoint(30, 12));
  QTest::mouseRelease(&app.window(), Qt::LeftButton, {}, grip + QPoint(30, 12));
  EXPECT_EQ(app.window().pos(), before + QPoint(30, 12));
}

TEST_F(MainWindowTest, EscapeEndsTheEventLoopWithExitCodeZero) {
  show_and_settle();
  // Posted, so that the key arrives when the loop is already running; sent before exec it would
  // have no loop to end.
  QTimer::singleShot(0, [&] { QTest::keyClick(app.window().windowHandle(), Qt::Key_Escape); });
  // A guard against hanging: if Escape does not end the loop, it ends after five seconds with code
  // 7 and the comparison with 0 fails.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(app.window().isVisible());
}

}  // namespace
}  // namespace mirevo
