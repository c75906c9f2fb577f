// The page's side of the web backend (web_backend.cpp), run before the app starts: the data
// folder on IndexedDB, the frame put into the canvas, the keyboard bridge, the page hidden and
// shown, the wake lock.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
Module.preRun = [].concat(Module.preRun || [], () => {
  // SDL listens for keys on the canvas only: typing goes through the keyboard bridge.
  ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
  // SDL_GetPrefPath's folders live under /libsdl: that is the data folder.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tk-data');
  FS.syncfs(true, (error) => {
    if (error) Module.tkStorageProblem('load', error);
    removeRunDependency('tk-data');
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
});

Module.tkStorageProblem = (what, error) => {
  console.error('tallykeep: storage ' + what + ' failed', error);
  if (Module.onStorageProblem) Module.onStorageProblem(what);
};

// One copy to IndexedDB at a time; changes made during one are copied by the next. A copy can
// fail when the app replaces a file while it runs; only a second failure in a row is a problem.
Module.tkSyncData = () => {
  const sync = Module.tkSync || (Module.tkSync = {running: false, again: false, failures: 0});
  if (sync.running) { sync.again = true; return; }
  sync.running = true;
  FS.syncfs(false, (error) => {
    sync.running = false;
    sync.failures = error ? sync.failures + 1 : 0;
    if (error) console.warn('tallykeep: storage copy failed', error);
    if (sync.failures >= 2) Module.tkStorageProblem('save', error);
    if (error && sync.failures < 2) setTimeout(Module.tkSyncData, 300);
    else if (sync.again) { sync.again = false; Module.tkSyncData(); }
  });
};

// The frame is drawn in the app's memory (RGBA bytes, web_backend.cpp); only the regions a
// frame changed are put into the canvas, so only they are uploaded and composited again.
Module.tkPresent = (pixels, width, height, boxes, count) => {
  const screen = Module.tkScreen || (Module.tkScreen = {context: null, image: null});
  if (!screen.context) screen.context = Module.canvas.getContext('2d', {alpha: false});
  const image = screen.image;
  // A view of the memory, made again when the memory grows (its old buffer is then detached).
  if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
      image.height !== height)
    screen.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
  for (let i = 0, at = boxes >> 2; i < count; ++i, at += 4)
    screen.context.putImageData(screen.image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
};

Module.tkWakeLock = (keepAwake) => {
  const lock = Module.tkLock || (Module.tkLock = {wanted: false, sentinel: null});
  lock.wanted = keepAwake;
  if (!keepAwake && lock.sentinel) { lock.sentinel.release().catch(() => {}); lock.sentinel = null; }
  if (keepAwake && !lock.sentinel && navigator.wakeLock && document.visibilityState === 'visible') {
    navigator.wakeLock.request('screen').then((sentinel) => {
      lock.sentinel = sentinel;
      sentinel.addEventListener('release', () => { if (lock.sentinel === sentinel) lock.sentinel = null; });
    }).catch(() => {});
  }
};

// Called once the app's main loop is set up.
Module.tkStarted = () => {
  const pause = (hidden) => Module._tk_web_pause(hidden ? 1 : 0);
  document.addEventListener('visibilitychange', () => {
    pause(document.visibilityState === 'hidden');
    // The browser drops a wake lock while the page is hidden.
    if (document.visibilityState === 'visible' && Module.tkLock) Module.tkWakeLock(Module.tkLock.wanted);
  });
  window.addEventListener('pagehide', () => pause(true));
  window.addEventListener('pageshow', () => { if (document.visibilityState === 'visible') pause(false); });
  Module.tkKeyboard = keyboardBridge(Module.canvas);
  Module.tkLoop = frameLoop();
  if (Module.onStarted) Module.onStarted(Module);
};

// The app's frames: one at once, then at the display's pace while something moves, otherwise
// a timer to the next thing due, so an idle screen costs almost nothing. Anything that can
// change what the app shows (a touch, a key, the page shown or resized) wakes it sooner.
function frameLoop() {
  let timer = 0, frame = 0;
  const run = () => {
    timer = 0;
    frame = 0;
    schedule(Module._tk_web_frame());
  };
  const schedule = (wait) => {
    if (wait < 0 || frame) return;
    if (timer) { clearTimeout(timer); timer = 0; }
    if (wait === 0) frame = requestAnimationFrame(run);
    else timer = setTimeout(run, wait);
  };
  const wake = () => schedule(0);
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove',
                      'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup',
                      'input', 'compositionend', 'resize', 'orientationchange', 'focus', 'blur', 'pageshow'])
    window.addEventListener(type, wake, {capture: true, passive: true});
  document.addEventListener('visibilitychange', wake);
  run();
  return {wake};
}

