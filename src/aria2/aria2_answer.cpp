#include "aria2/aria2_answer.h"

#include <QCoreApplication>

namespace mirevo {

QString explain(const Aria2Answer& answer) {
  switch (answer.failure) {
    case Aria2Failure::none:
      return {};
    case Aria2Failure::not_listening:
      return QCoreApplication::translate("Aria2",
                                         "aria2 没有应答：请启动 aria2，或在“设置”里检查它的 RPC 地址");
    case Aria2Failure::unauthorized:
      return QCoreApplication::translate("Aria2", "aria2 不接受这个密钥：请在“设置”里检查 aria2 的密钥");
    case Aria2Failure::rpc_error:
      return QCoreApplication::translate("Aria2", "aria2 拒绝了任务：%1").arg(answer.message);
    case Aria2Failure::not_aria2:
      return QCoreApplication::translate("Aria2", "这个 RPC 地址上的不是 aria2：请在“设置”里检查地址");
    case Aria2Failure::foreign_listener:
      return QCoreApplication::translate("Aria2",
                                         "端口 %1 属于本机的另一个用户：没有向它发送任何内容，"
                                         "请在“设置”里换一个 RPC 地址")
          .arg(answer.message);
  }
  return {};
}

}  // namespace mirevo
