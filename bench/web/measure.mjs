/** @file The phone build measured beside the desktop build in one run: first download, time to the menu and to a board, walking frame time, memory. Run by hand. */
// node bench/web/measure.mjs [--site DIR] [--build DIR] [--runs N] [--threads yes|no] [--json]
//   --site   the web build's site folder (default build-web/site)
//   --build  the desktop build holding bench/sdl/sdl_bench (default build)
//   --runs   repetitions of the timed steps; medians are printed (default 3)
//   --threads yes: the program with threads (the page isolated, as our server sends it); no: ?threads=0
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import net from 'node:net';
import path from 'node:path';

import {openMeasuredPhone, repoRoot, siteDir, startServer, storedSolution} from '../../tests/web/phone.mjs';
import {median, openLevelOne, parseOptions, recordFrames, stopFrames} from './common.mjs';

const options = parseOptions('measure.mjs', {site: siteDir, build: path.join(repoRoot, 'build'), runs: '3', threads: 'yes', json: false},
                             '--site DIR, --build DIR, --runs N, --threads yes|no, --json');
const runs = Number(options.runs);
if (!['yes', 'no'].includes(options.threads)) {
  console.error(`measure.mjs: --threads is yes or no (got ${options.threads})`);
  process.exit(2);
}
// The page of the program measured.
const pageOf = (url) => (options.threads === 'no' ? `${url}?threads=0` : url);
if (!Number.isInteger(runs) || runs < 1 || runs > 50) {
  console.error(`measure.mjs: --runs must be a whole number from 1 to 50 (got ${options.runs})`);
  process.exit(2);
}

const percentile = (v, p) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.round(p * (s.length - 1)))] : NaN;
};
const mb = (bytes) => bytes / (1024 * 1024);

// ---- The web build -------------------------------------------------------------------------

/**
 * A pass-through in front of the server that notes when each piece of every answer went out, so
 * that what the browser downloaded by a moment can be summed: everything on the wire (gzip
 * bodies and headers), whoever asked, the page or its service worker.
 */
