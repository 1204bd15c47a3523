/** @file The phone build in a real browser: consent, menu, level 1 solved by swipes, the save kept in IndexedDB, and a start with no network from the service worker's cache. */
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {after, before, describe, test} from 'node:test';

import {enterLevelOne, openPhone, screenshotDir, startServer, storedSolution} from './phone.mjs';

const solution = storedSolution('Entrance', 1);

describe('Quillon on a landscape phone', {concurrency: false}, () => {
  let server;
  let p;
  let solved;
  let levelPicture;

  before(async () => {
    mkdirSync(screenshotDir, {recursive: true});
    server = await startServer();
    p = await openPhone();
  });

  after(async () => {
    if (p) await p.close();
    if (server) await server.close();
  });

  test('the menu comes up full size with the consent form first', async () => {
    await p.open(server.url);
    const s = await p.state();
    assert.equal(s.scene, 'Start');
    // The canvas is drawn in device pixels: 915 x 412 CSS pixels at 2.625.
    assert.ok(Math.abs(s.screenSize.width - 915 * 2.625) <= 2, `screen width ${s.screenSize.width}`);
    assert.ok(Math.abs(s.screenSize.height - 412 * 2.625) <= 2, `screen height ${s.screenSize.height}`);
    const form = await p.waitFor('the consent form', (st) => st.ads && st.ads.consentFormShown);
    assert.ok(form.buttons.ConsentAccept, 'the form offers its answer');
    assert.equal(form.buttons.StartButton, undefined, 'the form covers the start button');
  });

  test('the consent answer opens the menu and the banner', async () => {
    await p.tap('ConsentAccept');
    const s = await p.waitFor('the menu after consent', (st) => !st.ads.consentFormShown && st.ads.initialized);
    assert.equal(s.screen, 'start');
    await p.waitFor('the banner', (st) => st.banner && st.banner.visible);
    assert.ok(await p.page.isVisible('#quillon-open-levels-label'), 'the menu offers to open level files');
    await p.screenshot('menu');
  });

  test('level 1 is solved by swipes with its stored solution', async () => {
    const {list, board} = await enterLevelOne(p);
    assert.equal(list.levelHeader.solved, '0/150');
    assert.equal(board.steps, 0);
    assert.ok(!(await p.page.isVisible('#quillon-open-levels-label')), 'no page control over the level\'s pad');
    await p.frames(3);
    levelPicture = await p.screenshot('level');

    let last = board;
    for (const [i, letter] of [...solution].entries()) {
      last = await p.swipeMove(letter);
      assert.equal(last.steps, i + 1, `move ${i + 1} (${letter}) made one step, not ${last.steps - i}`);
    }
    // Lower case walks, upper case pushes, in the game's own letters.
    const letters = {u: 'U', d: 'D', l: 'L', r: 'R', U: 'V', D: 'E', L: 'M', R: 'S'};
    assert.equal(last.stepsHistory, [...solution].map((c) => letters[c]).join(''));

    // The celebration before it is some 4 s of game time, at most 0.1 s of it a frame: frames
    // drawn slowly in software stretch it (about 27 s on two busy cores).
    solved = await p.waitFor('the completion popup', (s) => s.popups.includes('Msg_LevelCompleted'), 120000);
    assert.equal(solved.completed, solved.targets);
    assert.equal(solved.levelBestSteps2, solution.length);
    assert.equal(solved.coins, board.coins + 1, 'solving at the best count earns a diamond');
    await p.screenshot('completed');
  });

  test('a reload finds level 1 solved and the diamonds kept', async () => {
    assert.ok(solved, 'level 1 was solved above');
    await p.open();
    const s = await p.state();
    assert.equal(s.scene, 'Start');
    assert.equal(s.ads.consentFormShown, false, 'the consent answer was kept');
    const {list, board} = await enterLevelOne(p);
    assert.equal(list.levelHeader.solved, '1/150');
    assert.equal(list.levelItems.checkMarks, 1);
    assert.equal(board.levelBestSteps2, solution.length);
    assert.equal(board.coins, solved.coins);
  });

  test('with no network the game starts from the offline copy', async () => {
    await p.page.evaluate(() => navigator.serviceWorker.ready);
    // No network at all: the server is gone as well as the browser's connection, since the
    // browser's offline switch does not hold back a service worker's own fetches everywhere.
    await server.close();
    await p.context.setOffline(true);
    try {
      await p.open();
      // A file the offline copy does not hold can only come from the network, which is gone.
      const reached = await p.page.evaluate(() => fetch(`no-such-file-${Date.now()}`).then(() => true, () => false));
      assert.equal(reached, false, 'the network is really off');
      assert.ok(await p.page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker serves the page');
      // Its answers keep the page isolated from other origins, so the program with threads runs offline too.
      assert.equal(await p.page.evaluate(() => window.crossOriginIsolated && window.quillon.threads), true,
                   'the offline copy runs the program with threads');
      const s = await p.state();
      assert.equal(s.scene, 'Start');
      const {board} = await enterLevelOne(p);
      assert.equal(board.levelBestSteps2, solution.length, 'the level and its record load offline');
    } finally {
      await p.context.setOffline(false);
    }
  });

  test('the level is drawn on the canvas', async () => {
    assert.ok(levelPicture, 'a level was shown above');
    // A board, a figure, a pad and counters: far more than the one colour of a cleared canvas.
    assert.ok((await p.colours(levelPicture)) > 16, 'the level screenshot is one flat colour');
  });

  test('the page threw nothing', () => {
    assert.deepEqual(p.errors, []);
  });
});
