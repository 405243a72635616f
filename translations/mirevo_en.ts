<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Aria2</name>
    <message>
        <source>aria2 没有应答：请启动 aria2，或在“设置”里检查它的 RPC 地址</source>
        <translation>aria2 does not answer: start it, or check its RPC address under Setup</translation>
    </message>
    <message>
        <source>aria2 不接受这个密钥：请在“设置”里检查 aria2 的密钥</source>
        <translation>aria2 refuses the secret: check aria2&apos;s secret under Setup</translation>
    </message>
    <message>
        <source>aria2 拒绝了任务：%1</source>
        <translation>aria2 refused the task: %1</translation>
    </message>
    <message>
        <source>这个 RPC 地址上的不是 aria2：请在“设置”里检查地址</source>
        <translation>What answers at this RPC address is not aria2: check the address under Setup</translation>
    </message>
    <message>
        <source>端口 %1 属于本机的另一个用户：没有向它发送任何内容，请在“设置”里换一个 RPC 地址</source>
        <translation>Port %1 belongs to another user of this computer: nothing was sent to it; choose another RPC address under Setup</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>mirevo：%1
用法见 mirevo --help。
</source>
        <translation>mirevo: %1
Run mirevo --help for more.
</translation>
    </message>
    <message>
        <source>Mirevo 把下载地址转成迅雷、快车、旋风和 RayFile 专用链，也把专用链还原成地址；
复制到剪贴板的专用链会被立即解析，115 网盘的分享页会被解析出下载地址。

每个用户只运行一个窗口：之后的启动把链接交给运行中的窗口后退出。
Qt 自带的选项（例如 -platform offscreen）同样可用。</source>
        <translation>Mirevo turns download addresses into Thunder, FlashGet, QQ Whirlwind and RayFile
links and back, decodes links copied to the clipboard, and resolves share pages
of the 115 file-sharing service.

Only one window runs per user: a later start hands its link to the running
window and exits. Qt&apos;s own options (such as -platform offscreen) work too.</translation>
    </message>
    <message>
        <source>显示本帮助后退出。</source>
        <translation>Shows this help and exits.</translation>
    </message>
    <message>
        <source>显示版本后退出。</source>
        <translation>Shows the version and exits.</translation>
    </message>
    <message>
        <source>启动时立即解析的 thunder://、flashget://、qqdl:// 或 fs2you:// 链接。</source>
        <translation>A thunder://, flashget://, qqdl:// or fs2you:// link to decode at once.</translation>
    </message>
    <message>
        <source>mirevo：无法写入标准输出
</source>
        <translation>mirevo: cannot write to standard output
</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>cannot create the folder</translation>
    </message>
    <message>
        <source>mirevo：找不到浏览器扩展的宿主程序 %1
</source>
        <translation>mirevo: the browser extension&apos;s host program %1 is missing
</translation>
    </message>
    <message>
        <source>没有找到 Chromium、Chrome、Brave、Vivaldi、Edge、Firefox、LibreWolf 或 Waterfox 的配置文件夹：请先运行一次浏览器。
</source>
        <translation>No configuration folder of Chromium, Chrome, Brave, Vivaldi, Edge, Firefox, LibreWolf or Waterfox found: run the browser once first.
</translation>
    </message>
    <message>
        <source>已为 %1 登记浏览器扩展的宿主程序：%2
</source>
        <translation>Registered the browser extension&apos;s host for %1: %2
</translation>
    </message>
    <message>
        <source>mirevo：无法为 %1 写入 %2：%3
</source>
        <translation>mirevo: cannot write %2 for %1: %3
</translation>
    </message>
    <message>
        <source>已为 %1 取消登记：%2
</source>
        <translation>Unregistered for %1: %2
</translation>
    </message>
    <message>
        <source>mirevo：无法删除 %1
</source>
        <translation>mirevo: cannot remove %1
</translation>
    </message>
    <message>
        <source>没有浏览器登记过浏览器扩展的宿主程序。
</source>
        <translation>No browser has the browser extension&apos;s host registered.
</translation>
    </message>
    <message>
        <source>为本用户找到的每个浏览器（Chromium、Chrome、Brave、Vivaldi、Edge、
Firefox、LibreWolf、Waterfox）登记浏览器扩展的宿主程序后退出。</source>
        <translation>Registers the browser extension&apos;s host for every browser of this user that is found (Chromium, Chrome, Brave, Vivaldi, Edge, Firefox, LibreWolf, Waterfox), then exits.</translation>
    </message>
    <message>
        <source>取消这些登记后退出。</source>
        <translation>Removes these registrations, then exits.</translation>
    </message>
