// What the browser tests share about the two games: where the web and desktop builds are, the desktop replay run, and the game's own lines in what a run said.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { readPpm } from './pictures.mjs';

// Given by tests/web/run.sh.
function folder(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests with tests/web/run.sh`);
  return value;
}
export const WEB_DIST = folder('ORBIDUO_WEB_DIST');          // dist/web, the page as players get it
export const WEB_REPLAY = folder('ORBIDUO_WEB_REPLAY');      // the replaying program built for the web
export const DESKTOP_BUILD = folder('ORBIDUO_DESKTOP_BUILD'); // the desktop build of the same tree
export const DESKTOP_GAME = join(DESKTOP_BUILD, 'game');
export const WINNING_SCRIPT = join(DESKTOP_BUILD, 'winning-script.txt');

// Runs the desktop replay (tests/web/replay_pictures.cpp) on SDL's dummy
// drivers. Resolves to its status, its stderr and the pictures it kept, by
// flip, each with what it shows.
export function desktopReplay(input, gameFolder = DESKTOP_GAME) {
  const out = mkdtempSync(join(tmpdir(), 'orbiduo-desktop-'));
  try {
    const run = spawnSync(join(DESKTOP_BUILD, 'tests/web/orbiduo_desktop_replay'), [input, out, gameFolder], {
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
      encoding: 'utf8',
    });
    const pictures = new Map();
    if (run.status === 0)
      for (const line of readFileSync(join(out, 'flips.txt'), 'utf8').trim().split('\n')) {
        const [, flip, what] = /^(\d+) (.*)$/.exec(line);
        pictures.set(Number(flip), { what, picture: readPpm(join(out, `${flip}.ppm`)) });
      }
    return { status: run.status, stderr: run.stderr, pictures };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

// The game's lines on stderr or the console: its warnings and fatal lines.
export function gameLines(text) {
  return text.split('\n').filter((line) => line.startsWith('orbiduo:'));
}
