// The web app driven as a finger and a phone keyboard would: controls are found by the text
// they show (the app's own lookup, tallykeep.tkLocate), then touched through Chromium's touch
// input; typing goes to the page's keyboard bridge.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function openApp(page, url, {timeout = 30000} = {}) {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.tallykeepStarted, {timeout});
}

export async function shows(page, text) {
  return page.evaluate((t) => window.tallykeep.tkShows(t), text);
}

export async function waitFor(page, text, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await shows(page, text)) return;
    await sleep(50);
  }
  throw new Error(`"${text}" did not show within ${seconds} s`);
}

async function centre(page, text, seconds = 5) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const box = await page.evaluate((t) => window.tallykeep.tkLocate(t), text);
    if (box) return [box.x + box.width / 2, box.y + box.height / 2];
    if (Date.now() > end) throw new Error(`no control "${text}" to touch`);
    await sleep(50);
  }
}

export async function tap(page, text) {
  const [x, y] = await centre(page, text);
  await page.touchscreen.tap(x, y);
  // A frame to take the touch in.
  await sleep(80);
}

export async function hold(page, text, seconds) {
  const [x, y] = await centre(page, text);
  await page.touchscreen.touchStart(x, y);
  await sleep(seconds * 1000);
  await page.touchscreen.touchEnd();
  await sleep(80);
}

// Touches the field, then types as a phone keyboard: accented letters arrive as text input,
// the field's old text is deleted first with Backspace.
export async function type(page, field, text, {clear = 0} = {}) {
  await tap(page, field);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'tk-keyboard');
  for (let i = 0; i < clear; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.sendCharacter(text);
  await sleep(80);
}

// Composed text, as an input method sends it: a composition that ends with the final letter.
export async function compose(page, field, steps, final) {
  await tap(page, field);
  const session = await page.createCDPSession();
  for (const step of steps) {
    await session.send('Input.imeSetComposition', {text: step, selectionStart: step.length, selectionEnd: step.length});
  }
  await session.send('Input.insertText', {text: final});
  await session.detach();
  await sleep(80);
}

export async function keyboardState(page) {
  return page.evaluate(() => {
    const input = document.getElementById('tk-keyboard');
    return {focused: document.activeElement === input, type: input.type, inputMode: input.inputMode};
  });
}

export async function readDataFile(page, name) {
  return page.evaluate((n) => {
    const FS = window.tallykeep.FS;
    for (const folder of FS.readdir('/libsdl')) {
      const path = `/libsdl/${folder}/${n}`;
      if (folder !== '.' && folder !== '..' && FS.analyzePath(path).exists) return FS.readFile(path, {encoding: 'utf8'});
    }
    return null;
  }, name);
}

// From the banners of a first start to the game chooser.
export async function openChooser(page) {
  await waitFor(page, 'Novidades', 20);
  await tap(page, 'Fechar');
  await waitFor(page, 'Começar');
  await tap(page, 'Começar');
  await waitFor(page, 'Escolha um jogo');
}

// From the chooser to `game`'s players screen; `mode` is the game-mode panel to choose, when
// not the first.
async function openPlayers(page, game, mode = null) {
  await waitFor(page, 'Escolha um jogo');
  await tap(page, game);
  await waitFor(page, 'Modo de jogo');
  if (mode) await tap(page, mode);
  await tap(page, 'Próximo');
  await waitFor(page, 'Jogadores');
}

// From the banners of a first start to Truco's players screen with 4 players.
export async function openTrucoPlayers(page, {mode = null} = {}) {
  await openChooser(page);
  await openPlayers(page, 'Truco', mode);
  await tap(page, '+');
}

// From the chooser to the play screen of Buraco in pairs: Bia and Caio, Duda and Edu.
export async function startBuraco(page) {
  await openPlayers(page, 'Buraco');
  for (const [field, name] of [['Nome 1.1', 'Bia'], ['Nome 1.2', 'Caio'], ['Nome 2.1', 'Duda'], ['Nome 2.2', 'Edu']])
    await type(page, field, name);
  await tap(page, 'Começar');
  await waitFor(page, 'BIA');
}

// From the chooser, a Buraco game in pairs of one match won by Bia and Caio, to the trophy.
export async function finishBuraco(page) {
  await startBuraco(page);
  await type(page, 'Points0', '1250');
  await tap(page, 'ENCERRAR PARTIDA');
  await sleep(300);
  await tap(page, 'FinishGame');
  await waitFor(page, 'ganharam');
}

export {sleep};
