'use strict';
// The extension in a real headless Chromium and in Firefox ESR with the real
// native host, as a user has it after `mirevo --register-browsers`: clicks on
// special links end in a real Mirevo window (started by the host) as their
// addresses, and "Download with Mirevo" ends in a real aria2c, which fetches
// the file from the test's own server with the page's cookie, referrer and
// user agent.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const pages = require('./support/page_server');
const chromium = require('./support/chromium');
const firefox = require('./support/firefox');
const desktopSession = require('./support/desktop_session');
const aria2 = require('./support/aria2');
const { CHROMIUM_ID, FIREFOX_ID } = require('./support/native_host');
const { scratchFolder, removeFolder, extensionDir } = require('./support/scratch');

const windowProgram = process.env.MIREVO_WINDOW_PROGRAM;

let server;
let folder;
let session;
let downloader;
let downloads;
let userDataDir;
let browser;

function registerBrowsers(environment) {
  return new Promise((resolve, reject) => {
    execFile(windowProgram, ['--register-browsers'], { env: { ...process.env, ...environment } },
             (error, out, err) => (error ? reject(new Error(err || error.message)) : resolve(out)));
  });
}

before(async () => {
  if (!windowProgram) throw new Error('MIREVO_WINDOW_PROGRAM names the built window program');
  server = await pages.start();
  folder = scratchFolder('real-host');
  session = await desktopSession.start(folder);
  downloads = path.join(folder, 'downloads');
  fs.mkdirSync(downloads);
  downloader = await aria2.start(folder, downloads);
  // The browsers' own folders, as a user's first runs leave them: there the
  // program finds the browsers and registers its host.
  userDataDir = path.join(session.environment.XDG_CONFIG_HOME, 'chromium');
  fs.mkdirSync(userDataDir);
  fs.mkdirSync(path.join(session.environment.HOME, '.mozilla'));
  await registerBrowsers(session.environment);
  browser = await chromium.launch(extensionDir('chromium'), userDataDir, 'en_US', {
    ...session.environment, MIREVO_ARIA2_RPC: downloader.rpc, MIREVO_ARIA2_SECRET: downloader.secret,
  });
});

after(async () => {
  await browser?.stop();
  downloader?.stop();
  session?.stop(windowProgram);
  await server?.close();
  removeFolder(folder);
});

const openPage = (route) => browser.openPage(server.origin + route);

async function poll(check, what) {
  for (let tries = 0; tries < 1200; ++tries) {
    const value = await check();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('gave up waiting for ' + what);
}

test('--register-browsers names the built host where the browsers read it, and the popup reaches it', async () => {
  const host = path.join(path.dirname(fs.realpathSync(windowProgram)), 'mirevo-browser-host');
  const manifest = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));
  const forChromium = manifest(path.join(userDataDir, 'NativeMessagingHosts', 'mirevo_host.json'));
  assert.equal(forChromium.path, host);
  assert.deepEqual(forChromium.allowed_origins, ['chrome-extension://' + CHROMIUM_ID + '/']);
  const forFirefox =
    manifest(path.join(session.environment.HOME, '.mozilla', 'native-messaging-hosts', 'mirevo_host.json'));
  assert.equal(forFirefox.path, host);
  assert.deepEqual(forFirefox.allowed_extensions, [FIREFOX_ID]);

  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  const tabId = await browser.worker.evaluate(async (pageUrl) => (await chrome.tabs.query({ url: pageUrl }))[0].id,
                                              page.url());
  const popup = await browser.context.newPage();
  await popup.goto(`chrome-extension://${CHROMIUM_ID}/popup.html?tab=${tabId}`);
  await popup.waitForSelector('#links li .address');
  assert.match(await popup.textContent('#host-state'), /^Mirevo \d+\.\d+\.\d+ is ready\.$/);
  assert.equal(await popup.locator('#register').isHidden(), true);
  // The addresses come from Mirevo's own link reader, through the host.
  const addresses = await popup.locator('#links .address').allTextContents();
  assert.deepEqual(addresses.slice(0, 4),
                   ['http://example/a.zip', 'http://example/b.zip', 'http://example/c.zip', 'http://example/d.zip']);
  assert.equal(addresses[5], 'http://example/f.zip');
  assert.equal(addresses.at(-1), 'http://example/g.zip');
  await popup.close();
  await page.close();
});

