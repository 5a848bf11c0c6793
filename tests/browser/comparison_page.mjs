// The comparison's pages (--compare OLD NEW --html) in the browser, for
// page_test.mjs: the page of the Windows-era sample's two releases sorts by
// a delta both ways, narrows its procedures by change and by where they were
// measured, and shows the rows that are the same when its box is ticked; the
// pages of every pair in tests/compare fit a laptop's widths (1280 and
// 1366 px: every table in view without scrolling sideways, no cell's content
// cut), a phone's (390 px: nothing wider than the window, the tables of
// changes scrolling in their box with their names held in place) and, printed,
// an A4 page upright (718 px within its margins: every column on the paper).
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { wholeRows } from './table_rows.mjs';

// The pairs of documents of tests/compare, each compared in its folder.
export const comparisonPairs = [
  { name: 'compare', folder: '.', old: 'shop_release1.json', new: 'shop_release2.json' },
  { name: 'compare-missing-module', folder: 'missing_module', old: 'release1.json', new: 'release2.json' },
  { name: 'compare-renumbered-module', folder: 'renumbered_module', old: 'release1.json',
    new: 'release2.json' },
  { name: 'compare-hours-fall', folder: 'hours_fall', old: 'release1.json', new: 'release2.json' },
];

// The procedure rows shown: name, change, where measured and the delta of lines.
async function changeRows(page) {
  return page.$$eval('#procedure-changes tbody tr', (rows) => {
    const headings = [...document.querySelectorAll('#procedure-changes thead th')];
    const lines = headings.findIndex((th) => th.textContent.startsWith('\u0394 Lines'));
    return rows.filter((row) => row.getBoundingClientRect().height > 0)
      .map((row) => ({ name: row.cells[0].textContent, change: row.cells[1].textContent,
        measured: row.cells[2].textContent, lines: Number(row.cells[lines].getAttribute('data-value')) }));
  });
}

async function sortingAndControls(page, file, check) {
  const names = (rows) => JSON.stringify(rows.map((r) => r.name));
  const deltaButton = '#procedure-changes thead th:has(button:text-is("\u0394 Lines")) button';
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto(pathToFileURL(file).href);
  let changes = await changeRows(page);
  const reportRows = await wholeRows(page, '#procedure-changes');
  check('the comparison shows the procedures that changed, by name',
    names(changes) === JSON.stringify(['BROWSECUSTOMERS', 'MAIN', 'PRINTLABELS', 'SHOWABOUT', 'UPDATECUSTOMER']),
    JSON.stringify(changes));
  await page.click(deltaButton);
  changes = await changeRows(page);
  check('one click sorts by the delta of lines, the smallest first',
    JSON.stringify(changes.map((r) => r.lines)) === JSON.stringify([-6, -3, 5, 15, 19]), JSON.stringify(changes));
  check('the sorted delta column says so', (await page.getAttribute(
    '#procedure-changes thead th:has(button:text-is("\u0394 Lines"))', 'aria-sort')) === 'ascending');
  await page.click(deltaButton);
  changes = await changeRows(page);
  check('a second click reverses the delta order',
    JSON.stringify(changes.map((r) => r.lines)) === JSON.stringify([19, 15, 5, -3, -6]), JSON.stringify(changes));
  check('the sorts move whole rows, their deltas and hidden ones too',
    (await wholeRows(page, '#procedure-changes')) === reportRows);
  await page.selectOption('select[data-measured-filter]', 'both');
  changes = await changeRows(page);
  check('the rows measured in both can be read alone', names(changes) ===
    JSON.stringify(['BROWSECUSTOMERS', 'MAIN']), JSON.stringify(changes));
  check('the controls tell how many rows they show',
    (await page.textContent('.controls[data-rows="procedure-changes"] .shown')) === '2 of 9 rows shown');
  await page.selectOption('select[data-measured-filter]', 'new');
  await page.selectOption('select[data-change-filter]', 'changed');
  changes = await changeRows(page);
  check('by change and by where measured together', names(changes) === JSON.stringify(['UPDATECUSTOMER']),
    JSON.stringify(changes));
  await page.selectOption('select[data-measured-filter]', '');
  await page.selectOption('select[data-change-filter]', '');
  await page.check('input[data-same-rows="procedure-changes"]');
  changes = await changeRows(page);
  check('the box shows the procedures that are the same as well',
    changes.length === 9 && changes.filter((r) => r.change === 'same').length === 4, JSON.stringify(changes));
  await page.selectOption('select[data-measured-filter]', 'both');
  check('the same rows measured in both with the changed ones', (await changeRows(page)).length === 6);
  await page.selectOption('select[data-measured-filter]', '');
  await page.uncheck('input[data-same-rows="procedure-changes"]');
  check('unticked, they are hidden again', (await changeRows(page)).length === 5);
}

// The page's width, the tables that scroll sideways and the cells whose
// content is cut.
async function layout(page) {
  return page.evaluate(() => ({
    pageWidth: document.documentElement.scrollWidth,
    scrolling: [...document.querySelectorAll('.scroll')]
      .filter((box) => box.scrollWidth > box.clientWidth)
      .map((box) => `${box.querySelector('table').id} ${box.scrollWidth}/${box.clientWidth}`),
    cut: [...document.querySelectorAll('th, td, caption, h1, h2')]
      .filter((cell) => cell.scrollWidth > cell.clientWidth + 1).map((cell) => cell.textContent),
    stuck: [...document.querySelectorAll('#procedure-changes tbody th')]
      .every((th) => getComputedStyle(th).position === 'sticky'),
  }));
}

async function widths(page, name, file, out, check) {
  for (const [width, height] of [[1280, 900], [1366, 768], [390, 800]]) {
    await page.setViewportSize({ width, height });
    await page.goto(pathToFileURL(file).href);
    const seen = await layout(page);
    check(`${name}, ${width}px: no wider than the window`, seen.pageWidth <= width, JSON.stringify(seen));
    check(`${name}, ${width}px: no cell's content cut`, seen.cut.length === 0, JSON.stringify(seen.cut));
    if (width > 390) {
      check(`${name}, ${width}px: no table scrolls sideways`, seen.scrolling.length === 0,
        JSON.stringify(seen.scrolling));
    } else {
      check(`${name}, ${width}px: the names held in place`, seen.stuck, JSON.stringify(seen));
    }
    if (width !== 1366) {
      const shot = path.join(out, `${name}-${width}x${height}.png`);
      await page.screenshot({ path: shot, fullPage: true });
      console.log(`screenshot ${shot}`);
    }
  }
}

async function printed(page, name, file, check) {
  await page.setViewportSize({ width: 718, height: 1000 });
  await page.goto(pathToFileURL(file).href);
  await page.emulateMedia({ media: 'print' });
  const seen = await layout(page);
  await page.emulateMedia({ media: 'screen' });
  check(`${name}, printed on A4 upright: every column on the paper`,
    seen.pageWidth <= 718 && seen.scrolling.length === 0, JSON.stringify(seen));
}

// `files`: the page of each of comparisonPairs, by name.
export async function checkComparisonPages(page, files, out, check) {
  await sortingAndControls(page, files.compare, check);
  for (const pair of comparisonPairs) {
    await widths(page, pair.name, files[pair.name], out, check);
    await printed(page, pair.name, files[pair.name], check);
  }
}
