/** @file The menu's idle dance on a phone: each picture redraws the dancer's box over a canvas that keeps its pixels, also after the context was lost and given back. */
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {phoneForTests} from './phone.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the dance on a canvas that keeps its pixels', {concurrency: false}, () => {
  const session = phoneForTests();

  // Pictures drawn over `ms` of the menu at rest, and a screenshot after them.
  async function dance(ms, name) {
    const {p} = session;
    const drawn = await p.page.evaluate(() => window.quillon.framesDrawn());
    await wait(ms);
    const file = await p.screenshot(name);
    return {drawn: (await p.page.evaluate(() => window.quillon.framesDrawn())) - drawn, file};
  }

  // A part drawn over a canvas that kept nothing would leave the rest of it cleared: black, as
  // the context (with no alpha) clears it. The menu's backdrop is a gradient with no black in it.
  async function black(file) {
    return session.p.measurePictures([file], (image) => {
      let dark = 0;
      for (let i = 0; i < image.data.length; i += 4)
        if (image.data[i] + image.data[i + 1] + image.data[i + 2] < 12) dark++;
      return dark / (image.data.length / 4);
    });
  }

  test('each dance picture changes only the dancer\'s box, and the rest of the canvas stays', async () => {
    const {p, server} = session;
    await p.open(server.url);
    await p.tap('ConsentAccept');
    await p.waitFor('the menu at rest', (s) => s.ads && !s.ads.consentFormShown && s.banner && s.banner.visible);
    await wait(1500);
    const first = await dance(400, 'dance-1');
    const second = await dance(1200, 'dance-2');
    assert.ok(second.drawn >= 3, `the figure dances at its low rate: ${second.drawn} pictures in 1.2 s`);
    assert.ok(second.drawn <= 12, `and not at the display's rate: ${second.drawn} pictures in 1.2 s`);
    const d = await p.difference(first.file, second.file);
    assert.ok(d.far > 0, 'the figure moved between the two screenshots');
    assert.ok(d.far < 0.1, `only the dancer's box changed, not ${(d.far * 100).toFixed(1)} % of the screen`);
    assert.ok((await black(second.file)) < 0.005, 'the canvas kept the picture around the box');
  });

  test('after a lost context the first dance picture is whole, not a box over a blank canvas', async () => {
    const {p} = session;
    const picture = await p.screenshot('dance-before-loss');
    await p.page.evaluate(() => {
      window.quillonLoss = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.quillonLoss.loseContext();
    });
    await p.frames(5);
    await p.page.evaluate(() => window.quillonLoss.restoreContext());
    await p.waitFor('the context given back', (s) => s.log.some((l) => /context is back/.test(l)));
    const later = await dance(1200, 'dance-after-loss');
    assert.ok(later.drawn >= 3, `the dance goes on: ${later.drawn} pictures in 1.2 s`);
    assert.ok((await black(later.file)) < 0.005, 'the whole menu was drawn again');
    const d = await p.difference(picture, later.file);
    assert.ok(d.far < 0.1, `the same menu as before the loss but for the dancer: ${(d.far * 100).toFixed(1)} % off`);
    assert.deepEqual(p.errors, []);
  });
});
