// What the browser test and the page's speed benchmark share: the browser
// to drive and a large generated application.
import fs from 'node:fs';
import path from 'node:path';

// The browser: CHROMIUM, else `chromium` on PATH, else /usr/bin/chromium.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

// The arguments of a headless browser that asks nothing of the network.
export function chromiumArguments() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
  return args;
}

// An application BIG of `count` procedures in 10 modules, of 1 to 400 lines.
export function writeLargeApplication(folder, count) {
  fs.mkdirSync(folder, { recursive: true });
  const modules = 10;
  let map = '  PROGRAM\r\n  MAP\r\n';
  const bodies = Array.from({ length: modules }, () => ["  MEMBER('BIG')\r\n"]);
  for (let m = 0; m < modules; m += 1) {
    map += `    MODULE('MOD${m}')\r\n`;
    for (let p = m; p < count; p += modules) map += `      P${String(p).padStart(5, '0')} PROCEDURE\r\n`;
    map += '    END\r\n';
  }
  map += '  END\r\n  CODE\r\n  RETURN\r\n';
  for (let p = 0; p < count; p += 1) {
    const lines = 1 + ((p * 7919) % 400);
    bodies[p % modules].push(`P${String(p).padStart(5, '0')} PROCEDURE\r\n  CODE\r\n`);
    bodies[p % modules].push('  X = 1\r\n'.repeat(Math.max(lines - 2, 0)));
  }
  fs.writeFileSync(path.join(folder, 'BIG.CLA'), map);
  bodies.forEach((body, m) => fs.writeFileSync(path.join(folder, `MOD${m}.CLA`), body.join('')));
}
