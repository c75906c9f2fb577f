// The web app tested as a phone in headless Chromium against the real service.
//   node tests/web/run.mjs --service build/test/service/tallykeep-service --site build/web/site
//                          [--out DIR] [--only NAME]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';

import {compose, finishBuraco, hold, keyboardState, openApp, openTrucoPlayers, readDataFile, shows, sleep, tap, type,
        waitFor} from './lib/app.js';
import {runTests, startService} from './lib/harness.js';
import {liveTests} from './live_tests.mjs';
import {PHONE} from './lib/phone.js';
import {shareTests} from './share_tests.mjs';

const {values: options} = parseArgs({options: {service: {type: 'string'}, site: {type: 'string'},
                                                out: {type: 'string'}, only: {type: 'string'}}});
const service = await startService(path.resolve(options.service), path.resolve(options.site));
const app = `${service.origin}/app/`;

async function caches_has(page, name) {
  return page.evaluate(async (n) => (await caches.keys()).includes(n), name);
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// From the first start to the play screen of Truco in pairs, best of 3, with accented names.
async function startTruco(page) {
  await openApp(page, app);
  await openTrucoPlayers(page, {mode: 'Melhor de'});
  await type(page, 'Nome 1.1', 'Conceição');
  check((await keyboardState(page)).focused, 'the phone keyboard did not open on a name');
  await type(page, 'Nome 1.2', 'João');
  await compose(page, 'Nome 2.1', ['A', 'Â'], 'Â');
  await page.keyboard.sendCharacter('ngela');
  await type(page, 'Nome 2.2', 'Zéx');
  await page.keyboard.press('Backspace');
  await tap(page, 'Começar');
  await waitFor(page, 'CONCEIÇÃO');
  check(await shows(page, 'ÂNGELA'), 'composed text was lost');
  check(await shows(page, 'ZÉ'), 'Backspace did not reach the field');
}

async function finishMatch(page) {
  await tap(page, 'ENCERRAR PARTIDA');
  await sleep(300);
  await tap(page, 'CONFIRMAR PARTIDA');
}

const tests = [
  ['a whole game of Truco in pairs', async ({page}) => {
    await startTruco(page);
    await hold(page, 'Plus0', 2);
    await type(page, 'Points1', '7');
    check((await keyboardState(page)).inputMode === 'numeric', 'points open no number keyboard');
    await page.screenshot({path: path.join(outDir, 'phone-play.png')});
    await finishMatch(page);
    await waitFor(page, 'ÂNGELA');
    await hold(page, 'Plus0', 2);
    await tap(page, 'ENCERRAR PARTIDA');
    await sleep(300);
    await page.screenshot({path: path.join(outDir, 'phone-results.png')});
    await tap(page, 'FINALIZAR JOGO');
    await waitFor(page, 'ganharam');
    check(await shows(page, 'Conceição e João'), 'the trophy names another winner');
    await page.screenshot({path: path.join(outDir, 'phone-trophy.png')});
  }],

  ['hidden and shown: the clock time is stored', async ({browser, page}) => {
    await startTruco(page);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    await sleep(300);
    check((await readDataFile(page, 'settings.json') || '').includes('CurrentTime'), 'no clock time stored on hide');
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    await tap(page, 'Plus1');
    await waitFor(page, 'CONCEIÇÃO');
  }],

  ['a reload resumes the saved game, also offline', async ({page}) => {
    await startTruco(page);
    await tap(page, 'Plus0');
    await finishMatch(page);
    await waitFor(page, 'ÂNGELA');
    await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 20000});
    await sleep(500);  // the copy to IndexedDB
    for (const offline of [false, true]) {
      await page.setOfflineMode(offline);
      await openApp(page, app);
      await waitFor(page, 'Começar', 20);
      await tap(page, 'Começar');
      await waitFor(page, 'continuar', 5);
      await page.screenshot({path: path.join(outDir, `phone-resume${offline ? '-offline' : ''}.png`)});
    }
  }],

  ['sign-up, upload and history against the service', async ({page}) => {
    await openApp(page, app);
    await waitFor(page, 'Novidades', 20);
    await tap(page, 'Fechar');
    await tap(page, 'Menu');
    await sleep(700);
    await tap(page, 'Cadastre-se');
    await waitFor(page, 'Crie sua conta');
    await tap(page, 'CADASTRAR COM E-MAIL');
    await waitFor(page, 'Seu Nome');
    await type(page, 'Name', 'Conceição Souza');
    await type(page, 'Email', `conceicao.${Date.now()}@exemplo.com.br`);
    check((await keyboardState(page)).type === 'email', 'no e-mail keyboard');
    await type(page, 'Password', 'segredo123');
    check((await keyboardState(page)).type === 'password', 'the password is not masked by the page');
    await type(page, 'PasswordConfirm', 'segredo123');
    await tap(page, 'FEMININO');
    await tap(page, 'CADASTRAR');
    await waitFor(page, 'Bem vindo', 15);
    await tap(page, 'Confirm');
    await finishBuraco(page);
    await tap(page, 'Menu');
    await sleep(700);
    await tap(page, 'Ver meu Perfil');
    await waitFor(page, 'BURACO', 15);
    await page.screenshot({path: path.join(outDir, 'phone-history.png')});
    check(service.log.some((line) => /^POST \/gambling\.json 20/.test(line)), 'the service stored no game');
  }],

  ['rotation and a small screen', async ({page}) => {
    await openApp(page, app);
    await waitFor(page, 'Novidades', 20);
    await tap(page, 'Fechar');
    await waitFor(page, 'Começar');
    await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true});
    await sleep(500);
    await tap(page, 'Começar');
    await waitFor(page, 'Escolha um jogo');
    await page.screenshot({path: path.join(outDir, 'phone-landscape.png')});
    await page.setViewport({width: 320, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await sleep(500);
    await tap(page, 'Truco');
    await waitFor(page, 'Modo de jogo');
    await page.screenshot({path: path.join(outDir, 'phone-small.png')});
  }],

  ['a theme and a text size chosen on Configurações stay after a reload', async ({page}) => {
    await openApp(page, app);
    await waitFor(page, 'Novidades', 20);
    await tap(page, 'Fechar');
    await tap(page, 'Menu');
    await sleep(700);
    await tap(page, 'Configurações');
    await waitFor(page, 'Tamanho do texto');
    await tap(page, 'Escuro');
    await sleep(300);
    await tap(page, '150%');
    await sleep(1500);  // the copy to IndexedDB
    await page.screenshot({path: path.join(outDir, 'phone-dark-settings.png')});
    await openApp(page, app);
    await waitFor(page, 'Começar', 20);
    const kept = JSON.parse(await readDataFile(page, 'preferences.json'));
    check(kept.Theme === 'dark' && kept.TextSize === 150, `the reload kept ${JSON.stringify(kept)}`);
    const bar = await page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
    check(bar === 'rgb(11,35,40)', `the browser's bar is ${bar}, not the dark theme's`);
    await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true});
    await sleep(500);
    await page.screenshot({path: path.join(outDir, 'phone-dark-landscape.png')});
  }],

  ['a broken new build keeps the old one, a good one is offered', async ({page}) => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-web-site-'));
    fs.cpSync(path.resolve(options.site), site, {recursive: true});
    const own = await startService(path.resolve(options.service), site);
    try {
      const url = `${own.origin}/app/`;
      await openApp(page, url);
      // The first start's banner is seen: the next start opens on the first screen.
      await waitFor(page, 'Novidades', 20);
      await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 20000});
      const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
      const publish = (build, wasm) => {
        fs.writeFileSync(path.join(site, 'sw.js'), worker.replace(/const BUILD = '[^']*'/, `const BUILD = '${build}'`));
        for (const packed of ['sw.js.gz', 'sw.js.br', 'tallykeep.wasm.gz', 'tallykeep.wasm.br'])
          fs.rmSync(path.join(site, packed), {force: true});
        fs.writeFileSync(path.join(site, 'tallykeep.wasm'), wasm);
      };
      const update = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        for (let i = 0; i < 100 && registration.installing; ++i) await new Promise((r) => setTimeout(r, 100));
        return Boolean(registration.waiting);
      });
      const original = fs.readFileSync(path.join(path.resolve(options.site), 'tallykeep.wasm'));
      publish('broken', Buffer.from('not a wasm module'));
      check(!(await update()), 'a broken build was installed');
      await openApp(page, url);
      await waitFor(page, 'Começar', 20);
      publish('fixed', original);
      check(await update(), 'the good new build was not installed');
      await page.waitForFunction(() => document.getElementById('tk-update').style.display === 'flex');
      check(await page.$eval('#tk-update span', (e) => e.textContent) === 'Nova versão disponível', 'no update prompt');
      await page.screenshot({path: path.join(outDir, 'phone-update.png')});
      await Promise.all([page.waitForNavigation(), page.tap('#tk-update button')]);
      await page.waitForFunction(() => window.tallykeepStarted, {timeout: 30000});
      const active = await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).active.scriptURL);
      check(active.endsWith('sw.js') && (await caches_has(page, 'tallykeep-fixed')), 'the new build is not serving');
    } finally {
      own.stop();
      fs.rmSync(site, {recursive: true, force: true});
    }
  }],

  ...shareTests({app, outDir: path.resolve(options.out || 'build/web/test-results')}),

  ['a phone shares its game live, and stops', async ({page}) => {
    await startTruco(page);
    await tap(page, 'Ao vivo');
    await waitFor(page, 'PARAR DE COMPARTILHAR');
    await sleep(500);
    await page.screenshot({path: path.join(outDir, 'phone-share-live.png')});
    const table = JSON.parse(await readDataFile(page, 'LiveTable.json'));
    check(await shows(page, `${service.origin}/mesa/${table.code}`), 'the dialog shows no link');
    await tap(page, 'FECHAR');
    await sleep(500);
    await hold(page, 'Plus0', 1);
    const told = async () => (await fetch(`${service.origin}/live/${table.code}/events.json`)).json();
    const until = async (done, what) => {
      for (let i = 0; i < 50; ++i) {
        const reply = await told();
        if (done(reply)) return reply;
        await sleep(200);
      }
      throw new Error(what);
    };
    const reply = await until((r) => r.events.some((e) => e.type === 'points' && e.points[0] > 0), 'no points reached the table');
    check(reply.events[0].type === 'start' && reply.events[0].record.players[0] === 'Conceição e João', 'no start first');
    await tap(page, 'Ao vivo');
    await waitFor(page, 'PARAR DE COMPARTILHAR');
    await sleep(500);
    await tap(page, 'PARAR DE COMPARTILHAR');
    const ended = await until((r) => r.ended, 'stopping did not end the table');
    check(ended.reason === 'owner', 'the table ended for another reason: ' + ended.reason);
  }],

  ['installable with no errors', async ({page}) => {
    await openApp(page, app);
    await page.waitForFunction(() => navigator.serviceWorker.controller, {timeout: 20000});
    const session = await page.createCDPSession();
    const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'installability: ' + JSON.stringify(installabilityErrors));
    const manifest = await session.send('Page.getAppManifest');
    check(manifest.errors.length === 0, 'manifest: ' + JSON.stringify(manifest.errors));
  }],
];

const outDir = path.resolve(options.out || 'build/web/test-results');
tests.push(...liveTests({serviceExe: path.resolve(options.service), site: path.resolve(options.site), outDir, check}));
let failed = 0;
try {
  failed = await runTests(tests, {outDir, only: options.only});
} finally {
  service.stop();
}
console.log(failed ? `${failed} web tests failed` : 'all web tests passed');
process.exit(failed ? 1 : 0);
