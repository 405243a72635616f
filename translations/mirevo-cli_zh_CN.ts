<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>browser</name>
    <message>
        <source>the item needs a &quot;url&quot; text; its fields must be texts without control characters, none of them too long</source>
        <translation>这一项需要 &quot;url&quot; 文本；各字段须是不含控制字符的文本，且都不能过长</translation>
    </message>
    <message>
        <source>&quot;items&quot; must be a list of at most 1000 items</source>
        <translation>&quot;items&quot; 须是至多 1000 项的列表</translation>
    </message>
    <message>
        <source>Mirevo hands downloads to the desktop: only a special link holding an address goes to its window (choose aria2 in its download settings to download this)</source>
        <translation>Mirevo 把下载交给桌面：只有含下载地址的专用链会交给它的窗口（要下载这一项，请在下载设置里选择 aria2）</translation>
    </message>
    <message>
        <source>the Mirevo window could not be reached or started</source>
        <translation>无法联系或启动 Mirevo 窗口</translation>
    </message>
    <message>
        <source>the message is not a JSON object</source>
        <translation>消息不是 JSON 对象</translation>
    </message>
    <message>
        <source>the request has no &quot;type&quot; text</source>
        <translation>请求缺少 &quot;type&quot; 文本</translation>
    </message>
    <message>
        <source>the message is larger than 1 MiB</source>
        <translation>消息超过 1 MiB</translation>
    </message>
    <message>
        <source>unknown request type</source>
        <translation>未知的请求类型</translation>
    </message>
    <message>
        <source>&quot;links&quot; must be a list of at most 1000 texts of 64 KiB at most</source>
        <translation>&quot;links&quot; 须是至多 1000 个文本的列表，每个至多 64 KiB</translation>
    </message>
    <message>
        <source>&quot;link&quot; must be a text of 64 KiB at most</source>
        <translation>&quot;link&quot; 须是至多 64 KiB 的文本</translation>
    </message>
    <message>
        <source>only a Thunder, FlashGet, QQ Whirlwind or RayFile link can be opened</source>
        <translation>只能打开迅雷、快车、旋风或 RayFile 专用链</translation>
    </message>
</context>
<context>
    <name>conversion</name>
    <message>
        <source>a share page, which decode does not resolve</source>
        <translation>这是分享页，decode 不解析分享页</translation>
    </message>
    <message>
        <source>an ordinary address, not a special link (use encode to make one)</source>
        <translation>这是普通地址，不是专用链接（可用 encode 生成）</translation>
    </message>
    <message>
        <source>no special link recognised</source>
        <translation>未找到可识别的专用链接</translation>
    </message>
    <message>
        <source>empty address, nothing to encode</source>
        <translation>地址为空，没有可编码的内容</translation>
    </message>
    <message>
        <source>the address holds a NUL byte</source>
        <translation>地址含有 NUL 字节</translation>
    </message>
    <message>
        <source>the address is not UTF-8 text</source>
        <translation>地址不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>mirevo-cli: cannot write the results to standard output</source>
        <translation>mirevo-cli: 无法把结果写到标准输出</translation>
    </message>
    <message>
        <source>the link holds no download address</source>
        <translation>链接中没有下载地址</translation>
    </message>
