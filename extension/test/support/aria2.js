'use strict';
// A real aria2c with its RPC on 127.0.0.1 and a secret, downloading into a
// folder of the test's own; ended by its process id. The secret goes through
// a configuration file only this user reads, not the command line, which any
// local user could read.
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// `folder` keeps its configuration; `dir` receives the downloads.
async function start(folder, dir) {
  const port = await freePort();
  const secret = crypto.randomBytes(16).toString('hex');
  const conf = path.join(folder, 'aria2.conf');
  fs.writeFileSync(conf, 'rpc-secret=' + secret + '\n', { mode: 0o600 });
  const child = spawn('aria2c', ['--conf-path=' + conf, '--enable-rpc', '--rpc-listen-port=' + port,
                                 '--dir=' + dir, '--quiet'],
                      { detached: true, stdio: 'ignore' });
  const rpc = `http://127.0.0.1:${port}/jsonrpc`;
  const stop = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // already ended
    }
  };
  for (let tries = 0; tries < 200; ++tries) {
    if (child.exitCode !== null) break;
    try {
      const answer = await fetch(rpc, {
        method: 'POST',
        body: JSON.stringify({ jsonrpc: '2.0', id: 'up', method: 'aria2.getVersion', params: ['token:' + secret] }),
      });
      if (answer.ok) return { rpc, secret, stop };
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  stop();
  throw new Error('aria2c did not answer on ' + rpc);
}

module.exports = { start };
