// The delay from an owner's change of a live table to a follower's phone showing it, beside the
// raw Server-Sent Events delivery of the same change to a plain EventSource page, on the real
// service. Two owners: the test posting points events as the owner's app posts them, and the
// owner's app itself (the web app on a third phone) with points typed into its play screen,
// which also times the app's own sending.
//   node bench/web/live_bench.mjs --service SERVICE --site SITE [--changes 40]
import path from 'node:path';
import {parseArgs} from 'node:util';

import {sleep, tap, waitFor} from '../../tests/web/lib/app.js';
import {startService} from '../../tests/web/lib/harness.js';
import {TRUCO_START, openTable, points, shareBuracoLive} from '../../tests/web/lib/live.js';
import {closePhone, launchPhone, phonePage} from '../../tests/web/lib/phone.js';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                changes: {type: 'string'}}});
const changes = Number(options.changes || 40);
const service = await startService(path.resolve(options.service), path.resolve(options.site));
const phones = [await launchPhone(), await launchPhone(), await launchPhone()];
const quantile = (values, q) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];

// The follower: the app from the table's link, watched on every animation frame for the text
// it is waiting for.
async function follow(phone, code, shows) {
  const follower = await phonePage(phone);
  await follower.goto(`${service.origin}/mesa/${code}`, {waitUntil: 'load'});
  await follower.waitForFunction(() => window.tallykeepStarted, {timeout: 30000});
  await waitFor(follower, shows, 20);
  await follower.evaluate(() => {
    window.tkSeen = {};
    const look = () => {
      const want = window.tkWant;
      if (want && !(want in window.tkSeen) && window.tallykeep.tkShows(want)) window.tkSeen[want] = Date.now();
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  return follower;
}

// The reference: a page of the same origin with nothing but an EventSource on the table, which
// notes when each points event with `value` first arrives.
async function plainPage(phone, code) {
  const plain = await phonePage(phone);
  await plain.goto(`${service.origin}/live/${code}/events.json`);
  await plain.evaluate((c) => {
    window.tkArrived = {};
    const source = new EventSource(`/live/${c}/events`);
    source.onmessage = (event) => {
      const told = JSON.parse(event.data);
      if (told.type === 'points' && !(told.points[0] in window.tkArrived)) window.tkArrived[told.points[0]] = Date.now();
    };
  }, code);
  await sleep(1000);
  return plain;
}

// Makes each change with `change(value)` and gives the delays to the follower and to the plain page.
async function measure(follower, plain, change) {
  const shown = [], raw = [];
  for (let i = 0; i < changes; ++i) {
    const value = 1000 + 5 * i;
    await follower.evaluate((v) => { window.tkWant = v; }, String(value));
    // The change's moment: just before it, or the time `change` gives.
    const before = Date.now();
    const sent = (await change(value)) || before;
    await follower.waitForFunction((v) => v in window.tkSeen, {timeout: 10000, polling: 10}, String(value));
    await plain.waitForFunction((v) => v in window.tkArrived, {timeout: 10000, polling: 10}, value);
    shown.push((await follower.evaluate((v) => window.tkSeen[v], String(value))) - sent);
    raw.push((await plain.evaluate((v) => window.tkArrived[v], value)) - sent);
    // Changes a little apart, as a player's are.
    await sleep(400 + (i % 5) * 100);
  }
  return {shown, raw};
}

function report(name, {shown, raw}) {
  console.log(`${name}_follower_median_ms ${quantile(shown, 0.5)}`);
  console.log(`${name}_follower_p95_ms ${quantile(shown, 0.95)}`);
  console.log(`${name}_sse_median_ms ${quantile(raw, 0.5)}`);
  console.log(`${name}_sse_p95_ms ${quantile(raw, 0.95)}`);
  const row = (values) => `${quantile(values, 0.5)} / ${quantile(values, 0.95)} ms`;
  console.error(`${name}: follower display ${row(shown)}, plain EventSource ${row(raw)} (median / p95 of ${changes})`);
}

try {
  const table = await openTable(service.origin);
  await table.send(TRUCO_START);
  await table.send(points([0, 0]));
  const posted = await measure(await follow(phones[0], table.code, 'Truco · ao vivo'), await plainPage(phones[1], table.code),
                               async (value) => { await table.send(points([value, 7])); });
  report('posted', posted);

  const owner = await phonePage(phones[2]);
  const code = await shareBuracoLive(owner, service.origin);
  const follower = await follow(phones[0], code, 'BIA');
  const plain = await plainPage(phones[1], code);
  // Each change: the points typed into the owner's field, told when the typing ends (Enter).
  let typed = '0';
  report('app', await measure(follower, plain, async (value) => {
    await tap(owner, 'Points0');
    await owner.waitForFunction(() => document.activeElement && document.activeElement.id === 'tk-keyboard');
    for (let k = 0; k < typed.length; ++k) await owner.keyboard.press('Backspace');
    typed = String(value);
    await owner.keyboard.sendCharacter(typed);
    const at = Date.now();
    await owner.keyboard.press('Enter');
    return at;
  }));
} finally {
  for (const phone of phones) await closePhone(phone);
  await service.stop();
}