</context>
<context>
    <name>download</name>
    <message>
        <source>not handed over: %1</source>
        <translation>未交给 aria2：%1</translation>
    </message>
    <message>
        <source>completed: %1</source>
        <translation>已完成：%1</translation>
    </message>
    <message>
        <source>failed: %1: %2</source>
        <translation>失败：%1：%2</translation>
    </message>
    <message>
        <source>aria2 does not answer at %1: start it with --enable-rpc, or give its address with --rpc or MIREVO_ARIA2_RPC</source>
        <translation>%1 上的 aria2 没有应答：请用 --enable-rpc 启动它，或用 --rpc 或 MIREVO_ARIA2_RPC 指明其地址</translation>
    </message>
    <message>
        <source>aria2 at %1 refuses the secret: set MIREVO_ARIA2_SECRET, or the secret in the window&apos;s download settings</source>
        <translation>%1 上的 aria2 拒绝了密钥：请设置 MIREVO_ARIA2_SECRET，或在窗口的下载设置中设置密钥</translation>
    </message>
    <message>
        <source>aria2 refused the task: %1</source>
        <translation>aria2 拒绝了任务：%1</translation>
    </message>
    <message>
        <source>what answers at %1 is not aria2: check the address (--rpc or MIREVO_ARIA2_RPC)</source>
        <translation>%1 上应答的不是 aria2：请检查地址（--rpc 或 MIREVO_ARIA2_RPC）</translation>
    </message>
    <message>
        <source>aria2 cannot download ed2k links</source>
        <translation>aria2 不能下载 ed2k 链接</translation>
    </message>
    <message>
        <source>not an address aria2 downloads (http, https, ftp, sftp or magnet)</source>
        <translation>不是 aria2 能下载的地址（http、https、ftp、sftp 或 magnet）</translation>
    </message>
    <message>
        <source>empty item, nothing to download</source>
        <translation>条目为空，没有可下载的内容</translation>
    </message>
    <message>
        <source>[%1%2] %3%  %4 of %5  %6/s  %7 active</source>
        <translation>[%1%2] %3%  %4 / %5  %6/s  %7 个进行中</translation>
    </message>
    <message>
        <source>port %1 of %2 belongs to another user of this machine: nothing was sent to it; give aria2&apos;s address with --rpc or MIREVO_ARIA2_RPC</source>
        <translation>%2 的端口 %1 属于本机的另一个用户：没有向它发送任何内容；请用 --rpc 或 MIREVO_ARIA2_RPC 指定 aria2 的地址</translation>
    </message>
</context>
<context>
    <name>help</name>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>Mirevo command-line companion: makes %1
special links from download addresses, and turns such links back into the
addresses they carry.</source>
        <translation>Mirevo 命令行工具：由下载地址生成 %1
专用链接，并把这类链接还原为其中携带的下载地址。</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>encode: each address is taken as it is and carried in the link of SCHEME:</source>
        <translation>encode：每个地址原样装入 SCHEME 所指的链接：</translation>
    </message>
    <message>
        <source>An address whose characters all exist in GBK is carried in GBK, any other in
UTF-8, so that no character is lost. An empty address, one holding a NUL byte
and one that is not UTF-8 text fail.</source>
        <translation>字符全在 GBK 中的地址按 GBK 装入，其余按 UTF-8 装入，不丢失任何字符。
空地址、含 NUL 字节的地址和不是 UTF-8 文本的地址均失败。</translation>
    </message>
    <message>
        <source>decode: each item&apos;s first special link (%1, letter case ignored) is decoded as links are found in the wild: HTML entities, percent-escaped or URL-safe Base64, a payload broken by spaces or line breaks, a trailing &quot;/&quot;, and a link carried inside the link (up to 5 levels). The address comes out in UTF-8 whether the link carried it in GBK or UTF-8. An item fails when it holds no special link or a share page comes first (an ordinary FTP or HTTP address and a share page say so), or when its link decodes to nothing.</source>
        <translation>decode：解码每个条目中的第一个专用链接（%1，不区分大小写），兼容网上常见的各种写法：HTML 实体、百分号转义或 URL 安全的 Base64、被空格或换行断开的内容、末尾多出的“/”，以及链接中再套链接（最多 5 层）。无论链接按 GBK 还是 UTF-8 装入地址，输出的地址都是 UTF-8。条目中没有专用链接或分享页在前（普通 FTP 或 HTTP 地址和分享页会注明），或链接解码后为空时，该条目失败。</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 或 %2</translation>
    </message>
    <message>
        <source>
resolve: fetches a share page of the 115 file-sharing service with the login
cookies the window program saved, and prints the file&apos;s name, size and upload
time and its telecom, unicom and backup mirror addresses, one labelled line
each. There is no login from the terminal: a page served to a guest, an
expired or missing share, an answer that is no share page, a query that lists
no mirror and a network failure print the window&apos;s message on standard error
and exit with 1; an address that is no share page exits with 2.
MIREVO_WEB_ROOT and MIREVO_LOGIN_URL point it at another server, as they do
the window program.</source>
        <translation>
