"use strict";
// The replay page: plays the recorded scenario in a top and a side view over game time. The
// frame, the thinning of a crowd and the side each name goes were decided by the sandbox (as in
// its picture); this script only scales, animates and answers the controls.

const data = JSON.parse(document.getElementById("replay-data").textContent);
const $ = (id) => document.getElementById(id);

// The picture's legend colours.
const HIT = "#d62728", TARGETED = "#ff7f0e", PASSED = "#9e9e9e", PLAYER = "#1a2f5e";
const PALETTE = ["#1f77b4", "#2ca02c", "#9467bd", "#8c564b", "#e377c2",
                 "#17becf", "#bcbd22", "#393b79", "#637939", "#7b4173"];
const OUTCOME_COLOUR = { "hit": HIT, "targeted": TARGETED, "passed over": PASSED };
const colourOf = (id) => PALETTE[(id - 1) % PALETTE.length];
const MARGIN = { left: 48, right: 8, top: 6, bottom: 18 };
const FONT = "bold 12px DejaVu Sans, Verdana, sans-serif";
const f = data.frame;

// ----- Time --------------------------------------------------------------------------------

const state = { time: 0, playing: false, speed: 1, hover: -1 };

function clampTime(t) { return Math.min(Math.max(t, 0), data.duration); }

function lerp(a, b, s) { return [0, 1, 2].map((k) => a[k] + (b[k] - a[k]) * s); }

function actorAt(actor, t) {
  return lerp(actor.start, actor.end, data.duration > 0 ? clampTime(t) / data.duration : 0);
}

function point(path, i) { return [path[3 * i], path[3 * i + 1], path[3 * i + 2]]; }

// Where a projectile is at time t, between the recorded updates; null before its launch.
// index: the update under way at t (its position is reached at the end of it).
function projectileAt(p, t) {
  const launchTime = p.launch[0];
  if (t < launchTime) return null;
  const times = p.times;
  let lo = 0, hi = times.length;
  while (lo < hi) { const mid = (lo + hi) >> 1; if (times[mid] <= t) lo = mid + 1; else hi = mid; }
  if (lo >= times.length) {
    return { at: times.length ? point(p.path, times.length - 1) : p.launch.slice(1), index: -1, done: true };
  }
  const fromTime = lo === 0 ? launchTime : times[lo - 1];
  const from = lo === 0 ? p.launch.slice(1) : point(p.path, lo - 1);
  const s = times[lo] > fromTime ? (t - fromTime) / (times[lo] - fromTime) : 1;
  return { at: lerp(from, point(p.path, lo), s), index: lo, done: false };
}

function currentTarget(t) {
  let target = -1;
  for (const shot of data.shots) if (shot.time <= t) target = shot.target;
  return target;
}

// ----- Views -------------------------------------------------------------------------------

const views = {
  top: { canvas: $("top-view"), vertical: (p) => p[1], height: f.v[1] - f.v[0] },
  side: { canvas: $("side-view"), vertical: (p) => p[2], height: f.h[1] - f.h[0] },
};
// The shown stretch: u0 at the left edge, each view's value at its top edge, pixels per unit.
const camera = {};
let fitScale = 1;

function layout() {
  const room = Math.max(420, Math.min(window.innerWidth - 340, 1000)) - MARGIN.left - MARGIN.right;
  const plotWidth = (f.u[1] - f.u[0]) * f.scale;
  fitScale = f.scale * Math.min(1, room / plotWidth);
  for (const view of Object.values(views)) {
    const ratio = window.devicePixelRatio || 1;
    view.width = (f.u[1] - f.u[0]) * fitScale + MARGIN.left + MARGIN.right;
    view.heightPx = view.height * fitScale + MARGIN.top + MARGIN.bottom;
    view.canvas.style.width = view.width + "px";
    view.canvas.style.height = view.heightPx + "px";
    view.canvas.width = Math.round(view.width * ratio);
    view.canvas.height = Math.round(view.heightPx * ratio);
    view.ratio = ratio;
  }
}

function resetCamera() {
  camera.u0 = f.u[0];
  camera.top = f.v[1];
  camera.side = f.h[1];
  camera.scale = fitScale;
}

