"use strict";
// The replay page: plays the recorded scenario in a top and a side view over game time. Everything
// it draws was decided by the sandbox and comes with the data: each view's figures (every mark,
// path and text, with when it shows, where it stands and how large it is, in the terms of the
// sandbox's figures.h), their paints, and the style of the views around them. This script only
// reads the figures at the moment and the scale shown, as the sandbox's picture of a moment reads
// them (drawing.cpp), paints the items, and answers the controls.

const data = JSON.parse(document.getElementById("replay-data").textContent);
const style = data.style;
const $ = (id) => document.getElementById(id);
const f = data.frame;
// Room around each view's plot for the grid's numbers: left of it, as much as the widest of them
// needs at the fit.
const MARGIN = {
  left: Math.max(style.viewMarginLeft, 2 * style.gridNumberLeft + data.gridNumberWidth),
  right: style.viewMarginRight, top: style.viewMarginTop, bottom: style.viewMarginBottom,
};

// ----- Time --------------------------------------------------------------------------------

const state = { time: 0, playing: false, speed: 1, hover: -1 };

// A moment the scenario has: within it, and the start for what is no number.
function clampTime(t) { return Number.isNaN(t) ? 0 : Math.min(Math.max(t, 0), data.duration); }

function motionPoint(m, i) { return [m.points[3 * i], m.points[3 * i + 1], m.points[3 * i + 2]]; }

// Where a motion is at time t, straight between its points, and the update under way (the number
// of points reached after the first).
function locate(m, t) {
  const n = m.times.length;
  if (t < m.times[0]) return { at: motionPoint(m, 0), update: 0 };
  let lo = 1, hi = n;
  while (lo < hi) { const mid = (lo + hi) >> 1; if (m.times[mid] <= t) lo = mid + 1; else hi = mid; }
  if (lo === n) return { at: motionPoint(m, n - 1), update: n - 1 };
  const from = motionPoint(m, lo - 1), to = motionPoint(m, lo);
  const span = m.times[lo] - m.times[lo - 1];
  const s = span > 0 ? (t - m.times[lo - 1]) / span : 1;
  return { at: [from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s, from[2] + (to[2] - from[2]) * s], update: lo - 1 };
}

// ----- Views and the camera ----------------------------------------------------------------

const views = {
  top: { canvas: $("top-view"), rows: f.v[1] - f.v[0] },
  side: { canvas: $("side-view"), rows: f.h[1] - f.h[0] },
};
// The shown stretch: u0 at the left edge, each view's value at its top edge, pixels per unit.
const camera = {};
let fitScale = 1;

