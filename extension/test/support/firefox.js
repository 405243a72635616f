'use strict';
// Firefox ESR with the built extension, through `web-ext run`, on an X server
// of the test's own (Xvfb), so that xdotool can give it a real click. Every
// process starts in a group of its own and is ended by its process id.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const executable = process.env.MIREVO_FIREFOX ?? '/usr/bin/firefox-esr';
const webExt = path.join(__dirname, '..', '..', 'node_modules', 'web-ext', 'bin', 'web-ext.js');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freeDisplay() {
  for (let n = 90; n < 200; ++n) {
    if (!fs.existsSync(`/tmp/.X11-unix/X${n}`) && !fs.existsSync(`/tmp/.X${n}-lock`)) return ':' + n;
  }
  throw new Error('no free X display');
}

function startGroup(command, args, env) {
  return spawn(command, args, { env, detached: true, stdio: 'ignore' });
}

function endGroup(child) {
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    // already ended
  }
}

function xdotool(env, ...args) {
  return execFileSync('xdotool', args, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

// Polls until `probe` answers without throwing; gives up after a minute, so
// that a browser that never comes up fails the test and is still ended.
async function until(probe, what) {
  for (let tries = 0; tries < 600; ++tries) {
    try {
      return probe();
    } catch {
      await sleep(100);
    }
  }
  throw new Error('gave up waiting for ' + what);
}

// On an X server of its own, or on `session.display` when given, with
// `session.environment` (the native host's too) beside the test's.
async function launch(extensionDir, home, startUrl, session = {}) {
  const display = session.display ?? freeDisplay();
  // Without the crash reporter, whose helper would leave the process group.
  const env = { ...process.env, ...session.environment, HOME: home, TMPDIR: home, DISPLAY: display,
                MOZ_CRASHREPORTER_DISABLE: '1' };
  delete env.WAYLAND_DISPLAY;
  delete env.MOZ_HEADLESS;
  const children = session.display ? []
                   : [startGroup('Xvfb', [display, '-screen', '0', '1280x800x24', '-nolisten', 'tcp', '-noreset'],
                                 env)];
  const stop = () => children.reverse().forEach(endGroup);
  try {
    // Without -noreset the server would start over as this first client
    // leaves, and refuse the window manager meanwhile.
    await until(() => xdotool(env, 'getdisplaygeometry'), 'the X server');
    children.push(startGroup('openbox', [], env));
    // Firefox mapped before the window manager runs is never activated.
    await until(() => {
      const check = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8' });
      if (!check.includes('window id')) throw new Error('no window manager yet');
    }, 'the window manager');
    const profile = path.join(home, 'profile');
    children.push(startGroup(process.execPath, [
      webExt, 'run', '--firefox=' + executable, '--source-dir=' + extensionDir,
      '--firefox-profile=' + profile, '--profile-create-if-missing', '--no-input', '--no-reload',
      '--start-url=' + startUrl,
    ], env));
    return { env, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

// The first visible window whose title starts with `title`, once Firefox shows it.
function findWindow(env, title) {
  return until(() => xdotool(env, 'search', '--onlyvisible', '--name', '^' + title).split('\n')[0],
               'a window titled ' + title);
}

function click(env, window, x, y) {
  xdotool(env, 'windowactivate', '--sync', window);
  xdotool(env, 'mousemove', '--window', window, String(x), String(y), 'click', '1');
}

function windowTitle(env, window) {
  return xdotool(env, 'getwindowname', window);
}

module.exports = { launch, findWindow, click, windowTitle, sleep };