resolve：用窗口程序保存的登录 Cookie 获取 115 网盘的分享页，输出文件名、大小、
上传时间及电信、联通、备用镜像地址，每项一行并带标签。终端中不能登录：游客
页面、分享已过期或不存在、应答不是分享页、查询未列出镜像以及网络故障，都会在
标准错误输出窗口程序的提示并以 1 退出；地址不是分享页时以 2 退出。
MIREVO_WEB_ROOT 和 MIREVO_LOGIN_URL 可让它改用其他服务器，与窗口程序相同。</translation>
    </message>
    <message>
        <source>
download: hands each item to aria2 as a download task and prints the task&apos;s
id (GID). A special link is decoded as decode does, and the server is asked
for the very bytes the link carried (GBK or UTF-8); a share page of the 115
service is resolved as resolve does, and its telecom mirror goes with the
saved login; any other item is an address (http, https, ftp, sftp or magnet).
The file is saved under the name the address or the share page shows. aria2
cannot download ed2k links: such an item fails. aria2&apos;s address comes from
--rpc, else MIREVO_ARIA2_RPC, else the window&apos;s download settings, else
http://127.0.0.1:6800/jsonrpc; its secret from MIREVO_ARIA2_SECRET, else the
desktop&apos;s secret store. Once aria2 does not answer or refuses the secret, the
items after fail without being tried. --wait follows the tasks until they
end, with a line on standard error for each and a progress bar when standard
error is a terminal; a task that fails makes the exit status 1.</source>
        <translation>
download：把每个条目作为下载任务交给 aria2，并输出任务编号（GID）。专用链接像
decode 一样解码，向服务器请求的正是链接装入的字节（GBK 或 UTF-8）；115 网盘的
分享页像 resolve 一样解析，其电信镜像连同保存的登录一起交出；其他条目都当作地址
（http、https、ftp、sftp 或 magnet）。文件以地址或分享页所示的名称保存。aria2
不能下载 ed2k 链接：这类条目失败。aria2 的地址依次取自 --rpc、
MIREVO_ARIA2_RPC、窗口的下载设置，否则为 http://127.0.0.1:6800/jsonrpc；
密钥取自 MIREVO_ARIA2_SECRET，否则取自桌面的密钥库。一旦 aria2 没有应答或
拒绝密钥，其后的条目不再尝试，直接失败。--wait 跟踪任务直到结束，每个任务在
标准错误输出一行，标准错误是终端时还显示进度条；有任务失败时退出状态为 1。</translation>
    </message>
    <message>
        <source>
Items: the arguments or, when there are none, the lines of standard input (CR,
LF or CR LF ends; a line over 16 MiB fails), read and answered one at a time.
Each item gives exactly one line of output, in order. Text is UTF-8 on the
terminal. A failed item gives an empty line, so output stays aligned with the
input, and a message naming its argument or line number on standard error.

Exit status: 0 every item converted or handed over, 1 some item failed, 2 usage
error.

Examples:
  mirevo-cli encode thunder http://example/a.zip
  mirevo-cli decode &lt; links.txt &gt; addresses.txt
  mirevo-cli resolve http://u.115.com/file/abc123
  mirevo-cli download --wait &lt; links.txt &gt; gids.txt</source>
        <translation>
条目：命令行参数；没有参数时为标准输入的各行（以 CR、LF 或 CR LF 结尾；
超过 16 MiB 的行失败），逐个读取、逐个应答。每个条目按顺序输出恰好一行。
终端上的文本为 UTF-8。失败的条目输出空行，使输出与输入保持对齐，并在标准错误
输出一条注明其参数序号或行号的消息。

退出状态：0 所有条目均已转换或交出，1 有条目失败，2 用法错误。

