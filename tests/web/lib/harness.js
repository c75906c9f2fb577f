// A small runner: the real service serving the site, one fresh phone (browser profile) per
// test, a screenshot of the page when a test fails.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

import {closePhone, launchPhone, phonePage} from './phone.js';

// `data` (a folder the caller removes) and `listen` let a stopped service start again with the
// same data at the same address.
export async function startService(executable, site, {data = null, listen = '127.0.0.1:0'} = {}) {
  const own = !data;
  if (own) data = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-web-service-'));
  const child = spawn(executable, ['--data-dir', data, '--listen', listen, '--web-dir', site],
                      {stdio: ['ignore', 'pipe', 'pipe']});
  const log = [];
  readline.createInterface({input: child.stderr}).on('line', (line) => log.push(line));
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the service did not start')), 20000);
    readline.createInterface({input: child.stdout}).once('line', (line) => {
      clearTimeout(timer);
      resolve(line.replace('listening on ', ''));
    });
    child.once('exit', (code) => reject(new Error(`the service ended (${code}): ${log.join('\n')}`)));
  });
  return {
    origin: `http://${address}`,
    log,
    stop() {
      child.kill('SIGTERM');
      if (own) fs.rmSync(data, {recursive: true, force: true});
      return new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
    },
  };
}

export async function runTests(tests, {outDir, only}) {
  fs.mkdirSync(outDir, {recursive: true});
  let failed = 0;
  for (const [name, body] of tests) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    const browser = await launchPhone();
    const page = await phonePage(browser);
    try {
      await body({browser, page});
      // A copy to the browser's storage that keeps failing would lose the game.
      const storage = await page.evaluate(() => document.getElementById('tk-storage')?.style.display).catch(() => '');
      if (storage === 'flex') throw new Error('the page reported a storage problem');
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      const shot = path.join(outDir, `${name.replace(/[^A-Za-z0-9]+/g, '-')}.png`);
      await page.screenshot({path: shot}).catch(() => {});
      console.log(`FAIL ${name}: ${error.stack || error}\n     screenshot ${shot}`);
      console.log(page.logs.filter((l) => !l.includes('GL Driver')).slice(-30).map((l) => '     | ' + l).join('\n'));
    } finally {
      await closePhone(browser);
    }
  }
  return failed;
}