function layout() {
  const room = Math.max(style.pageLeastWidth, Math.min(window.innerWidth - style.pageColumnWidth, style.pageMostWidth)) - MARGIN.left - MARGIN.right;
  fitScale = f.scale * Math.min(1, room / f.width);
  for (const view of Object.values(views)) {
    const ratio = window.devicePixelRatio || 1;
    view.plotW = (f.u[1] - f.u[0]) * fitScale;
    view.plotH = view.rows * fitScale;
    view.width = view.plotW + MARGIN.left + MARGIN.right;
    view.heightPx = view.plotH + MARGIN.top + MARGIN.bottom;
    view.canvas.style.width = view.width + "px";
    view.canvas.style.height = view.heightPx + "px";
    view.canvas.style.background = style.background;
    view.canvas.style.borderColor = style.frame;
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

// What a view shows and at what scale, as the figures are read through.
function boxOf(name) {
  const view = views[name];
  return { name, u0: camera.u0, high: camera[name], scale: camera.scale, width: view.plotW, height: view.plotH };
}

// A point of the scene in a view's plot, in pixels from the plot's top-left corner.
function project(box, p) {
  return [(p[0] - box.u0) * box.scale, (box.high - (box.name === "top" ? p[1] : p[2])) * box.scale];
}

// ----- The moment, read from the figures ---------------------------------------------------

// A length in pixels at the view's scale, added to `base`: a number, or [factor, perScale, least, plus].
function moved(base, length, scale) {
  if (length === undefined) return base;
  if (typeof length === "number") return base + length;
  return base + length[0] * Math.max(length[1] * scale, length[2]) + length[3];
}

// The aim point of a projectile's update under way: the actor it was steered at then, where it
// stood when the update began, raised to its aim point.
function aimPoint(motion, t) {
  const m = data.motions[motion];
  const update = locate(m, t).update;
  const target = m.targets && update < m.targets.length ? m.targets[update] : -1;
  if (target < 0) return null;
  const actor = data.motions[target];
  const point = locate(actor, m.times[update]).at;
  point[2] += actor.aimLift || 0;
  return point;
}

// The mark of each actor in each view, for the ring around the one under the pointer.
const marks = { top: new Map(), side: new Map() };
for (const name of Object.keys(marks)) {
  data.figures[name].forEach((figure, i) => {
    if ((figure.shape === "disc" || figure.shape === "body") && !marks[name].has(figure.key)) marks[name].set(figure.key, i);
  });
}

// ----- Labels: whole inside the view, and never over one shown before (label_boxes.h) -----------

function labelBox(x, y, anchor, width, above, below) {
  const left = anchor === "end" ? x - width : anchor === "middle" ? x - width / 2 : x;
  return { left, top: y - above, right: left + width, bottom: y + below };
}

function covers(a, b) {
  return Math.min(a.right, b.right) - Math.max(a.left, b.left) > style.labelSlack &&
    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > style.labelSlack;
}

function insideView(b, box) {
  return b.left >= -style.labelSlack && b.top >= -style.labelSlack &&
    b.right <= box.width + style.labelSlack && b.bottom <= box.height + style.labelSlack;
}

// The labels a view shows so far, found by the cells of a grid they lie on.
class LabelSpace {
  constructor() { this.boxes = []; this.cells = new Map(); }
  eachCell(b, each) {
    const cell = (p) => Math.floor(Math.min(Math.max(p, -1e6), 1e6) / 64);
    for (let x = cell(b.left); x <= cell(b.right); ++x) for (let y = cell(b.top); y <= cell(b.bottom); ++y) each(x + "," + y);
  }
  free(b) {
    let free = true;
    this.eachCell(b, (key) => { if (free) for (const k of this.cells.get(key) || []) if (covers(this.boxes[k], b)) { free = false; break; } });
    return free;
  }
  take(b) {
    this.eachCell(b, (key) => { if (!this.cells.has(key)) this.cells.set(key, []); this.cells.get(key).push(this.boxes.length); });
    this.boxes.push(b);
  }
}

// One figure at time t, or null when it is not shown: as the sandbox reads it (drawing.cpp).
function readFigure(figure, drawn, t, box, labels) {
  if ((figure.from !== undefined && t < figure.from) || (figure.until !== undefined && t >= figure.until)) return null;
  if (figure.with !== undefined && !drawn[figure.with]) return null;
  let choice = null;
  if (figure.steps) {
    let now = null;
    for (const step of figure.steps) if (step[0] <= t) now = step;
    if (now === null || now[1] === null) return null;
    choice = figure.choices[now[1]];
  }
  if (figure.yields && box.scale < fitScale * style.zoomedOutBelow) return null;
  let at = figure.at;
  if (figure.atPointer) at = state.hover < 0 ? undefined : marks[box.name].get("actor " + state.hover);
  if (figure.atPointer && at === undefined) return null;
  const owner = at === undefined ? null : drawn[at];
  if (at !== undefined && !owner) return null;
  let place = figure.point ? [...figure.point] : null;
  if (figure.motion !== undefined) place = locate(data.motions[figure.motion], t).at;
  else if (figure.aim !== undefined) { place = aimPoint(figure.aim, t); if (!place) return null; }
  let x = 0, y = 0;
  if (place) { place[2] += figure.lift || 0; [x, y] = project(box, place); }
  else if (owner) { x = owner.x; y = owner.y; }
  if (figure.where && (x >= 0 && x <= box.width && y >= 0 && y <= box.height) !== (figure.where === "inside")) return null;
  if (figure.inset !== undefined) {
    x = Math.min(Math.max(x, figure.inset), box.width - figure.inset);
    y = Math.min(Math.max(y, figure.inset), box.height - figure.inset);
  }
  const item = { shape: figure.shape, key: figure.key, paint: data.paints[figure.paint], text: figure.text || "", anchor: figure.anchor || "" };
  if (choice && choice.text !== undefined) item.text = choice.text;
  if (choice && choice.anchor) item.anchor = choice.anchor;
  if (!item.anchor && owner) item.anchor = owner.anchor;
  const right = figure.right, up = figure.up;
  if (right && x + right.plus > right.of * box.width) { item.x = x + right.offset; item.anchor = right.anchor; }
  else item.x = moved(x, choice && choice.dx !== undefined ? choice.dx : figure.dx, box.scale);
  if (up && y + up.plus < up.of * box.height) item.y = y + up.offset;
  else item.y = moved(y, choice && choice.dy !== undefined ? choice.dy : figure.dy, box.scale);
  if (figure.grow && owner) { item.size = owner.size + figure.grow[0]; item.tall = owner.tall + figure.grow[1]; }
  else { item.size = moved(0, figure.size, box.scale); item.tall = moved(0, figure.tall, box.scale); }
  if (figure.corners) item.corners = figure.corners;
  if (figure.trail) {
    const m = data.motions[figure.motion], now = locate(m, t);
    item.points = [];
    for (let k = 0; k <= now.update; ++k) item.points.push(...project(box, motionPoint(m, k)));
    item.points.push(...project(box, now.at));
  } else if (figure.line) {
    const from = drawn[figure.with];
    item.points = [from.x, from.y, item.x, item.y];
  } else if (figure.points) {
    item.points = figure.points.flatMap((p) => project(box, p));
  }
  if (figure.box) {
    const width = choice && choice.width !== undefined ? choice.width : figure.box[0];
    const label = labelBox(item.x, item.y, item.anchor, width, figure.box[1], figure.box[2]);
    if (!insideView(label, box) || !labels.free(label)) return null;
    labels.take(label);
  }
  return item;
}

// The items of one view at time t, in the order drawn.
function momentItems(name, t) {
  const box = boxOf(name);
  const figures = data.figures[name];
  const drawn = new Array(figures.length).fill(null), items = [], labels = new LabelSpace();
  figures.forEach((figure, i) => {
    drawn[i] = readFigure(figure, drawn, t, box, labels);
    if (drawn[i]) items.push(drawn[i]);
  });
  return items;
}

// ----- Painting ----------------------------------------------------------------------------

function dash(ctx, pattern) { ctx.setLineDash(pattern ? pattern.split(" ").map(Number) : []); }

// A mark's inside (see-through or not) and its outline, if it has them.
function fillAndOutline(ctx, paint, shape) {
  if (paint.fill && paint.fill !== "none") {
    ctx.globalAlpha = paint.opacity ?? 1; ctx.fillStyle = paint.fill; ctx.fill(shape); ctx.globalAlpha = 1;
  }
  if (paint.width) { ctx.strokeStyle = paint.colour; ctx.lineWidth = paint.width; dash(ctx, paint.dash); ctx.stroke(shape); }
}

// A run of marks of one paint is filled and outlined at once: a crowd of a thousand stays quick.
function paintBodies(ctx, run) {
  const shape = new Path2D();
  for (const item of run) {
    if (item.shape === "disc") { shape.moveTo(item.x + item.size, item.y); shape.arc(item.x, item.y, item.size, 0, 2 * Math.PI); }
    else shape.rect(item.x - item.size / 2, item.y - item.tall, item.size, item.tall);
  }
  fillAndOutline(ctx, run[0].paint, shape);
}

function stroke(ctx, ink, width, pattern) {
  ctx.strokeStyle = ink; ctx.lineWidth = width; ctx.lineJoin = "round"; dash(ctx, pattern); ctx.stroke();
}

function paintItem(ctx, item) {
  const { x, y, size, paint } = item;
  ctx.beginPath();
  switch (item.shape) {
    case "triangle": {
      const c = item.corners;
      ctx.moveTo(x + c[0], y + c[1]);
      for (let i = 2; i < c.length; i += 2) ctx.lineTo(x + c[i], y + c[i + 1]);
      ctx.closePath(); ctx.fillStyle = paint.fill; ctx.fill(); return;
    }
    case "diamond":
      ctx.moveTo(x + size, y); ctx.lineTo(x, y - size); ctx.lineTo(x - size, y); ctx.lineTo(x, y + size);
      ctx.fillStyle = paint.fill; ctx.fill(); return;
    case "ring":
      if (item.tall) ctx.rect(x - size / 2, y - item.tall, size, item.tall); else ctx.arc(x, y, size, 0, 2 * Math.PI);
      stroke(ctx, paint.colour, paint.width, paint.dash); return;
    case "cross":
      for (const [ink, width] of [[paint.halo, paint.haloWidth], [paint.colour, paint.width]]) {
        ctx.beginPath(); ctx.moveTo(x - size, y - size); ctx.lineTo(x + size, y + size); ctx.moveTo(x - size, y + size); ctx.lineTo(x + size, y - size);
        stroke(ctx, ink, width, paint.dash);
      }
      return;
    case "circle": {
      const shape = new Path2D();
      shape.arc(x, y, size, 0, 2 * Math.PI);
      fillAndOutline(ctx, paint, shape); return;
    }
    case "dot":
      ctx.arc(x, y, size, 0, 2 * Math.PI); ctx.fillStyle = paint.fill; ctx.fill(); return;
    case "path":
      ctx.moveTo(item.points[0], item.points[1]);
      for (let i = 2; i < item.points.length; i += 2) ctx.lineTo(item.points[i], item.points[i + 1]);
      stroke(ctx, paint.colour, paint.width, paint.dash); dash(ctx, ""); return;
    case "text":
      ctx.font = (paint.bold ? "bold " : "") + paint.fontSize + "px " + style.fontFamily;
      ctx.textAlign = item.anchor === "middle" ? "center" : item.anchor;
      ctx.lineWidth = paint.haloWidth; ctx.strokeStyle = paint.halo; ctx.lineJoin = "round"; dash(ctx, ""); ctx.strokeText(item.text, x, y);
      ctx.fillStyle = paint.colour; ctx.fillText(item.text, x, y); return;
  }
}

function paint(ctx, items) {
  for (let i = 0; i < items.length;) {
    const item = items[i];
    if (item.shape === "disc" || item.shape === "body") {
      let j = i + 1;
      while (j < items.length && items[j].shape === item.shape && items[j].paint === item.paint) ++j;
      paintBodies(ctx, items.slice(i, j));
      i = j;
      continue;
    }
    paintItem(ctx, item);
    ++i;
  }
}

// The smallest of the sandbox's round steps whose lines stand at least the style's spacing apart
// (plot_frame.cpp's GridStep).
function gridStep() {
  const least = style.gridSpacing / camera.scale;
  for (const step of data.gridSteps) if (step >= least) return step;
  return data.gridSteps[data.gridSteps.length - 1];
}

function grid(ctx, name, view) {
  const step = gridStep();
  const w = view.plotW, h = view.plotH;
  ctx.strokeStyle = style.gridLine; ctx.fillStyle = style.gridText; ctx.lineWidth = style.gridWidth; dash(ctx, "");
  ctx.font = style.gridSize + "px " + style.fontFamily;
  ctx.textAlign = "center";
  const uHigh = camera.u0 + w / camera.scale;
  // Each number whole on the canvas: one under a line at an edge of the view moves in, and one
  // wider than the room left of the view (zoomed far out) is drawn narrower.
  const numbers = [];
  for (let u = Math.ceil(camera.u0 / step) * step; u <= uHigh; u += step) {
    const x = MARGIN.left + (u - camera.u0) * camera.scale;
    ctx.beginPath(); ctx.moveTo(x, MARGIN.top); ctx.lineTo(x, MARGIN.top + h); ctx.stroke();
    const text = String(Math.round(u) + 0), half = ctx.measureText(text).width / 2;
    const at = Math.min(Math.max(x, half), view.width - half);
    ctx.fillText(text, at, MARGIN.top + h + style.gridNumberBelow);
    numbers.push({ text, x: at, y: MARGIN.top + h + style.gridNumberBelow, align: "center" });
  }
  ctx.textAlign = "right";
  const high = camera[name], low = high - h / camera.scale;
  const room = MARGIN.left - 2 * style.gridNumberLeft;
  for (let v = Math.ceil(low / step) * step; v <= high; v += step) {
    const y = MARGIN.top + (high - v) * camera.scale;
    ctx.beginPath(); ctx.moveTo(MARGIN.left, y); ctx.lineTo(MARGIN.left + w, y); ctx.stroke();
    const text = String(Math.round(v) + 0);
    ctx.fillText(text, MARGIN.left - style.gridNumberLeft, y + style.gridNumberDy, room);
    numbers.push({ text, x: MARGIN.left - style.gridNumberLeft, y: y + style.gridNumberDy, align: "right" });
  }
  gridNumbers[name] = numbers;
  return step;
}

const gridNumbers = {};

let lastDrawMs = 0;
let lastItems = {};
let lastStep = 0;

function draw() {
  const began = performance.now();
  const t = state.time;
  for (const [name, view] of Object.entries(views)) {
    const ctx = view.canvas.getContext("2d");
    ctx.setTransform(view.ratio, 0, 0, view.ratio, 0, 0);
    ctx.clearRect(0, 0, view.width, view.heightPx);
    ctx.fillStyle = style.background; ctx.fillRect(MARGIN.left, MARGIN.top, view.plotW, view.plotH);
    lastStep = grid(ctx, name, view);
    const items = momentItems(name, t);
    ctx.save();
    ctx.beginPath(); ctx.rect(MARGIN.left, MARGIN.top, view.plotW, view.plotH); ctx.clip();
    ctx.translate(MARGIN.left, MARGIN.top);
    paint(ctx, items);
    ctx.restore();
    lastItems[name] = items;
  }
  // The last switch so far says whether homing is off; before any, it is as the game started it.
  const switched = data.homing.filter(([time]) => time <= t).pop();
  const off = switched !== undefined && switched[1];
  $("clock").textContent = t.toFixed(3) + " s";
  $("homing").textContent = off ? "homing off" : "homing on";
  $("homing").className = off ? "off" : "on";
  $("time").value = t;
  $("play").innerHTML = state.playing ? "&#10074;&#10074; Pause" : "&#9654; Play";
  $("link").href = "#t=" + t.toFixed(3);
  markEvents(t);
  lastDrawMs = performance.now() - began;
  if (!state.playing) writeProbe();
}

// ----- Events and the inspector --------------------------------------------------------------

const eventItems = [];

function buildEvents() {
  const list = $("events");
  for (const line of data.story) {
    const item = document.createElement("li");
    item.className = line.kind;
    if (line.projectile) {
      const badge = document.createElement("span");
      badge.className = "badge"; badge.style.background = line.colour;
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
  name.textContent = a.name + ": " + { "hit": "hit", "targeted": "targeted, not hit", "passed over": "passed over" }[a.outcome] + ", " + a.distance.replace(" away", "") + " from the player";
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

// The actor whose mark is under the pointer, from what was drawn last.
function actorUnder(name, x, y) {
  let best = -1, bestDistance = Infinity;
  for (const item of lastItems[name] || []) {
    if (!item.key.startsWith("actor ") || (item.shape !== "disc" && item.shape !== "body")) continue;
    const px = x - MARGIN.left, py = y - MARGIN.top;
    const d = item.shape === "disc" ? Math.hypot(px - item.x, py - item.y) - item.size
      : Math.max(Math.abs(px - item.x) - item.size / 2, py - item.y, item.y - item.tall - py, 0);
    if (d <= style.pointerReach && d < bestDistance) { best = Number(item.key.slice(6)); bestDistance = d; }
  }
  return best;
}

// ----- The probe ---------------------------------------------------------------------------

// What the page drew, for the browser tests: read from the DOM, never shown.
function writeProbe() {
  const probe = window.replayProbe;
  probe.time = state.time;
  probe.camera = { u0: camera.u0, top: camera.top, side: camera.side, scale: camera.scale, margin: MARGIN };
  probe.frameScale = f.scale;
  probe.gridStep = lastStep;
  probe.axes = data.axes;
  probe.items = lastItems;
  // Each projectile in flight, where its dot is now: in the canvas's pixels.
  probe.projectiles = [];
  for (const name of Object.keys(views)) {
    for (const item of lastItems[name] || []) {
      if (item.shape === "dot" && item.key.startsWith("projectile ")) {
        probe.projectiles.push({ id: Number(item.key.slice(11)), view: name, x: item.x + MARGIN.left, y: item.y + MARGIN.top });
      }
    }
  }
  // Every text as the browser measures it in the font it was drawn in, in the canvas's pixels:
  // the labels and the grid's numbers (as wide as their text: at the fit none may be narrowed),
  // with each view's plot and canvas.
  const ctx = views.top.canvas.getContext("2d");
  const measured = (font, text, x, y, align) => {
    ctx.font = font;
    const m = ctx.measureText(text), width = m.width;
    const left = align === "right" || align === "end" ? x - width : align === "center" || align === "middle" ? x - width / 2 : x;
    return [left, y - m.fontBoundingBoxAscent, left + width, y + m.fontBoundingBoxDescent];
  };
  probe.views = {};
  for (const [name, view] of Object.entries(views)) {
    probe.views[name] = {
      plot: [MARGIN.left, MARGIN.top, MARGIN.left + view.plotW, MARGIN.top + view.plotH], canvas: [view.width, view.heightPx],
      labels: (lastItems[name] || []).filter((item) => item.shape === "text").map((item) => ({
        key: item.key, text: item.text,
        box: measured((item.paint.bold ? "bold " : "") + item.paint.fontSize + "px " + style.fontFamily, item.text,
          MARGIN.left + item.x, MARGIN.top + item.y, item.anchor) })),
      gridNumbers: (gridNumbers[name] || []).map((n) => ({ text: n.text, box: measured(style.gridSize + "px " + style.fontFamily, n.text, n.x, n.y, n.align) })),
    };
  }
  probe.fontFamily = style.fontFamily;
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
  $("save").addEventListener("click", saveScenario);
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
      const factor = Math.exp(-e.deltaY * style.wheelZoom);
      const scale = Math.min(Math.max(camera.scale * factor, fitScale * style.zoomLeast), fitScale * style.zoomMost);
      // The point under the pointer stays put; the other view zooms about its middle.
      const u = camera.u0 + (e.offsetX - MARGIN.left) / camera.scale;
      const w = camera[name] - (e.offsetY - MARGIN.top) / camera.scale;
      camera.u0 = u - (e.offsetX - MARGIN.left) / scale;
      camera[name] = w + (e.offsetY - MARGIN.top) / scale;
      const other = name === "top" ? "side" : "top";
      const half = views[other].plotH / 2;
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
  const box = $("legend");
  for (const entry of data.legend) {
    const span = document.createElement("span");
    const mark = document.createElement("i");
    mark.className = entry.symbol;
    if (entry.symbol === "actor" || entry.symbol === "player") mark.style.background = entry.colour;
    else mark.style.borderColor = entry.colour;
    if (entry.dash) mark.style.borderTopStyle = entry.symbol === "aim" ? "dotted" : "dashed";
    if (entry.symbol === "hit" || entry.symbol === "miss") {
      mark.style.color = entry.colour;
      mark.textContent = entry.symbol === "hit" ? "\u2715" : "\u25CB";
    }
    span.append(mark, entry.text);
    box.append(span);
  }
}

// The scenario that made the page, which it carries: given back as the file it came from.
function saveScenario() {
  const carried = JSON.parse($("replay-scenario").textContent);
  const text = atob(carried.base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/json" }));
  link.download = carried.file;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// #t=SECONDS: that moment of game time, paused. Whatever follows "t=" opens a moment the scenario
// has: the number as far as it reads as one (a link pasted before a full stop ends "5.9."), held
// within the scenario, or else the start.
function openAtHash() {
  const match = /(?:^#|&)t=([^&]*)/.exec(location.hash);
  if (!match) return false;
  state.playing = false;
  seek(parseFloat(match[1]));
  return true;
}

function start() {
  document.title = data.title.replace("Veerbolt sandbox", "Veerbolt replay");
  $("title").textContent = document.title;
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
