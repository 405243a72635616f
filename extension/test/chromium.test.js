'use strict';
// The extension in a real headless Chromium against pages served on
// 127.0.0.1: clicks on special links, the menus' downloads and the popup, as
// the native host receives them.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const pages = require('./support/page_server');
const chromium = require('./support/chromium');
const { links } = require('./support/links');
const { CHROMIUM_ID, registerForChromium, recordedMessages, waitForMessages } = require('./support/native_host');
const { scratchFolder, removeFolder, extensionDir } = require('./support/scratch');

let server;
let folder;
let browser;
let recordFile;
let hostManifest;

before(async () => {
  server = await pages.start();
  folder = scratchFolder('chromium');
  recordFile = path.join(folder, 'record.jsonl');
  const userDataDir = path.join(folder, 'profile');
  fs.mkdirSync(userDataDir);
  hostManifest = registerForChromium(userDataDir, recordFile);
  browser = await chromium.launch(extensionDir('chromium'), userDataDir);
});

after(async () => {
  await browser?.stop();
  await server?.close();
  removeFolder(folder);
});

const openPage = (route) => browser.openPage(server.origin + route);

// What the host receives next after `act` runs.
async function nextMessage(act) {
  const count = recordedMessages(recordFile).length;
  await act();
  return (await waitForMessages(recordFile, count + 1))[count];
}

// The special links of /links in page order.
const pageOrder = [links.thunder, links.thunderCapital, links.flashget, links.qqdl, links.fs2you, links.text,
                   ...links.scroll, links.later];

// The content script's answer to the popup's question, which also runs any
// pass still waiting: after it, the page is as the extension leaves it.
function pageLinks(url) {
  return browser.worker.evaluate(async (pageUrl) => {
    const [tab] = await chrome.tabs.query({ url: pageUrl });
    return (await chrome.tabs.sendMessage(tab.id, { type: 'page-links' }, { frameId: 0 })).links;
  }, url);
}

test('a click on each kind of special link goes to Mirevo, not to the page or the browser', async (t) => {
  const page = await openPage('/links');
  const cases = [
    { name: 'href', target: '#href', link: links.thunder },
    { name: 'thunderhref beside a plain href', target: '#thunderhref', link: links.thunderCapital },
    { name: 'FlashGet fg attribute', target: '#fg', link: links.flashget },
    { name: 'QQ Whirlwind qhref attribute', target: '#qhref', link: links.qqdl },
    { name: 'link in a click handler', target: '#onclick', link: links.fs2you },
    { name: 'plain text', target: '#text a', link: links.text },
    { name: 'text the page adds later', target: '#later a', link: links.later },
    { name: 'middle button', target: '#fg', link: links.flashget, button: 'middle' },
  ];
  for (const { name, target, link, button = 'left' } of cases) {
    await t.test(name, async () => {
      const message = await nextMessage(() => page.click(target, { button }));
      assert.deepEqual(message, { type: 'open', link });
    });
  }
  assert.equal(await page.evaluate(() => window.pageClicks), 0, 'the page saw a click');
  assert.equal(page.url(), server.origin + '/links');
  await page.close();
});

test('a click the page makes itself sends nothing', async () => {
  const page = await openPage('/links');
  await pageLinks(page.url());  // the extension's worker and the page's script both answer
  await page.evaluate(() => {
    document.getElementById('href').click();
    document.getElementById('fg').dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
  const message = await nextMessage(() => page.click('#qhref'));
  assert.deepEqual(message, { type: 'open', link: links.qqdl });
  await page.close();
});

test('text links become links without losing a character of the text', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  const shown = await page.evaluate(() => ({
    text: document.getElementById('text').textContent,
    link: document.querySelector('#text a').textContent,
    later: document.getElementById('later').textContent,
  }));
  assert.deepEqual(shown, {
    text: '下载地址：' + links.text + '。请用迅雷',
    link: links.text,
    later: 'later: ' + links.later + ' (new)',
  });
  await page.close();
});

test('links a page appends one by one are all found', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  await pageLinks(page.url());
  const found = await page.evaluate(() => [...document.querySelectorAll('#scroll p')].map((item) =>
    item.querySelector('a')?.textContent ?? 'no link in ' + item.textContent));
  assert.deepEqual(found, links.scroll);
  await page.close();
});

