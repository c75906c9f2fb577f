// The web figures beside an empty SDL2 page built the same way, both served by the service:
// bytes transferred on a first visit, the first frame from navigation and from the service
// worker's cache (with where its time goes), and the tab's idle CPU (the app on its play
// screen), beside a blank page: Chromium's own floor.
//   node bench/web/web_bench.mjs --service SERVICE --site SITE_WITH_BARE_PAGE [--runs 3] [--idle 60]
import path from 'node:path';
import {parseArgs} from 'node:util';

import {openTrucoPlayers, sleep, tap, type, waitFor} from '../../tests/web/lib/app.js';
import {startService} from '../../tests/web/lib/harness.js';
import {closePhone, launchPhone, phonePage} from '../../tests/web/lib/phone.js';
import {browserCpuSeconds, startupProbe} from './probes.mjs';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                runs: {type: 'string'}, idle: {type: 'string'}}});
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
    result.cpu.push(await idleCpu(browser, page, idleSeconds));
    await closePhone(browser);
  }
  return result;
}

const seconds = (v) => `${(v / 1000).toFixed(2)} s`;
const spread = (values) => `${seconds(median(values))} (${(Math.min(...values) / 1000).toFixed(2)}-${(Math.max(...values) / 1000).toFixed(2)})`;
const percent = (cpu, key) => `${median(cpu.map((c) => c[key])).toFixed(2)} % (${Math.min(...cpu.map((c) => c[key])).toFixed(2)}-${Math.max(...cpu.map((c) => c[key])).toFixed(2)})`;
try {
  const app = await measure(`${service.origin}/app/`, {app: true});
  const bare = await measure(`${service.origin}/app/bare.html`);
  const blank = await measure(`${service.origin}/app/blank.html`, {startup: false});
  const row = (figure, goal, a, b, c = '') => console.log(`${figure.padEnd(44)} ${goal.padEnd(9)} ${a.padEnd(24)} ${b.padEnd(24)} ${c}`);
  row(`web figure (median of ${runs}, min-max)`, 'goal', 'app', 'empty SDL2 page', 'blank page');
  row('transferred on a first visit', '<= 1.5 MB', `${(app.bytes / 1e6).toFixed(2)} MB`, `${(bare.bytes / 1e6).toFixed(2)} MB`);
  row('first frame from navigation', '<= 1.5 s', spread(app.cold), spread(bare.cold));
  row('first frame from the service worker', '<= 0.5 s', spread(app.warm), '-');
  for (const [phase, label] of [['page', 'page from the worker'], ['script', 'runtime script run'],
                                ['wasm', 'wasm compiled'], ['ready', 'files and IndexedDB ready'],
                                ['drawn', 'first frame drawn'], ['presented', 'first frame presented']])
    row(`  ${label} (at)`, '', spread(app.phases.map((p) => p[phase])), '');
  row(`idle CPU, main thread, ${idleSeconds} s (app: play screen)`, '<= 1 %', percent(app.cpu, 'main'), percent(bare.cpu, 'main'), percent(blank.cpu, 'main'));
  row(`idle CPU, all of Chromium, ${idleSeconds} s`, '', percent(app.cpu, 'all'), percent(bare.cpu, 'all'), percent(blank.cpu, 'all'));
  row('  of which in the app\'s own frames (wasm + JS)', '', percent(app.cpu, 'own'), '-', '-');
  row('idle frames per second', '', median(app.cpu.map((c) => c.fps)).toFixed(2), median(bare.cpu.map((c) => c.fps)).toFixed(2), '-');
  row('canvas (pixels)', '', app.cpu[0].canvas, bare.cpu[0].canvas, '-');
} finally {
  service.stop();
}
