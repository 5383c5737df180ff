"use strict";
// The replay page: plays the recorded scenario in a top and a side view over game time. Everything
// it draws was decided by the sandbox and comes with the data: the frame, the colours and sizes
// (data.style), which actors are drawn, the side each name goes at each moment, where each number
// goes, what is marked at the edge. This script only turns that into items for the moment shown,
// exactly as the sandbox's picture of a moment does (drawing.cpp), paints them through the camera,
// and answers the controls.

const data = JSON.parse(document.getElementById("replay-data").textContent);
const style = data.style;
const $ = (id) => document.getElementById(id);
const f = data.frame;
// Room around each view's plot for the grid's numbers.
const MARGIN = { left: 48, right: 8, top: 6, bottom: 18 };

// ----- Time --------------------------------------------------------------------------------

const state = { time: 0, playing: false, speed: 1, hover: -1 };

function clampTime(t) { return Math.min(Math.max(t, 0), data.duration); }

function mix(a, b, s) { return [a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s, a[2] + (b[2] - a[2]) * s]; }

// Where an actor stands at time t: it walks in a straight line over the scenario.
function actorAt(a, t) {
  const s = data.duration > 0 ? Math.min(Math.max(t / data.duration, 0), 1) : 0;
  return mix(a.start, a.end, s);
}

function pathPoint(p, i) { return [p.path[3 * i], p.path[3 * i + 1], p.path[3 * i + 2]]; }

// When a projectile reaches the point of update i: the end of that update, or for a hit's last
// update the moment it hit.
function reached(p, i) {
  return i + 1 === p.times.length && p.end === "hit" ? Math.min(p.times[i], p.endTime) : p.times[i];
}

// Where a projectile is at time t between its recorded updates, and the update under way (the
// number of updates once it has made them all).
function locate(p, t) {
  const n = p.times.length;
  let lo = 0, hi = n;
  while (lo < hi) { const mid = (lo + hi) >> 1; if (reached(p, mid) <= t) lo = mid + 1; else hi = mid; }
  if (lo === n) return { at: n === 0 ? p.launch : pathPoint(p, n - 1), update: n };
  const fromTime = lo === 0 ? p.launchTime : reached(p, lo - 1);
  const from = lo === 0 ? p.launch : pathPoint(p, lo - 1);
  const span = reached(p, lo) - fromTime;
  return { at: mix(from, pathPoint(p, lo), span > 0 ? (t - fromTime) / span : 1), update: lo };
}

// The last entry of a list of [time, value] pairs at or before t.
function valueAt(list, t, none) {
  let value = none;
  for (const [time, v] of list) if (time <= t) value = v;
  return value;
}

// ----- Views and the camera ----------------------------------------------------------------

const views = {
  top: { canvas: $("top-view"), rows: f.v[1] - f.v[0], labels: style.topLabels },
  side: { canvas: $("side-view"), rows: f.h[1] - f.h[0], labels: style.sideLabels },
};
// The shown stretch: u0 at the left edge, each view's value at its top edge, pixels per unit.
const camera = {};
let fitScale = 1;

