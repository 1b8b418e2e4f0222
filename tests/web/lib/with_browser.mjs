// Starts the run's one headless Chromium, runs the command given (the test runner) with the
// browser's DevTools address in VELLUMIO_BROWSER_WS, then closes the browser; exits as the
// command did.
import { spawn } from 'node:child_process';
import { launchBrowser } from './browser.mjs';

const [command, ...args] = process.argv.slice(2);
const browser = await launchBrowser();
const child = spawn(command, args, {
  stdio: 'inherit',
  env: { ...process.env, VELLUMIO_BROWSER_WS: browser.wsEndpoint() },
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => child.kill(signal));
const status = await new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? 1 : code)));
await browser.close();
process.exit(status);
