'use strict';
// A user's desktop session of the test's own: a home, runtime, settings and
// cache folders, and an X display (Xvfb) for the Mirevo window, whose
// clipboard a second program can read, as a person's paste would.
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

function endGroup(child) {
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    // already ended
  }
}

// Xvfb picks a free display itself and names it on the descriptor given. It
// keeps going when its last client leaves (-noreset): starting over then
// would refuse the next program for a moment.
function startDisplay() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-noreset', '-screen', '0', '1280x800x24'],
                      { detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    child.stdio[3].on('data', (chunk) => {
      said += chunk;
      if (said.endsWith('\n')) resolve({ display: ':' + said.trim(), child });
    });
    child.on('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
  });
}

async function start(folder) {
  const place = (name, mode = 0o700) => {
    const made = path.join(folder, name);
    fs.mkdirSync(made, { recursive: true, mode });
    fs.chmodSync(made, mode);
    return made;
  };
  const { display, child } = await startDisplay();
  const environment = {
    HOME: place('home'),
    XDG_RUNTIME_DIR: place('runtime'),
    XDG_CONFIG_HOME: place('config'),
    XDG_CACHE_HOME: place('cache'),
    XDG_DATA_HOME: place('data'),
    DISPLAY: display,
    WAYLAND_DISPLAY: '',
    QT_QPA_PLATFORM: 'xcb',
  };

  // The clipboard's text, or null while nobody offers one.
  const clipboard = () => new Promise((resolve) => {
    execFile('xclip', ['-o', '-selection', 'clipboard'], { env: { DISPLAY: display }, timeout: 3000 },
             (error, out) => resolve(error ? null : out));
  });

  // The window programs running in this session, by their process ids.
  const windows = (program) => {
    const real = fs.realpathSync(program);
    const marker = 'XDG_RUNTIME_DIR=' + environment.XDG_RUNTIME_DIR + '\0';
    return fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).filter((pid) => {
      try {
        return fs.readlinkSync(`/proc/${pid}/exe`) === real &&
               (fs.readFileSync(`/proc/${pid}/environ`, 'latin1') + '\0').includes(marker);
      } catch {
        return false;  // ended meanwhile, or not ours
      }
    }).map(Number);
  };

  const stop = (program) => {
    for (const pid of windows(program)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already ended
      }
    }
    endGroup(child);
  };
  return { display, environment, clipboard, windows, stop };
}

module.exports = { start };
