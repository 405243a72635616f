'use strict';
// A scratch folder per test run, removed at its end.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function scratchFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'mirevo-' + name + '-'));
}

function removeFolder(folder) {
  fs.rmSync(folder, { recursive: true, force: true });
}

function extensionDir(browser) {
  const root = process.env.MIREVO_EXTENSION_DIR;
  if (!root) throw new Error('MIREVO_EXTENSION_DIR names the build\'s extension folder');
  return path.join(root, browser);
}

module.exports = { scratchFolder, removeFolder, extensionDir };
