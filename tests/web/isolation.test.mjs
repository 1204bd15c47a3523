/** @file The site on a plain static host, one that sends no headers isolating the page from other origins: the first visit runs the program without threads, and once the offline copy is in, its answers isolate the page and the next visit runs the one with threads. */
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {enterLevelOne, openPhone, startServer} from './phone.mjs';

describe('the site on a host without isolation headers', {concurrency: false}, () => {
  let server;
  let p;

  before(async () => {
    server = await startServer(undefined, {isolate: false});
    p = await openPhone();
  });

  after(async () => {
    if (p) await p.close();
    if (server) await server.close();
  });

  test('the first visit plays without threads', async () => {
    await p.open(server.url);
    assert.equal(await p.page.evaluate(() => window.crossOriginIsolated), false, 'the host isolates nothing');
    assert.equal(await p.page.evaluate(() => window.quillon.threads), false);
    await p.tap('ConsentAccept');
    await p.waitFor('the menu after consent', (s) => s.ads && !s.ads.consentFormShown);
    const {board} = await enterLevelOne(p);
    assert.ok(board.player, 'level 1 stands');
  });

  test('the next visit, served by the offline copy, runs the program with threads', async () => {
    await p.page.evaluate(() => navigator.serviceWorker.ready);
    await p.open(server.url);
    assert.ok(await p.page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker serves the page');
    assert.equal(await p.page.evaluate(() => window.crossOriginIsolated), true, 'its answers isolate the page');
    assert.equal(await p.page.evaluate(() => window.quillon.threads), true);
    // The same game: the consent answer was kept, and level 1 plays.
    const {board} = await enterLevelOne(p);
    assert.ok(board.player, 'level 1 stands');
  });

  test('the page threw nothing', () => {
    assert.deepEqual(p.errors, []);
  });
});
