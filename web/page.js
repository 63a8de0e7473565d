// The page's side of the game: its files fetched and unpacked, the canvas scaled to fit the window, sharp on any screen, the game's messages in the console, and the sound let in at the first click or key.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const how = document.getElementById('how');

  // The largest size in proportion that fits, in whole device pixels, so
  // that the browser's nearest-pixel scaling gives every pixel of the picture
  // a sharp block of the screen's own pixels, on a HiDPI screen too. Edges
  // and sizes are also lengths the browser can lay out exactly (it counts in
  // 1/64 of a CSS pixel): an edge inside a device pixel would be blurred.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = screen.getBoundingClientRect();
    const exact = (d) => Math.abs((d * 64) / ratio - Math.round((d * 64) / ratio)) < 1e-3;
    // The largest length up to d that passes, or d itself if none is near.
    const down = (d, ok) => {
      for (let n = d; n > Math.max(0, d - 256); n--) if (ok(n)) return n;
      return d;
    };
    const scale = Math.min((box.width * ratio) / canvas.width, (box.height * ratio) / canvas.height);
    const w = down(Math.max(1, Math.floor(canvas.width * scale)),
      (n) => (n * canvas.height) % canvas.width === 0 && exact(n) && exact((n * canvas.height) / canvas.width));
    const h = Math.round((w * canvas.height) / canvas.width);
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.left = down(Math.floor((box.width * ratio - w) / 2), exact) / ratio + 'px';
    canvas.style.top = down(Math.floor((box.height * ratio - h) / 2), exact) / ratio + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  // A move to a screen of another pixel ratio fires no resize.
  (function watchRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
  })();

  // The arrow keys steer the balls and never scroll the page (SDL says so
  // too while the game runs).
  window.addEventListener('keydown', (event) => {
    if (event.key.startsWith('Arrow')) event.preventDefault();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // Browsers keep a page silent until the player has clicked or pressed a key
  // on it. SDL starts its audio at the next chance after that; asking in the
  // click itself is what every browser accepts.
  function letSoundIn() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  window.addEventListener('mousedown', letSoundIn);
  window.addEventListener('keydown', letSoundIn);

  // The program and its data are kept gzip-compressed (scripts/web.sh): the
  // browser unpacks them itself, and the page hands them to the program,
  // which then starts. The data are the game's files as they are; the
  // browser need not decode its pictures and sounds for it.
  async function unpacked(file) {
    const answer = await fetch(file);
    if (!answer.ok) throw new Error(`${file}: ${answer.status} ${answer.statusText}`);
    return new Response(answer.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  window.startGame = (name) => {
    Promise.all([unpacked(name + '.wasm.gz'), unpacked(name + '.data.gz')]).then(([wasm, data]) => {
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = () => data;
      const program = document.createElement('script');
      program.src = name + '.js';
      document.body.appendChild(program);
    }).catch((error) => { how.textContent = 'The game could not be loaded: ' + error.message; });
  };
  const game = document.currentScript.dataset.game;
  if (game) window.addEventListener('DOMContentLoaded', () => window.startGame(game));

  return {
    canvas: canvas,
    noImageDecoding: true,
    noAudioDecoding: true,
    print: (text) => console.log(text),
    // The game's warnings, as it writes them on the desktop's stderr.
    printErr: (text) => console.warn(text),
    onExit: (status) => {
      how.textContent = status === 0 ? 'Thanks for playing. Reload the page to play again.'
        : 'The game could not go on; the console says why.';
    },
    onAbort: () => { how.textContent = 'The game stopped on an error; the console says more.'; },
  };
})();
