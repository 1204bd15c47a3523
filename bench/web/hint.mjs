/** @file The hint as a phone sees it: time from the hint press to the answer on screen in the browser build, with Chromium's CPU slowed as a mid-range phone's, at a level's start, once its table is ready and after random moves. Run by hand. */
// node bench/web/hint.mjs [--site DIR] [--levels 604,608,...] [--rate 4] [--moves 8] [--ready-wait 240] [--threads yes|no] [--table-only [--from-list warm|cold]] [--json]
//   --site        the web build's site folder (default build-web/site)
//   --threads     yes: the program with threads (the page is isolated, as our server sends it); no: the one
//                 without (?threads=0). The slow-down applies to the page's own thread only, not to workers.
//   --levels      levels of the packs to measure (default the slowest hint levels and a few ordinary ones)
//   --rate        Chromium's CPU slow-down (Emulation.setCPUThrottlingRate; 4 stands for a mid-range phone)
//   --moves       random moves (a fixed seed per level) before the second press (at once, the table still
//                 building) and again before the last (once it is there)
//   --ready-wait  seconds the level's table is waited for before the third press
//   --table-only  no presses: the time from the board standing to the level's table there (or given up),
//                 seen from inside the page each frame, and the build's own time as the game's log gives it
//   --from-list   with --table-only, the level chosen in its pack's list as a player does (its table begins
//                 at the tap): warm, after the level beside it was played (the team's workers there); cold,
//                 after level 1 (its table makes no team, so the first wide table's workers are made then)
import {openPhone, siteDir, startServer} from '../../tests/web/phone.mjs';
import {parseOptions} from './common.mjs';

const options = parseOptions('hint.mjs', {
  site: siteDir, levels: '604,608,597,612,621,726,1,75,230,400', rate: '4', moves: '8', 'ready-wait': '240', threads: 'yes', 'table-only': false,
  'from-list': '', json: false,
}, '--site DIR, --levels LIST, --rate N, --moves N, --ready-wait SECONDS, --threads yes|no, --table-only, --from-list warm|cold, --json');
const levels = options.levels.split(',').filter(Boolean).map(Number);
const rate = Number(options.rate);
const moves = Number(options.moves);
const readyWait = Number(options['ready-wait']);
if (levels.some((l) => !Number.isInteger(l) || l < 1 || l > 750) || !(rate >= 1 && rate <= 20) ||
    !(Number.isInteger(moves) && moves >= 0) || !(readyWait > 0) || !['yes', 'no'].includes(options.threads) ||
    !['', 'warm', 'cold'].includes(options['from-list']) || (options['from-list'] && !options['table-only'])) {
  console.error('hint.mjs: --levels are 1 to 750, --rate 1 to 20, --moves a count, --ready-wait seconds, --threads yes or no, ' +
                '--from-list warm or cold (with --table-only)');
  process.exit(2);
}

const arrows = {u: 'ArrowUp', d: 'ArrowDown', l: 'ArrowLeft', r: 'ArrowRight'};

/**
 * Presses the hint button as a finger does and watches every animation frame from inside the
 * page: the time from the finger's lift (the press the button acts on) to the first frame whose
 * state holds the answer, that frame drawn with it. Frames and the longest frame gap meanwhile.
 */
