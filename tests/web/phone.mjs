/** @file The browser build on a phone, as the browser tests and the web benchmark drive it: the site's server, the system Chromium, a finger on the screen and the game's snapshot. */
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.QUILLON_SITE || path.join(repoRoot, 'build-web', 'site');
export const screenshotDir = path.join(repoRoot, 'build-web', 'screenshots');

/** A landscape phone: 915 x 412 CSS pixels at 2.625 device pixels each, touch first. */
export const phone = {viewport: {width: 915, height: 412}, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};

// Software WebGL2 (SwiftShader) so the tests draw on a machine without a GPU, and nothing that
// talks to the network behind the test's back.
export const chromiumArgs = [
  '--disable-gpu',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-features=Translate,MediaRouter',
];

/** The system Chromium: $CHROMIUM, else `chromium` on PATH. Never a downloaded one. */
export function chromiumPath() {
  const candidates = process.env.CHROMIUM
    ? [process.env.CHROMIUM]
    : (process.env.PATH || '').split(path.delimiter).filter(Boolean).map((dir) => path.join(dir, 'chromium'));
  for (const file of candidates) {
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // the next one
    }
  }
  throw new Error(`no Chromium found (${candidates.join(', ') || 'PATH is empty'}); scripts/web-test.sh installs it`);
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/**
 * The project's own static server (scripts/serve.mjs) on a free port, serving `root`.
 * Resolves once it answers; `close()` stops it.
 */
export async function startServer(root = siteDir, {isolate = true} = {}) {
  try {
    accessSync(path.join(root, 'index.html'));
  } catch {
    throw new Error(`no web build in ${root}: run bash scripts/web.sh --no-serve first`);
  }
  for (let attempt = 0; attempt < 5; attempt++) {
    const port = await freePort();
    const child = spawn(process.execPath, [path.join(repoRoot, 'scripts', 'serve.mjs'), '--root', root, '--port', String(port),
                                                 '--isolate', isolate ? 'yes' : 'no'],
                        {stdio: ['ignore', 'pipe', 'pipe']});
    let output = '';
    let exited = false;
    child.stdout.on('data', (d) => (output += d));
    child.stderr.on('data', (d) => (output += d));
    child.once('exit', () => (exited = true));
    // A test run that ends early leaves no server behind.
    process.once('exit', () => child.kill('SIGTERM'));
    const url = `http://127.0.0.1:${port}/`;
    let started = false;
    for (const until = Date.now() + 10000; !started && !exited && Date.now() < until;) {
      started = await fetch(url).then((r) => r.ok, () => false);
      if (!started) await new Promise((resolve) => setTimeout(resolve, 50));
    }
    if (started) {
      return {
        url,
        close: () => new Promise((resolve) => {
          if (exited) return resolve();
          child.once('exit', resolve);
          child.kill('SIGTERM');
        }),
      };
    }
    child.kill('SIGTERM');
    // Another program took the port between the probe and the server: try another one.
    if (!/EADDRINUSE|cannot serve/.test(output)) throw new Error(`scripts/serve.mjs did not start: ${output}`);
  }
  throw new Error('scripts/serve.mjs found no free port');
}

/** The stored solution of a level of a pack file in assets/levels (the line of move letters). */
export function storedSolution(pack, level) {
  const text = readFileSync(path.join(repoRoot, 'assets', 'levels', `${pack}.txt`), 'utf8');
  const blocks = text.split(/^(?=;?\s*Level \d+\s*$)/m);
  const block = blocks.find((b) => new RegExp(`^;?\\s*Level ${level}\\s*$`, 'm').test(b.split('\n')[0]));
  if (!block) throw new Error(`${pack}.txt has no level ${level}`);
  const moves = block.split('\n').map((l) => l.trim()).filter((l) => /^[udlrUDLR]+$/.test(l));
  if (moves.length === 0) throw new Error(`level ${level} of ${pack}.txt has no solution line`);
  return moves[moves.length - 1];
}

// From the menu's start screen to level 1 of the first pack, standing and ready for input.
export async function enterLevelOne(p) {
  await p.tap('StartButton');
  const packs = await p.waitFor('the pack screen', (s) => s.screen === 'pack');
  assert.ok('Entrance' in packs.packCounters, `the first pack is Entrance: ${JSON.stringify(packs.packCounters)}`);
  await p.tap('PackButton1');
  const list = await p.waitFor('the level list of Entrance',
                               (s) => s.screen === 'level' && s.levelItems && s.levelItems.first === '1');
  assert.equal(list.levelHeader.pack, 'Entrance');
  await p.tap('Level (1)');
  const board = await p.waitFor('the board of level 1',
                                (s) => s.scene === 'Game' && s.level === 1 && s.player && !s.lockControlPad);
  return {list, board};
}

