'use strict';
// The test pages, served on 127.0.0.1 by the test itself. Every page counts
// the clicks its own script sees, so a click that reaches the page shows; the
// server keeps what each request for a file said of its sender.
const http = require('node:http');
const { links } = require('./links');

const pageScript = `<script>
window.pageClicks = 0;
window.addEventListener('click', () => { window.pageClicks += 1; }, true);
function OnDownloadClick_Simple() { window.pageClicks += 1; return false; }
function ConvertURL2FG() { window.pageClicks += 1; }
function ThunderNetwork_SetHref() {}
</script>`;

function linksPage(origin) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>links</title>${pageScript}</head><body>
<p><a id="href" href="${links.thunder}" onclick="window.pageClicks += 1">迅雷下载</a></p>
<p><a id="thunderhref" href="${origin}/files/normal.zip" thunderhref="${links.thunderCapital}"
      oncontextmenu="ThunderNetwork_SetHref(this)" onclick="return OnDownloadClick_Simple(this)">Thunder</a></p>
<p><a id="fg" href="#" fg="${links.flashget}">快车下载</a></p>
<p><a id="qhref" href="javascript:void(0)" qhref="${links.qqdl}">旋风下载</a></p>
<p><span id="onclick" onclick="ConvertURL2FG('${links.fs2you}', 1)">RayFile</span></p>
<p id="text">下载地址：${links.text}。请用迅雷</p>
<p><a id="plain" href="${origin}/files/a.zip" download="视频.zip">a.zip</a></p>
<p><a id="script" href="javascript:void(document.title = 'ran')">run</a></p>
<div id="scroll"></div>
<script>
setTimeout(() => {
  // An endless list: items appended one by one, more than a pass reads singly.
  const scroll = document.getElementById('scroll');
  for (let n = 0; n < 40; ++n) {
    const item = document.createElement('p');
    item.textContent = 'item ' + n + ' qqdl://' + btoa('http://example/' + n + '.zip');
    scroll.append(item);
  }
  const later = document.createElement('p');
  later.id = 'later';
  later.textContent = 'later: ${links.later} (new)';
  document.body.append(later);
}, 200);
</script>
</body></html>`;
}

// A page with no special link, only texts that look close to one; its last
// script keeps the page as parsed, to compare with what it is later.
const plainPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>plain</title></head><body>
<p>Plain http://example/a.zip and ftp://example/b.zip, thunder: is a word, qqdl:/x and thunder:// alone.</p>
<p><a href="http://example/c.zip">http://example/c.zip</a></p>
<textarea>thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa</textarea>
<div contenteditable="true">Fs2you://ZmlsZXMvYWJjL3guemlwfHguemlwfDEwMjQ=</div>
<script>window.parsed = document.documentElement.outerHTML;</script></body></html>`;

// One large special link, for a click by screen position. The page reloads
// until the extension has turned its text link into a link (an add-on
// installed after the page loaded reaches it only then), then says so in its
// title.
const clickPage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>waiting</title>
<style>#big { display: block; height: 600px; font-size: 40px; }</style></head><body>
<p id="text">${links.text}</p>
<a id="big" href="${links.thunder}" onclick="document.title = 'page saw the click'">迅雷下载</a>
<script>
window.addEventListener('load', () => setTimeout(() => {
  if (document.querySelector('#text a')) document.title = 'ready';
  else location.reload();
}, 1000));
</script></body></html>`;

function start() {
  const fileRequests = [];
  return new Promise((resolve) => {
    const server = http.createServer((request, response) => {
      const origin = 'http://' + request.headers.host;
      const send = (type, body, headers = {}) => {
        response.writeHead(200, { 'Content-Type': type, ...headers });
        response.end(body);
      };
      if (request.url === '/links') {
        send('text/html; charset=utf-8', linksPage(origin),
             { 'Set-Cookie': ['session=s3cret; Path=/', 'elsewhere=no; Path=/elsewhere'] });
      } else if (request.url === '/click') {
        send('text/html; charset=utf-8', clickPage);
      } else if (request.url === '/plain') {
        send('text/html; charset=utf-8', plainPage);
      } else if (request.url.startsWith('/files/')) {
        const { cookie, referer, 'user-agent': userAgent } = request.headers;
        fileRequests.push({ path: request.url, cookie, referer, userAgent });
        send('application/octet-stream', 'data');
      } else {
        response.writeHead(404).end();
      }
    });
    server.listen(0, '127.0.0.1', () => {
      const origin = 'http://127.0.0.1:' + server.address().port;
      resolve({ origin, fileRequests, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

module.exports = { start };
