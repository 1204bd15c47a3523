/** @file The ways the browser's canvas can keep a dance picture, measured against each other: the menu at rest and the walk, with Chromium's CPU at full speed and slowed four times. Run by hand. */
// node bench/web/canvas.mjs [--site DIR] [--seconds N] [--ways keep,copy,redraw] [--json]
//   --site     the web build's site folder (default build-web/site)
//   --seconds  how long the menu is watched at rest, per way and speed (default 10)
//   --ways     which ways to measure: the page's ?canvas= ways, and keep-plain, a kept canvas without
//              multisampling (default all four)
import {openMeasuredPhone, siteDir, startServer, storedSolution} from '../../tests/web/phone.mjs';
import {median, openLevelOne, parseOptions, recordFrames, stopFrames} from './common.mjs';

const options = parseOptions('canvas.mjs', {site: siteDir, seconds: '10', ways: 'keep,copy,redraw,keep-plain', json: false},
                             '--site DIR, --seconds N, --ways LIST, --json');
const seconds = Number(options.seconds);
if (!Number.isFinite(seconds) || seconds < 2 || seconds > 120) {
  console.error(`canvas.mjs: --seconds must be from 2 to 120 (got ${options.seconds})`);
  process.exit(2);
}
const ways = options.ways.split(',').filter(Boolean);
for (const w of ways) {
  if (!['keep', 'copy', 'redraw', 'keep-plain'].includes(w)) {
    console.error(`canvas.mjs: unknown way ${w} (keep, copy, redraw, keep-plain)`);
    process.exit(2);
  }
}


const query = (way) => (way === 'keep-plain' ? '?canvas=keep&antialias=0' : `?canvas=${way}`);

/** CPU seconds so far of the tab's renderer processes and of the GPU process (where SwiftShader draws). */
async function cpuSeconds(p) {
  const {processInfo} = await p.browserCdp.send('SystemInfo.getProcessInfo');
  const sum = (type) => processInfo.filter((x) => x.type === type).reduce((t, x) => t + x.cpuTime, 0);
  return {tab: sum('renderer'), gpu: sum('GPU')};
}

async function slowed(p, rate) {
  await p.cdp.send('Emulation.setCPUThrottlingRate', {rate});
}

/** The start screen at rest, the figure dancing: what a core spends on it, and per picture drawn. */
async function menuAtRest(server, way, rate, viewport) {
  const p = await openMeasuredPhone(viewport);
  try {
    await p.open(server.url + query(way));
    await p.tap('ConsentAccept');
    await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown && s.banner && s.banner.visible);
    await slowed(p, rate);
    // Past the banner's and the panels' own motion: the dance alone.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const before = await cpuSeconds(p);
    const drawnBefore = await p.page.evaluate(() => window.quillon.framesDrawn());
    const t0 = Date.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const after = await cpuSeconds(p);
    const drawn = (await p.page.evaluate(() => window.quillon.framesDrawn())) - drawnBefore;
    const wall = (Date.now() - t0) / 1000;
    const tab = (after.tab - before.tab) / wall;
    const gpu = (after.gpu - before.gpu) / wall;
    const size = (await p.state()).screenSize;
    return {way, rate, size, pictures: drawn / wall, tabCore: tab, gpuCore: gpu,
            msPerPicture: drawn > 0 ? ((tab + gpu) * wall * 1000) / drawn : NaN, errors: p.errors};
  } finally {
    await p.close();
  }
}

/** Level 1 walked through with the pad at 1280 x 720: the animation frames' intervals and the CPU per picture. */
async function walk(server, way, rate) {
  const p = await openMeasuredPhone({viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false});
  try {
    await openLevelOne(p, server.url + query(way));
    await p.waitFor('the board of level 1', (s) => s.scene === 'Game' && s.player && !s.lockControlPad);
    await slowed(p, rate);
    await recordFrames(p);
    const before = await cpuSeconds(p);
    const drawnBefore = await p.page.evaluate(() => window.quillon.framesDrawn());
    for (const letter of storedSolution('Entrance', 1).slice(0, 12)) await p.pressMove(letter);
    const deltas = await stopFrames(p);
    const after = await cpuSeconds(p);
    const drawn = (await p.page.evaluate(() => window.quillon.framesDrawn())) - drawnBefore;
    const cpu = after.tab - before.tab + after.gpu - before.gpu;
    return {way, rate, frameMs: median(deltas), msPerPicture: drawn > 0 ? (cpu * 1000) / drawn : NaN, errors: p.errors};
  } finally {
    await p.close();
  }
}

const server = await startServer(options.site);
const results = [];
try {
  for (const rate of [1, 4]) {
    for (const way of ways) {
      const phone = await menuAtRest(server, way, rate, {});
      const wide = await menuAtRest(server, way, rate, {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, isMobile: false});
      const walking = await walk(server, way, rate);
      results.push({way, rate, phone, wide, walking});
      if (!options.json) {
        const f = (v, d = 1) => (Number.isFinite(v) ? v.toFixed(d) : 'n/a');
        const rest = (r) => `${f(r.pictures)} pictures/s, tab ${f(r.tabCore * 100)} % + GPU ${f(r.gpuCore * 100)} % of a core, ` +
                            `${f(r.msPerPicture)} ms CPU a picture (${r.size.width} x ${r.size.height})`;
        console.log(`| ${way} | ${rate}x | ${rest(phone)} | ${rest(wide)} | median frame ${f(walking.frameMs)} ms, ${f(walking.msPerPicture)} ms CPU a picture |`);
        for (const e of [...phone.errors, ...wide.errors, ...walking.errors]) console.log(`  the page threw: ${e}`);
      }
    }
  }
} finally {
  await server.close();
}
if (options.json) console.log(JSON.stringify(results, null, 2));
