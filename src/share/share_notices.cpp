/*
 * Gathers the share page's translated texts: six notices, then three labels.
 */
#include "share/share_notices.h"

#include "core/shown_text.h"

namespace mirevo {

ShareNotices share_notices() {
  // The texts are matched by position and share one type, so a swapped pair would compile and show
  // the wrong message.
  return {
      shown_text("Notices", " 提示：该文件已到期，无法解析下载地址..."),
      shown_text("Notices", " 提示：提取码不存在，或该文件已被原发布者删除！"),
      shown_text("Notices", " 提示：游客状态请登入来获取下载地址..."),
      shown_text("Notices", " 提示：无法打开分享页面，请检查网络连接后重试..."),
      shown_text("Notices", " 提示：服务器返回的不是分享页面，请稍后重试..."),
      shown_text("Notices", " 提示：未能取得下载地址，请稍后重试..."),
      shown_text("Notices", "文件名："),
      shown_text("Notices", "文件大小："),
      shown_text("Notices", "上传时间："),
  };
}

}  // namespace mirevo
