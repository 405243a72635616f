'use strict';
// The extension's texts exist in English and Chinese alike, with the same
// placeholders, and every text the scripts and pages ask for is there.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const source = path.join(__dirname, '..', 'src');
const messages = (language) =>
  JSON.parse(fs.readFileSync(path.join(source, '_locales', language, 'messages.json'), 'utf8'));
const placeholdersOf = (entries) =>
  Object.fromEntries(Object.entries(entries).map(([name, entry]) => [name, Object.keys(entry.placeholders ?? {})]));

test('English and Chinese have the same texts and placeholders', () => {
  assert.deepEqual(placeholdersOf(messages('zh_CN')), placeholdersOf(messages('en')));
});

test('every text the extension asks for is defined', () => {
  const english = messages('en');
  const asked = new Set();
  const manifests = path.join(__dirname, '..', 'manifests');
  const files = [...fs.readdirSync(source).map((name) => path.join(source, name)),
                 ...fs.readdirSync(manifests).map((name) => path.join(manifests, name))];
  for (const file of files.filter((name) => /\.(js|html|json)$/.test(name))) {
    const text = fs.readFileSync(file, 'utf8');
    // getMessage('name'), the popup's text('name'), the menus' table
    // ([MIREVO_MENU.link, 'name', …]), data-text="name" and __MSG_name__.
    const asking = /getMessage\('(\w+)'|text\('(\w+)'|\[MIREVO_MENU\.\w+, '(\w+)'|data-text="(\w+)"|__MSG_(\w+)__/g;
    for (const match of text.matchAll(asking)) asked.add(match.slice(1).find(Boolean));
  }
  assert.ok(asked.size > 5, 'the scan found the texts asked for');
  for (const name of asked) assert.ok(name in english, name + ' is not defined');
});
