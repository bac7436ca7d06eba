// The page as Lighthouse sees it on a phone: its mobile preset (a slow 4G network and a
// processor four times slower, simulated), on the built page served without compression by
// a plain static server (python3 -m http.server), as many school and static hosts serve it.
// Three runs; each figure is the median of the three. Debian's Chromium, with the switches
// the page's tests use, so that nothing is downloaded and no traffic leaves the machine.
//
//   node bench/lighthouse.mjs [build-wasm32/web] [runs]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { chromiumSwitches } from '../tests/web/browsers.mjs';

const folder = process.argv[2] ?? 'build-wasm32/web';
const runs = Number(process.argv[3] ?? 3);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)], {
  stdio: 'ignore',
});
const address = `http://127.0.0.1:${port}/`;
for (let attempt = 0; ; attempt++) {
  try {
    await fetch(address);
    break;
  } catch (error) {
    if (attempt === 100) throw error;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const reports = [];
try {
  for (let run = 0; run < runs; run++) {
    // A profile of its own each time: no cache and no service worker from an earlier run.
    const profile = mkdtempSync(join(tmpdir(), 'retta-lighthouse-'));
    const chrome = await chromeLauncher.launch({
      chromePath: '/usr/bin/chromium',
      chromeFlags: ['--headless=new', ...chromiumSwitches],
      userDataDir: profile,
    });
    try {
      const result = await lighthouse(address, {
        port: chrome.port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
      });
      reports.push(result.lhr);
    } finally {
      await chrome.kill();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.kill();
}

const score = (name) => median(reports.map((report) => Math.round(100 * report.categories[name].score)));
const audit = (name) => median(reports.map((report) => report.audits[name].numericValue));
// Each run's figure, for the spread: total blocking time in the simulation moves by tens of
// milliseconds from one run to the next on the same page.
const each = (name) => reports.map((report) => report.audits[name].numericValue.toFixed(0)).join(', ');
const failing = (category) =>
  [
    ...new Set(
      reports.flatMap((report) =>
        report.categories[category].auditRefs
          .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
          .map((ref) => ref.id),
      ),
    ),
  ].join(', ') || 'none';
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;

console.log(
  `Lighthouse ${reports[0].lighthouseVersion}, mobile preset, ${reports[0].environment.hostUserAgent.match(/Chrome\/[0-9.]+/)}, ` +
    `median of ${reports.length} runs, ${address} served by python3 -m http.server (no compression)`,
);
const rows = [
  ['performance', score('performance'), 'at least 95 (goal 98)'],
  ['first contentful paint', seconds(audit('first-contentful-paint')), 'goal: at most 1.50 s'],
  ['largest contentful paint', seconds(audit('largest-contentful-paint')), 'goal: at most 1.80 s'],
  [
    'total blocking time',
    `${audit('total-blocking-time').toFixed(0)} ms`,
    `goal: at most 50 ms (runs: ${each('total-blocking-time')} ms)`,
  ],
  ['cumulative layout shift', audit('cumulative-layout-shift').toFixed(3), 'goal: 0'],
  ['speed index', seconds(audit('speed-index')), ''],
  ['accessibility', score('accessibility'), 'goal: 100'],
  ['best practices', score('best-practices'), 'goal: 100'],
  ['SEO', score('seo'), ''],
  ['bytes transferred', `${(audit('total-byte-weight') / 1024).toFixed(1)} KiB`, ''],
];
for (const [name, value, goal] of rows) console.log(`${name.padEnd(26)} ${String(value).padStart(10)}   ${goal}`);
for (const category of ['performance', 'accessibility', 'best-practices', 'seo']) {
  console.log(`audits not passed in ${category}: ${failing(category)}`);
}