function layout() {
  const room = Math.max(420, Math.min(window.innerWidth - 300, 1000)) - MARGIN.left - MARGIN.right;
  fitScale = f.scale * Math.min(1, room / f.width);
  for (const view of Object.values(views)) {
    const ratio = window.devicePixelRatio || 1;
    view.plotW = (f.u[1] - f.u[0]) * fitScale;
    view.plotH = view.rows * fitScale;
    view.width = view.plotW + MARGIN.left + MARGIN.right;
    view.heightPx = view.plotH + MARGIN.top + MARGIN.bottom;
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

// A point of the scene in a view's plot, in pixels from the plot's top-left corner.
function project(name, p) {
  return [(p[0] - camera.u0) * camera.scale,
          (name === "top" ? camera.top - p[1] : camera.side - p[2]) * camera.scale];
}

function inside(view, x, y) { return x >= 0 && x <= view.plotW && y >= 0 && y <= view.plotH; }

// ----- The moment, as items ----------------------------------------------------------------

function radiusOf(a) { return Math.max(a.r * camera.scale, style.markLeastRadius); }
function bodyWidth(r) { return Math.max(2 * r * camera.scale, style.bodyLeastWidth); }
function dashOf(pair) { return pair[0] + " " + pair[1]; }

// The items of one view at time t, in the order drawn, as the sandbox's picture of a moment.
function momentItems(name, t) {
  const view = views[name];
  const items = [], labels = [];
  const zoomedOut = camera.scale < fitScale * 0.999;
  const onEdge = [];
  data.actors.forEach((a, i) => {
    const p = actorAt(a, t);
    const [x, y] = project(name, p);
    onEdge[i] = a.outlier && !inside(view, x, y);
    if (onEdge[i]) {
      const inset = style.edgeInset;
      const cx = Math.min(Math.max(x, inset), view.plotW - inset);
      const cy = Math.min(Math.max(y, inset), view.plotH - inset);
      items.push({ shape: "diamond", key: "edge " + i, x: cx, y: cy, size: style.diamondHalf, colour: style.passedOver });
      const right = cx > view.plotW / 2;
      labels.push({ shape: "text", key: "edge " + i, x: cx + (right ? -style.edgeLabelDx : style.edgeLabelDx),
                    y: cy + (cy < view.plotH / 2 ? style.edgeLabelDyBelow : style.edgeLabelDyAbove),
                    text: a.name + " " + a.distance, anchor: right ? "end" : "start", font: "note", colour: style.note });
      return;
    }
    if (name === "top") items.push({ shape: "disc", key: "actor " + i, x, y, size: radiusOf(a), colour: a.colour });
    else items.push({ shape: "body", key: "actor " + i, x, y, size: bodyWidth(a.r), tall: a.height * camera.scale, colour: a.colour });
  });

  const rings = [[valueAt(data.targets, t, -1), "target", style.targetRing, style.targetRingWidth],
                 [state.hover, "hover", style.hoverRing, style.hoverRingWidth]];
  for (const [index, key, colour, width] of rings) {
    if (index < 0 || onEdge[index]) continue;
    const a = data.actors[index];
    const [x, y] = project(name, actorAt(a, t));
    if (name === "top") items.push({ shape: "ring", key, x, y, size: radiusOf(a) + style.ringGap, colour, width });
    else items.push({ shape: "ring", key, x, y, size: bodyWidth(a.r) + 2 * style.ringGap, tall: a.height * camera.scale + style.ringGap, colour, width });
  }

  const [px, py] = project(name, data.playerAt);
  if (name === "top") items.push({ shape: "triangle", key: "player", x: px, y: py, colour: style.player });
  else items.push({ shape: "body", key: "player", x: px, y: py, size: Math.max(style.playerWidth * camera.scale, style.bodyLeastWidth), tall: style.playerHeight * camera.scale, colour: style.player });
  labels.push({ shape: "text", key: "player", x: px + style.playerLabelDx, y: py + (name === "top" ? style.playerLabelDyTop : style.playerLabelDySide),
                text: "player", anchor: "start", font: "name", colour: style.player });

  for (const p of data.projectiles) {
    if (t < p.launchTime) continue;
    const now = locate(p, t);
    const key = "projectile " + p.id;
    const trail = [p.launch];
    for (let i = 0; i < now.update; ++i) trail.push(pathPoint(p, i));
    trail.push(now.at);
    items.push({ shape: "path", key, points: trail.flatMap((q) => project(name, q)), colour: p.colour,
                 dash: p.steered ? "" : dashOf(style.unsteeredDash), width: style.trailWidth });
    if (p.end !== "flying" && t >= p.endTime) {
      const [ex, ey] = project(name, p.endMarks[name === "top" ? 0 : 1]);
      items.push(p.end === "hit" ? { shape: "cross", key, x: ex, y: ey, size: style.crossHalf, colour: p.colour }
                                 : { shape: "circle", key, x: ex, y: ey, size: style.missRadius, colour: p.colour });
      continue;
    }
    const [x, y] = project(name, now.at);
    items.push({ shape: "dot", key, x, y, size: style.dotRadius, colour: p.colour });
    const target = now.update < p.targets.length ? p.targets[now.update] : -1;
    if (target >= 0) {
      const a = data.actors[target];
      const began = now.update === 0 ? p.launchTime : p.times[now.update - 1];
      const point = actorAt(a, began);
      point[2] += a.aim;
      const [ax, ay] = project(name, point);
      items.push({ shape: "path", key: "aim " + p.id, points: [x, y, ax, ay], colour: p.colour, dash: dashOf(style.aimDash), width: style.aimWidth });
      items.push({ shape: "ring", key: "aim " + p.id, x: ax, y: ay, size: style.aimRadius, colour: p.colour, width: style.aimWidth });
    }
    const left = x + style.numberRightRoom > view.plotW;
    labels.push({ shape: "text", key: "flying " + p.id, x: x + (left ? style.numberLeftDx : style.numberDx), y: y + style.numberDy,
                  text: String(p.id), anchor: left ? "end" : "start", font: "number", colour: p.colour });
  }

  data.numbers[name].forEach((spot, k) => {
    const text = valueAt(spot.texts, t, null);
    if (text === null) return;
    const [x, y] = project(name, spot.at);
    labels.push({ shape: "text", key: "number " + k, x: x + spot.dx, y: y + spot.dy, text, anchor: spot.anchor, font: "number", colour: spot.colour });
  });

  data.actors.forEach((a, i) => {
    if (onEdge[i]) return;
    // An outlier the view holds anyway has no side of its own: it goes right.
    const side = a.outlier ? 0 : valueAt(a[name], t, null);
    if (side === null || (zoomedOut && a.yields)) return;
    const place = view.labels[side];
    const p = actorAt(a, t);
    const r = radiusOf(a);
    const [mx, my] = name === "top" ? project(name, p) : project(name, [p[0], p[1], p[2] + a.height]);
    const label = { shape: "text", key: "name " + i, x: mx + place.dxPerRadius * r + place.dx0, y: my + place.dyPerRadius * r + place.dy0,
                    text: a.name, anchor: place.anchor, font: "name", colour: style.name };
    labels.push(label);
    if (name === "top" && a.note && !a.outlier) {
      labels.push({ ...label, key: "note " + i, y: label.y + style.noteBelowName, text: a.note, font: "note", colour: style.note });
    }
  });
  return items.concat(labels);
}

// ----- Painting ----------------------------------------------------------------------------

function fontOf(role) {
  if (role === "name") return "bold " + style.nameSize + "px " + style.fontFamily;
  if (role === "number") return "bold " + style.numberSize + "px " + style.fontFamily;
  return style.noteSize + "px " + style.fontFamily;
}

function dash(ctx, pattern) { ctx.setLineDash(pattern ? pattern.split(" ").map(Number) : []); }

// A run of marks of one colour is filled and outlined at once: a crowd of a thousand stays quick.
function paintBodies(ctx, run) {
  const shape = new Path2D();
  for (const item of run) {
    if (item.shape === "disc") { shape.moveTo(item.x + item.size, item.y); shape.arc(item.x, item.y, item.size, 0, 2 * Math.PI); }
    else shape.rect(item.x - item.size / 2, item.y - item.tall, item.size, item.tall);
  }
  const colour = run[0].colour;
  if (run[0].key === "player") { ctx.fillStyle = colour; ctx.fill(shape); return; }
  ctx.globalAlpha = style.markOpacity; ctx.fillStyle = colour; ctx.fill(shape); ctx.globalAlpha = 1;
  ctx.strokeStyle = colour; ctx.lineWidth = style.markStroke; dash(ctx, ""); ctx.stroke(shape);
}

function paintItem(ctx, item) {
  const { x, y, size, colour } = item;
  ctx.beginPath();
  switch (item.shape) {
    case "triangle": {
      const v = style.playerTriangle;
      ctx.moveTo(x + v[0], y + v[1]); ctx.lineTo(x + v[2], y + v[3]); ctx.lineTo(x + v[4], y + v[5]);
      ctx.fillStyle = colour; ctx.fill(); return;
    }
    case "diamond":
      ctx.moveTo(x + size, y); ctx.lineTo(x, y - size); ctx.lineTo(x - size, y); ctx.lineTo(x, y + size);
      ctx.fillStyle = colour; ctx.fill(); return;
    case "ring":
      if (item.tall) ctx.rect(x - size / 2, y - item.tall, size, item.tall); else ctx.arc(x, y, size, 0, 2 * Math.PI);
      ctx.strokeStyle = colour; ctx.lineWidth = item.width; dash(ctx, ""); ctx.stroke(); return;
    case "cross":
      for (const [ink, width] of [[style.halo, style.crossUnderWidth], [colour, style.crossWidth]]) {
        ctx.beginPath(); ctx.moveTo(x - size, y - size); ctx.lineTo(x + size, y + size); ctx.moveTo(x - size, y + size); ctx.lineTo(x + size, y - size);
        ctx.strokeStyle = ink; ctx.lineWidth = width; dash(ctx, ""); ctx.stroke();
      }
      return;
    case "circle":
      ctx.arc(x, y, size, 0, 2 * Math.PI); ctx.fillStyle = style.halo; ctx.fill();
      ctx.strokeStyle = colour; ctx.lineWidth = style.missWidth; dash(ctx, ""); ctx.stroke(); return;
    case "dot":
      ctx.arc(x, y, size, 0, 2 * Math.PI); ctx.fillStyle = colour; ctx.fill(); return;
    case "path":
      ctx.moveTo(item.points[0], item.points[1]);
      for (let i = 2; i < item.points.length; i += 2) ctx.lineTo(item.points[i], item.points[i + 1]);
      ctx.strokeStyle = colour; ctx.lineWidth = item.width; ctx.lineJoin = "round"; dash(ctx, item.dash); ctx.stroke(); dash(ctx, ""); return;
    case "text":
      ctx.font = fontOf(item.font); ctx.textAlign = item.anchor === "middle" ? "center" : item.anchor;
      ctx.lineWidth = style.haloWidth; ctx.strokeStyle = style.halo; dash(ctx, ""); ctx.strokeText(item.text, x, y);
      ctx.fillStyle = colour; ctx.fillText(item.text, x, y); return;
  }
}

function paint(ctx, items) {
  for (let i = 0; i < items.length;) {
    const item = items[i];
    if (item.shape === "disc" || item.shape === "body") {
      let j = i + 1;
      while (j < items.length && items[j].shape === item.shape && items[j].colour === item.colour && items[j].key !== "player" && item.key !== "player") ++j;
      paintBodies(ctx, items.slice(i, j));
      i = j;
      continue;
    }
    paintItem(ctx, item);
    ++i;
  }
}

// The smallest of the sandbox's round steps whose lines stand at least the style's spacing apart.
function gridStep() {
  for (const step of data.gridSteps) if (step * camera.scale >= style.gridSpacing) return step;
  return data.gridSteps[data.gridSteps.length - 1];
}

function grid(ctx, name, view) {
  const step = gridStep();
  const w = view.plotW, h = view.plotH;
  ctx.strokeStyle = style.gridLine; ctx.fillStyle = style.gridText; ctx.lineWidth = style.gridWidth; dash(ctx, "");
  ctx.font = style.gridSize + "px " + style.fontFamily;
  ctx.textAlign = "center";
  const uHigh = camera.u0 + w / camera.scale;
  for (let u = Math.ceil(camera.u0 / step) * step; u <= uHigh; u += step) {
    const x = MARGIN.left + (u - camera.u0) * camera.scale;
    ctx.beginPath(); ctx.moveTo(x, MARGIN.top); ctx.lineTo(x, MARGIN.top + h); ctx.stroke();
    ctx.fillText(String(Math.round(u) + 0), x, MARGIN.top + h + style.gridNumberBelow);
  }
  ctx.textAlign = "right";
  const high = camera[name], low = high - h / camera.scale;
  for (let v = Math.ceil(low / step) * step; v <= high; v += step) {
    const y = MARGIN.top + (high - v) * camera.scale;
    ctx.beginPath(); ctx.moveTo(MARGIN.left, y); ctx.lineTo(MARGIN.left + w, y); ctx.stroke();
    ctx.fillText(String(Math.round(v) + 0), MARGIN.left - style.gridNumberLeft, y + style.gridNumberDy);
  }
  return step;
}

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
  const switches = data.homing.filter((time) => time <= t).length;
  $("clock").textContent = t.toFixed(3) + " s";
  $("homing").textContent = switches % 2 ? "homing off" : "homing on";
  $("homing").className = switches % 2 ? "off" : "on";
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
    if (d <= 4 && d < bestDistance) { best = Number(item.key.slice(6)); bestDistance = d; }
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
  // Each projectile in flight or ended, where it is now: in the canvas's pixels.
  probe.projectiles = [];
  for (const name of Object.keys(views)) {
    for (const p of data.projectiles) {
      if (state.time < p.launchTime) continue;
      const [x, y] = project(name, locate(p, state.time).at);
      probe.projectiles.push({ id: p.id, view: name, x: x + MARGIN.left, y: y + MARGIN.top });
    }
  }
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

// #t=SECONDS: that moment of game time, paused.
function openAtHash() {
  const match = /(?:^#|&)t=([0-9.]+)/.exec(location.hash);
  if (match) { state.playing = false; seek(Number(match[1])); return true; }
  return false;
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
