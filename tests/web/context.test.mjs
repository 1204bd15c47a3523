/** @file A phone taking the GPU away mid-level and giving it back: the level goes on where it was, and the picture after is the picture before. */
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
