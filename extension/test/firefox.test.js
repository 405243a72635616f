'use strict';
// The extension in Firefox ESR, run by web-ext on an X server of the test's
// own: it loads, and a real click on a special link reaches the native host.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const pages = require('./support/page_server');
const firefox = require('./support/firefox');
const { links } = require('./support/links');
const { registerForFirefox, recordedMessages } = require('./support/native_host');
const { scratchFolder, removeFolder, extensionDir } = require('./support/scratch');

let server;
let folder;
let browser;

before(async () => {
  server = await pages.start();
  folder = scratchFolder('firefox');
});

after(async () => {
  browser?.stop();
  await server?.close();
  removeFolder(folder);
});

test('a click on a special link in Firefox goes to Mirevo', async () => {
  const recordFile = path.join(folder, 'record.jsonl');
  registerForFirefox(folder, recordFile);
  browser = await firefox.launch(extensionDir('firefox'), folder, server.origin + '/click');
  let window = await firefox.findWindow(browser.env, 'ready');
  // A click can land while the window is still settling, and the window
  // manager may not take it yet; the page counts every click it sees, so one
  // that reached the page fails below.
  for (let tries = 0; tries < 30 && recordedMessages(recordFile).length === 0; ++tries) {
    try {
      firefox.click(browser.env, window, 400, 400);
    } catch {
      window = await firefox.findWindow(browser.env, 'ready');
    }
    await firefox.sleep(1000);
  }
  assert.deepEqual(recordedMessages(recordFile)[0], { type: 'open', link: links.thunder });
  assert.match(firefox.windowTitle(browser.env, window), /^ready/);
});
