#include "ui/main_window_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextOption>

#include "ui/balloon_hint.h"
#include "ui/fonts.h"
#include "ui/status_bar.h"

namespace mirevo {
namespace {

QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The table's texts are literals, so data() ends in a zero byte.
QString translated(std::string_view text) { return QCoreApplication::translate("MainWindow", text.data()); }

// Multi-line, wrapping, with a vertical scroll bar and a single-line border,
// black on white in SimSun 14 px.
QPlainTextEdit* make_edit_box(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Links carry no spaces. Looking for word boundaries makes Qt's layout of a
  // long one-line paste quadratic (a 1 MB link took over a minute); breaking
  // anywhere keeps it linear and wraps a link just the same.
  box->setWordWrapMode(QTextOption::WrapAnywhere);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setFrameStyle(QFrame::Box | QFrame::Plain);
  box->setFont(chinese_font(14));
  QPalette colours = box->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, Qt::black);
  box->setPalette(colours);
  return box;
}

QWidget* make_control(const ControlLayout& layout, QWidget* parent) {
  const QString text = translated(layout.text);
  switch (layout.kind) {
    case ControlKind::status_bar:
      return new StatusBar(parent);
    case ControlKind::radio_button: {
      auto* radio = new QRadioButton(text, parent);
      radio->setChecked(layout.initially_on);
      return radio;
    }
    case ControlKind::transparent_label: {
      auto* label = new QLabel(text, parent);
      label->setAttribute(Qt::WA_TranslucentBackground);
      return label;
    }
    case ControlKind::label:
      return new QLabel(text, parent);
    case ControlKind::check_box: {
      auto* box = new QCheckBox(text, parent);
      box->setChecked(layout.initially_on);
      return box;
    }
    case ControlKind::button:
      return new QPushButton(text, parent);
    case ControlKind::super_button: {
      auto* button = new QPushButton(text, parent);
      button->setProperty("superButton", true);  // drawn flat by the window's style sheet
      button->setCursor(Qt::PointingHandCursor);
      return button;
    }
    case ControlKind::edit_box:
      return make_edit_box(parent);
    case ControlKind::balloon_hint:
      return new BalloonHint(parent);
    case ControlKind::frame:
      break;
  }
  return nullptr;
}

// The width a control's text may take: a check box's and a radio button's
// less their indicator, a self-drawn button's less its border.
int room_for_text(const QWidget* control) {
  const QStyle* style = control->style();
  if (control->inherits("QCheckBox")) {
    return control->width() - style->pixelMetric(QStyle::PM_IndicatorWidth) -
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  }
  if (control->inherits("QRadioButton")) {
    return control->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  }
  constexpr int super_button_border = 2;
  if (control->property("superButton").toBool()) return control->width() - 2 * super_button_border;
  return control->contentsRect().width();
}

// Chinese fonts differ widely in how wide they set Latin text, and English
// words are longer than Chinese ones: a control's fixed box holds its whole
// text only when the font is made smaller where needed.
void shrink_font_to_fit(QWidget* control, const QString& text) {
  constexpr int smallest_pixel_size = 8;
  QFont font = control->font();
  int pixel_size = QFontInfo(font).pixelSize();
  const int room = room_for_text(control);
  while (QFontMetrics(font).horizontalAdvance(text) > room && pixel_size > smallest_pixel_size) {
    font.setPixelSize(--pixel_size);
  }
  if (font != control->font()) control->setFont(font);
}

template <typename Widget>
Widget* control(const QHash<QString, QWidget*>& made, std::string_view name) {
  return static_cast<Widget*>(made.value(from_utf8(name)));
}

}  // namespace

MainWindowControls create_main_window_controls(QWidget* window) {
  // The frame is listed last but must exist before its children; raising it at
  // the end gives the stacking that creating it last would give.
  auto* frame = new QFrame(window);
  QHash<QString, QWidget*> made;
  for (const ControlLayout& layout : main_window_controls) {
    QWidget* widget = layout.kind == ControlKind::frame
                          ? frame
                          : make_control(layout, layout.parent == ControlParent::frame ? frame : window);
    widget->setObjectName(from_utf8(layout.name));
    if (!layout.tooltip.empty()) widget->setToolTip(translated(layout.tooltip));
    if (layout.kind != ControlKind::balloon_hint)
      widget->setGeometry(layout.x, layout.y, layout.width, layout.height);
    if (auto* label = qobject_cast<QLabel*>(widget)) shrink_font_to_fit(label, label->text());
    const bool plain_button = layout.kind == ControlKind::button;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && !plain_button)
      shrink_font_to_fit(button, button->text());
    made.insert(widget->objectName(), widget);
  }
  frame->raise();

  MainWindowControls c{
      control<StatusBar>(made, "状态条1"),
      control<QRadioButton>(made, "单选框_联通"),
      control<QRadioButton>(made, "单选框_电信"),
      control<QRadioButton>(made, "单选框_备份"),
      control<QLabel>(made, "透明标签1"),
      control<QPushButton>(made, "按钮_解析"),
      control<QCheckBox>(made, "选择框_前端显示"),
      control<QCheckBox>(made, "选择框_监视剪切板"),
      control<QPushButton>(made, "按钮_立即下载"),
      control<QCheckBox>(made, "选择框_自动拷贝到剪切板"),
      control<QPushButton>(made, "超级按钮_迅雷"),
      control<QPushButton>(made, "超级按钮_快车"),
      control<QPushButton>(made, "超级按钮_旋风"),
      control<QPushButton>(made, "超级按钮_rayfile"),
      control<QPushButton>(made, "超级按钮_设置"),
      control<QPushButton>(made, "超级按钮_历史"),
      control<QPlainTextEdit>(made, "编辑框_待转换"),
      control<QPlainTextEdit>(made, "编辑框_转换后"),
      control<BalloonHint>(made, "气球提示框1"),
      frame,
  };
  auto* mirrors = new QButtonGroup(frame);
  for (QRadioButton* radio : {c.unicom, c.telecom, c.backup}) mirrors->addButton(radio);
  return c;
}

}  // namespace mirevo
