// The hidden game (src/web/js/away.js) on node, on a clock the test moves: what it plays at a
// timer's wake-up and on the return, how much it owes at most, and that every frame it runs to
// catch up is silent.
//
//   node away_test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";

let now = 0;
Object.defineProperty(performance, "now", { value: () => now, configurable: true });
const { Away } = await import("../../src/web/js/away.js");

// An Away whose frames are counted, with whether each batch of them ran silent.
function away() {
  const runs = [];
  const a = new Away((n) => {
    runs.push({ n, silent: a.silent });
    return 0;
  }, 60);
  a.runs = runs;
  a.frames = () => runs.reduce((sum, r) => sum + r.n, 0);
  a.done = () => {
    a.stop();
    a.channel.port1.close();
  };
  return a;
}

// A phone wakes a hidden page's timers about once a minute after a while, and may freeze it
// for longer; what is owed is played, up to two minutes of it, and no more.
const cases = [
  { away: 30, played: 30 * 60 },
  { away: 100, played: 100 * 60 },
  { away: 3600, played: 120 * 60 },
];

test("a timer's wake-up while hidden plays what is owed, up to two minutes of it", () => {
  for (const c of cases) {
    now = 0;
    const a = away();
    try {
      a.hide(now);
      now = c.away * 1000;
      a.pay(); // the timer's wake-up
      assert.equal(a.frames(), c.played, `${c.away} s hidden`);
      assert.ok(a.runs.every((r) => r.silent), "silent while hidden");
    } finally {
      a.done();
    }
  }
});

test("back in front, the frames owed are played first, silent to the last of them", () => {
  for (const c of cases) {
    now = 0;
    const a = away();
    try {
      a.hide(now);
      now = c.away * 1000; // frozen all along: no timer ran
      a.show(now);
      assert.ok(a.silent && a.owing(), "owing on the return");
      while (a.owing()) a.slice(now);
      assert.equal(a.frames(), c.played, `${c.away} s away`);
      assert.deepEqual(a.runs.filter((r) => !r.silent), [], "no sound of the missed time");
      assert.equal(a.silent, false, "the game is heard again once caught up");
    } finally {
      a.done();
    }
  }
});
