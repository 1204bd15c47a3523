/** @file A phone taking the GPU away mid-level, and giving it back or never: the level goes on where it was, the picture after is the picture before, and a reload comes back to the level in play. */
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {enterLevelOne, phoneForTests, storedSolution} from './phone.mjs';

const solution = storedSolution('Entrance', 1);

// The game's canvas context and its loss extension (getContext hands back the page's own
// context). A lost context hands out no extensions, so the one that lost it is kept to restore it.
const loseContext = (action) => {
  if (action === 'lose') {
    window.quillonLoss = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    if (!window.quillonLoss) throw new Error('no WEBGL_lose_context');
    window.quillonLoss.loseContext();
  } else {
    window.quillonLoss.restoreContext();
  }
};

// From now on the browser hands no canvas a WebGL context but the one it already has; then the
// context is lost: the page's message with its Reload button, once it shows.
async function loseForGood(p) {
  await p.page.evaluate(() => {
    const make = HTMLCanvasElement.prototype.getContext;
    const current = document.getElementById('canvas');
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return this !== current && /webgl/.test(type) ? null : make.call(this, type, ...rest);
    };
  });
  await p.page.evaluate(loseContext, 'lose');
  const message = p.page.locator('#quillon-lost-context');
  await message.waitFor({state: 'visible', timeout: 20000});
  return message;
}

describe('a lost WebGL context on a landscape phone', {concurrency: false}, () => {
  const session = phoneForTests();

  test('the level being played survives a lost context, and the picture comes back the same', async () => {
    const {p, server} = session;
    const warnings = [];
    p.page.on('console', (m) => {
      if (/WebGL: |GL_INVALID/.test(m.text())) warnings.push(m.text());
    });
    await p.open(server.url);
    await p.tap('ConsentAccept');
    await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
    await enterLevelOne(p);
    const moves = 3;
    for (const letter of solution.slice(0, moves)) await p.swipeMove(letter);
    // The figure's last glide over: the board at rest, as a player leaves it to switch apps.
    const still = await p.waitFor('the figure at rest', (s) => s.steps === moves && !s.lockControlPad);
    await p.frames(20);
    const beforeState = await p.state();
    const beforePicture = await p.screenshot('context-before');

    await p.page.evaluate(loseContext, 'lose');
    await p.frames(10);
    const lost = await p.state();
    assert.ok(lost.log.some((l) => /took the WebGL context away/.test(l)), `the game saw the loss: ${lost.log.slice(-4)}`);
    assert.ok(await p.page.evaluate(() => document.getElementById('canvas').getContext('webgl2').isContextLost()));

    await p.page.evaluate(loseContext, 'restore');
    const back = await p.waitFor('the context given back', (s) => s.log.some((l) => /context is back/.test(l)));
    await p.frames(10);
    const afterState = await p.state();
    const afterPicture = await p.screenshot('context-after');

    // The game's state is untouched: the same level, count, history, figure and boxes.
    for (const key of ['scene', 'level', 'steps', 'stepsHistory', 'player', 'boxes', 'completed', 'coins'])
      assert.deepEqual(afterState[key], beforeState[key], `${key} after the context came back`);
    assert.equal(still.steps, moves);
    assert.ok(!back.log.some((l) => /could not be set up again/.test(l)), 'the renderer was rebuilt');

    // Everything drawn again: the board, the figure, the pad's pictures and the counters' texts.
    const d = await p.difference(beforePicture, afterPicture);
    assert.ok(d.mean < 0.5 && d.far < 0.001, `the picture after the restore differs: mean ${d.mean}, ${d.far * 100} % of pixels far off`);

    // And play goes on, drawn.
    const next = await p.swipeMove(solution[moves]);
    assert.equal(next.steps, moves + 1);
    assert.deepEqual(warnings, [], 'WebGL complained about objects of the lost context');
    assert.deepEqual(p.errors, []);
  });
});

// The state a lost context must leave as it was.
const kept = ['scene', 'level', 'steps', 'stepsHistory', 'player', 'boxes', 'completed', 'coins'];

// The console lines of WebGL complaining, gathered from now on.
function webglWarnings(p) {
  const warnings = [];
  p.page.on('console', (m) => {
    if (/WebGL: |GL_INVALID/.test(m.text())) warnings.push(m.text());
  });
  return warnings;
}

// Three moves into level 1 and the board at rest, opened with a short wait for a lost context.
async function threeMovesIn(p, server, wait) {
  await p.open(`${server.url}?contextwait=${wait}`);
  await p.tap('ConsentAccept');
  await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
  await enterLevelOne(p);
  for (const letter of solution.slice(0, 3)) await p.swipeMove(letter);
  await p.waitFor('the figure at rest', (s) => s.steps === 3 && !s.lockControlPad);
  await p.frames(20);
}

