// The web game's music: silent until the player's first click, as browsers require, then playing, and the end screen's after it; every buffer handed to the browser's audio is looked at.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTests, limitMs } from './browser.mjs';
import { gameLines, WEB_DIST } from './game.mjs';
import { openGame, picturesLater } from './game_page.mjs';

// Watches each buffer SDL fills for the browser's audio: its script
// processor's handler is wrapped, and after SDL's part the buffer's loudest
// sample is noted.
const WATCH_AUDIO = `(() => {
  window.audioBuffers = { loud: 0 };
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler.get.call(node),
      set: (fill) => handler.set.call(node, (event) => {
        fill(event);
        const out = event.outputBuffer;
        let peak = 0;
        for (let c = 0; c < out.numberOfChannels; c++)
          for (const sample of out.getChannelData(c)) peak = Math.max(peak, Math.abs(sample));
        if (peak > 0.01) window.audioBuffers.loud++;
      }),
    });
    return node;
  };
})();`;

// The policy of desktop Chrome, which headless Chromium does not keep by
// itself: a page is silent until the player has clicked or pressed a key.
const use = browserForTests({ folder: WEB_DIST, flags: ['--autoplay-policy=document-user-activation-required'] });

test('the music waits for the first click, then plays, and the end music plays after Escape', { timeout: limitMs(10) }, async (t) => {
  const page = await openGame(use.browser, `${use.server.url}/index.html`, {}, WATCH_AUDIO);
  await picturesLater(page, 20, 'the title to be drawn a while');
  assert.equal(await page.evaluate('Module.SDL2.audioContext.state'), 'suspended');
  assert.equal(await page.evaluate('window.audioBuffers.loud'), 0);

  await page.click(400, 300);
  await page.waitFor("Module.SDL2.audioContext.state === 'running'", 'the audio to run after the click');
  await page.waitFor('window.audioBuffers.loud >= 5', 'five buffers of the play music');

  const loud = await page.evaluate('window.audioBuffers.loud');
  await page.key('down', 'Escape');
  await page.key('up', 'Escape');
  await page.waitFor(`window.audioBuffers.loud >= ${loud + 5}`, 'five buffers of the end music');
  t.diagnostic(`the browser's audio runs at ${await page.evaluate('Module.SDL2.audioContext.sampleRate')} Hz`);
  assert.deepEqual(gameLines(page.console.map((m) => m.text).join('\n')), []);
  assert.deepEqual(page.errors, []);
});