</context>
<context>
    <name>DownloadSettings</name>
    <message>
        <source>密钥保存在桌面的密钥环里。</source>
        <translation>The secret is kept in the desktop&apos;s keyring.</translation>
    </message>
    <message>
        <source>桌面没有运行密钥服务：密钥保存在设置文件里，只有你能读。</source>
        <translation>The desktop runs no secret service: the secret is kept in the settings file, which only you can read.</translation>
    </message>
    <message>
        <source>本次运行的密钥来自环境变量 MIREVO_ARIA2_SECRET，不会保存。</source>
        <translation>This run takes the secret from MIREVO_ARIA2_SECRET and does not keep it.</translation>
    </message>
    <message>
        <source>下载设置</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>交给桌面的默认程序</source>
        <translation>to the desktop&apos;s default program</translation>
    </message>
    <message>
        <source>交给 aria2 下载</source>
        <translation>to aria2</translation>
    </message>
    <message>
        <source>aria2 默认在 6800 端口，Motrix 在 16800 端口</source>
        <translation>aria2 listens on port 6800 by default, Motrix on 16800</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>RPC 地址：</source>
        <translation>RPC address:</translation>
    </message>
    <message>
        <source>密钥：</source>
        <translation>Secret:</translation>
    </message>
    <message>
        <source>“立即下载”把地址：</source>
        <translation>&quot;Download&quot; hands the addresses</translation>
    </message>
    <message>
        <source>本次运行由环境变量 MIREVO_ARIA2_RPC 指定 aria2 的地址。</source>
        <translation>This run takes aria2&apos;s address from MIREVO_ARIA2_RPC.</translation>
    </message>
    <message>
        <source>这不是 http 或 https 地址。</source>
        <translation>This is not an http or https address.</translation>
    </message>
    <message>
        <source>正在询问 aria2……</source>
        <translation>Asking aria2…</translation>
    </message>
    <message>
        <source>%1。</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>已连上 aria2 %1。</source>
        <translation>Connected to aria2 %1.</translation>
    </message>
    <message>
        <source>这个地址用不加密的 http 连到另一台主机：密钥和 Cookie 会以明文经过网络，可以改用 https。</source>
        <translation>This address reaches another computer over unencrypted http: the secret and cookies would cross the network in clear text; https avoids that.</translation>
    </message>
    <message>
        <source>下载结束时发送桌面通知</source>
        <translation>Send a desktop notification when a download ends</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>窗口</source>
        <translation>window</translation>
    </message>
    <message>
        <source>剪贴板</source>
        <translation>clipboard</translation>
    </message>
    <message>
        <source>桌面程序</source>
        <translation>desktop</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>completed</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>去向</source>
        <translation>Went to</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>搜索地址、文件名或链接</source>
        <translation>Search addresses, file names or links</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy addresses</translation>
    </message>
    <message>
        <source>再次下载</source>
        <translation>Download again</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>打开所在文件夹</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>清空历史</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>记住历史</source>
        <translation>Remember history</translation>
    </message>
    <message>
        <source> 天</source>
        <translation> days</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep for</translation>
    </message>
    <message>
        <source>清空全部历史？此操作不能撤销。</source>
        <translation>Clear the whole history? This cannot be undone.</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>账号登入...</source>
        <translation>Log in...</translation>
    </message>
    <message>
        <source>邮箱：</source>
        <translation>Email:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Pass:</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>Log in</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>联通</source>
        <translation>Uni</translation>
    </message>
    <message>
        <source>电信</source>
        <translation>Tel</translation>
    </message>
    <message>
        <source>备份</source>
        <translation>Bak</translation>
    </message>
    <message>
        <source>解析</source>
        <translation>Decode</translation>
    </message>
    <message>
        <source>前端显示</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>监视剪切板</source>
        <translation>Watch clip</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>解析结果自动复制到剪切板</source>
        <translation>Auto-copy results</translation>
    </message>
    <message>
        <source>专用链:</source>
        <translation>To link:</translation>
    </message>
    <message>
        <source>迅雷</source>
        <translation>Thunder</translation>
    </message>
    <message>
        <source>普通地址转迅雷链</source>
        <translation>Address to Thunder link</translation>
    </message>
    <message>
        <source>快车</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>普通地址转快车链</source>
        <translation>Address to FlashGet link</translation>
    </message>
    <message>
        <source>旋风</source>
        <translation>QQ</translation>
    </message>
    <message>
        <source>普通地址转旋风链</source>
        <translation>Address to QQ Whirlwind link</translation>
    </message>
    <message>
        <source>普通地址转RayFile链</source>
        <translation>Address to RayFile link</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>立即下载交给谁：桌面的默认程序或 aria2</source>
        <translation>Who downloads: the desktop&apos;s default program or aria2</translation>
    </message>
    <message>
        <source>真实地址:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Wayland 桌面不允许程序自行置顶窗口</source>
        <translation>Wayland desktops do not let a program keep its window on top</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>解码与交出过的地址：搜索、复制、再次下载</source>
        <translation>Addresses decoded and handed on: search, copy, download again</translation>
    </message>