function toPixel(name, p) {
  return [MARGIN.left + (p[0] - camera.u0) * camera.scale,
          MARGIN.top + (camera[name] - views[name].vertical(p)) * camera.scale];
}

function inside(view, [x, y]) {
  return x >= MARGIN.left && x <= view.width - MARGIN.right &&
         y >= MARGIN.top && y <= view.heightPx - MARGIN.bottom;
}

function niceStep(raw) {
  const magnitude = Math.pow(10, Math.floor(Math.log10(Math.max(raw, 1e-3))));
  for (const m of [1, 2, 2.5, 5]) if (raw <= m * magnitude) return m * magnitude;
  return 10 * magnitude;
}

function grid(ctx, name, view) {
  const step = niceStep(70 / camera.scale);
  const w = view.width - MARGIN.right, h = view.heightPx - MARGIN.bottom;
  ctx.strokeStyle = "#e6e6e6"; ctx.fillStyle = "#888"; ctx.lineWidth = 1;
  ctx.font = "10px DejaVu Sans, Verdana, sans-serif";
  ctx.textAlign = "center";
  const uHigh = camera.u0 + (w - MARGIN.left) / camera.scale;
  for (let u = Math.ceil(camera.u0 / step) * step; u <= uHigh; u += step) {
    const x = MARGIN.left + (u - camera.u0) * camera.scale;
    ctx.beginPath(); ctx.moveTo(x, MARGIN.top); ctx.lineTo(x, h); ctx.stroke();
    ctx.fillText(String(Math.round(u) + 0), x, h + 12);
  }
  ctx.textAlign = "right";
  const vLow = camera[name] - (h - MARGIN.top) / camera.scale;
  for (let v = Math.ceil(vLow / step) * step; v <= camera[name]; v += step) {
    const y = MARGIN.top + (camera[name] - v) * camera.scale;
    ctx.beginPath(); ctx.moveTo(MARGIN.left, y); ctx.lineTo(w, y); ctx.stroke();
    ctx.fillText(String(Math.round(v) + 0), MARGIN.left - 4, y + 3.5);
  }
}

// The same offsets as the sandbox's label placement, for the mark's size as drawn now.
function labelOffset(side, r, width, top) {
  switch (side) {
    case "left": return [-r - 4, top ? -2 : -4, "end"];
    case "above": return [-width / 2, -r - 4, "start"];
    case "below": return [-width / 2, r + 14, "start"];
    default: return [r + 4, top ? -2 : -4, "start"];
  }
}

// A projectile's number goes on the first line down from its mark (lines 13 px apart) that no
// number already drawn within 16 px across covers. Each such number blocks at most two lines, so
// one look at each finds the line: many shots ending in one place must not cost a pass per line.
function numberLine(numbers, x, y) {
  const first = y - 8;
  const blocked = new Set();
  for (const [nx, ny] of numbers) {
    if (Math.abs(nx - x) >= 16) continue;
    const below = Math.floor((ny - first) / 13);
    for (const line of [below, below + 1]) {
      if (line >= 0 && Math.abs(ny - (first + 13 * line)) < 12.999) blocked.add(line);
    }
  }
  let line = 0;
  while (blocked.has(line)) line++;
  return first + 13 * line;
}

function haloText(ctx, text, x, y, colour) {
  ctx.lineWidth = 3; ctx.strokeStyle = "rgba(255,255,255,0.85)"; ctx.strokeText(text, x, y);
  ctx.fillStyle = colour; ctx.fillText(text, x, y);
}

