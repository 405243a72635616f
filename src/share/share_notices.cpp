#include "share/share_notices.h"

#include "core/charset.h"

namespace mirevo {

const ShareNotices& share_notices() {
  static const ShareNotices notices{
      gbk_from_utf8(" 提示：该文件已到期，无法解析下载地址..."),
      gbk_from_utf8(" 提示：提取码不存在，或该文件已被原发布者删除！"),
      gbk_from_utf8(" 提示：游客状态请登入来获取下载地址..."),
      gbk_from_utf8(" 提示：无法打开分享页面，请检查网络连接后重试..."),
      gbk_from_utf8(" 提示：服务器返回的不是分享页面，请稍后重试..."),
      gbk_from_utf8(" 提示：未能取得下载地址，请稍后重试..."),
      gbk_from_utf8("文件名："),
      gbk_from_utf8("文件大小："),
      gbk_from_utf8("上传时间："),
  };
  return notices;
}

}  // namespace mirevo