/**
 * One browser with its own fresh profile (cache, IndexedDB, service worker), holding one page.
 * `options` are Playwright context options over the phone's. `close()` ends the browser and
 * removes the profile.
 */
export async function openPhone(options = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'quillon-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArgs,
    ...phone,
    ...options,
  });
  const page = context.pages()[0] || (await context.newPage());
  return Phone.on(context, page, async () => {
    await context.close();
    rmSync(profile, {recursive: true, force: true});
  });
}

/**
 * The same in a browser of its own whose profile lives only in memory, for a measurement that
 * needs the browser's own view (its processes): `phone.browserCdp` speaks to the browser.
 */
export async function openMeasuredPhone(options = {}) {
  const browser = await chromium.launch({executablePath: chromiumPath(), headless: true, args: chromiumArgs});
  const context = await browser.newContext({...phone, ...options});
  const page = await context.newPage();
  const p = await Phone.on(context, page, () => browser.close());
  p.browserCdp = await browser.newBrowserCDPSession();
  return p;
}

const padOf = {u: 'PadUp', d: 'PadDown', l: 'PadLeft', r: 'PadRight'};
const slideOf = {u: [0, -1], d: [0, 1], l: [-1, 0], r: [1, 0]};
const swipeLabelOf = {u: ['SwipeLog1', 'Up'], d: ['SwipeLog1', 'Down'], l: ['SwipeLog2', 'Left'], r: ['SwipeLog2', 'Right']};

export class Phone {
  static async on(context, page, close) {
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('crash', () => errors.push('the page crashed'));
    return new Phone(context, page, await context.newCDPSession(page), close, errors);
  }