</context>
<context>
    <name>Notices</name>
    <message>
        <source> 提示：该文件已到期，无法解析下载地址...</source>
        <translation> The share has expired: no download address...</translation>
    </message>
    <message>
        <source> 提示：提取码不存在，或该文件已被原发布者删除！</source>
        <translation> No such share, or its owner deleted the file!</translation>
    </message>
    <message>
        <source> 提示：游客状态请登入来获取下载地址...</source>
        <translation> Guests get no addresses: please log in...</translation>
    </message>
    <message>
        <source> 提示：无法打开分享页面，请检查网络连接后重试...</source>
        <translation> Cannot open the share page: check the network, retry...</translation>
    </message>
    <message>
        <source> 提示：服务器返回的不是分享页面，请稍后重试...</source>
        <translation> The server sent no share page: retry later...</translation>
    </message>
    <message>
        <source> 提示：未能取得下载地址，请稍后重试...</source>
        <translation> Got no download address: retry later...</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>文件大小：</source>
        <translation>Size: </translation>
    </message>
    <message>
        <source>上传时间：</source>
        <translation>Uploaded: </translation>
    </message>
    <message>
        <source> 提示：这个链接里没有下载地址。</source>
        <translation> This link holds no download address.</translation>
    </message>
    <message>
        <source>选择相应按钮转化为专用链</source>
        <translation>Pick a button above to make a special link</translation>
    </message>
    <message>
        <source> 提示：本版本暂不能解析分享页地址...</source>
        <translation> This build cannot resolve share pages...</translation>
    </message>
    <message>
        <source> 提示：没有找到打开地址的程序，此地址未打开。</source>
        <translation> No program opens this address: not opened.</translation>
    </message>
    <message>
        <source> 提示：已把 %1 个地址交给桌面</source>
        <translation> Handed to the desktop: %1</translation>
    </message>
    <message>
        <source>，%1 个没有程序能打开</source>
        <translation>, no program for %1</translation>
    </message>
    <message>
        <source>，%1 个不是下载地址，未打开</source>
        <translation>, %1 not download addresses</translation>
    </message>
    <message>
        <source>；一次最多打开 %1 个，其余 %2 个未打开</source>
        <translation>; at most %1 a time, %2 left</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source> 提示：只打开下载地址（http、ftp、magnet、ed2k 与专用链），此地址未打开。</source>
        <translation> Only download addresses (http, ftp, magnet, ed2k, links) open.</translation>
    </message>
    <message>
        <source>已把 %1 个地址交给 %2</source>
        <translation>%1 handed to %2</translation>
    </message>
    <message>
        <source>%1 不能下载 ed2k 与专用链，%2 个已交给桌面程序</source>
        <translation>%1 takes no ed2k or links: %2 to the desktop</translation>
    </message>
    <message>
        <source>%1 个不是下载地址，未打开</source>
        <translation>%1 not download addresses</translation>
    </message>
    <message>
        <source> 提示：</source>
        <translation> </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source> 提示：正在获取分享页，请稍候...</source>
        <translation> Fetching the share page, please wait...</translation>
    </message>
    <message>
        <source> 提示：正在登录，请稍候...</source>
        <translation> Logging in, please wait...</translation>
    </message>
    <message>
        <source> 提示：只能打开一个专用链，启动参数已忽略</source>
        <translation> Only one link can be opened: start arguments ignored</translation>
    </message>
    <message>
        <source> 提示：启动参数不是%1专用链，已忽略</source>
        <translation> The start argument is no Thunder, FlashGet, QQ or RayFile link: ignored</translation>
    </message>
    <message>
        <source> 提示：%1。</source>
        <translation> %1.</translation>
    </message>
    <message>
        <source>下载完成：%1</source>
        <translation>Downloaded: %1</translation>
    </message>
    <message>
        <source>下载失败：%1（aria2：%2）</source>
        <translation>Failed: %1 (aria2: %2)</translation>
    </message>
    <message>
        <source> 提示：桌面没有让本程序自动复制，在本窗口内点一下或按任一键即可复制。</source>
        <translation> The desktop refused the copy: click or press a key here to copy.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>第 %1 个</source>
        <translation>no. %1</translation>
    </message>
    <message>
        <source>等</source>
        <translation> and more</translation>
    </message>
    <message>
        <source>%1 个未交出（%2）：%3</source>
        <translation>%1 not handed (%2): %3</translation>
    </message>
    <message>
        <source>%1 个先前已交给 %2，这次没有再交</source>
        <translation>%1 handed to %2 before, not again</translation>
    </message>
    <message>
        <source>桌面一次最多打开 %1 个，其余 %2 个未打开</source>
        <translation>the desktop opens %1 a time, %2 left</translation>
    </message>
    <message>
        <source>下载完成</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>%1
aria2：%2</source>
        <translation>%1
aria2: %2</translation>
    </message>
    <message>
        <source>打开所在文件夹</source>
        <translation>Open containing folder</translation>
    </message>
    <message>
        <source> 提示：历史记录用不了，这次不记（%1）。</source>
        <translation> No history this time: %1.</translation>
    </message>
</context>
</TS>