function drawActors(ctx, name, view, t, target) {
  const top = name === "top";
  const zoomedOut = camera.scale < fitScale * 0.999;
  const edges = [], shown = [];
  // Passed-over actors, the crowd, go into one shape filled at once: a big world stays quick.
  const crowd = new Path2D();
  data.actors.forEach((a, i) => {
    const [x, y] = toPixel(name, actorAt(a, t));
    const r = Math.max(a.r * camera.scale, 5);
    if (a.outlier && !inside(view, [x, y])) { edges.push([a, x, y]); return; }
    shown.push([a, i, x, y, r]);
    const body = a.outcome === "passed over" ? crowd : new Path2D();
    const w = Math.max(a.r * 2 * camera.scale, 6), hgt = a.height * camera.scale;
    if (top) { body.moveTo(x + r, y); body.arc(x, y, r, 0, 2 * Math.PI); }
    else body.rect(x - w / 2, y - hgt, w, hgt);
    if (body !== crowd) {
      ctx.fillStyle = OUTCOME_COLOUR[a.outcome]; ctx.globalAlpha = 0.6; ctx.fill(body); ctx.globalAlpha = 1;
    }
    if (i === target || i === state.hover) {
      ctx.lineWidth = i === target ? 3 : 2; ctx.strokeStyle = i === target ? "#000" : "#555";
      ctx.beginPath();
      if (top) ctx.arc(x, y, r + 3, 0, 2 * Math.PI);
      else ctx.rect(x - w / 2 - 3, y - hgt - 3, w + 6, hgt + 3);
      ctx.stroke();
    }
  });
  ctx.fillStyle = PASSED; ctx.globalAlpha = 0.45; ctx.fill(crowd); ctx.globalAlpha = 1;
  for (const [a, , x, y, r] of shown) {
    // An outlier the view holds anyway has no place of its own for its name: it goes right.
    const side = a.outlier ? "right" : top ? a.top : a.side;
    if (side === null || (zoomedOut && a.outcome === "passed over")) continue;
    ctx.font = FONT;
    const width = ctx.measureText(a.name).width;
    const anchorY = top ? y : y - a.height * camera.scale;
    const [dx, dy, align] = labelOffset(side, top ? r : Math.max(r, 3), width, top);
    ctx.textAlign = align;
    haloText(ctx, a.name, x + dx, anchorY + dy, "#000");
    if (top && a.outcome === "passed over" && a.note) {
      ctx.font = "10.5px DejaVu Sans, Verdana, sans-serif";
      haloText(ctx, a.note, x + dx, anchorY + dy + 13, "#555");
    }
  }
  // Far outliers: a marker at the edge, toward them, with their distance.
  for (const [a, x, y] of edges) {
    const cx = Math.min(Math.max(x, MARGIN.left + 6), view.width - MARGIN.right - 6);
    const cy = Math.min(Math.max(y, MARGIN.top + 6), view.heightPx - MARGIN.bottom - 6);
    ctx.fillStyle = PASSED;
    ctx.beginPath(); ctx.moveTo(cx + 6, cy); ctx.lineTo(cx, cy - 6); ctx.lineTo(cx - 6, cy); ctx.lineTo(cx, cy + 6); ctx.fill();
    ctx.font = "10.5px DejaVu Sans, Verdana, sans-serif";
    ctx.textAlign = cx > view.width / 2 ? "end" : "start";
    haloText(ctx, a.name + " " + a.distance.toLocaleString("en") + " away", cx + (cx > view.width / 2 ? -9 : 9), cy + (cy < view.heightPx / 2 ? 14 : -6), "#555");
  }
}

function drawPlayer(ctx, name) {
  const [x, y] = toPixel(name, [0, 0, 0]);
  ctx.fillStyle = PLAYER;
  ctx.beginPath();
  if (name === "top") { ctx.moveTo(x + 14, y); ctx.lineTo(x - 8, y - 9); ctx.lineTo(x - 8, y + 9); ctx.fill(); }
  else { const w = Math.max(80 * camera.scale, 6); ctx.fillRect(x - w / 2, y - data.playerHeight * camera.scale, w, data.playerHeight * camera.scale); }
  ctx.font = FONT; ctx.textAlign = "start";
  haloText(ctx, "player", x - 4, y + (name === "top" ? 24 : 14), PLAYER);
}

