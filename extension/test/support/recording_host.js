#!/usr/bin/env node
'use strict';
// A stand-in for the native host: reads the browser's frames (a 4-byte length
// in native byte order, then UTF-8 JSON), appends each message as one line to
// the file named in MIREVO_RECORD_FILE and answers {"ok":true}.
const fs = require('node:fs');
const os = require('node:os');

const record = process.env.MIREVO_RECORD_FILE;
const little = os.endianness() === 'LE';
let pending = Buffer.alloc(0);

function answer(message) {
  const body = Buffer.from(JSON.stringify(message), 'utf8');
  const length = Buffer.alloc(4);
  little ? length.writeUInt32LE(body.length) : length.writeUInt32BE(body.length);
  process.stdout.write(Buffer.concat([length, body]));
}

process.stdin.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  while (pending.length >= 4) {
    const size = little ? pending.readUInt32LE(0) : pending.readUInt32BE(0);
    if (pending.length < 4 + size) break;
    const message = JSON.parse(pending.subarray(4, 4 + size).toString('utf8'));
    pending = pending.subarray(4 + size);
    fs.appendFileSync(record, JSON.stringify(message) + '\n');
    answer({ ok: true });
  }
});
