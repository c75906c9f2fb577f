// The web figures beside an empty SDL2 page built the same way, both served by the service:
// bytes transferred on a first visit, the first frame from navigation (and from the service
// worker's cache for the app), and the tab's idle CPU (the app on its play screen).
//   node bench/web/web_bench.mjs --service SERVICE --site SITE_WITH_BARE_PAGE [--runs 3]
import path from 'node:path';
import {parseArgs} from 'node:util';

import {openTrucoPlayers, sleep, tap, type, waitFor} from '../../tests/web/lib/app.js';
import {startService} from '../../tests/web/lib/harness.js';
import {closePhone, launchPhone, phonePage} from '../../tests/web/lib/phone.js';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                runs: {type: 'string'}}});
const runs = Number(options.runs || 3);
const service = await startService(path.resolve(options.service), path.resolve(options.site));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes on the wire until the first frame and a second after it; the first frame's time from
// the navigation's start.
async function visit(page, url) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  let bytes = 0;
  session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.tallykeepStarted, {timeout: 30000});
  const firstFrame = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))));
  await sleep(1000);
  await session.detach();
  return {bytes, firstFrame};
}

// The page's main-thread busy time as a share of the wall time.
async function idleCpu(page, seconds = 10) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await sleep(seconds * 1000);
  const share = ((await busy()) - before) / seconds * 100;
  await session.detach();
  return share;
}

async function toPlayScreen(page) {
  await openTrucoPlayers(page);
  for (const field of ['Nome 1.1', 'Nome 1.2', 'Nome 2.1', 'Nome 2.2']) await type(page, field, 'Ana');
  await tap(page, 'Começar');
  await waitFor(page, 'ENCERRAR PARTIDA');
  await sleep(1000);
}

async function measure(url, {app = false} = {}) {
  const cold = [], warm = [], cpu = [];
  let bytes = 0;
  for (let run = 0; run < runs; ++run) {
    const browser = await launchPhone();
    const page = await phonePage(browser);
    const first = await visit(page, url);
    cold.push(first.firstFrame);
    bytes = first.bytes;
    if (app) {
      await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 20000});
      warm.push((await visit(page, url)).firstFrame);
      await toPlayScreen(page);
    }
    cpu.push(await idleCpu(page));
    await closePhone(browser);
  }
  const range = (values) => values.map((v) => (v / 1000).toFixed(2));
  return {bytes, cold: median(cold), coldRange: range([Math.min(...cold), Math.max(...cold)]),
          warm: warm.length ? median(warm) : 0, warmRange: warm.length ? range([Math.min(...warm), Math.max(...warm)]) : [],
          cpu: median(cpu)};
}

try {
  const app = await measure(`${service.origin}/app/`, {app: true});
  const bare = await measure(`${service.origin}/app/bare.html`);
  const row = (figure, goal, a, b) => console.log(`${figure.padEnd(44)} ${goal.padEnd(10)} ${a.padEnd(22)} ${b}`);
  const seconds = (v) => `${(v / 1000).toFixed(2)} s`;
  row(`web figure (median of ${runs})`, 'goal', 'app (min-max)', 'empty SDL2 page');
  row('transferred on a first visit', '<= 1.5 MB', `${(app.bytes / 1e6).toFixed(2)} MB`, `${(bare.bytes / 1e6).toFixed(2)} MB`);
  row('first frame from navigation', '<= 1.5 s', `${seconds(app.cold)} (${app.coldRange.join('-')})`, seconds(bare.cold));
  row('first frame from the service worker', '<= 0.5 s', `${seconds(app.warm)} (${app.warmRange.join('-')})`, '-');
  row('idle tab CPU (app: play screen, clock on)', '<= 1 %', `${app.cpu.toFixed(2)} %`, `${bare.cpu.toFixed(2)} %`);
} finally {
  service.stop();
}