test('a click on a special link shows its address in the Mirevo window the host starts', async (t) => {
  assert.deepEqual(session.windows(windowProgram), [], 'a window ran before the first click');
  const page = await openPage('/links');
  await page.waitForSelector('#later a');
  // Each address differs from the one before, so each click shows anew.
  const cases = [
    { name: 'link in href', target: '#href', address: 'http://example/a.zip' },
    { name: 'link in a thunderhref beside a plain href', target: '#thunderhref', address: 'http://example/b.zip' },
    { name: 'link in the page\'s text', target: '#text a', address: 'http://example/f.zip' },
    { name: 'link the page adds later', target: '#later a', address: 'http://example/g.zip' },
  ];
  for (const { name, target, address } of cases) {
    await t.test(name, async () => {
      const clicked = performance.now();
      await page.click(target);
      // The window copies the address it shows; the X clipboard is readable
      // from here, unlike the window's boxes.
      await poll(async () => (await session.clipboard()) === address, 'the window to copy ' + address);
      t.diagnostic(`click to address in the window: ${Math.round(performance.now() - clicked)} ms`);
    });
  }
  assert.equal(session.windows(windowProgram).length, 1, 'one window takes every click');
  assert.equal(await page.evaluate(() => window.pageClicks), 0, 'the page saw a click');
  await page.close();
});

test('"Download with Mirevo" with aria2 chosen lands the file with the page\'s cookie, referrer and user agent',
     async () => {
  const page = await openPage('/links');
  const userAgent = await page.evaluate(() => navigator.userAgent);
  const url = server.origin + '/files/a.zip';
  await page.click('#plain', { button: 'right' });
  const answer = await browser.worker.evaluate(async ({ pageUrl, linkUrl }) => {
    const [tab] = await chrome.tabs.query({ url: pageUrl });
    return mirevoOnMenuClick({ pageUrl, frameId: 0, menuItemId: 'mirevo-download-link', linkUrl }, tab);
  }, { pageUrl: page.url(), linkUrl: url });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  assert.equal(answer.results.length, 1);
  assert.equal(answer.results[0].ok, true, JSON.stringify(answer.results[0]));
  assert.equal(answer.results[0].address, url);
  assert.match(answer.results[0].gid, /^[0-9a-f]{16}$/);
  assert.doesNotMatch(JSON.stringify(answer), /s3cret/, 'the answer holds the cookie');

  // Under the name the page suggests.
  const landed = path.join(downloads, '视频.zip');
  // aria2 makes the file before its control file, so only the whole content says it has landed.
  await poll(() => fs.existsSync(landed) && fs.readFileSync(landed, 'utf8') === 'data', 'the file to land');
  await poll(() => !fs.existsSync(landed + '.aria2'), 'aria2 to finish the file');
  // Every request for it (the host's look for a redirect, then aria2's) came
  // as from the page.
  const fetched = server.fileRequests.filter((request) => request.path === '/files/a.zip');
  assert.ok(fetched.length > 0);
  for (const request of fetched) {
    assert.deepEqual(request, { path: '/files/a.zip', cookie: 'session=s3cret', referer: server.origin + '/links',
                                userAgent });
  }
  await page.close();
});

test('a click on a special link in Firefox shows its address in the running Mirevo window', async () => {
  const address = 'http://example/a.zip';
  assert.notEqual(await session.clipboard(), address, 'the clipboard held the address before the click');
  const home = session.environment.HOME;
  const running = await firefox.launch(extensionDir('firefox'), home, server.origin + '/click', session);
  try {
    const window = await firefox.findWindow(running.env, 'ready');
    // A click can land while the window is still settling: click until the
    // address arrives, and a click that reached the page fails below.
    let shown = false;
    for (let tries = 0; tries < 30 && !shown; ++tries) {
      firefox.click(running.env, window, 400, 400);
      for (let waits = 0; waits < 10 && !shown; ++waits) {
        await firefox.sleep(100);
        shown = (await session.clipboard()) === address;
      }
    }
    assert.ok(shown, 'the window never copied ' + address);
    assert.match(firefox.windowTitle(running.env, window), /^ready/);
  } finally {
    running.stop();
  }
});
