// Sharing and files on the phone: the picture of a game through the Web Share API (headless
// Chromium on Linux has none, so the page gets one that records its call), or as a download;
// the backup and CSV exports as downloads and the backup import through the file picker.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {finishBuraco, openApp, sleep, tap, waitFor} from './lib/app.js';

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// Width and height from a PNG's header; null for bytes of another kind.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return [view.getUint32(16), view.getUint32(20)];
}

// From a first start to the trophy of a quick Buraco game.
async function startAndFinishBuraco(page, app) {
  await openApp(page, app);
  await waitFor(page, 'Novidades', 20);
  await tap(page, 'Fechar');
  await waitFor(page, 'Começar');
  await tap(page, 'Começar');
  await finishBuraco(page);
}

// The next finished download of `extension` in `folder`, as bytes.
async function downloaded(folder, extension, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const file = fs.readdirSync(folder).find((name) => name.endsWith(extension));
    if (file) {
      const full = path.join(folder, file);
      return {name: file, path: full, bytes: fs.readFileSync(full)};
    }
    if (Date.now() > end) throw new Error(`no ${extension} was downloaded`);
    await sleep(100);
  }
}

export function shareTests({app, outDir}) {
  return [
    ['the picture of a game through the Web Share API', async ({page}) => {
      await page.evaluateOnNewDocument(() => {
        window.tkShares = [];
        Object.defineProperty(navigator, 'canShare', {value: (data) => Boolean(data && data.files), configurable: true});
        Object.defineProperty(navigator, 'share', {configurable: true, value: async (data) => {
          const file = data.files[0];
          const bytes = Array.from(new Uint8Array(await file.arrayBuffer()).subarray(0, 24));
          window.tkShares.push({name: file.name, type: file.type, size: file.size, bytes, text: data.text});
        }});
      });
      await startAndFinishBuraco(page, app);
      await page.screenshot({path: path.join(outDir, 'phone-trophy-share.png')});
      await tap(page, 'COMPARTILHAR');
      await page.waitForFunction(() => window.tkShares.length === 1, {timeout: 10000});
      const [shared] = await page.evaluate(() => window.tkShares);
      check(shared.type === 'image/png' && /^tallykeep-buraco-\d{8}-\d{4}\.png$/.test(shared.name), 'shared ' + shared.name);
      const size = pngSize(Uint8Array.from(shared.bytes));
      check(size && size[0] === 1080 && size[1] === 1920, 'not the picture: ' + JSON.stringify(size));
      check(shared.text.startsWith('Buraco, ') && shared.text.includes('Bia e Caio venceram!'), 'text: ' + shared.text);
      await tap(page, 'Placar');
      await sleep(300);
      await page.screenshot({path: path.join(outDir, 'phone-sheet-share.png')});
      await tap(page, 'Compartilhar');
      await page.waitForFunction(() => window.tkShares.length === 2, {timeout: 10000});
    }],

    ['downloads of the picture, the backup and the CSV; the import through the file picker', async ({browser, page}) => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-web-downloads-'));
      try {
        const session = await browser.target().createCDPSession();
        await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        await page.evaluateOnNewDocument(() => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; });
        await startAndFinishBuraco(page, app);
        await tap(page, 'COMPARTILHAR');
        const picture = await downloaded(folder, '.png');
        const size = pngSize(picture.bytes);
        check(size && size[0] === 1080 && size[1] === 1920, 'the downloaded picture: ' + JSON.stringify(size));
        await waitFor(page, 'Imagem baixada');
        await page.screenshot({path: path.join(outDir, 'phone-share-downloaded.png')});
        await tap(page, 'Confirm');
        await sleep(300);

        await tap(page, 'Menu');
        await sleep(700);
        await tap(page, 'Minhas partidas');
        await waitFor(page, '1 partida');
        await tap(page, 'Backup');
        await sleep(300);
        await page.screenshot({path: path.join(outDir, 'phone-backup.png')});
        await tap(page, 'EXPORTAR CSV');
        const csv = await downloaded(folder, '.csv');
        check(csv.bytes.toString('utf8').includes('Bia'), 'the CSV holds no game');
        await waitFor(page, 'Partidas baixadas');
        await tap(page, 'Confirm');
        await sleep(300);
        await tap(page, 'EXPORTAR JSON');
        const backup = await downloaded(folder, '.json');
        await waitFor(page, 'Partidas baixadas');
        await tap(page, 'Confirm');
        await sleep(300);
        const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 10000}), tap(page, 'IMPORTAR BACKUP')]);
        await chooser.accept([backup.path]);
        await waitFor(page, '0 partidas importadas, 1 já estavam no aparelho.');
      } finally {
        fs.rmSync(folder, {recursive: true, force: true});
      }
    }],
  ];
}
