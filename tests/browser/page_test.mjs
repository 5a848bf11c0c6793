// The report page in headless Chromium (Debian's chromium, driven by
// playwright-core): it makes no request, sorts the procedures by Lines both
// ways and while narrowed, moving whole rows, narrows them by name or module
// file with the totals of the rows shown, recomputes the estimate from its fields, stands in the report's
// order without script, fits a laptop's widths (the page no wider than the
// window, no table scrolling sideways, no cell or chart label cut, on the
// samples and on an application of long names) and a phone's, prints to PDF
// (A4 and Letter, every column on the paper), and opens and sorts a page of
// 10,000 rows (the times are printed, not required). Saves screenshots of the
// Windows-era sample's page at 1366x768, 1280x900 and 390x800. The pages of the comparisons of
// tests/compare (comparison_page.mjs) make no request either; the sample's
// two releases sort by a delta column both ways, narrow by change and by
// where each procedure was measured, show the rows that are the same when
// the box is ticked (and every row without script); every pair's page fits
// a laptop's widths without a table scrolling sideways, and a phone's
// (screenshots too).
// The page of a small system (system_page.mjs): each application's table
// sorts and filters on its own, the picture of the links, the links to where
// imports were found, and the widths of a laptop and a phone.
//
//   node tests/browser/page_test.mjs QUANTOR_BINARY OUTPUT_FOLDER
//
// CHROMIUM names the browser when it is not /usr/bin/chromium or `chromium`
// on PATH.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { checkComparisonPages, comparisonPairs } from './comparison_page.mjs';
import { misfits, writeLongNames } from './fit_page.mjs';
import { chromiumArguments, findChromium, writeLargeApplication } from './large_application.mjs';
import { checkSystemPage, systemWords, writeSystem } from './system_page.mjs';
import { wholeRows } from './table_rows.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const [quantorArgument, outArgument] = process.argv.slice(2);
if (!quantorArgument || !outArgument) {
  console.error('usage: node page_test.mjs QUANTOR_BINARY OUTPUT_FOLDER');
  process.exit(2);
}
const quantor = path.resolve(quantorArgument);
const out = path.resolve(outArgument);
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(what, condition, detail = '') {
  if (condition) {
    console.log(`ok   ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL ${what} ${detail}`);
  }
}

// Runs quantor in `folder` and returns its standard output.
function quantorOutput(folder, words) {
  try {
    return execFileSync(quantor, words, { cwd: folder, maxBuffer: 1 << 30 });
  } catch (error) {
    if (error.stdout) return error.stdout; // a run that exits 2 still writes its page
    throw error;
  }
}

function writePage(name, folder, words) {
  const file = path.join(out, name);
  fs.writeFileSync(file, quantorOutput(folder, words));
  return file;
}

const ordersPage = writePage('orders.html', path.join(repo, 'examples', 'orders'), ['--html', 'ORDERS']);
const ordersDocument = JSON.parse(
  quantorOutput(path.join(repo, 'examples', 'orders'), ['--json', 'ORDERS']).toString('utf8'));
const modernPage = writePage('modern.html', path.join(repo, 'examples', 'modern'),
  ['--modern', '--html', 'SHOP']);
const comparePages = Object.fromEntries(comparisonPairs.map((pair) => [pair.name,
  writePage(`${pair.name}.html`, path.join(repo, 'tests', 'compare', pair.folder),
    ['--compare', pair.old, pair.new, '--html'])]));
const comparePage = comparePages.compare;
const largeFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-large-'));
writeLargeApplication(largeFolder, 10000);
const largePage = writePage('large.html', largeFolder, ['--html', 'BIG']);
fs.rmSync(largeFolder, { recursive: true, force: true });
const longFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-long-'));
writeLongNames(longFolder, 48);
const longPage = writePage('long.html', longFolder, ['--html', 'LONGAPP']);
fs.rmSync(longFolder, { recursive: true, force: true });
const systemFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-system-'));
writeSystem(systemFolder);
const systemPage = writePage('system.html', systemFolder, [...systemWords, '--html']);
const systemDocument = JSON.parse(
  quantorOutput(systemFolder, [...systemWords, '--json']).toString('utf8'));
fs.rmSync(systemFolder, { recursive: true, force: true });

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-chromium-'));
const args = chromiumArguments();
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  args,
  viewport: { width: 1280, height: 900 },
});

