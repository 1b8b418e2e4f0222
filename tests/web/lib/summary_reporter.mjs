// A test reporter that sums up one engine's run: how many tests passed, failed and were skipped,
// with each failure's name, each skip's reason and each browser session that ended under a test
// (the driver says so on the test's error output). tests/web/run prints it after the run.
export default async function* summary(source) {
  const passed = [], failed = [], skipped = [], ended = [];
  for await (const { type, data } of source) {
    if (type === 'test:stderr') {
      ended.push(...data.message.split('\n').filter((line) => /^\w+: the browser session ended/.test(line)));
      continue;
    }
    if ((type !== 'test:pass' && type !== 'test:fail') || data.details?.type === 'suite') continue;
    const name = data.name;
    if (data.skip !== undefined && data.skip !== false) skipped.push(`${name}: ${data.skip === true ? 'no reason given' : data.skip}`);
    else if (type === 'test:pass') passed.push(name);
    else failed.push(name);
  }
  yield `${passed.length} passed, ${failed.length} failed, ${skipped.length} skipped\n`;
  for (const name of failed) yield `  failed: ${name}\n`;
  for (const line of skipped) yield `  skipped: ${line}\n`;
  for (const line of ended) yield `  ${line}\n`;
}