// The canvas element as the page lays it out.
const canvasLayout = () => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height],
          tabindex: c.getAttribute('tabindex'), menu: c.getAttribute('oncontextmenu'), canvases: document.querySelectorAll('canvas').length};
};

describe('a lost WebGL context the browser never gives back', {concurrency: false}, () => {
  const session = phoneForTests();

  test('a new canvas and context draw the same level on, again after a second loss, and a late give-back of the old one changes nothing', async () => {
    const {p, server} = session;
    const warnings = webglWarnings(p);
    await threeMovesIn(p, server, 0.5);
    const beforeState = await p.state();
    const beforeLayout = await p.page.evaluate(canvasLayout);
    const beforePicture = await p.screenshot('context-replaced-before');

    await p.page.evaluate(() => {
      window.quillonOldCanvas = document.getElementById('canvas');
    });
    await p.page.evaluate(loseContext, 'lose');
    const replaced = await p.waitFor('the context replaced', (s) => s.log.some((l) => /new WebGL context is up/.test(l)));
    assert.ok(replaced.log.some((l) => /has not given the WebGL context back/.test(l)), `the game waited for it: ${replaced.log.slice(-4)}`);
    await p.frames(10);
    const afterState = await p.state();
    const afterPicture = await p.screenshot('context-replaced-after');

    for (const key of kept) assert.deepEqual(afterState[key], beforeState[key], `${key} after the context was replaced`);
    const fresh = await p.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {other: c !== window.quillonOldCanvas, lost: c.getContext('webgl2').isContextLost(), moduleCanvas: Module.canvas === c};
    });
    assert.deepEqual(fresh, {other: true, lost: false, moduleCanvas: true}, 'a canvas of its own, drawn on, known to the program');
    assert.deepEqual(await p.page.evaluate(canvasLayout), beforeLayout, 'the new canvas takes the old one\'s place, size and attributes');

    // Drawn whole again: not blank, and the picture of before.
    assert.ok((await p.colours(afterPicture)) > 20, 'the new canvas is drawn');
    const d = await p.difference(beforePicture, afterPicture);
    assert.ok(d.mean < 0.5 && d.far < 0.001, `the picture on the new canvas differs: mean ${d.mean}, ${d.far * 100} % of pixels far off`);

    // The new context lost in its turn, and the old one given back after all while it is: the
    // give-back is the old canvas's and must not pass for the new one's; the new loss is waited
    // out and replaced like the first.
    await p.page.evaluate(() => {
      window.quillonNewLoss = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.quillonNewLoss.loseContext();
      window.quillonLoss.restoreContext();
    });
    const again = await p.waitFor('the second context replaced',
                                  (s) => s.log.filter((l) => /new WebGL context is up/.test(l)).length === 2);
    assert.ok(!again.log.some((l) => /context is back|could not be set up/.test(l)), `the old canvas's give-back reached the game: ${again.log.slice(-5)}`);
    await p.frames(10);
    for (const key of kept) assert.deepEqual((await p.state())[key], beforeState[key], `${key} after the second replacement`);
    const latePicture = await p.screenshot('context-replaced-again');
    const dl = await p.difference(beforePicture, latePicture);
    assert.ok(dl.mean < 0.5 && dl.far < 0.001, `the picture after the second replacement differs: mean ${dl.mean}, ${dl.far * 100} % far off`);
    assert.equal((await p.page.evaluate(canvasLayout)).canvases, 1, 'the replaced canvases are gone from the page');

    // The new canvas takes the finger: the next swipe walks.
    const next = await p.swipeMove(solution[3]);
    assert.equal(next.steps, 4);
    assert.deepEqual(warnings, [], 'WebGL complained');
    assert.deepEqual(p.errors, []);
  });
});