async function timeHint(p, limitMs) {
  const state = await p.waitFor('the hint button', (s) => !!(s.buttons && s.buttons.HintButton) && !s.lockControlPad);
  const at = await p.buttonCentre(state, 'HintButton');
  await p.page.evaluate(() => {
    window.__hintPress = null;
    window.addEventListener('touchend', () => { window.__hintPress = performance.now(); }, {capture: true, once: true});
  });
  const watched = p.page.evaluate((limit) => new Promise((resolve) => {
    let last = null;
    let longest = 0;
    let frames = 0;
    const tick = (t) => {
      const pressed = window.__hintPress;
      if (pressed !== null) {
        if (last !== null) longest = Math.max(longest, t - last);
        last = t;
        frames++;
        const h = window.quillon.state().hint;
        const ms = performance.now() - pressed;
        if ((h.answer && !h.pending) || ms > limit)
          return resolve({ms: h.answer ? ms : null, frames, longestGap: longest, answer: h.answer,
                          tableReady: h.tableReady, tableBuilding: h.tableBuilding});
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), limitMs);
  await p.touch('touchStart', [at]);
  await p.frames(2);
  await p.touch('touchEnd', []);
  return watched;
}

/** Random moves by the arrow keys (blocked ones count for nothing), each waited out to rest. */
async function randomMoves(p, count, seed) {
  let x = seed;
  const next = () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648);
  let made = 0;
  for (let tries = 0; made < count && tries < count * 6; tries++) {
    const before = await p.state();
    const key = arrows['udlr'[Math.floor(next() * 4)]];
    await p.page.keyboard.down(key);
    await p.frames(2);
    await p.page.keyboard.up(key);
    let last = null;
    for (let i = 0; i < 200; i++) {
      const s = await p.state();
      const at = JSON.stringify(s.player && s.player.position);
      if (at === last) break;
      last = at;
      await p.frames(3);
    }
    if ((await p.state()).steps > before.steps) made++;
  }
  return made;
}

/**
 * Opens `level` from its pack's list as a player does: first the level beside it (warm) or level 1
 * (cold) straight from the address, its table waited for, then the menu button, the consent form
 * declined, the pack's list paged down to the level; the CPU is slowed for the tap only. Gives the
 * board's time from the tap.
 */
async function openFromList(p, level, mode) {
  const pack = Math.ceil(level / 150), slot = level - (pack - 1) * 150;
  const first = mode === 'cold' ? 1 : slot > 1 ? level - 1 : level + 1;
  await p.cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await p.open(`${server.url}?level=${first}${options.threads === 'no' ? '&threads=0' : ''}`);
  await p.waitFor(`the board of level ${first}`, (s) => s.scene === 'Game' && s.level === first && s.player && !s.lockControlPad, 60000);
  await p.waitFor(`the table of level ${first}`, (s) => !s.hint.tableBuilding, readyWait * 1000);
  await p.tap('MenuButton');
  const menu = await p.waitFor('the menu', (s) => s.scene === 'Start' && s.buttons && (s.buttons.ConsentDecline || s.buttons.BackToPacks), 60000);
  if (menu.buttons.ConsentDecline) await p.tap('ConsentDecline');
  if (Math.ceil(first / 150) !== pack) {
    await p.waitFor('the level list', (s) => s.screen === 'level' && s.buttons && s.buttons.BackToPacks, 60000);
    await p.tap('BackToPacks');
    await p.waitFor('the pack screen', (s) => s.screen === 'pack', 60000);
    await p.tap(`PackButton${pack}`);
  }
  await p.waitFor(`the list of pack ${pack}`, (s) => s.screen === 'level' && s.levelItems && Number(s.levelItems.last) === pack * 150, 60000);
  for (let i = 0; i < 40 && !((await p.state()).buttons || {})[`Level (${slot})`]; i++) {
    await p.tap('ListDown');
    await p.frames(20);
  }
  await p.frames(10);
  await p.cdp.send('Emulation.setCPUThrottlingRate', {rate});
  const tapped = await p.page.evaluate(() => performance.now());
  await p.tap(`Level (${slot})`);
  await p.waitFor(`the board of level ${level}`, (s) => s.scene === 'Game' && s.level === level && s.player && !s.lockControlPad, 60000);
  return p.page.evaluate((t) => performance.now() - t, tapped);
}

const server = await startServer(options.site);
const p = await openPhone();
const rows = [];
let tableLine = null;  // the game's log line of the last table taken
p.page.on('console', (m) => { if (m.text().startsWith('Hint table:')) { tableLine = m.text(); console.log(m.text()); } });
try {
  for (const level of levels) {
    let boardMs = null;
    tableLine = null;
    if (options['from-list']) {
      boardMs = await openFromList(p, level, options['from-list']);
    } else {
      await p.open(`${server.url}?level=${level}${options.threads === 'no' ? '&threads=0' : ''}`);
      await p.cdp.send('Emulation.setCPUThrottlingRate', {rate});
    }
    const board = await p.waitFor(`the board of level ${level}`, (s) => s.scene === 'Game' && s.level === level && s.player &&
                                  !s.lockControlPad, 60000);
    const row = {level, boxes: board.boxes.length, boardMs};
    if (options['table-only']) {
      row.tableMs = await p.page.evaluate((limit) => new Promise((resolve) => {
        const t0 = performance.now();
        const tick = () => {
          const h = window.quillon.state().hint;
          const ms = performance.now() - t0;
          if (!h.tableBuilding || ms > limit) return resolve(h.tableBuilding ? null : ms);
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      }), readyWait * 1000);
      await p.frames(2);
      row.tableLine = tableLine;
      rows.push(row);
      if (!options.json) {
        console.log(`level ${level}: ${boardMs === null ? '' : `board ${(boardMs / 1000).toFixed(2)} s after the tap, `}` +
                    `table ${row.tableMs === null ? `not done in ${readyWait} s` : `${(row.tableMs / 1000).toFixed(2)} s`} after the board stood` +
                    ` (${(tableLine || 'no log line').replace(/.*, built in /, 'built in ')})`);
      }
      continue;
    }
    // At once: the table is still being built a slice a frame.
    row.start = await timeHint(p, 60000);
    // Off the stored solution before the table is there: the search alone must answer.
    row.earlyMoved = await randomMoves(p, moves, level * 7 + 1);
    row.early = await timeHint(p, 60000);
    // Once the table is there (or the build gave up: then every hint is a forward search).
    const t0 = Date.now();
    row.built = await p.waitFor('the table', (s) => !s.hint.tableBuilding, readyWait * 1000).then(() => true, () => false);
    row.buildSeconds = (Date.now() - t0) / 1000;
    row.ready = await timeHint(p, 60000);
    row.moved = await randomMoves(p, moves, level);
    row.afterMoves = await timeHint(p, 60000);
    row.errors = [...p.errors];
    rows.push(row);
    if (!options.json) {
      const ms = (r) => (r.ms === null ? 'none in 60 s' : `${Math.round(r.ms)} ms`) +
                        ` (${r.answer ? r.answer.source : '-'}, ${r.frames} frames, gap ≤ ${Math.round(r.longestGap)} ms)`;
      console.log(`level ${level} (${row.boxes} boxes): start ${ms(row.start)}; after ${row.earlyMoved} moves at once ${ms(row.early)}; table ${row.ready.tableReady ? 'ready' : row.built ? 'gave up' : 'still building'} ` +
                  `${row.buildSeconds.toFixed(1)} s after; ready ${ms(row.ready)}; after ${row.moved} moves ${ms(row.afterMoves)}`);
    }
  }
} finally {
  await p.close();
  await server.close();
}
if (options.json) console.log(JSON.stringify({rate, rows}, null, 1));
