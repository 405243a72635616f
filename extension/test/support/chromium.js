'use strict';
// A real headless Chromium with the built extension, started by the test in
// its own process group and ended by its process id; driven over the DevTools
// protocol with playwright-core (no browser download: the system's Chromium).
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const executable = process.env.MIREVO_CHROMIUM ?? '/usr/bin/chromium';

async function devToolsPort(userDataDir, child) {
  const file = path.join(userDataDir, 'DevToolsActivePort');
  for (let tries = 0; tries < 1200; ++tries) {
    if (child.exitCode !== null) throw new Error('chromium ended with ' + child.exitCode);
    if (fs.existsSync(file)) {
      const [port] = fs.readFileSync(file, 'utf8').split('\n');
      if (port) return Number(port);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('chromium did not open its DevTools port');
}

// Without `extensionDir`, a browser with no extension (for the bench).
// `language`: the interface language, as a desktop would set it.
// `environment`: what the browser, and so the native host it starts, is given
// beside the test's own.
async function launch(extensionDir, userDataDir, language = 'en_US', environment = {}) {
  const extensionArgs = extensionDir ? ['--disable-extensions-except=' + extensionDir,
                                        '--load-extension=' + extensionDir] : [];
  const child = spawn(executable, [
    // No crash reporter: its handler would leave the process group.
    '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-breakpad',
    '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
    '--user-data-dir=' + userDataDir,
    '--disable-features=DisableLoadExtensionCommandLineSwitch',
    ...extensionArgs,
    '--lang=' + language.replace('_', '-'),
    'about:blank',
  ], { detached: true, stdio: 'ignore',
       env: { ...process.env, ...environment, LANGUAGE: language, LC_ALL: language + '.UTF-8', LANG: language + '.UTF-8' } });
  const end = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // already ended
    }
  };
  try {
    const port = await devToolsPort(userDataDir, child);
    const browser = await chromium.connectOverCDP('http://127.0.0.1:' + port);
    const context = browser.contexts()[0];
    const isOurs = (worker) => worker.url().endsWith('/background_worker.js');
    const worker = !extensionDir ? null
                   : context.serviceWorkers().find(isOurs) ?? await context.waitForEvent('serviceworker', isOurs);
    const stop = async () => {
      await browser.close().catch(() => {});
      end();
    };
    const openPage = async (url) => {
      const page = await context.newPage();
      await page.goto(url);
      return page;
    };
    return { browser, context, worker, stop, openPage };
  } catch (error) {
    end();
    throw error;
  }
}

module.exports = { launch };
