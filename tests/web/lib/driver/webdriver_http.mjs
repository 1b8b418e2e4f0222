// A small client of classic WebDriver over HTTP: just the commands the WebKit tab needs.
import { spawn } from 'node:child_process';
import net from 'node:net';

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class WebDriverError extends Error {}

// A command that has not been answered in this time never will be: the browser hangs. (The
// longest a command waits on purpose is a page load or a script, both bounded below this.)
const kCommandTimeout = 150000;
// What is kept of the server's output, and of the browser's that it starts, for a report.
const kKeptOutput = 16384;

// Starts a WebDriver server (program --port=PORT) and waits until it answers. The server leads
// a process group of its own, so that stop() also ends the browser it started.
export async function startDriver(program, env) {
  const port = await freePort();
  const child = spawn(program, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-kKeptOutput); });
  const stop = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // already gone
    }
  };
  const base = `http://127.0.0.1:${port}`;
  for (const deadline = Date.now() + 20000; ;) {
    if (child.exitCode !== null) throw new Error(`${program} ended: ${stderr}`);
    try {
      await fetch(`${base}/status`);
      return { base, child, stop, stderr: () => stderr };
    } catch {
      if (Date.now() > deadline) {
        stop();
        throw new Error(`${program} does not answer`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

export class WebDriverSession {
  static async create(base, capabilities) {
    const value = await request(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new WebDriverSession(base, value.sessionId);
  }

  constructor(base, id) {
    Object.assign(this, { base, id });
  }

  command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  // Runs source (a function body that ends by calling its last argument) in the page.
  executeAsync(script, args) {
    return this.command('POST', '/execute/async', { script, args });
  }

  actions(actions) {
    return this.command('POST', '/actions', { actions });
  }

  end() {
    return this.command('DELETE', '');
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(kCommandTimeout),
  }).catch((error) => {
    throw new WebDriverError(`${method} ${path}: no answer: ${error.name === 'TimeoutError' ? `none in ${kCommandTimeout / 1000} s` : error.message}`);
  });
  const { value } = await response.json();
  if (!response.ok) throw new WebDriverError(`${method} ${path}: ${value?.error}: ${value?.message}`);
  return value;
}
