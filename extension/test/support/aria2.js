'use strict';
// A real aria2c with its RPC on 127.0.0.1 and a secret, downloading into a
// folder of the test's own; ended by its process id.
const { spawn } = require('node:child_process');
const net = require('node:net');

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function start(dir) {
  const port = await freePort();
  const secret = 'e2e-' + Math.random().toString(36).slice(2);
  const child = spawn('aria2c', ['--enable-rpc', '--rpc-listen-port=' + port, '--rpc-secret=' + secret,
                                 '--dir=' + dir, '--no-conf', '--quiet'],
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
