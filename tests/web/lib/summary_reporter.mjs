// A test reporter that sums up one engine's run: how many tests passed, failed and were skipped,
// with each failure's name and each skip's reason. tests/web/run prints it after the run.
export default async function* summary(source) {
  const passed = [], failed = [], skipped = [];
  for await (const { type, data } of source) {
    if ((type !== 'test:pass' && type !== 'test:fail') || data.details?.type === 'suite') continue;
    const name = data.name;
    if (data.skip !== undefined && data.skip !== false) skipped.push(`${name}: ${data.skip === true ? 'no reason given' : data.skip}`);
    else if (type === 'test:pass') passed.push(name);
    else failed.push(name);
  }
  yield `${passed.length} passed, ${failed.length} failed, ${skipped.length} skipped\n`;
  for (const name of failed) yield `  failed: ${name}\n`;
  for (const line of skipped) yield `  skipped: ${line}\n`;
}
