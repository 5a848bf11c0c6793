// The page of a system (--system --html) in the browser, for page_test.mjs:
// a small system of three Windows-era applications, one of them named with
// markup characters, written into a folder; then its page: sorting one
// application's procedures leaves another's in their order, one
// application's filter narrows its own rows only, the picture of the links
// has an arrow per link, an import's status links to the procedures of the
// application it was found in, and the page fits the widths of a laptop
// (every table of the system's own in view without scrolling sideways; the
// applications' sections are laid out as their own pages) and of a phone.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// The words that measure the system written by writeSystem().
export const systemWords = ['--system', '--modern', 'prog/PROG', 'liba/LIBA', 'h/A&B<C>'];

function lines(...text) {
  return text.map((line) => `${line}\r\n`).join('');
}

// A procedure of `count` lines: its header, CODE and statements.
function procedure(name, count) {
  return [`${name} PROCEDURE`, '  CODE', ...Array.from({ length: count - 2 }, (_, i) => `  X = ${i}`)];
}

export function writeSystem(folder) {
  const files = {
    'prog/PROG.CLW': lines('  PROGRAM', '  MAP', "    MODULE('PROG1.CLW')", 'Main PROCEDURE',
      'Totals PROCEDURE', '    END', "    MODULE('LIBA.DLL')", 'PA1 PROCEDURE', 'PA2 PROCEDURE',
      'GONE PROCEDURE', '    END', "    MODULE('A&B<C>.DLL')", 'PH PROCEDURE', '    END',
      "    MODULE('</script><script>alert(1)</script>.DLL')", 'ZIP PROCEDURE', '    END', '  END',
      '  CODE', '  Main()'),
    'prog/PROG1.CLW': lines("  MEMBER('PROG')", ...procedure('Main', 6), ...procedure('Totals', 3)),
    'liba/LIBA.CLW': lines('  PROGRAM', '  MAP', "    MODULE('LIBA1.CLW')", 'PA1 PROCEDURE',
      'PA2 PROCEDURE', 'PA3 PROCEDURE', 'PB PROCEDURE', '    END', "    MODULE('A&B<C>.DLL')",
      'PH PROCEDURE', '    END', '  END', '  CODE'),
    'liba/LIBA1.CLW': lines("  MEMBER('LIBA')", ...procedure('PA1', 5), ...procedure('PA2', 2),
      ...procedure('PA3', 9), ...procedure('PB', 4)),
    'h/A&B<C>.CLW': lines('  PROGRAM', '  MAP', "    MODULE('H1.CLW')", 'PH PROCEDURE', '    END',
      '  END', '  CODE'),
    'h/H1.CLW': lines("  MEMBER('A&B<C>')", ...procedure('PH', 3)),
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.join(folder, path.dirname(name)), { recursive: true });
    fs.writeFileSync(path.join(folder, name), text);
  }
}

// The rows of application `a`'s procedures table as shown: name and Lines.
async function rowsOf(page, a) {
  return page.$$eval(`#a${a}-procedure-table tbody tr`, (rows) => {
    const headings = [...rows[0].closest('table').tHead.rows[0].cells];
    const lines = headings.findIndex((th) => th.textContent.trim().startsWith('Lines'));
    return rows.filter((row) => !row.hidden).map((row) => ({
      name: row.cells[0].textContent,
      lines: row.hasAttribute('data-unmeasured') ? null
        : Number(row.cells[lines].getAttribute('data-value')),
    }));
  });
}

const names = (rows) => JSON.stringify(rows.map((row) => row.name));

export async function checkSystemPage(page, file, doc, out, check) {
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto(pathToFileURL(file).href);
  const own = (a) => doc.applications[a - 1].procedures.map((p) => ({ name: p.name }));
  check('system: each application\'s rows stand in its report order',
    names(await rowsOf(page, 1)) === names(own(1)) && names(await rowsOf(page, 2)) === names(own(2)));

  await page.click('#a2-procedure-table thead th:has(button:text-is("Lines")) button');
  const sorted = (await rowsOf(page, 2)).filter((row) => row.lines !== null);
  check('system: Lines sorts the procedures of the application clicked',
    sorted.every((row, i) => i === 0 || sorted[i - 1].lines <= row.lines) &&
    names(sorted) !== names(own(2).slice(0, sorted.length)), JSON.stringify(sorted));
  check('system: and leaves the other applications\' rows in their order',
    names(await rowsOf(page, 1)) === names(own(1)) &&
    (await page.getAttribute('#a1-procedure-table thead th:has(button:text-is("Lines"))',
      'aria-sort')) === null);

  await page.fill('input[data-filter="a2-procedure-table"]', 'pa');
  const narrowed = await rowsOf(page, 2);
  check('system: an application\'s filter narrows its own rows',
    names(narrowed.slice().sort((x, y) => (x.name < y.name ? -1 : 1))) ===
    JSON.stringify(['PA1', 'PA2', 'PA3']), JSON.stringify(narrowed));
  check('system: and no other application\'s',
    (await rowsOf(page, 1)).length === own(1).length &&
    (await page.textContent('#a1-procedures .controls .shown')) ===
    `${own(1).length} of ${own(1).length} rows shown`);
  await page.fill('input[data-filter="a2-procedure-table"]', '');

  const arrows = await page.$$eval('svg.links g.arrow', (gs) => gs.map((g) => ({
    title: g.querySelector('title')?.textContent, label: g.querySelector('text')?.textContent,
  })));
  check('system: the picture of the links, an arrow per link with its number',
    (await page.isVisible('svg.links')) && arrows.length === doc.links.length &&
    arrows.every((arrow, i) => arrow.label === String(doc.links[i].procedures) && arrow.title),
    JSON.stringify(arrows));
  check('system: the names stand as they are written',
    (await page.textContent('#a3-title')) === 'A&B<C>' &&
    (await page.$$eval('svg.links g.box title', (t) => t.map((x) => x.textContent)))
      .join() === 'PROG,LIBA,A&B<C>');

  await page.click('#a1-procedure-table a:text-is("LIBA")');
  check('system: an import links to the procedures of the application it was found in',
    (await page.evaluate(() => window.location.hash)) === '#a2-procedures');

  for (const [width, height] of [[1280, 900], [1366, 768], [390, 800]]) {
    await page.setViewportSize({ width, height });
    await page.goto(pathToFileURL(file).href);
    const layout = await page.evaluate(() => ({
      pageWidth: document.documentElement.scrollWidth,
      scrolling: [...document.querySelectorAll('.scroll')]
        .filter((box) => box.scrollWidth > box.clientWidth + 1)
        .map((box) => box.querySelector('table').id)
        .filter((id) => id.startsWith('system-')),
    }));
    check(`system, ${width}px: no wider than the window` +
      (width > 1000 ? ', every table of the system in view' : ''),
    layout.pageWidth <= width && (width < 1000 || layout.scrolling.length === 0),
    JSON.stringify(layout));
    const shot = path.join(out, `system-${width}x${height}.png`);
    await page.screenshot({ path: shot, fullPage: true });
    console.log(`screenshot ${shot}`);
  }
}
