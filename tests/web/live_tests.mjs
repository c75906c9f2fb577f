// The web app as a live table's follower: phones that open the table's link while the test
// plays its owner against the real service.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {sleep, tap, type, waitFor} from './lib/app.js';
import {startService} from './lib/harness.js';
import {TRUCO_START, match, openTable, points, shareBuracoLive} from './lib/live.js';
import {closePhone, launchPhone, phonePage} from './lib/phone.js';

async function openLink(page, link) {
  await page.goto(link, {waitUntil: 'load'});
  await page.waitForFunction(() => window.tallykeepStarted, {timeout: 30000});
}

async function showsOnAll(pages, text, seconds = 10) {
  await Promise.all(pages.map((page) => waitFor(page, text, seconds)));
}

// The match clock's seconds as the page shows them ("MM:SS"), or null.
async function shownClock(page) {
  return page.evaluate(() => {
    const two = (n) => String(n).padStart(2, '0');
    for (let s = 0; s < 3600; ++s)
      if (window.tallykeep.tkShows(`${two(Math.floor(s / 60))}:${two(s % 60)}`)) return s;
    return null;
  });
}

export function liveTests({serviceExe, site, outDir, check}) {
  return [
    ['two followers of a live table, a reload and a service restart', async ({page}) => {
      const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-web-live-'));
      let own = await startService(serviceExe, site, {data});
      // Each follower is a phone of its own: a page in the background draws no frames.
      const phone = await launchPhone();
      try {
        const table = await openTable(own.origin);
        await table.send(TRUCO_START);
        await table.send(match(0, [12, 9]));
        await table.send(points([7, 4]));
        // The owner's clock started counting from 65 s a minute ago: it stands at 125 s now.
        const clockRead = Date.now() - 60000;
        await table.send({type: 'clock', running: true, elapsed_ms: 65000, at_ms: clockRead});
        const ownerClock = () => (65000 + Date.now() - clockRead) / 1000;
        const other = await phonePage(phone);
        const followers = [page, other];
        for (const follower of followers) await openLink(follower, table.link);
        check(page.url().endsWith(`/app/?mesa=${table.code}`), 'the short link did not lead to the app: ' + page.url());
        await showsOnAll(followers, 'Truco · ao vivo');
        await showsOnAll(followers, 'CONCEIÇÃO');
        await table.send(points([11, 4]));
        await showsOnAll(followers, '11');
        await page.screenshot({path: path.join(outDir, 'follow-playing.png')});

        await openLink(other, table.link);
        await waitFor(other, '11');
        const shown = await shownClock(other);
        const owner = ownerClock();
        check(shown !== null && Math.abs(shown - owner) <= 2, `the reloaded follower shows the clock at ${shown} s, the owner's at ${owner} s`);
        await other.screenshot({path: path.join(outDir, 'follow-reloaded-clock.png')});

        await own.stop();
        await showsOnAll(followers, 'Reconectando…');
        await page.screenshot({path: path.join(outDir, 'follow-reconnecting.png')});
        own = await startService(serviceExe, site, {data, listen: own.origin.replace('http://', '')});
        await table.send(points([5, 12]));
        await showsOnAll(followers, '12', 20);
        check(!(await page.evaluate(() => window.tallykeep.tkShows('Reconectando…'))), 'still reconnecting');

        await tap(page, 'Placar');
        await waitFor(page, 'em jogo');
        await page.screenshot({path: path.join(outDir, 'follow-sheet.png')});
        await table.send(match(1, [12, 5]));
        await table.send({type: 'end', reason: 'game'});
        await showsOnAll(followers, 'ganharam!');
        check(await other.evaluate(() => window.tallykeep.tkShows('Conceição e João')), 'the trophy names another winner');
        await sleep(300);
        await other.screenshot({path: path.join(outDir, 'follow-trophy.png')});
      } finally {
        await closePhone(phone);
        await own.stop();
        fs.rmSync(data, {recursive: true, force: true});
      }
    }],

    ['an owner phone shares its game live with two follower phones', async ({page}) => {
      const own = await startService(serviceExe, site);
      const phones = [await launchPhone(), await launchPhone()];
      try {
        const code = await shareBuracoLive(page, own.origin);
        const followers = await Promise.all(phones.map((phone) => phonePage(phone)));
        for (const follower of followers) await openLink(follower, `${own.origin}/mesa/${code}`);
        await showsOnAll(followers, 'BIA');
        await type(page, 'Points0', '1250');
        await page.keyboard.press('Enter');
        await showsOnAll(followers, '1250');
        await openLink(followers[1], `${own.origin}/mesa/${code}`);
        await waitFor(followers[1], '1250');
        await tap(page, 'ENCERRAR PARTIDA');
        await sleep(300);
        await tap(page, 'FinishGame');
        await waitFor(page, 'ganharam');
        await showsOnAll(followers, 'ganharam!');
        check(await followers[0].evaluate(() => window.tallykeep.tkShows('Bia e Caio')), 'the followers name another winner');
      } finally {
        for (const phone of phones) await closePhone(phone);
        await own.stop();
      }
    }],

    ['a browser without EventSource polls, and an unknown table is told', async ({page}) => {
      const own = await startService(serviceExe, site);
      try {
        await page.evaluateOnNewDocument(() => { delete window.EventSource; });
        const table = await openTable(own.origin);
        await table.send(TRUCO_START);
        await table.send(points([3, 4]));
        await openLink(page, table.link);
        await waitFor(page, 'CONCEIÇÃO');
        await table.send(points([11, 4]));
        await waitFor(page, '11');
        check(own.log.some((line) => /^GET \/live\/\w+\/events\.json 200/.test(line)), 'the page did not poll');
        await openLink(page, `${own.origin}/mesa/ZZZZZZ`);
        await waitFor(page, 'Mesa ao vivo não encontrada.');
      } finally {
        await own.stop();
      }
    }],
  ];
}