function drawProjectiles(ctx, name, t, probe) {
  const numbers = []; // where numbers went: a number that would cover another moves down a line
  for (const p of data.projectiles) {
    const now = projectileAt(p, t);
    if (now === null) continue;
    const colour = colourOf(p.id);
    // The trail: every place it has been.
    ctx.strokeStyle = colour; ctx.lineWidth = 2.2; ctx.lineJoin = "round";
    ctx.setLineDash(p.steered ? [] : [9, 5]);
    ctx.beginPath();
    ctx.moveTo(...toPixel(name, p.launch.slice(1)));
    const upTo = now.index < 0 ? p.times.length : now.index;
    for (let i = 0; i < upTo; ++i) ctx.lineTo(...toPixel(name, point(p.path, i)));
    const [x, y] = toPixel(name, now.at);
    ctx.lineTo(x, y); ctx.stroke(); ctx.setLineDash([]);
    const ended = t >= p.endTime && p.end !== "flying";
    if (!ended) {
      // The aim point it turned toward in the update under way.
      const aim = now.index >= 0 ? p.aims[now.index] : -1;
      if (aim >= 0) {
        const actor = data.actors[aim];
        const at = actorAt(actor, p.times[now.index] - data.step);
        const [ax, ay] = toPixel(name, [at[0], at[1], at[2] + actor.aim]);
        ctx.strokeStyle = colour; ctx.lineWidth = 1; ctx.setLineDash([2, 3]);
        ctx.beginPath(); ctx.moveTo(x, y); ctx.lineTo(ax, ay); ctx.stroke(); ctx.setLineDash([]);
        ctx.beginPath(); ctx.arc(ax, ay, 3, 0, 2 * Math.PI); ctx.stroke();
      }
      ctx.fillStyle = colour;
      ctx.beginPath(); ctx.arc(x, y, 4.5, 0, 2 * Math.PI); ctx.fill();
    } else if (p.end === "hit") {
      ctx.lineWidth = 5; ctx.strokeStyle = "#fff";
      for (const c of ["#fff", colour]) {
        ctx.strokeStyle = c; ctx.lineWidth = c === "#fff" ? 5 : 2.5;
        ctx.beginPath(); ctx.moveTo(x - 6, y - 6); ctx.lineTo(x + 6, y + 6); ctx.moveTo(x - 6, y + 6); ctx.lineTo(x + 6, y - 6); ctx.stroke();
      }
    } else {
      ctx.fillStyle = "#fff"; ctx.strokeStyle = colour; ctx.lineWidth = 2;
      ctx.beginPath(); ctx.arc(x, y, 5, 0, 2 * Math.PI); ctx.fill(); ctx.stroke();
    }
    ctx.font = FONT; ctx.textAlign = "start";
    const ly = numberLine(numbers, x, y);
    numbers.push([x, ly]);
    haloText(ctx, String(p.id), x + 8, ly, colour);
    probe.push({ id: p.id, view: name, x, y });
  }
}

function draw() {
  const began = performance.now();
  const t = state.time;
  const target = currentTarget(t);
  const drawn = [];
  for (const [name, view] of Object.entries(views)) {
    const ctx = view.canvas.getContext("2d");
    ctx.setTransform(view.ratio, 0, 0, view.ratio, 0, 0);
    ctx.clearRect(0, 0, view.width, view.heightPx);
    grid(ctx, name, view);
    ctx.save();
    ctx.beginPath();
    ctx.rect(MARGIN.left, MARGIN.top, view.width - MARGIN.left - MARGIN.right, view.heightPx - MARGIN.top - MARGIN.bottom);
    ctx.clip();
    drawActors(ctx, name, view, t, target);
    drawPlayer(ctx, name);
    drawProjectiles(ctx, name, t, drawn);
    ctx.restore();
  }
  // Homing starts on, and each notification switches it.
  const switches = data.story.filter((line) => line.kind === "notification" && line.time <= t).length;
  $("clock").textContent = t.toFixed(3) + " s";
  $("homing").textContent = switches % 2 ? "homing off" : "homing on";
  $("homing").className = switches % 2 ? "off" : "on";
  $("time").value = t;
  $("play").innerHTML = state.playing ? "&#10074;&#10074; Pause" : "&#9654; Play";
  $("link").href = "#t=" + t.toFixed(3);
  markEvents(t);
  lastDrawMs = performance.now() - began;
  if (!state.playing) writeProbe(drawn);
}

// ----- Events and the inspector --------------------------------------------------------------

const eventItems = [];
let lastDrawMs = 0;