// Every request but the page's own file fails the test, and is stopped.
const requests = [];
const allowed = new Set([ordersPage, modernPage, ...Object.values(comparePages), largePage, systemPage,
  longPage]
  .map((f) => pathToFileURL(f).href));
context.on('request', (request) => {
  if (!allowed.has(request.url())) requests.push(request.url());
});
await context.route('**/*', (route) => {
  if (allowed.has(route.request().url())) return route.continue();
  requests.push(route.request().url());
  return route.abort();
});

const page = context.pages()[0] ?? (await context.newPage());
page.on('websocket', (socket) => requests.push(socket.url()));
const scriptErrors = [];
page.on('pageerror', (error) => scriptErrors.push(String(error)));

// The names and Lines values of the procedure table's body rows, as shown.
async function procedureRows() {
  return page.$$eval('#procedure-table tbody tr', (rows) => {
    const headings = [...document.querySelectorAll('#procedure-table thead th')];
    const lines = headings.findIndex((th) => th.textContent.trim().startsWith('Lines'));
    return rows.filter((row) => !row.hidden).map((row) => ({
      name: row.cells[0].textContent,
      measured: !row.hasAttribute('data-unmeasured'),
      lines: row.hasAttribute('data-unmeasured') ? null
        : Number(row.cells[lines].getAttribute('data-value')),
    }));
  });
}

function sortedBy(rows, descending) {
  const measured = rows.filter((row) => row.measured);
  const firstUnmeasured = rows.findIndex((row) => !row.measured);
  const afterMeasured = firstUnmeasured === -1 || rows.slice(firstUnmeasured).every((r) => !r.measured);
  const ordered = measured.every((row, i) => i === 0 ||
    (descending ? measured[i - 1].lines >= row.lines : measured[i - 1].lines <= row.lines));
  return afterMeasured && ordered;
}

const linesButton = '#procedure-table thead th:has(button:text-is("Lines")) button';
await page.goto(pathToFileURL(ordersPage).href);
const reportOrder = await procedureRows();
const reportRows = await wholeRows(page, '#procedure-table');
check('the rows stand in the report order',
  JSON.stringify(reportOrder.map((r) => r.name)) ===
  JSON.stringify(ordersDocument.procedures.map((p) => p.name)));
await page.click(linesButton);
let rows = await procedureRows();
check('one click sorts by Lines, smallest first, unmeasured rows last', sortedBy(rows, false),
  JSON.stringify(rows));
check('the sort moves whole rows, the unmeasured ones among them',
  (await wholeRows(page, '#procedure-table')) === reportRows);
check('the sorted column says so', (await page.getAttribute(
  '#procedure-table thead th:has(button:text-is("Lines"))', 'aria-sort')) === 'ascending');
await page.click(linesButton);
rows = await procedureRows();
check('a second click reverses', sortedBy(rows, true) && rows[0].lines === 96, JSON.stringify(rows));
check('reversed, the rows are still whole', (await wholeRows(page, '#procedure-table')) === reportRows);
check('the foot stays the totals row', (await page.textContent('#procedure-table tfoot th')) === 'Totals');
// Narrowed by what a name or a module file holds, with the foot's totals
// of the rows shown under the totals of all.
for (const typed of ['upd', 'ordutil', 'prt']) {
  await page.fill('input[data-filter="procedure-table"]', typed);
  rows = await procedureRows();
  const held = (text) => (text || '').toUpperCase().includes(typed.toUpperCase());
  const wanted = ordersDocument.procedures.filter((p) => held(p.name) || held(p.module_file));
  check(`the filter "${typed}" narrows the rows by name or module file`,
    JSON.stringify(rows.map((r) => r.name).sort()) ===
    JSON.stringify(wanted.map((p) => p.name).sort()), JSON.stringify(rows));
  check(`the filter "${typed}" tells how many rows it shows`,
    (await page.textContent('.controls .shown')) === `${wanted.length} of 14 rows shown`);
  const foot = await page.$$eval('#procedure-table tfoot tr', (r) => r.map((row) => ({
    hidden: row.hidden, cells: [...row.cells].map((c) => c.textContent) })));
  const lines = wanted.reduce((sum, p) => sum + (p.lines || 0), 0);
  check(`the filter "${typed}": the totals, then those of the rows shown`, foot.length === 2 &&
    foot[0].cells[0] === 'Totals' && !foot[1].hidden &&
    foot[1].cells[2] === lines.toLocaleString('en-US'), JSON.stringify(foot));
}
// Sorted while narrowed: the rows shown stay the ones the filter holds.
const narrowed = await procedureRows();
const narrowedRows = await wholeRows(page, '#procedure-table');
await page.click(linesButton);
rows = await procedureRows();
check('sorted while narrowed: the same rows shown, in order, whole',
  sortedBy(rows, false) && JSON.stringify(rows.map((r) => r.name).sort()) ===
  JSON.stringify(narrowed.map((r) => r.name).sort()) &&
  (await wholeRows(page, '#procedure-table')) === narrowedRows, JSON.stringify(rows));