test('the page\'s special links are listed once each, in page order', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  assert.deepEqual(await pageLinks(page.url()), pageOrder);
  await page.close();
});

test('a page without special links is left as it was', async () => {
  const page = await openPage('/plain');
  assert.deepEqual(await pageLinks(page.url()), []);
  const [parsed, now] = await page.evaluate(() => [window.parsed, document.documentElement.outerHTML]);
  assert.equal(now, parsed);
  await page.close();
});

// Calls the menus' handler as a menu click would, for the page's tab.
function menuClick(page, info) {
  return browser.worker.evaluate(async ({ pageUrl, info }) => {
    const [tab] = await chrome.tabs.query({ url: pageUrl });
    return mirevoOnMenuClick({ pageUrl, frameId: 0, ...info }, tab);
  }, { pageUrl: page.url(), info });
}

test('"Download with Mirevo" on a link hands over its cookies, the page and the browser', async (t) => {
  const page = await openPage('/links');
  const userAgent = await page.evaluate(() => navigator.userAgent);
  const cases = [
    { name: 'ordinary link with a suggested name', target: '#plain', href: server.origin + '/files/a.zip',
      item: { url: server.origin + '/files/a.zip', cookies: 'session=s3cret', fileName: '视频.zip' } },
    { name: 'plain href with a thunderhref', target: '#thunderhref', href: server.origin + '/files/normal.zip',
      item: { url: links.thunderCapital } },
    { name: 'special link in href', target: '#href', href: links.thunder, item: { url: links.thunder } },
  ];
  for (const { name, target, href, item } of cases) {
    await t.test(name, async () => {
      await page.click(target, { button: 'right' });
      const linkUrl = await page.evaluate((selector) => document.querySelector(selector).href, target);
      assert.equal(linkUrl.toLowerCase(), href.toLowerCase());
      const message = await nextMessage(() => menuClick(page, { menuItemId: 'mirevo-download-link', linkUrl }));
      assert.deepEqual(message, {
        type: 'download', items: [{ referer: server.origin + '/links', userAgent, ...item }],
      });
    });
  }
  await page.close();
});

test('"Download with Mirevo" on a script link hands nothing over', async () => {
  const page = await openPage('/links');
  await page.click('#script', { button: 'right' });
  const count = recordedMessages(recordFile).length;
  const answer = await menuClick(page, { menuItemId: 'mirevo-download-link', linkUrl: 'javascript:void(document.title = \'ran\')' });
  assert.equal(answer.ok, false);
  assert.equal(recordedMessages(recordFile).length, count);
  await page.close();
});

test('"Download with Mirevo" on a selection hands over every link in it', async () => {
  const page = await openPage('/links');
  const selectionText = `Mirror: ${server.origin}/files/x.zip, also ${links.flashget}。` +
                        ' magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567 and' +
                        ' ed2k://|file|a.zip|1024|0123456789ABCDEF0123456789ABCDEF|/ ftp://example/y.zip' +
                        ` again ${server.origin}/files/x.zip thunder:// mailto:a@example`;
  const message = await nextMessage(() => menuClick(page, { menuItemId: 'mirevo-download-selection', selectionText }));
  const userAgent = await page.evaluate(() => navigator.userAgent);
  const referer = server.origin + '/links';
  assert.deepEqual(message.items, [
    { url: server.origin + '/files/x.zip', referer, userAgent, cookies: 'session=s3cret' },
    { url: links.flashget, referer, userAgent },
    { url: 'magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567', referer, userAgent },
    { url: 'ed2k://|file|a.zip|1024|0123456789ABCDEF0123456789ABCDEF|/', referer, userAgent },
    { url: 'ftp://example/y.zip', referer, userAgent },
  ]);
  await page.close();
});

