// What the web bench reads from a page and from the machine.
import fs from 'node:fs';

// Run in the page before its own scripts: when each step of the start is done (the runtime
// script run, the wasm compiled, the files and IndexedDB ready, the first frame drawn, and
// presented: the animation frame after it), and the frames run (with the time spent in the
// app's).
export function startupProbe() {
  const probe = window.tkProbe = {frames: 0, frameMs: 0, at: {}};
  const now = () => performance.now();
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      return original.apply(this, args).then((result) => { probe.at.wasm ??= now(); return result; });
    };
  }
  // The empty SDL2 page's frames run in emscripten's main loop.
  const hooks = {TallykeepModule: {onRuntimeInitialized: () => { probe.at.ready = now(); }},
                 BareModule: {preMainLoop: () => { ++probe.frames; }}};
  for (const [name, extra] of Object.entries(hooks)) {
    let factory;
    Object.defineProperty(window, name, {configurable: true, get: () => factory, set(value) {
      factory = (config) => {
        probe.at.script = now();
        return value(Object.assign(config, extra));
      };
    }});
  }
  let started;
  Object.defineProperty(window, 'tallykeepStarted', {configurable: true, get: () => started, set(value) {
    started = value;
    probe.at.drawn = now();
    const module = window.tallykeep;
    if (module && module._tk_web_frame) {
      const frame = module._tk_web_frame;
      module._tk_web_frame = () => {
        const start = now();
        const wait = frame();
        ++probe.frames;
        probe.frameMs += now() - start;
        return wait;
      };
    }
    requestAnimationFrame(() => { probe.presented = probe.at.presented = now(); });
  }});
  probe.phases = () => ({page: performance.getEntriesByType('navigation')[0].responseEnd, ...probe.at});
}

// CPU seconds (user + system) used so far by the browser and every process it started.
export function browserCpuSeconds(browser) {
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch {
      // The process ended while being read.
    }
  }
  const tree = new Set([browser.process().pid]);
  let ticks = 0;
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, stat] of stats) {
      if (!tree.has(pid) && tree.has(stat.parent)) { tree.add(pid); grew = true; }
    }
  }
  for (const pid of tree) ticks += stats.get(pid)?.ticks || 0;
  return ticks / 100;  // USER_HZ
}