await page.fill('input[data-filter="procedure-table"]', '');
check('an empty filter shows every row', (await procedureRows()).length === 14);
check('an empty filter hides the totals of the rows shown',
  await page.$eval('#procedure-table tfoot tr.shown-totals', (row) => row.hidden));

// The estimate's fields: the report's figures, other rates and scalings,
// and back to the report's.
const scaling = ordersDocument.effort_breakdown.files_scaling;
const adjusted = async () => page.$$eval('#adjusted-hours, #adjusted-days, #adjusted-cost',
  (spans) => spans.map((s) => s.textContent));
check('the fields start at the report\'s hours',
  (await adjusted())[0] === String(ordersDocument.programming_hours), JSON.stringify(await adjusted()));
await page.fill('#points-per-hour', '100');
let figures = await adjusted();
check('100 points an hour: the points after scaling \u00f7 100',
  Number(figures[0]) === Math.round(scaling.points_after / 100 * 1e4) / 1e4, JSON.stringify(figures));
await page.fill('#hours-per-day', '7');
await page.fill('#cost-per-hour', '1000');
figures = await adjusted();
const hours = scaling.points_after / 100;
check('days of 7 hours and a cost, truncated',
  figures[1] === (Math.trunc(hours / 7 * 10) / 10).toFixed(1) &&
  figures[2] === (Math.trunc(hours * 1000 * 100) / 100).toLocaleString('en-US',
    { minimumFractionDigits: 2 }), JSON.stringify(figures));
await page.selectOption('#files-scaling', 'none');
check('no scaling: the points before it', Number((await adjusted())[0]) ===
  Math.round(scaling.points_before / 100 * 1e4) / 1e4, JSON.stringify(await adjusted()));
await page.click('button[data-restore]');
figures = await adjusted();
check('restored: the report\'s hours, days and no cost',
  figures[0] === String(ordersDocument.programming_hours) &&
  figures[1] === (Math.trunc(scaling.points_after * 10 / 640) / 10).toFixed(1) && figures[2] === '',
  JSON.stringify(figures));

for (const [width, height] of [[1366, 768], [1280, 900]]) {
  await page.setViewportSize({ width, height });
  for (const [name, file] of [['orders', ordersPage], ['modern', modernPage], ['long names', longPage]]) {
    await page.goto(pathToFileURL(file).href);
    const found = await misfits(page);
    check(`${width}px, ${name}: every column in view, nothing cut`, found.pageWidth <= width &&
      !found.scrolling.length && !found.cut.length && !found.labels.length, JSON.stringify(found));
  }
}
await page.goto(pathToFileURL(longPage).href);
const titled = await page.$$eval('#size svg g', (bars) => bars.map((g) => ({
  label: g.querySelector('text').textContent, title: g.querySelector('title').textContent })));
check('a long chart label is shortened with \u2026 and given whole in its title',
  titled.some((bar) => bar.label.endsWith('\u2026')) && titled.every((bar) =>
    bar.title.startsWith(bar.label.replace(/\u2026$/, ''))), JSON.stringify(titled.slice(0, 3)));

// Printed: every column on the paper (the table no wider than its page),
// the fields hidden; the page counts are printed.
await page.emulateMedia({ media: 'print' });
for (const [name, file] of [['orders', ordersPage], ['modern', modernPage]]) {
  await page.goto(pathToFileURL(file).href);
  for (const [paper, width] of [['A4', 703], ['Letter landscape', 965]]) {
    await page.setViewportSize({ width, height: 900 });
    const found = await misfits(page);
    check(`printed on ${paper}, ${name}: every column on the paper`,
      found.pageWidth <= width && !found.scrolling.length && !found.cut.length,
      JSON.stringify(found));
  }
  check(`printed, ${name}: the fields hidden, every message line shown`,
    !(await page.isVisible('.adjust')) &&
    ((await page.$$('details ol li')).length === 0 || await page.isVisible('details ol li')));
  const counts = [];
  for (const [format, landscape] of [['A4', false], ['Letter', true]]) {
    const pdf = await page.pdf({ format, landscape, path: path.join(out, `${name}-${format}.pdf`) });
    counts.push(`${format}${landscape ? ' landscape' : ''}: ` +
      `${(pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length} pages`);
  }
  console.log(`${name} printed to PDF: ${counts.join(', ')}`);
}
await page.emulateMedia({ media: 'screen' });