function buildEvents() {
  const list = $("events");
  for (const line of data.story) {
    const item = document.createElement("li");
    item.className = line.kind;
    if (line.projectile) {
      const badge = document.createElement("span");
      badge.className = "badge"; badge.style.background = colourOf(line.projectile);
      badge.textContent = line.projectile;
      item.append(badge);
    }
    item.append(line.text);
    if (line.more) { const more = document.createElement("small"); more.textContent = line.more; item.append(more); }
    item.addEventListener("click", () => { state.playing = false; seek(line.time); });
    list.append(item);
    eventItems.push({ item, line });
  }
}

let lastNow = null;
function markEvents(t) {
  let now = null;
  for (const e of eventItems) {
    const past = e.line.time <= t + 1e-9;
    e.item.classList.toggle("past", past);
    if (past) now = e;
  }
  for (const e of eventItems) e.item.classList.toggle("now", e === now);
  if (now !== lastNow && now !== null && state.playing) now.item.scrollIntoView({ block: "nearest" });
  lastNow = now;
}

function inspect(index) {
  const box = $("inspect");
  if (index < 0) { box.textContent = "Point at an actor to see how each shot judged it."; return; }
  const a = data.actors[index];
  box.replaceChildren();
  const name = document.createElement("b");
  name.textContent = a.name + ": " + { "hit": "hit", "targeted": "targeted, not hit", "passed over": "passed over" }[a.outcome] + ", " + a.distance.toLocaleString("en") + " from the player";
  box.append(name);
  for (const shot of data.shots) {
    let verdict = null;
    for (let k = 0; k < shot.verdicts.length; k += 2) if (shot.verdicts[k] === index) verdict = data.verdictTexts[shot.verdicts[k + 1]];
    const line = document.createElement("div");
    line.textContent = shot.time.toFixed(2) + " s " + shot.what + ": " +
      (verdict ?? (shot.scanned ? "not in the actor list" : "no scan (" + shot.brief + ")"));
    box.append(line);
  }
}

function actorUnder(name, x, y) {
  let best = -1, bestDistance = Infinity;
  data.actors.forEach((a, i) => {
    const [ax, ay] = toPixel(name, actorAt(a, state.time));
    const r = Math.max(a.r * camera.scale, 5) + 4;
    const cy = name === "top" ? ay : ay - a.height * camera.scale / 2;
    const d = name === "top" ? Math.hypot(x - ax, y - cy) : Math.max(Math.abs(x - ax) - r + 4, Math.abs(y - cy) - a.height * camera.scale / 2, 0);
    if (d <= (name === "top" ? r : 4) && d < bestDistance) { best = i; bestDistance = d; }
  });
  return best;
}

// ----- The probe ---------------------------------------------------------------------------

// What the page drew, for the browser tests: read from the DOM, never shown.
function writeProbe(drawn) {
  const probe = window.replayProbe;
  probe.time = state.time;
  probe.camera = { u0: camera.u0, top: camera.top, side: camera.side, scale: camera.scale, margin: MARGIN };
  probe.axes = data.axes;
  probe.projectiles = drawn;
  probe.events = eventItems.map((e) => ({ time: e.line.time, kind: e.line.kind, text: e.line.text, past: e.item.classList.contains("past") }));
  probe.actors = data.actors.length;
  probe.drawMs = lastDrawMs; // how long the last frame took to draw, for a look at a big world
  $("probe").textContent = JSON.stringify(probe);
}

// ----- Controls ----------------------------------------------------------------------------

function seek(t) { state.time = clampTime(t); draw(); }

function step(direction) {
  state.playing = false;
  // To the next update's end, or the one before: the moments the game recorded.
  const k = Math.round(state.time / data.step + 1e-6) + direction;
  seek(k * data.step);
}

let lastFrame = null;
function frame(now) {
  if (!state.playing) { lastFrame = null; return; }
  if (lastFrame !== null) state.time = clampTime(state.time + (now - lastFrame) / 1000 * state.speed);
  lastFrame = now;
  if (state.time >= data.duration) state.playing = false;
  draw();
  requestAnimationFrame(frame);
}

function play(on) {
  if (on && state.time >= data.duration) state.time = 0;
  state.playing = on;
  draw();
  if (on) requestAnimationFrame(frame);
}

function setSpeed(direction) {
  const select = $("speed");
  select.selectedIndex = Math.min(Math.max(select.selectedIndex + direction, 0), select.options.length - 1);
  state.speed = Number(select.value);
}

