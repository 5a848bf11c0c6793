// The page's speed: the page of an application of 10,000 procedures opened
// and sorted in headless Chromium, each round in a fresh browser context at
// 1280x900. Prints the median of the rounds, in milliseconds, of
//   loaded  from the navigation's start to the load event;
//   drawn   to the first frame after it, the whole page laid out;
//   sorted  a click on Lines until the table is laid out again (the first
//           sort after the page opened), then the click that reverses it;
//   shown   the same sorts until the next frame is drawn.
//
//   node tests/browser/page_speed.mjs QUANTOR_BINARY [ROUNDS] [PROCEDURES]
//
// A benchmark, not a test: its times depend on the machine and its load.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArguments, findChromium, writeLargeApplication } from './large_application.mjs';

const [quantorArgument, roundsArgument, proceduresArgument] = process.argv.slice(2);
if (!quantorArgument) {
  console.error('usage: node page_speed.mjs QUANTOR_BINARY [ROUNDS] [PROCEDURES]');
  process.exit(2);
}
const rounds = Number(roundsArgument || 5);
const procedures = Number(proceduresArgument || 10000);

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-speed-'));
writeLargeApplication(folder, procedures);
const page = path.join(folder, 'big.html');
fs.writeFileSync(page, execFileSync(path.resolve(quantorArgument), ['--html', 'BIG'],
  { cwd: folder, maxBuffer: 1 << 30 }));

const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArguments() });
const times = { loaded: [], drawn: [], sorted: [], reversed: [], sortShown: [], reverseShown: [] };
for (let round = 0; round < rounds; round += 1) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const tab = await context.newPage();
  await tab.goto(pathToFileURL(page).href);
  const opened = await tab.evaluate(() => new Promise((done) => {
    const loaded = performance.getEntriesByType('navigation')[0].loadEventStart;
    requestAnimationFrame(() => setTimeout(() => done([loaded, performance.now()]), 0));
  }));
  times.loaded.push(opened[0]);
  times.drawn.push(opened[1]);
  for (const [laidOut, drawn] of [['sorted', 'sortShown'], ['reversed', 'reverseShown']]) {
    const sort = await tab.evaluate(() => new Promise((done) => {
      const button = [...document.querySelectorAll('#procedure-table thead th button')].find(
        (b) => b.textContent === 'Lines');
      const start = performance.now();
      button.click();
      void document.body.offsetHeight;
      const laid = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => done([laid, performance.now() - start]), 0));
    }));
    times[laidOut].push(sort[0]);
    times[drawn].push(sort[1]);
  }
  await context.close();
}
await browser.close();
fs.rmSync(folder, { recursive: true, force: true });

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return Math.round(sorted[Math.floor(sorted.length / 2)]);
};
console.log(`a page of ${procedures} procedures, median of ${rounds} rounds, in ms: ` +
  `loaded ${median(times.loaded)}, drawn ${median(times.drawn)}; ` +
  `sorted by Lines ${median(times.sorted)} (shown ${median(times.sortShown)}), ` +
  `reversed ${median(times.reversed)} (shown ${median(times.reverseShown)})`);