async function countingProxy(target) {
  const {port: targetPort} = new URL(target);
  const sent = [];
  const server = net.createServer((client) => {
    const upstream = net.connect(Number(targetPort), '127.0.0.1');
    upstream.on('data', (chunk) => sent.push({at: Date.now(), bytes: chunk.length}));
    client.pipe(upstream);
    upstream.pipe(client);
    client.on('error', () => upstream.destroy());
    upstream.on('error', () => client.destroy());
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesBy: (at) => sent.filter((s) => s.at <= at).reduce((sum, s) => sum + s.bytes, 0),
    bytes: () => sent.reduce((sum, s) => sum + s.bytes, 0),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

/**
 * A first visit on a fresh profile: what was downloaded before the menu showed and when it
 * showed; then the median of a few more visits, from the service worker's copy.
 */
async function firstVisit(server) {
  const proxy = await countingProxy(server.url);
  const p = await openMeasuredPhone();
  try {
    // Before the page's own script: whenever it sets window.quillon, the moment its promise
    // resolves and the files complete by then are noted, however late this side asks.
    await p.page.addInitScript(() => {
      let hook;
      Object.defineProperty(window, 'quillon', {
        configurable: true,
        get: () => hook,
        set: (value) => {
          hook = value;
          value.ready.then(() => {
            const files = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
            window.__quillonReady = {
              readyMs: performance.now(),
              timeOrigin: performance.timeOrigin,
              files: files.map((e) => ({name: new URL(e.name).pathname, gzip: e.encodedBodySize})),
            };
          });
        },
      });
    });
    const readyOnce = async () => {
      await p.page.waitForFunction(() => window.__quillonReady, null, {timeout: 30000});
      return p.page.evaluate(() => window.__quillonReady);
    };
    await p.page.goto(pageOf(proxy.url));
    const first = await readyOnce();
    await p.page.evaluate(() => navigator.serviceWorker.ready);
    const wire = {beforeMenu: proxy.bytesBy(first.timeOrigin + first.readyMs), firstVisit: proxy.bytes()};
    const again = [];
    for (let i = 0; i < runs; i++) {
      await p.page.reload();
      again.push((await readyOnce()).readyMs);
    }
    return {readyMs: first.readyMs, files: first.files, wire, secondVisitMs: median(again), errors: p.errors};
  } finally {
    await p.close();
    await proxy.close();
  }
}

/** On the phone: from the finger leaving a level's button to the first snapshot with its board standing. */
async function tapToBoard(server) {
  const p = await openMeasuredPhone();
  try {
    await p.open(pageOf(server.url));
    await p.tap('ConsentAccept');
    await p.tap('StartButton');
    await p.tap('PackButton1');
    await p.page.evaluate(() => {
      // The frames drawn since the tap too: whether the wait is the work's or the frames' count.
      window.__quillonFramesSinceTap = 0;
      const count = () => {
        window.__quillonFramesSinceTap++;
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
      window.addEventListener('touchend', () => {
        window.__quillonTapAt = performance.now();
        window.__quillonFramesSinceTap = 0;
      }, {capture: true});
    });
    const times = [];
    const frameCounts = [];
    for (let i = 0; i < runs; i++) {
      await p.waitFor('the level list', (s) => s.screen === 'level' && s.levelItems && s.levelItems.first === '1');
      await p.tap('Level (1)');
      const deadline = Date.now() + 30000;
      for (;;) {
        const {s, at, tapAt, frames} = await p.page.evaluate(() => ({
          s: window.quillon.state(), at: performance.now(), tapAt: window.__quillonTapAt, frames: window.__quillonFramesSinceTap,
        }));
        if (s.scene === 'Game' && s.level === 1 && s.player && !s.lockControlPad) {
          times.push(at - tapAt);
          frameCounts.push(frames);
          break;
        }
        if (Date.now() > deadline) throw new Error('the board of level 1 never stood');
      }
      await p.tap('MenuButton');
    }
    return {boardMs: median(times), boardFrames: median(frameCounts), boardRuns: times};
  } finally {
    await p.close();
  }
}

/**
 * The renderer and GPU processes' memory as Linux counts it: resident, peak resident, and the
 * proportional share (PSS), which splits the pages that Chromium's processes share between them,
 * so the libraries every process maps are not counted whole against the tab.
 */
async function processMemory(p) {
  const {processInfo} = await p.browserCdp.send('SystemInfo.getProcessInfo');
  const read = (pid) => {
    const kb = (text, key) => Number((new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(text) || [0, 0])[1]) * 1024;
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      return {rss: kb(status, 'VmRSS'), peak: kb(status, 'VmHWM'), pss: kb(rollup, 'Pss')};
    } catch {
      return {rss: 0, peak: 0, pss: 0};
    }
  };
  const of = (type) => processInfo.filter((x) => x.type === type).map((x) => read(x.id));
  const biggest = (list) => list.reduce((a, b) => (b.pss > a.pss ? b : a), {rss: 0, peak: 0, pss: 0});
  const metrics = (await p.cdp.send('Performance.getMetrics')).metrics;
  const metric = (name) => (metrics.find((m) => m.name === name) || {value: 0}).value;
  const wasm = await p.page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0));
  return {renderer: biggest(of('renderer')), gpu: biggest(of('GPU')), jsHeap: metric('JSHeapUsedSize'), wasm};
}

/** At 1280 x 720, one device pixel per CSS pixel: the animation frames while level 1 is walked through. */
async function walking(server) {
  const p = await openMeasuredPhone({viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false});
  try {
    await p.cdp.send('Performance.enable');
    await openLevelOne(p, pageOf(server.url));
    const board = await p.waitFor('the board of level 1', (s) => s.scene === 'Game' && s.player && !s.lockControlPad);
    if (board.screenSize.width !== 1280 || board.screenSize.height !== 720)
      throw new Error(`the canvas is ${board.screenSize.width} x ${board.screenSize.height}, not 1280 x 720`);
    await recordFrames(p);
    for (const letter of storedSolution('Entrance', 1)) await p.pressMove(letter);
    const deltas = await stopFrames(p);
    const memory = await processMemory(p);
    return {frames: deltas.length, medianMs: median(deltas), p95Ms: percentile(deltas, 0.95), p99Ms: percentile(deltas, 0.99), memory};
  } finally {
    await p.close();
  }
}

/** The tab's memory on the phone with a level on screen. */
async function phoneMemory(server) {
  const p = await openMeasuredPhone();
  try {
    await p.cdp.send('Performance.enable');
    await openLevelOne(p, pageOf(server.url));
    await p.waitFor('the board of level 1', (s) => s.scene === 'Game' && s.player && !s.lockControlPad);
    await p.frames(30);
    // Awaited here, before the finally below closes the browser.
    return await processMemory(p);
  } finally {
    await p.close();
  }
}

// ---- The desktop build, through its own benchmark ------------------------------------------

function desktop() {
  const bench = path.join(options.build, 'bench', 'sdl', 'sdl_bench');
  if (!existsSync(bench)) {
    return {error: `no ${bench}: build the desktop game with benchmarks first (cmake --build ${options.build})`};
  }
  try {
    const out = execFileSync(bench, ['--benchmark_filter=BM_StartToBoardOnScreen|BM_WalkingFrame/1280/720',
                                     '--benchmark_format=json'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    const results = JSON.parse(out).benchmarks;
    const find = (prefix) => results.find((b) => b.name.startsWith(prefix)) || {};
    const start = find('BM_StartToBoardOnScreen');
    const walk = find('BM_WalkingFrame/1280/720');
    return {startToBoardMs: start.median_ms, peakMB: start.peak_MB, walkMedianMs: walk.median_ms, walkP99Ms: walk.p99_ms};
  } catch (e) {
    return {error: `sdl_bench failed: ${String(e.stderr || e.message).trim().split('\n').pop()}`};
  }
}

// ---- One run, one table --------------------------------------------------------------------

async function measureWeb() {
  const server = await startServer(path.resolve(options.site));
  try {
    const visit = await firstVisit(server);
    const board = await tapToBoard(server);
    const walk = await walking(server);
    const memory = await phoneMemory(server);
    return {visit, board, walk, memory};
  } finally {
    await server.close();
  }
}

let web;
try {
  web = await measureWeb();
} catch (e) {
  console.error(`measure.mjs: the web build could not be measured: ${e.message}`);
  process.exit(1);
}
const desk = desktop();

const pageBytes = web.visit.files.reduce((total, f) => total + f.gzip, 0);
const fmt = (v, digits = 0) => (Number.isFinite(v) ? v.toFixed(digits) : 'n/a');
const deskOr = (text) => (desk.error ? 'not measured' : text);
const rows = [
  ['bytes downloaded before the menu (gzip as served)', '<= 8 MB',
   `${fmt(mb(web.visit.wire.beforeMenu), 2)} MB on the wire, headers and the service worker's fetches included; ` +
       `the page's own files ${fmt(mb(pageBytes), 2)} MB`,
   'nothing to download'],
  ['navigation to the menu, first visit', '<= 1.5 s', `${fmt(web.visit.readyMs)} ms`, '—'],
  ['navigation to the menu, second visit (offline copy)', '', `${fmt(web.visit.secondVisitMs)} ms`, '—'],
  ['tap on a level to its board standing', '<= 300 ms', `${fmt(web.board.boardMs)} ms over ${fmt(web.board.boardFrames)} frames (median of ${runs})`,
   deskOr(`${fmt(desk.startToBoardMs)} ms process start to board on screen`)],
  ['frame while walking, 1280 x 720, software GL', '60 fps', `median ${fmt(web.walk.medianMs, 1)} ms (${fmt(1000 / web.walk.medianMs)} fps), p95 ${fmt(web.walk.p95Ms, 1)} ms, p99 ${fmt(web.walk.p99Ms, 1)} ms`,
   deskOr(`median ${fmt(desk.walkMedianMs, 1)} ms (${fmt(1000 / desk.walkMedianMs)} fps), p99 ${fmt(desk.walkP99Ms, 1)} ms`)],
  ['memory with a level on screen (phone viewport)', '<= 150 MB',
   `tab ${fmt(mb(web.memory.renderer.pss))} MB PSS (resident ${fmt(mb(web.memory.renderer.rss))}, peak ${fmt(mb(web.memory.renderer.peak))}); ` +
       `GPU process ${fmt(mb(web.memory.gpu.pss))} MB PSS; wasm heap ${fmt(mb(web.memory.wasm))} MB, JS heap ${fmt(mb(web.memory.jsHeap), 1)} MB`,
   deskOr(`peak ${fmt(desk.peakMB)} MB`)],
];

if (options.json) {
  console.log(JSON.stringify({web, desktop: desk}, null, 2));
} else {
  console.log('| What | Goal | Web (headless Chromium, SwiftShader) | Desktop (SDL2 window) |');
  console.log('|---|---|---|---|');
  for (const r of rows) console.log(`| ${r.join(' | ')} |`);
  console.log('\nThe page\'s own files before the menu (gzip bytes as served):');
  for (const f of web.visit.files) console.log(`  ${f.name.padEnd(24)} ${String(f.gzip).padStart(9)}`);
  console.log(`The whole first visit, the offline copy filled: ${fmt(mb(web.visit.wire.firstVisit), 2)} MB on the wire`);
  if (desk.error) console.log(`\nDesktop: ${desk.error}`);
  if (web.visit.errors.length) console.log(`\nThe page threw: ${web.visit.errors.join('; ')}`);
}
