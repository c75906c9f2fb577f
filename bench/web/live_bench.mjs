// The delay from an owner's change of a live table to a follower's phone showing it, beside the
// raw Server-Sent Events delivery of the same change to a plain EventSource page, both on the
// real service: each change is a points event posted as the owner's app posts it.
//   node bench/web/live_bench.mjs --service SERVICE --site SITE [--changes 40]
import path from 'node:path';
import {parseArgs} from 'node:util';

import {sleep, waitFor} from '../../tests/web/lib/app.js';
import {startService} from '../../tests/web/lib/harness.js';
import {TRUCO_START, openTable, points} from '../../tests/web/lib/live.js';
import {closePhone, launchPhone, phonePage} from '../../tests/web/lib/phone.js';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                changes: {type: 'string'}}});
const changes = Number(options.changes || 40);
const service = await startService(path.resolve(options.service), path.resolve(options.site));
const phones = [await launchPhone(), await launchPhone()];
const quantile = (values, q) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];

try {
  const table = await openTable(service.origin);
  await table.send(TRUCO_START);
  await table.send(points([0, 0]));

  // The follower: the app from the table's link, watched on every animation frame.
  const follower = await phonePage(phones[0]);
  await follower.goto(table.link, {waitUntil: 'load'});
  await follower.waitForFunction(() => window.tallykeepStarted, {timeout: 30000});
  await waitFor(follower, 'Truco · ao vivo', 20);
  await follower.evaluate(() => {
    window.tkSeen = {};
    const look = () => {
      const want = window.tkWant;
      if (want && !(want in window.tkSeen) && window.tallykeep.tkShows(want)) window.tkSeen[want] = Date.now();
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });

  // The reference: a page of the same origin with nothing but an EventSource on the table.
  const plain = await phonePage(phones[1]);
  await plain.goto(`${service.origin}/live/${table.code}/events.json`);
  await plain.evaluate((code) => {
    window.tkArrived = {};
    const source = new EventSource(`/live/${code}/events`);
    source.onmessage = (event) => { window.tkArrived[JSON.parse(event.data).seq] = Date.now(); };
  }, table.code);
  await sleep(1000);

  const shown = [], raw = [];
  for (let i = 0; i < changes; ++i) {
    const value = String(1000 + i);
    await follower.evaluate((v) => { window.tkWant = v; }, value);
    const sent = Date.now();
    const seq = await table.send(points([1000 + i, 7]));
    await follower.waitForFunction((v) => v in window.tkSeen, {timeout: 10000, polling: 10}, value);
    await plain.waitForFunction((s) => s in window.tkArrived, {timeout: 10000, polling: 10}, seq);
    shown.push((await follower.evaluate((v) => window.tkSeen[v], value)) - sent);
    raw.push((await plain.evaluate((s) => window.tkArrived[s], seq)) - sent);
    // Changes a little apart, as a player's are, and within the service's rate for an owner.
    await sleep(150 + (i % 5) * 50);
  }
  const row = (values) => `${quantile(values, 0.5)} / ${quantile(values, 0.95)} ms`;
  console.log(`follower_median_ms ${quantile(shown, 0.5)}`);
  console.log(`follower_p95_ms ${quantile(shown, 0.95)}`);
  console.log(`sse_median_ms ${quantile(raw, 0.5)}`);
  console.log(`sse_p95_ms ${quantile(raw, 0.95)}`);
  console.error(`follower display ${row(shown)}, raw SSE ${row(raw)} (median / p95 of ${changes} changes)`);
} finally {
  for (const phone of phones) await closePhone(phone);
  await service.stop();
}