describe('a lost WebGL context and no new one to be had, on a French phone', {concurrency: false}, () => {
  // The page's language reaches the game's locale, and with it the wording table.
  const session = phoneForTests({locale: 'fr-FR'});

  test('the page says so over the canvas in the player\'s language, and its button stores the save and reloads, not before the store is done', async () => {
    const {p, server} = session;
    await p.open(`${server.url}?contextwait=0.3`);
    await p.tap('ConsentAccept');
    const menu = await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
    const message = await loseForGood(p);
    assert.equal(await message.locator('h1').textContent(), 'Le jeu ne peut plus être affiché');
    assert.match(await message.locator('p').first().textContent(), /progression est gardée/);
    assert.equal(await message.locator('button').textContent(), 'Recharger');
    const failed = await p.state();
    assert.ok(failed.log.some((l) => /No new WebGL context: the browser made no new WebGL2 context/.test(l)), `the log says why: ${failed.log.slice(-4)}`);
    await p.screenshot('context-none');
    // The game behind it goes on (undrawn); nothing of it was lost.
    assert.equal(failed.scene, menu.scene);
    assert.deepEqual(p.errors, []);

    // A store that fails does not reload: the page says so, and the button stays.
    await p.page.evaluate(() => {
      window.quillonSyncfs = FS.syncfs;
      FS.syncfs = (populate, done) => done(new Error('storage refused'));
    });
    await message.locator('button').tap();
    const note = message.locator('p').nth(1);
    await note.waitFor({state: 'visible', timeout: 5000});
    assert.match(await note.textContent(), /could not be stored.*storage refused/);
    await p.screenshot('context-none-not-stored');
    assert.equal(await message.locator('button').isEnabled(), true, 'the button can be pressed again');
    assert.equal(await p.page.evaluate(() => document.getElementById('quillon-lost-context') !== null), true, 'not reloaded');

    // The reload waits for a store of the data folder, so the consent answer survives it.
    await p.page.evaluate(() => {
      FS.syncfs = window.quillonSyncfs;
      sessionStorage.removeItem('quillonStored');
      Module.onStorageFlushed = () => sessionStorage.setItem('quillonStored', 'yes');
    });
    await Promise.all([p.page.waitForEvent('load'), message.locator('button').tap()]);
    await p.page.waitForFunction(() => window.quillon && window.quillon.ready, null, {timeout: 30000});
    await p.page.evaluate(() => window.quillon.ready);
    assert.equal(await p.page.evaluate(() => sessionStorage.getItem('quillonStored')), 'yes', 'the save was stored before the reload');
    const again = await p.waitFor('the menu after the reload', (s) => !!s.ads);
    assert.ok(!again.ads.consentFormShown, 'the consent answer was kept');
    assert.equal(await p.page.evaluate(() => document.getElementById('quillon-lost-context')), null, 'a fresh page, drawn');
    assert.deepEqual(p.errors, []);
  });
});

describe('a level in play when no new context can be had', {concurrency: false}, () => {
  const session = phoneForTests();

  test('the Reload button brings the player back into the same level, with the same board, steps and undo history', async () => {
    const {p, server} = session;
    await p.open(`${server.url}?contextwait=0.3`);
    await p.tap('ConsentAccept');
    await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
    await enterLevelOne(p);
    const moves = 5;
    for (const letter of solution.slice(0, moves)) await p.swipeMove(letter);
    await p.waitFor('the figure at rest', (s) => s.steps === moves && !s.lockControlPad);
    // One step taken back: redo must still have it after the reload.
    await p.tap('UndoButton');
    const played = await p.waitFor('the undo', (s) => s.steps === moves - 1 && s.redoSteps === 1);
    assert.ok(played.stepsHistory.length === moves - 1 && /[VEMS]/.test(played.stepsHistory), `a push among the moves: ${played.stepsHistory}`);
    await p.frames(10);
    const before = await p.state();

    const message = await loseForGood(p);
    await Promise.all([p.page.waitForEvent('load'), message.locator('button').tap()]);
    await p.page.waitForFunction(() => window.quillon && window.quillon.ready, null, {timeout: 30000});
    await p.page.evaluate(() => window.quillon.ready);

    const back = await p.waitFor('the level again', (s) => s.scene === 'Game' && s.player && !s.lockControlPad);
    for (const key of ['level', 'steps', 'stepsHistory', 'player', 'boxes', 'completed', 'coins', 'redoSteps'])
      assert.deepEqual(back[key], before[key], `${key} after the reload`);
    assert.ok(back.log.some((l) => /Back in level 1 as it was left: 4 steps, 1 to redo/.test(l)), `the log says so: ${back.log.slice(-4)}`);
    await p.screenshot('context-reload-level');

    // The moves are the player's: redo plays the one taken back, and the next swipe walks on.
    await p.tap('RedoButton');
    const redone = await p.waitFor('the redo', (s) => s.steps === moves && s.redoSteps === 0);
    assert.equal(redone.stepsHistory.slice(0, moves - 1), before.stepsHistory);
    const next = await p.swipeMove(solution[moves]);
    assert.equal(next.steps, moves + 1);
    assert.deepEqual(p.errors, []);
  });
});
