'use strict';
// Registers the native host for a test's browser: the recording stand-in, or
// the built host when MIREVO_BROWSER_HOST names it.
const fs = require('node:fs');
const path = require('node:path');

const HOST_NAME = 'mirevo_host';
const CHROMIUM_ID = 'kiokbnibmiefkjgdhfedcehppobmlhld';
const FIREFOX_ID = 'browser@mirevo.invalid';

// The one line that chooses the host.
const hostProgram = process.env.MIREVO_BROWSER_HOST ?? path.join(__dirname, 'recording_host.js');

// Chromium starts the host with the profile's environment, so the recorder's
// file is passed through a small wrapper of the test's own.
function hostCommand(folder, recordFile) {
  if (process.env.MIREVO_BROWSER_HOST) return hostProgram;
  const wrapper = path.join(folder, 'host.sh');
  fs.writeFileSync(wrapper, '#!/bin/sh\nMIREVO_RECORD_FILE=' + JSON.stringify(recordFile) +
                            ' exec ' + JSON.stringify(process.execPath) + ' ' +
                            JSON.stringify(hostProgram) + ' "$@"\n', { mode: 0o755 });
  return wrapper;
}

function writeManifest(manifestFolder, command, allowed) {
  fs.mkdirSync(manifestFolder, { recursive: true });
  const manifest = { name: HOST_NAME, description: 'Mirevo', path: command, type: 'stdio', ...allowed };
  const file = path.join(manifestFolder, HOST_NAME + '.json');
  fs.writeFileSync(file, JSON.stringify(manifest));
  return file;
}

function registerForChromium(userDataDir, recordFile) {
  return writeManifest(path.join(userDataDir, 'NativeMessagingHosts'), hostCommand(userDataDir, recordFile),
                       { allowed_origins: ['chrome-extension://' + CHROMIUM_ID + '/'] });
}

function registerForFirefox(home, recordFile) {
  return writeManifest(path.join(home, '.mozilla', 'native-messaging-hosts'), hostCommand(home, recordFile),
                       { allowed_extensions: [FIREFOX_ID] });
}

function recordedMessages(recordFile) {
  if (!fs.existsSync(recordFile)) return [];
  return fs.readFileSync(recordFile, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

// Waits until the host has received `count` messages and returns them all;
// gives up after a minute, so that a test that sends nothing fails.
async function waitForMessages(recordFile, count) {
  for (let tries = 0; tries < 1200; ++tries) {
    const messages = recordedMessages(recordFile);
    if (messages.length >= count) return messages;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the host received ' + recordedMessages(recordFile).length + ' messages, not ' + count);
}

module.exports = { CHROMIUM_ID, FIREFOX_ID, registerForChromium, registerForFirefox, recordedMessages, waitForMessages };