示例：
  mirevo-cli encode thunder http://example/a.zip
  mirevo-cli decode &lt; links.txt &gt; addresses.txt
  mirevo-cli resolve http://u.115.com/file/abc123
  mirevo-cli download --wait &lt; links.txt &gt; gids.txt</translation>
    </message>
    <message>
        <source>Usage</source>
        <translation>用法</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>子命令</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>位置参数</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>必需</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>子命令</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>显示本帮助并退出</translation>
    </message>
    <message>
        <source>Turn download addresses into special links</source>
        <translation>把下载地址转换为专用链接</translation>
    </message>
    <message>
        <source>addresses to encode; none: read standard input</source>
        <translation>要编码的地址；省略时读取标准输入</translation>
    </message>
    <message>
        <source>Turn special links back into their addresses</source>
        <translation>把专用链接还原为下载地址</translation>
    </message>
    <message>
        <source>texts holding a special link; none: read standard input</source>
        <translation>含有专用链接的文本；省略时读取标准输入</translation>
    </message>
    <message>
        <source>Find the mirror addresses behind a 115 share page</source>
        <translation>查找 115 分享页背后的镜像地址</translation>
    </message>
    <message>
        <source>the share page&apos;s address</source>
        <translation>分享页的地址</translation>
    </message>
    <message>
        <source>Hand links, addresses and share pages to aria2</source>
        <translation>把链接、地址和分享页交给 aria2 下载</translation>
    </message>
    <message>
        <source>aria2&apos;s JSON-RPC address, http or https</source>
        <translation>aria2 的 JSON-RPC 地址，http 或 https</translation>
    </message>
    <message>
        <source>follow the downloads until they end</source>
        <translation>跟踪下载直到结束</translation>
    </message>
    <message>
        <source>special links, addresses or share pages; none: read standard input</source>
        <translation>专用链接、地址或分享页；省略时读取标准输入</translation>
    </message>
    <message>
        <source>Print the version and exit</source>
        <translation>显示版本并退出</translation>
    </message>
    <message>
        <source>List what was decoded and handed on, newest first</source>
        <translation>列出解码与交出的历史，新的在前</translation>
    </message>
    <message>
        <source>only entries whose address, file name or link holds TEXT</source>
        <translation>只列地址、文件名或链接含有 TEXT 的条目</translation>
    </message>
    <message>
        <source>at most N entries (20)</source>
        <translation>最多 N 条（20）</translation>
    </message>
    <message>
        <source>print the entries as JSON, every field included, for scripts</source>
        <translation>以 JSON 输出条目及其全部字段，供脚本使用</translation>
    </message>
    <message>
        <source>forget every entry</source>
        <translation>清除全部历史</translation>
    </message>
</context>
<context>
    <name>history</name>
    <message>
        <source>mirevo-cli: no history: %1</source>
        <translation>mirevo-cli：没有历史记录：%1</translation>
    </message>
</context>
<context>
    <name>items</name>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>argument %1: %2</source>
        <translation>第 %1 个参数：%2</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>longer than %1, skipped</source>
        <translation>超过 %1，已跳过</translation>
    </message>
</context>
<context>
    <name>resolve</name>
    <message>
        <source>not a share page of %1</source>
        <translation>不是 %1 的分享页</translation>
    </message>
</context>
<context>
    <name>usage</name>
    <message>
        <source>Usage: mirevo-cli encode SCHEME [ADDRESS...]
       mirevo-cli decode [LINK...]
       mirevo-cli resolve SHARE-ADDRESS
       mirevo-cli download [--rpc URL] [--wait] [ITEM...]
Run mirevo-cli --help for more.
</source>
        <translation>用法：mirevo-cli encode SCHEME [ADDRESS...]
      mirevo-cli decode [LINK...]
      mirevo-cli resolve SHARE-ADDRESS
      mirevo-cli download [--rpc URL] [--wait] [ITEM...]
运行 mirevo-cli --help 查看详情。
</translation>
    </message>
    <message>
        <source>mirevo-cli: %1</source>
        <translation>mirevo-cli: 命令行有误：%1</translation>
    </message>
    <message>
        <source>not an http or https address: %1</source>
        <translation>不是 http 或 https 地址：%1</translation>
    </message>
</context>
</TS>
