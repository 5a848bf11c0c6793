// What the browser test needs to see whether a page fits its window: an
// application of long names, and what of a page does not fit.
import fs from 'node:fs';
import path from 'node:path';

// An application of `count` procedures, most with names longer than a chart
// label, some of thousands of lines.
export function writeLongNames(folder, count) {
  fs.mkdirSync(folder, { recursive: true });
  const names = Array.from({ length: count }, (_, p) =>
    (p % 3 ? `BROWSECUSTOMERCOMPANYADDRESSES${String(p).padStart(3, '0')}` : `P${p}`));
  let map = '  PROGRAM\r\n  MAP\r\n';
  for (let m = 0; m < 4; m += 1) {
    map += `    MODULE('LONGAP${m}.CLA')\r\n`;
    for (let p = m; p < count; p += 4) map += `      ${names[p]} PROCEDURE\r\n`;
    map += '    END\r\n';
  }
  fs.writeFileSync(path.join(folder, 'LONGAPP.CLA'), `${map}  END\r\n  CODE\r\n  RETURN\r\n`);
  for (let m = 0; m < 4; m += 1) {
    let body = "  MEMBER('LONGAPP')\r\n";
    for (let p = m; p < count; p += 4) {
      body += `${names[p]} PROCEDURE\r\n  CODE\r\n${'  X = 1\r\n'.repeat((p * 7919) % 4000)}`;
    }
    fs.writeFileSync(path.join(folder, `LONGAP${m}.CLA`), body);
  }
}

// What does not fit the window: the page's width, the tables that scroll in
// their box, the cells whose content is cut and the chart labels outside
// their picture.
export async function misfits(page) {
  return page.evaluate(() => ({
    pageWidth: document.documentElement.scrollWidth,
    scrolling: [...document.querySelectorAll('.scroll')]
      .filter((box) => box.scrollWidth > box.clientWidth + 1).map((box) => box.firstElementChild.id),
    cut: [...document.querySelectorAll('td, th')]
      .filter((cell) => cell.scrollWidth > cell.clientWidth + 1).map((cell) => cell.textContent),
    labels: [...document.querySelectorAll('svg')].flatMap((svg) => {
      const box = svg.getBoundingClientRect();
      return [...svg.querySelectorAll('text')].filter((text) => {
        const own = text.getBoundingClientRect();
        return own.left < box.left - 0.5 || own.right > box.right + 0.5;
      }).map((text) => text.textContent);
    }),
  }));
}