  constructor(context, page, cdp, close, errors) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.closeAll = close;
    /** Uncaught exceptions of the page, for the tests to show. */
    this.errors = errors;
  }

  async close() {
    await this.closeAll();
  }

  /** Opens (or reloads) the game and waits until the menu's first frame is drawn. */
  async open(url) {
    if (url) await this.page.goto(url);
    else await this.page.reload();
    await this.page.waitForFunction(() => window.quillon && window.quillon.ready, null, {timeout: 30000});
    await this.page.evaluate(() => window.quillon.ready);
  }

  /** The game's snapshot (the headless driver's JSON). */
  async state() {
    return this.page.evaluate(() => window.quillon.state());
  }

  /** Polls the snapshot until `test(state)` holds; the last state, or an error naming `what`. */
  async waitFor(what, test, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      last = await this.state();
      if (test(last)) return last;
      if (Date.now() > until) {
        const {log, ...rest} = last || {};
        throw new Error(`timed out waiting for ${what}; last snapshot: ${JSON.stringify(rest).slice(0, 1500)}; ` +
                        `log tail: ${JSON.stringify((log || []).slice(-8))}`);
      }
      await this.frames(1);
    }
  }

  /**
   * The snapshot of the frame in which the step after `steps` began, watched from inside the
   * page on every animation frame so that nothing is lost between frames on a slow renderer.
   */
  async stepBegun(steps, letter, timeoutMs = 15000) {
    const s = await this.page.evaluate(([count, limit]) => new Promise((resolve) => {
      const until = performance.now() + limit;
      const check = () => {
        const state = window.quillon.state();
        if (state.steps > count || performance.now() > until) resolve(state);
        else requestAnimationFrame(check);
      };
      check();
    }), [steps, timeoutMs]);
    if (s.steps <= steps) throw new Error(`step ${steps + 1} (${letter}) never began; log tail: ${JSON.stringify(s.log.slice(-5))}`);
    return s;
  }

  /** Waits for `n` animation frames of the page. */
  async frames(n) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const next = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
      next(count);
    }), n);
  }

  /** CSS pixels of the page for a point in the game's screen pixels (origin top left). */
  async toPage(state, x, y) {
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    const size = state.screenSize;
    return {x: box.left + (x * box.width) / size.width, y: box.top + (y * box.height) / size.height};
  }

  /** The centre of a button the snapshot lists, in CSS pixels; an error when no tap reaches it. */
  async buttonCentre(state, name) {
    const b = state.buttons && state.buttons[name];
    if (!b) throw new Error(`no button "${name}" to tap; the screen offers ${Object.keys(state.buttons || {}).join(', ')}`);
    return this.toPage(state, b.x + b.width / 2, b.y + b.height / 2);
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1}))});
  }

  /** A finger's tap on a button, held for a couple of frames as a real tap is. */
  async tap(name) {
    const state = await this.waitFor(`the button ${name}`, (s) => !!(s.buttons && s.buttons[name]));
    const at = await this.buttonCentre(state, name);
    await this.touch('touchStart', [at]);
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  /**
   * One move by a swipe over the board, as a thumb makes it: down in the middle of the screen,
   * a slide of 220 screen pixels (beyond the swipe display's least distance of 120) the way of
   * the move, and up. A swipe is one step of the figure. Resolves with the snapshot after the
   * step began and the swipe display read the slide.
   */
  async swipeMove(letter) {
    const dir = letter.toLowerCase();
    if (!slideOf[dir]) throw new Error(`"${letter}" is not a move letter`);
    const before = await this.waitFor('the board to take input', (s) => !!s.screenSize && !s.lockControlPad);
    const [dx, dy] = slideOf[dir];
    const size = before.screenSize;
    const sx = size.width / 2, sy = size.height / 2, travel = 220;
    const points = [0, 0.5, 1].map((f) => this.toPage(before, sx + dx * travel * f, sy + dy * travel * f));
    const [start, middle, end] = await Promise.all(points);
    await this.touch('touchStart', [start]);
    await this.frames(1);
    await this.touch('touchMove', [middle]);
    await this.touch('touchMove', [end]);
    await this.touch('touchEnd', []);
    await this.stepBegun(before.steps, letter);
    const [label, text] = swipeLabelOf[dir];
    return this.waitFor(`the swipe display to read ${text}`, (s) => s.labels && s.labels[label] === text, 5000);
  }

  /** One move by a press on the pad button, lifted as soon as the figure sets off. */
  async pressMove(letter) {
    const dir = letter.toLowerCase();
    const pad = padOf[dir];
    if (!pad) throw new Error(`"${letter}" is not a move letter`);
    const before = await this.waitFor(`the pad button ${pad}`, (s) => !!(s.buttons && s.buttons[pad]) && !s.lockControlPad);
    const b = before.buttons[pad];
    await this.touch('touchStart', [await this.toPage(before, b.x + b.width / 2, b.y + b.height / 2)]);
    const moving = await this.stepBegun(before.steps, letter);
    // Lifted at once: on a slow software renderer a finger lifted frames late walks a second step.
    await this.touch('touchEnd', []);
    return moving;
  }

  /** A screenshot of the page into build-web/screenshots/NAME.png; its path. */
  async screenshot(name) {
    const file = path.join(screenshotDir, `${name}.png`);
    await this.page.screenshot({path: file});
    return file;
  }

  /**
   * Runs `measure` (a plain function, carried into the page as source) on the decoded pixels of
   * screenshots: each as {width, height, data} with RGBA bytes, rows from the top.
   */
  async measurePictures(files, measure) {
    const data = files.map((f) => readFileSync(f).toString('base64'));
    return this.page.evaluate(async ([all, source]) => {
      const decode = async (png) => {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const g = canvas.getContext('2d');
        g.drawImage(image, 0, 0);
        return {width: image.width, height: image.height, data: g.getImageData(0, 0, image.width, image.height).data};
      };
      const images = await Promise.all(all.map(decode));
      return (0, eval)(`(${source})`)(...images);
    }, [data, measure.toString()]);
  }

  /** How many different colours a screenshot shows (read on a grid of points): 1 for a blank screen. */
  async colours(file) {
    return this.measurePictures([file], (image) => {
      const seen = new Set();
      for (let y = 0; y < image.height; y += 7)
        for (let x = 0; x < image.width; x += 7) {
          const i = (y * image.width + x) * 4;
          seen.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
        }
      return seen.size;
    });
  }

  /** How far two screenshots of one size are apart: the mean difference a channel (0..255) and the share of pixels a channel more than 16 off. */
  async difference(fileA, fileB) {
    return this.measurePictures([fileA, fileB], (x, y) => {
      if (x.width !== y.width || x.height !== y.height) return {mean: 255, far: 1};
      let sum = 0;
      let far = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let off = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          sum += d;
          off = Math.max(off, d);
        }
        if (off > 16) far++;
      }
      const n = x.data.length / 4;
      return {mean: sum / (3 * n), far: far / n};
    });
  }
}

/**
 * The server and a phone of its own (with `options` as openPhone takes them) for the tests of
 * one `describe`: started before its first test, closed after its last. The returned object's `server` and `p` are set once started.
 */
export function phoneForTests(options = {}) {
  const session = {server: null, p: null};
  before(async () => {
    mkdirSync(screenshotDir, {recursive: true});
    session.server = await startServer();
    session.p = await openPhone(options);
  });
  after(async () => {
    if (session.p) await session.p.close();
    if (session.server) await session.server.close();
  });
  return session;
}
