// The web figures beside an empty SDL2 page built the same way, both served by the service:
// bytes transferred on a first visit, the first frame from navigation and from the service
// worker's cache (with where its time goes), and the tab's idle CPU (the app on its play
// screen), beside a blank page: Chromium's own floor.
//   node bench/web/web_bench.mjs --service SERVICE --site SITE_WITH_BARE_PAGE [--runs 3] [--idle 60]
//                                [--format markdown]     (rows of bench/run_all.sh's table)
import path from 'node:path';
import {parseArgs} from 'node:util';

import {openTrucoPlayers, sleep, tap, type, waitFor} from '../../tests/web/lib/app.js';
import {startService} from '../../tests/web/lib/harness.js';
import {closePhone, launchPhone, phonePage} from '../../tests/web/lib/phone.js';
import {browserCpuSeconds, startupProbe} from './probes.mjs';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                runs: {type: 'string'}, idle: {type: 'string'},
                                                format: {type: 'string'}}});
const runs = Number(options.runs || 3);
const idleSeconds = Number(options.idle || 60);
const service = await startService(path.resolve(options.service), path.resolve(options.site));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes on the wire until the first frame and a second after it; the first frame's time from
// the navigation's start, taken in the page (the animation frame after the first draw).
async function visit(page, url) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  let bytes = 0;
  session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.tkProbe.presented, {timeout: 30000});
  const times = await page.evaluate(() => window.tkProbe.phases());
  await sleep(1000);
  await session.detach();
  return {bytes, times};
}

// Over `seconds` of an untouched page: the page's main-thread busy time, the CPU of every
// Chromium process (renderer, GPU, browser), and the app's frames, each per second.
async function idleCpu(browser, page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const frames = () => page.evaluate(() => [window.tkProbe.frames, window.tkProbe.frameMs]);
  const [busy0, cpu0, [frames0, ms0]] = [await busy(), browserCpuSeconds(browser), await frames()];
  await sleep(seconds * 1000);
  const [busy1, cpu1, [frames1, ms1]] = [await busy(), browserCpuSeconds(browser), await frames()];
  const canvas = await page.evaluate(() => { const c = document.querySelector('canvas'); return c ? `${c.width}x${c.height}` : '-'; });
  await session.detach();
  return {main: (busy1 - busy0) / seconds * 100, all: (cpu1 - cpu0) / seconds * 100, fps: (frames1 - frames0) / seconds,
          own: (ms1 - ms0) / seconds / 10, canvas};
}

async function toPlayScreen(page) {
  await openTrucoPlayers(page);
  for (const field of ['Nome 1.1', 'Nome 1.2', 'Nome 2.1', 'Nome 2.2']) await type(page, field, 'Ana');
  await tap(page, 'Começar');
  await waitFor(page, 'ENCERRAR PARTIDA');
  await sleep(1000);
}

async function measure(url, {app = false, startup = true} = {}) {
  const result = {cold: [], warm: [], phases: [], cpu: [], bytes: 0};
  for (let run = 0; run < runs; ++run) {
    const browser = await launchPhone();
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(startupProbe);
    if (startup) {
      const first = await visit(page, url);
      result.cold.push(first.times.presented);
      result.bytes = first.bytes;
    } else {
      await page.goto(url, {waitUntil: 'load'});
    }
    if (app) {
      await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 20000});
      const warm = await visit(page, url);
      result.warm.push(warm.times.presented);
      result.phases.push(warm.times);
      await toPlayScreen(page);
    }
    await sleep(3000);  // a fresh browser's own start-up work settles
    result.cpu.push(await idleCpu(browser, page, idleSeconds));
    await closePhone(browser);
  }
  return result;
}

const seconds = (v) => `${(v / 1000).toFixed(2)} s`;
const range = (values, digits, scale = 1) =>
  `(${(Math.min(...values) / scale).toFixed(digits)}-${(Math.max(...values) / scale).toFixed(digits)})`;
const spread = (values) => `${seconds(median(values))} ${range(values, 2, 1000)}`;
const percent = (cpu, key) => { const v = cpu.map((c) => c[key]); return `${median(v).toFixed(2)} % ${range(v, 2)}`; };
const ratio = (a, b) => (b > 0 ? `${(a / b).toFixed(2)}x` : '-');
try {
  const app = await measure(`${service.origin}/app/`, {app: true});
  const bare = await measure(`${service.origin}/app/bare.html`);
  const blank = await measure(`${service.origin}/app/blank.html`, {startup: false});
  const cpu = (result, key) => median(result.cpu.map((c) => c[key]));
  const phase = (name) => seconds(median(app.phases.map((p) => p[name])));
  // figure, goal, app, empty SDL2 page, blank page, app / empty page
  const rows = [
    ['transferred on a first visit (brotli)', '<= 1.5 MB', `${(app.bytes / 1e6).toFixed(2)} MB`,
     `${(bare.bytes / 1e6).toFixed(2)} MB`, '-', ratio(app.bytes, bare.bytes)],
    ['first frame from navigation', '<= 1.5 s', spread(app.cold), spread(bare.cold), '-', ratio(median(app.cold), median(bare.cold))],
    ['first frame from the service worker', '<= 0.5 s', spread(app.warm), '-', '-', '-'],
    [`  done at: page ${phase('page')}, script ${phase('script')}, wasm ${phase('wasm')}, files and IndexedDB ` +
     `${phase('ready')}, drawn ${phase('drawn')}`, '', '', '', '', ''],
    [`idle CPU, play screen, ${idleSeconds} s: the page's main thread`, '<= 1 %', percent(app.cpu, 'main'),
     percent(bare.cpu, 'main'), percent(blank.cpu, 'main'), ratio(cpu(app, 'main'), cpu(bare, 'main'))],
    ['  all of Chromium (renderer, GPU, browser)', '', percent(app.cpu, 'all'), percent(bare.cpu, 'all'),
     percent(blank.cpu, 'all'), ratio(cpu(app, 'all'), cpu(bare, 'all'))],
    ['  the app\'s own frames (wasm + JS)', '', percent(app.cpu, 'own'), '-', '-', '-'],
    ['  frames a second; canvas', '', `${cpu(app, 'fps').toFixed(2)}; ${app.cpu[0].canvas}`,
     `${cpu(bare, 'fps').toFixed(2)}; ${bare.cpu[0].canvas}`, '-', '-'],
  ];
  if (options.format === 'markdown') {
    for (const [figure, goal, a, b, c, r] of rows) {
      const none = (cell) => !cell || cell === '-';
      const reference = none(b) ? '—' : `empty SDL2 page ${b}${none(c) ? '' : `; blank page ${c}`}`;
      console.log(`| Web app, ${figure.trim()}${a ? `: median of ${runs} (range)` : ''} | ${goal || '—'} | ${a || '—'} | ` +
                  `${reference} | ${none(r) ? '—' : r} |`);
    }
  } else {
    const line = (cells) => console.log(cells.map((cell, i) => cell.padEnd([44, 10, 24, 24, 24, 0][i])).join(' '));
    line([`web figure (median of ${runs}, range)`, 'goal', 'app', 'empty SDL2 page', 'blank page', 'app/empty']);
    for (const row of rows) line(row);
  }
} finally {
  service.stop();
}
