// Debian's headless Chromium driven as a phone: viewport, pixel ratio, touch, user agent.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const PHONE = {
  width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false,
};
export const USER_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                          'Chrome/126.0.0.0 Mobile Safari/537.36';

// A fresh profile each launch; the sandbox is left on unless running as root, where Chromium
// refuses it.
export async function launchPhone() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.TK_CHROMIUM || '/usr/bin/chromium', args,
                                          headless: true, defaultViewport: null});
  browser.profileDir = profile;
  return browser;
}

export async function closePhone(browser) {
  await browser.close();
  fs.rmSync(browser.profileDir, {recursive: true, force: true});
}

export async function phonePage(browser, {viewport = PHONE} = {}) {
  const page = await browser.newPage();
  await page.setUserAgent(USER_AGENT);
  await page.setViewport(viewport);
  page.logs = [];
  page.on('console', (message) => page.logs.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.logs.push(`pageerror: ${error.message}`));
  return page;
}
