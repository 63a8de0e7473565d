// Headless Chromium driven through the DevTools protocol on its pipe, and a plain static file server: what the browser tests open pages, give input and read pictures with.
//
// Chromium is CHROMIUM from the environment or `chromium` on the PATH. No
// package beyond Debian's is needed: the protocol goes over the two pipes
// Chromium offers with --remote-debugging-pipe, JSON messages ended by NUL.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';

// A limit for work that costs `seconds` on a quiet machine: twenty times
// that, and never under a minute, as the other tests' limits are; times
// ORBIDUO_TIME_SCALE where the machine is much slower.
export function limitMs(seconds) {
  const scale = Number(process.env.ORBIDUO_TIME_SCALE || 1);
  return Math.max(60, 20 * seconds) * scale * 1000;
}

// Resolves when `promise` does, or rejects saying what was awaited once the
// limit for its cost has passed.
export function within(seconds, what, promise) {
  let timer;
  const watchdog = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`gave up waiting for ${what}`)), limitMs(seconds));
  });
  return Promise.race([promise, watchdog]).finally(() => clearTimeout(timer));
}

// Serves a folder as `python3 -m http.server` does for a player, on a port
// the system picks. Resolves to { url, close }.
export function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    { stdio: ['ignore', 'pipe', 'ignore'] });  // its line for each request goes nowhere
  const started = new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve(`http://127.0.0.1:${port[1]}`);
    });
    server.on('exit', (code) => reject(new Error(`the file server exited with ${code}`)));
  });
  return within(5, 'the file server to start', started).then((url) => ({
    url,
    close: () => server.kill(),
  }));
}

// Chromium as the tests run it: headless, no network of its own, a fresh
// profile. Its sandbox cannot run as root.
export async function launch(extraFlags = []) {
  const profile = mkdtempSync(join(tmpdir(), 'orbiduo-chromium-'));
  const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []), ...extraFlags, 'about:blank',
  ];
  const child = spawn(process.env.CHROMIUM || 'chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-20000); });
  const browser = new Browser(child, child.stdio[3], child.stdio[4], () => log);
  const gone = new Promise((resolve) => child.on('exit', resolve));
  browser.close = async () => {
    if (child.exitCode === null) {
      browser.send('Browser.close').catch(() => {});
      await Promise.race([gone, new Promise((resolve) => setTimeout(resolve, 5000))]);
      if (child.exitCode === null) child.kill('SIGKILL');
    }
    rmSync(profile, { recursive: true, force: true });
  };
  await within(10, 'Chromium to start', browser.send('Browser.getVersion'));
  return browser;
}

class Browser {
  constructor(child, toChromium, fromChromium, log) {
    this.toChromium = toChromium;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.log = log;
    let pending = '';
    fromChromium.on('data', (chunk) => {
      pending += chunk;
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    child.on('exit', (code) => {
      for (const { reject } of this.waiting.values())
        reject(new Error(`Chromium exited with ${code}; its last words:\n${log()}`));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
    } else {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.toChromium.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { method, resolve, reject }));
  }

  // A new tab with the given viewport (CSS pixels) and device pixel ratio.
  async newPage({ width = 800, height = 650, ratio = 1 } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: ratio, mobile: false });
    return page;
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];  // each message as text, with its kind: log, warning, error ...
    this.errors = [];   // uncaught exceptions
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description)).join(' ');
        this.console.push({ kind: message.params.type, text });
      } else if (message.method === 'Runtime.exceptionThrown') {
        this.errors.push(message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // Runs before any script of every page this tab loads.
  beforeLoad(source) { return this.send('Page.addScriptToEvaluateOnNewDocument', { source }); }

  goto(url) { return this.send('Page.navigate', { url }); }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls `expression` in the page until it gives something true, and
  // resolves to that; each poll waits a little so the page can run.
  waitFor(expression, what, seconds = 2) {
    const poll = async () => {
      for (;;) {
        const value = await this.evaluate(expression);
        if (value) return value;
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    };
    return within(seconds, what, poll());
  }

  // The bytes of the typed array `expression` gives in the page.
  async bytes(expression) {
    const base64 = await this.evaluate(`(() => {
      const bytes = ${expression};
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    })()`);
    return Buffer.from(base64, 'base64');
  }

  // The canvas's own pixels, RGBA, as the game last drew them.
  canvasPixels() {
    return this.bytes(`(() => {
      const c = document.getElementById('canvas');
      return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    })()`);
  }

  // The tab as the screen shows it, in device pixels, as PNG bytes.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  key(type, key) {
    const codes = { ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Escape: 27 };
    return this.send('Input.dispatchKeyEvent', {
      type: type === 'down' ? 'rawKeyDown' : 'keyUp', key, code: key, windowsVirtualKeyCode: codes[key],
    });
  }

  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: 1, clickCount: 1 });
  }
}

// For a file of tests: before them, a file server for a folder and a Chromium
// launched with `flags`; after them, both stopped. The folder is `folder` as
// it is, or else a fresh temporary one, which `fill(folder)` fills before it
// is served and which is removed afterwards. The object returned gets
// `browser`, `server` and `folder` once they are there.
export function browserForTests({ folder = null, fill = null, flags = [] } = {}) {
  const use = {};
  before(async () => {
    use.folder = folder ?? mkdtempSync(join(tmpdir(), 'orbiduo-pages-'));
    if (fill) await fill(use.folder);
    use.server = await serve(use.folder);
    use.browser = await launch(flags);
  });
  after(async () => {
    await use.browser?.close();
    use.server?.close();
    if (!folder && use.folder) rmSync(use.folder, { recursive: true, force: true });
  });
  return use;
}