function wireControls() {
  $("play").addEventListener("click", () => play(!state.playing));
  $("back").addEventListener("click", () => step(-1));
  $("forward").addEventListener("click", () => step(1));
  $("time").max = data.duration;
  $("time").addEventListener("input", (e) => { state.playing = false; seek(Number(e.target.value)); });
  $("speed").addEventListener("change", (e) => { state.speed = Number(e.target.value); });
  $("reset").addEventListener("click", () => { resetCamera(); draw(); });
  document.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLSelectElement || e.target instanceof HTMLInputElement) return;
    const keys = { " ": () => play(!state.playing), ArrowLeft: () => step(-1), ArrowRight: () => step(1),
                   ArrowUp: () => setSpeed(1), ArrowDown: () => setSpeed(-1) };
    if (keys[e.key]) { e.preventDefault(); keys[e.key](); }
  });
  for (const [name, view] of Object.entries(views)) {
    const canvas = view.canvas;
    canvas.addEventListener("wheel", (e) => {
      e.preventDefault();
      const factor = Math.exp(-e.deltaY * 0.0015);
      const scale = Math.min(Math.max(camera.scale * factor, fitScale / 20), fitScale * 200);
      // The point under the pointer stays put; the other view zooms about its middle.
      const u = camera.u0 + (e.offsetX - MARGIN.left) / camera.scale;
      const w = camera[name] - (e.offsetY - MARGIN.top) / camera.scale;
      camera.u0 = u - (e.offsetX - MARGIN.left) / scale;
      camera[name] = w + (e.offsetY - MARGIN.top) / scale;
      const other = name === "top" ? "side" : "top";
      const half = (views[other].heightPx - MARGIN.top - MARGIN.bottom) / 2;
      camera[other] = camera[other] - half / camera.scale + half / scale;
      camera.scale = scale;
      draw();
    }, { passive: false });
    let drag = null;
    canvas.addEventListener("pointerdown", (e) => { drag = { x: e.clientX, y: e.clientY }; canvas.setPointerCapture(e.pointerId); canvas.classList.add("dragging"); });
    canvas.addEventListener("pointerup", () => { drag = null; canvas.classList.remove("dragging"); });
    canvas.addEventListener("pointermove", (e) => {
      if (drag) {
        camera.u0 -= (e.clientX - drag.x) / camera.scale;
        camera[name] += (e.clientY - drag.y) / camera.scale;
        drag = { x: e.clientX, y: e.clientY };
        draw();
        return;
      }
      const under = actorUnder(name, e.offsetX, e.offsetY);
      if (under !== state.hover) { state.hover = under; inspect(under); if (!state.playing) draw(); }
    });
    canvas.addEventListener("pointerleave", () => { if (!drag && state.hover >= 0) { state.hover = -1; inspect(-1); if (!state.playing) draw(); } });
  }
  window.addEventListener("resize", () => { layout(); resetCamera(); draw(); });
  window.addEventListener("hashchange", openAtHash);
}

function legend() {
  const items = [[PLAYER, "player"], [HIT, "hit"], [TARGETED, "targeted, not hit"], [PASSED, "passed over"]];
  const box = $("legend");
  for (const [colour, text] of items) {
    const span = document.createElement("span");
    const dot = document.createElement("i"); dot.style.background = colour;
    span.append(dot, text); box.append(span);
  }
  const more = document.createElement("div");
  more.textContent = "Solid line: steered by Veerbolt; dashed: never steered. Dotted: the aim point of this update. Black ring: the current target. \u2715 hit, \u25CB miss.";
  box.append(more);
}

// #t=SECONDS: that moment of game time, paused.
function openAtHash() {
  const match = /(?:^#|&)t=([0-9.]+)/.exec(location.hash);
  if (match) { state.playing = false; seek(Number(match[1])); return true; }
  return false;
}

function start() {
  document.title = "Veerbolt replay: " + data.name;
  $("title").textContent = "Veerbolt replay: " + data.name;
  $("description").textContent = data.description;
  $("description").title = data.description;
  $("left-out").textContent = data.leftOut;
  layout();
  resetCamera();
  legend();
  buildEvents();
  wireControls();
  window.replayProbe.ready = true;
  if (!openAtHash()) draw();
}

start();