function withText(text, use) {
  const length = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(length);
  stringToUTF8(text, buffer, length);
  try { return use(buffer); } finally { _free(buffer); }
}

// For tests that touch the page as a finger would: the CSS box of the control that shows or is
// named `text` (null when none, or while a touch would not reach it: a dialog fading in takes
// no input), and whether a visible label shows `text`.
Module.tkLocate = (text) => withText(text, (name) => {
  const box = _malloc(16);
  try {
    if (!Module._tk_web_locate(name, box)) return null;
    const [x, y, width, height] = HEAPF32.subarray(box >> 2, (box >> 2) + 4);
    return {x, y, width, height};
  } finally { _free(box); }
});
Module.tkShows = (text) => withText(text, (name) => Module._tk_web_shows(name) === 1);

// SDL opens no phone keyboard and drops composed text: a hidden input takes the typing. It is
// focused inside the touch handler itself (iOS opens the keyboard only there) when the touch
// lands on a text field; it keeps one placeholder character so that Backspace on an empty
// field still reaches the page.
function keyboardBridge(canvas) {
  const input = document.createElement('input');
  input.id = 'tk-keyboard';
  input.setAttribute('autocomplete', 'off');
  // iOS would correct each letter on its own: the field holds one keystroke at a time.
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('autocapitalize', 'words');
  input.setAttribute('spellcheck', 'false');
  input.setAttribute('aria-hidden', 'true');
  input.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                        'font-size:16px;pointer-events:none;';
  document.body.appendChild(input);
  const placeholder = ' ';
  let composing = false;
  const reset = () => { input.value = placeholder; };
  const modes = {1: ['text', 'text'], 2: ['text', 'numeric'], 3: ['email', 'email'], 4: ['password', 'text']};
  const configure = (kind) => {
    const [type, mode] = modes[kind] || modes[1];
    if (input.type !== type) input.type = type;
    input.inputMode = mode;
    input.setAttribute('autocapitalize', kind === 1 ? 'words' : 'off');
  };
  const open = (kind) => {
    configure(kind);
    reset();
    // A second tap on the field brings back a keyboard the user closed.
    if (document.activeElement === input) input.blur();
    input.focus({preventScroll: true});
  };
  const send = (text) => { if (text) withText(text, (buffer) => Module._tk_web_text(buffer)); };
  const taken = () => {
    const value = input.value;
    if (value.length < placeholder.length) Module._tk_web_key(0);
    else send(value.startsWith(placeholder) ? value.slice(placeholder.length) : value);
    reset();
  };
  input.addEventListener('compositionstart', () => { composing = true; });
  input.addEventListener('compositionend', () => { composing = false; taken(); });
  input.addEventListener('input', (event) => { if (!composing && !event.isComposing) taken(); });
  input.addEventListener('keydown', (event) => {
    const keys = { Enter: 1, Tab: event.shiftKey ? 3 : 2, Escape: 4 };
    if (event.key in keys) { event.preventDefault(); Module._tk_web_key(keys[event.key]); }
  });
  const point = (touch) => {
    const box = canvas.getBoundingClientRect();
    return [touch.clientX - box.left, touch.clientY - box.top];
  };
  const tapped = (x, y) => {
    const kind = Module._tk_web_field_at(x, y);
    if (kind) open(kind);
  };
  let lastTouch = 0;
  canvas.addEventListener('touchend', (event) => {
    const touch = event.changedTouches[0];
    lastTouch = performance.now();
    if (touch) tapped(...point(touch));
  }, {passive: true});
  // A mouse, or the mouse events a browser makes up after a touch (those are skipped).
  canvas.addEventListener('mouseup', (event) => { if (performance.now() - lastTouch > 800) tapped(...point(event)); });
  return {
    // Each frame, the app's focus: 0 when no field is edited.
    follow(kind) {
      if (!kind) { if (document.activeElement === input) input.blur(); return; }
      configure(kind);
      if (document.activeElement !== input) { reset(); input.focus({preventScroll: true}); }
    },
  };
}