// The Windows-era sample at a laptop's, a desktop's and a phone's width.
for (const [width, height] of [[1366, 768], [1280, 900], [390, 800]]) {
  await page.setViewportSize({ width, height });
  await page.goto(pathToFileURL(modernPage).href);
  const layout = await page.evaluate(() => {
    const sections = [...document.querySelectorAll('main > section, main > header, footer')];
    const boxes = sections.map((s) => s.getBoundingClientRect());
    const overlapping = boxes.some((box, i) => i > 0 && box.top < boxes[i - 1].bottom - 0.5);
    return {
      sections: sections.length,
      overlapping,
      pageWidth: document.documentElement.scrollWidth,
    };
  });
  check(`${width}px: the eight parts, none over another`,
    layout.sections === 8 && !layout.overlapping, JSON.stringify(layout));
  check(`${width}px: nothing wider than the window (wide tables scroll in their box)`,
    layout.pageWidth <= width, JSON.stringify(layout));
  await page.screenshot({ path: path.join(out, `modern-${width}x${height}.png`), fullPage: true });
  console.log(`screenshot ${path.join(out, `modern-${width}x${height}.png`)}`);
}

await checkComparisonPages(page, comparePages, out, check);

await checkSystemPage(page, systemPage, systemDocument, out, check);

// Without script the tables stand in the report's order and the filter is
// hidden: the page opened in a browser of its own with script off.
const bareProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'quantor-chromium-'));
const bare = await chromium.launchPersistentContext(bareProfile, {
  executablePath: findChromium(),
  headless: true,
  args,
  javaScriptEnabled: false,
});
bare.on('request', (request) => {
  if (!allowed.has(request.url())) requests.push(request.url());
});
const barePage = bare.pages()[0] ?? (await bare.newPage());
await barePage.goto(pathToFileURL(ordersPage).href);
check('without script the filter is hidden', !(await barePage.isVisible('.controls')));
const bareNames = await barePage.$$eval('#procedure-table tbody tr', (r) =>
  r.map((row) => row.cells[0].textContent));
check('without script the rows stand in the report order',
  JSON.stringify(bareNames) === JSON.stringify(ordersDocument.procedures.map((p) => p.name)));
await barePage.goto(pathToFileURL(comparePage).href);
check('without script the comparison\'s box is hidden',
  !(await barePage.isVisible('input[data-same-rows]')));
const bareChanges = await barePage.$$eval('#procedure-changes tbody tr', (r) =>
  r.filter((row) => row.getBoundingClientRect().height > 0).length);
check('without script every row of the comparison shows, the same ones too', bareChanges === 9,
  String(bareChanges));
await bare.close();
fs.rmSync(bareProfile, { recursive: true, force: true });

// A page of 10,000 rows: opened and sorted in the browser, the times printed.
await page.setViewportSize({ width: 1280, height: 900 });
const started = Date.now();
await page.goto(pathToFileURL(largePage).href);
const opened = Date.now() - started;
const largeRows = await wholeRows(page, '#procedure-table');
// Each sort from the click to the page laid out again, timed in the page.
const sorts = await page.evaluate(() => {
  const button = [...document.querySelectorAll('#procedure-table thead th button')].find(
    (b) => b.textContent === 'Lines');
  return [1, 2].map(() => {
    const start = performance.now();
    button.click();
    void document.body.offsetHeight;
    return Math.round(performance.now() - start);
  });
});
rows = await procedureRows();
check('10,000 rows sorted by Lines, largest first, each row whole', rows.length === 10001 &&
  sortedBy(rows, true) && (await wholeRows(page, '#procedure-table')) === largeRows);
console.log(`10,000 rows: a page of ${fs.statSync(largePage).size} bytes opened in ${opened} ms; ` +
  `sorted by Lines in ${sorts[0]} ms, reversed in ${sorts[1]} ms`);

check('no request left the page', requests.length === 0, JSON.stringify(requests));
check('no script error', scriptErrors.length === 0, JSON.stringify(scriptErrors));
await context.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(failures === 0 ? 'browser test passed' : `browser test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
