/** @file What the hand-run web measurements share: their command line, their medians, the way to level 1 and the frame recorder. */

/**
 * `--name value` pairs over `defaults` (a true/false default is a switch without a value), or
 * the program's own error line and exit code 2 for an option it does not know.
 */
export function parseOptions(program, defaults, usage) {
  const options = {...defaults};
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i++) {
    const name = args[i].replace(/^--/, '');
    if (typeof defaults[name] === 'boolean') {
      options[name] = true;
    } else if (name in defaults && i + 1 < args.length) {
      options[name] = args[++i];
    } else {
      console.error(`${program}: unknown or incomplete option ${args[i]} (use ${usage})`);
      process.exit(2);
    }
  }
  return options;
}

export const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};

/** From a fresh page to level 1 of the Entrance pack: consent, Start, the pack, the level. */
export async function openLevelOne(p, url) {
  await p.open(url);
  await p.tap('ConsentAccept');
  await p.tap('StartButton');
  await p.tap('PackButton1');
  await p.waitFor('the level list', (s) => s.screen === 'level' && s.levelItems && s.levelItems.first === '1');
  await p.tap('Level (1)');
}

/** Starts noting every animation frame's interval in the page; `stopFrames` ends it and hands them over. */
export async function recordFrames(p) {
  await p.page.evaluate(() => {
    const deltas = (window.__quillonFrames = []);
    window.__quillonStop = false;
    let last = performance.now();
    const tick = (t) => {
      deltas.push(t - last);
      last = t;
      if (!window.__quillonStop) requestAnimationFrame(tick);
    };
    requestAnimationFrame((t) => {
      last = t;
      requestAnimationFrame(tick);
    });
  });
}

export async function stopFrames(p) {
  return p.page.evaluate(() => {
    window.__quillonStop = true;
    return window.__quillonFrames;
  });
}
