/*
 * Lays out the main window as constant data and gives the rest of the program typed pointers to
 * the widgets. A row says what to build and where; the struct that create_main_window_controls
 * returns is what wire_main_window connects to handlers and QtWindowPort reads and writes. The
 * struct's members follow the order of the rows, except that the two rows of kind label have no
 * member. The frame's row comes last although most rows name it as their parent, so a loop over
 * the table can't count on that row to have made the frame in time.
 */
#pragma once
// The controls of main_window, made from one table of names, kinds, parents,
// positions, sizes, texts and tooltips, in the order the window creates them.
#include <QtGlobal>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mirevo {

class BalloonHint;
class StatusBar;

// Several kinds share a Qt class: button and super_button rows are both held as QPushButton, and
// the rows with a tooltip are exactly the super_button ones.
enum class ControlKind {
  status_bar,
  radio_button,
  transparent_label,
  button,
  check_box,
  label,
  super_button,
  edit_box,
  balloon_hint,
  frame
};
// Decides what x and y are measured from. The frame sits at 2,53 and is 486 by 240; its lower edit
// box, at 3,145 and 480 by 92, ends at 483,237 and so fits only when counted from the frame's
// corner.
enum class ControlParent { window, frame };

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  ControlParent parent;
  int x, y, width, height;
  std::string_view text;     // UTF-8, the source of its translation
  std::string_view tooltip;  // UTF-8, the source of its translation
  // Of the three radio buttons just one row may be true: they share a parent, and Qt keeps at most
  // one button of such a group on.
  bool initially_on;         // ticked / selected
};

// One control to a line, so that the table reads like the window; clang-format
// would break each row over several lines.
// clang-format off
inline constexpr ControlLayout main_window_controls[] = {
    {"状态条1", ControlKind::status_bar, ControlParent::window, 0, 296, 491, 20, "", "", false},
    {"单选框_联通", ControlKind::radio_button, ControlParent::frame, 71, 123, 44, 18, QT_TRANSLATE_NOOP("MainWindow", "联通"), "", false},
    {"单选框_电信", ControlKind::radio_button, ControlParent::frame, 127, 123, 44, 18, QT_TRANSLATE_NOOP("MainWindow", "电信"), "", true},
    {"单选框_备份", ControlKind::radio_button, ControlParent::frame, 184, 123, 44, 18, QT_TRANSLATE_NOOP("MainWindow", "备份"), "", false},
    {"透明标签1", ControlKind::transparent_label, ControlParent::window, 371, 36, 111, 13, "2011.12.29 By:Qen", "", false},
    {"按钮_解析", ControlKind::button, ControlParent::frame, 259, 5, 47, 20, QT_TRANSLATE_NOOP("MainWindow", "解析"), "", false},
    {"选择框_前端显示", ControlKind::check_box, ControlParent::frame, 320, 8, 68, 14, QT_TRANSLATE_NOOP("MainWindow", "前端显示"), "", false},
    {"选择框_监视剪切板", ControlKind::check_box, ControlParent::frame, 397, 8, 80, 14, QT_TRANSLATE_NOOP("MainWindow", "监视剪切板"), "", true},
    {"按钮_立即下载", ControlKind::button, ControlParent::frame, 239, 122, 61, 20, QT_TRANSLATE_NOOP("MainWindow", "立即下载"), "", false},
    {"选择框_自动拷贝到剪切板", ControlKind::check_box, ControlParent::frame, 312, 126, 164, 14, QT_TRANSLATE_NOOP("MainWindow", "解析结果自动复制到剪切板"), "", true},
    {"标签_专用链", ControlKind::label, ControlParent::frame, 7, 6, 43, 14, QT_TRANSLATE_NOOP("MainWindow", "专用链:"), "", false},
    {"超级按钮_迅雷", ControlKind::super_button, ControlParent::frame, 53, 4, 34, 20, QT_TRANSLATE_NOOP("MainWindow", "迅雷"), QT_TRANSLATE_NOOP("MainWindow", "普通地址转迅雷链"), false},
    {"超级按钮_快车", ControlKind::super_button, ControlParent::frame, 88, 4, 34, 20, QT_TRANSLATE_NOOP("MainWindow", "快车"), QT_TRANSLATE_NOOP("MainWindow", "普通地址转快车链"), false},
    {"超级按钮_旋风", ControlKind::super_button, ControlParent::frame, 124, 4, 34, 20, QT_TRANSLATE_NOOP("MainWindow", "旋风"), QT_TRANSLATE_NOOP("MainWindow", "普通地址转旋风链"), false},
    {"超级按钮_rayfile", ControlKind::super_button, ControlParent::frame, 160, 4, 49, 20, "RayFile", QT_TRANSLATE_NOOP("MainWindow", "普通地址转RayFile链"), false},
    {"超级按钮_设置", ControlKind::super_button, ControlParent::frame, 214, 4, 34, 20, QT_TRANSLATE_NOOP("MainWindow", "设置"), QT_TRANSLATE_NOOP("MainWindow", "立即下载交给谁：桌面的默认程序或 aria2"), false},
    {"超级按钮_历史", ControlKind::super_button, ControlParent::window, 332, 31, 34, 20, QT_TRANSLATE_NOOP("MainWindow", "历史"), QT_TRANSLATE_NOOP("MainWindow", "解码与交出过的地址：搜索、复制、再次下载"), false},
    {"编辑框_待转换", ControlKind::edit_box, ControlParent::frame, 3, 28, 480, 92, "", "", false},
    {"标签_真实地址", ControlKind::label, ControlParent::frame, 6, 125, 56, 14, QT_TRANSLATE_NOOP("MainWindow", "真实地址:"), "", false},
    {"编辑框_转换后", ControlKind::edit_box, ControlParent::frame, 3, 145, 480, 92, "", "", false},
    {"气球提示框1", ControlKind::balloon_hint, ControlParent::window, 0, 0, 0, 0, "", "", false},
    {"外形框1", ControlKind::frame, ControlParent::window, 2, 53, 486, 240, "", "", false},
};
// clang-format on

struct MainWindowControls {
  // None of these pointers has a default value, and the handlers and the window port use them
  // without a null check, so a control added here has to be filled in before the struct is handed
  // on.
  StatusBar* status_bar;
  QRadioButton* unicom;
  QRadioButton* telecom;
  QRadioButton* backup;
  QLabel* credit;
  QPushButton* decode;
  QCheckBox* on_top;
  QCheckBox* monitor;
  QPushButton* download;
  QCheckBox* auto_copy;
  QPushButton* thunder;
  QPushButton* flashget;
  QPushButton* qqdl;
  QPushButton* rayfile;
  QPushButton* settings;
  QPushButton* history;
  QPlainTextEdit* input;
  QPlainTextEdit* result;
  BalloonHint* balloon;
  QFrame* frame;
};

MainWindowControls create_main_window_controls(QWidget* window);

}  // namespace mirevo
