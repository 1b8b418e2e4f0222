// Starts the run's one headless Chromium, runs the command given (the test runner) with the
// browser's DevTools address in VELLUMIO_BROWSER_WS, then closes the browser; exits as the
// command did. Firefox and WebKit allow one driver session a browser, so each test file starts
// its own.
import { spawn } from 'node:child_process';
import { launchChromium } from './driver/chromium.mjs';

const [command, ...args] = process.argv.slice(2);
const browser = await launchChromium();
const child = spawn(command, args, {
  stdio: 'inherit',
  env: { ...process.env, VELLUMIO_BROWSER_WS: browser.wsEndpoint() },
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => child.kill(signal));
const status = await new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? 1 : code)));
await browser.close();
process.exit(status);