async function openPopup(page) {
  const tabId = await browser.worker.evaluate(async (pageUrl) => (await chrome.tabs.query({ url: pageUrl }))[0].id,
                                              page.url());
  const popup = await browser.context.newPage();
  await popup.goto(`chrome-extension://${CHROMIUM_ID}/popup.html?tab=${tabId}`);
  return popup;
}

test('the popup lists the page\'s special links and downloads them all', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  const popup = await openPopup(page);
  await popup.waitForSelector(`#links li >> nth=${pageOrder.length - 1}`);
  assert.deepEqual(await popup.locator('#links .link').allTextContents(), pageOrder);
  assert.equal(await popup.locator('#register').isHidden(), true);
  // Every row's buttons say what they do.
  for (const kind of ['copy', 'download']) {
    const labels = await popup.locator(`#links .${kind}`).allTextContents();
    assert.deepEqual(labels, pageOrder.map(() => labels[0]));
    assert.notEqual(labels[0].trim(), '');
  }
  const message = await nextMessage(() => popup.click('#download-all'));
  assert.equal(message.type, 'download');
  assert.deepEqual(message.items.map((item) => item.url), pageOrder);
  await popup.close();
  await page.close();
});

test('"All special links on this page" opens the list for that page', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  // The new window's page starts blank and then loads the list.
  const opened = browser.context.waitForEvent('page');
  await menuClick(page, { menuItemId: 'mirevo-page-links' });
  const popup = await opened;
  await popup.waitForURL(/\/popup\.html\?tab=\d+$/);
  await popup.waitForSelector(`#links li >> nth=${pageOrder.length - 1}`);
  assert.deepEqual(await popup.locator('#links .link').allTextContents(), pageOrder);
  await popup.close();
  await page.close();
});

test('the popup names the command that registers Mirevo when the host cannot be reached', async () => {
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  const registered = fs.readFileSync(hostManifest);
  fs.rmSync(hostManifest);
  try {
    const popup = await openPopup(page);
    await popup.waitForSelector('#register:not([hidden])');
    assert.equal(await popup.textContent('#register'), 'mirevo --register-browsers');
    // Unreadable is not "no address": the links are listed, nothing offered.
    await popup.waitForSelector(`#links li >> nth=${pageOrder.length - 1}`);
    assert.deepEqual(await popup.locator('#links .address').allTextContents(), pageOrder.map(() => ''));
    assert.equal(await popup.locator('#links .download:disabled').count(), pageOrder.length);
    assert.equal(await popup.locator('#download-all').isHidden(), true);
    await popup.close();
  } finally {
    fs.writeFileSync(hostManifest, registered);
  }
  await page.close();
});

test('the menus and the popup speak the browser\'s language', async (t) => {
  const cases = [
    { language: 'zh_CN', menu: '用 Mirevo 下载', heading: '本页所有专用链接' },
    { language: 'en_US', menu: 'Download with Mirevo', heading: 'All special links on this page' },
  ];
  for (const { language, menu, heading } of cases) {
    await t.test(language, async () => {
      const userDataDir = path.join(folder, 'profile-' + language);
      fs.mkdirSync(userDataDir);
      const own = await chromium.launch(extensionDir('chromium'), userDataDir, language);
      try {
        assert.equal(await own.worker.evaluate(() => chrome.i18n.getMessage('menuDownloadLink')), menu);
        const popup = await own.context.newPage();
        await popup.goto(`chrome-extension://${CHROMIUM_ID}/popup.html`);
        assert.equal(await popup.textContent('h1'), heading);
      } finally {
        await own.stop();
      }
    });
  }
});
