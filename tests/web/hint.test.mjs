/** @file The hint on a phone: pressed while the level's table is built (on a thread of its own, or without threads in slices that fill each frame's share), answered from the table once it is there, with the page drawing frames all the while. */
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {enterLevelOne, openPhone, startServer} from './phone.mjs';

// A roomy level of our own: five boxes in 52 cells, whose table of about 7.5 million
// positions takes the browser build hundreds of frames even on a fast machine (a smaller one,
// 390 000 positions, was sometimes built before the press landed); the start is 49 moves from
// the end.
const roomy = [
  '###########',
  '#         #',
  '#  $   .  #',
  '# $##   . #',
  '#   $  .  #',
  '#@  $   . #',
  '#    $  . #',
  '###########',
];

// Both programs of the site: the page isolated from other origins (as our server sends it)
// runs the one with threads; ?threads=0 asks for the one without.
for (const variant of [{threads: true, query: ''}, {threads: false, query: '?threads=0'}]) {
describe(`the hint on a landscape phone, ${variant.threads ? 'with threads' : 'without threads'}`, {concurrency: false}, () => {
  let server;
  let p;

  before(async () => {
    server = await startServer();
    p = await openPhone();
  });

  after(async () => {
    if (p) await p.close();
    if (server) await server.close();
  });

  test('a hint pressed while the table is built gets the table\'s answer, and frames keep coming', async () => {
    await p.open(server.url + variant.query);
    assert.equal(await p.page.evaluate(() => window.quillon.threads), variant.threads, 'the program the page chose');
    await p.tap('ConsentAccept');
    await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
    await enterLevelOne(p);
    // The CPU slowed as a phone's (without threads the build fills each frame's share, so a
    // fast machine would otherwise finish the table before the press lands).
    await p.cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    // Opened through the page's file picker, as a player opens a level file of their own.
    await p.page.setInputFiles('#quillon-open-levels', {
      name: 'roomy.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from(`Roomy\n\n${roomy.join('\n')}\n`),
    });
    const board = await p.waitFor('the roomy level', (s) => s.collection && s.player && !s.lockControlPad, 30000);
    // (With threads it may already be there on a slow machine, see below.)
    if (!variant.threads) assert.equal(board.hint.tableReady, false, 'the table is still being built when the hint is pressed');

    // Watched on every animation frame from before the press until the table is there: the
    // first frame with the question under way or answered (and whether the table was still
    // being built then), and every
    // frame's time, so that a frame the game's step held up shows as a long gap.
    const watched = p.page.evaluate(() => new Promise((resolve) => {
      const times = [];
      let first = null;
      const mark = (t) => {
        times.push(t);
        const h = window.quillon.state().hint;
        if ((h.pending || h.answer) && !first) first = {building: h.tableBuilding, ready: h.tableReady};
        // (bounded, so a table that never comes fails below instead of hanging)
        if ((first && h.tableReady) || times.length > 20000) resolve({first, times});
        else requestAnimationFrame(mark);
      };
      requestAnimationFrame(mark);
    }));
    await p.tap('HintButton');
    const {first, times: frames} = await watched;
    // The question reached the game while the table was being built: it is answered from the
    // part built so far (in slices that fill a frame's share and no more), or by the finished
    // table where that part leaves its search too little memory. With threads the build runs
    // at the machine's full speed beside the slowed page (some 3 s here), so on a slow machine
    // it may end before the press lands: the answer is then the finished table's look-up.
    const raced = variant.threads && !first.building;
    if (raced) console.log('with threads the table was there before the press landed: a look-up answered');
    assert.deepEqual(first, raced ? {building: false, ready: true} : {building: true, ready: false},
                     'the hint was asked while the table was being built');
    const answered = await p.waitFor('the hint\'s answer', (s) => s.hint && s.hint.answer, 60000);

    assert.equal(answered.hint.tableReady, true);
    // Answered from the part built at the press: a look-up of its finished layers or the
    // search towards them, with the finished table's count either way.
    assert.ok(['table', 'forward'].includes(answered.hint.answer.source), answered.hint.answer.source);
    assert.equal(answered.hint.answer.solvable, true);
    assert.equal(answered.hint.answer.movesLeft, 49);
    assert.ok(answered.hint.answer.direction, 'a next move is shown');
    assert.ok(answered.hint.arrow, 'the arrow is on the board');
    // Without threads the build took its slices frame after frame, never the whole of it in
    // one frame (while the player waits the screen is at rest, and a quiet frame gives the
    // build 12 ms, not 8); with threads the frames went on beside it.
    assert.ok(frames.length >= (variant.threads ? 1 : 20), `only ${frames.length} frames were drawn during the build`);
    let longest = 0;
    for (let i = 1; i < frames.length; i++) longest = Math.max(longest, frames[i] - frames[i - 1]);
    console.log(`hint table build from the press on (${variant.threads ? 'with' : 'without'} threads): ${frames.length} frames, ` +
                `longest frame gap ${longest.toFixed(1)} ms`);
  });

  test('the page threw nothing', () => {
    assert.deepEqual(p.errors, []);
  });
});
}
