// The studio dashboard: reads the server's read-only API and draws its
// charts as SVG. Event names, parameters and error texts come from players'
// phones: they only ever go into the page as text (textContent), never as
// markup.
"use strict";

const SVG = "http://www.w3.org/2000/svg";
const HOUR = 3600 * 1000;
const DAY = 24 * HOUR;
const COLORS = ["#2f6fde", "#e0672c", "#2a9d6f", "#b8489e", "#d1a617", "#5b5fc7", "#c43d4b", "#3a8fb7", "#7c8a2e", "#8d5a3b"];

const state = {
  hours: 48,
  names: [],       // chosen for the hourly chart; empty: the server's top five
  eventName: "",
  player: "",
  view: "",        // "events": the event list alone
};

function $(id) { return document.getElementById(id); }

function el(tag, attrs, text) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (k === "class") e.className = v; else e.setAttribute(k, v);
  }
  if (text !== undefined) e.textContent = String(text);
  return e;
}

function svg(tag, attrs, text) {
  const e = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = String(text);
  return e;
}

function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }

function pad(n) { return String(n).padStart(2, "0"); }
function dayText(ms) { const d = new Date(ms); return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()); }
function timeText(ms) {
  const d = new Date(ms);
  return dayText(ms) + " " + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds());
}
function hourText(ms) { return pad(new Date(ms).getHours()) + ":00"; }
function shortDay(ms) { const d = new Date(ms); return pad(d.getMonth() + 1) + "-" + pad(d.getDate()); }

async function api(path, params) {
  const query = new URLSearchParams();
  for (const [k, v] of Object.entries(params || {})) if (v !== "" && v !== undefined) query.set(k, v);
  const text = query.toString();
  const response = await fetch("/dashboard/api/" + path + (text ? "?" + text : ""), { cache: "no-store" });
  if (!response.ok) throw new Error(path + ": " + response.status + " " + (await response.text()));
  return response.json();
}

// The top of an axis of four steps, each 1, 2 or 5 times a power of ten
// (whole steps for counts).
function niceMax(v, whole) {
  if (!(v > 0)) return whole ? 4 : 1;
  const raw = v / 4;
  const p = Math.pow(10, Math.floor(Math.log10(raw)));
  let step = 10 * p;
  for (const m of [1, 2, 5]) if (m * p >= raw) { step = m * p; break; }
  if (whole) step = Math.max(1, Math.ceil(step));
  return 4 * step;
}

// Money with as many places as the axis step needs.
function moneyText(v, step) {
  const places = step > 0 ? Math.max(2, Math.min(6, -Math.floor(Math.log10(step)))) : 2;
  return "$" + v.toFixed(places);
}

function numberText(v) {
  if (v >= 1e6) return (v / 1e6).toFixed(1) + "M";
  if (v >= 1e4) return (v / 1e3).toFixed(0) + "k";
  if (v >= 1e3) return (v / 1e3).toFixed(1) + "k";
  return Number.isInteger(v) ? String(v) : v.toFixed(2);
}

// Grouped bars: `slots` labels along x, one bar per series in each slot;
// `line` an optional series on its own axis at the right, drawn over them.
function barChart(node, slots, series, options) {
  const opts = options || {};
  clear(node);
  const box = node.viewBox.baseVal;
  const W = box.width, H = box.height;
  const left = 44, right = opts.line ? 52 : 12, top = 10, bottom = 36;
  const plotW = W - left - right, plotH = H - top - bottom;
  const max = niceMax(Math.max(0, ...series.flatMap(s => s.values)), true);
  const total = series.reduce((sum, s) => sum + s.values.reduce((a, b) => a + b, 0), 0);

  for (let i = 0; i <= 4; i++) {
    const y = top + plotH - (plotH * i) / 4;
    node.appendChild(svg("line", { class: i ? "grid-line" : "axis", x1: left, x2: left + plotW, y1: y, y2: y }));
    node.appendChild(svg("text", { x: left - 6, y: y + 4, "text-anchor": "end" }, numberText((max * i) / 4)));
  }
  const slotW = plotW / Math.max(1, slots.length);
  const barW = Math.max(1, (slotW * 0.8) / Math.max(1, series.length));
  series.forEach((s, k) => {
    s.values.forEach((v, i) => {
      if (!(v > 0)) return;
      const h = (plotH * v) / max;
      const x = left + i * slotW + slotW * 0.1 + k * barW;
      const bar = svg("rect", { class: "bar", x: x.toFixed(2), y: (top + plotH - h).toFixed(2), width: barW.toFixed(2),
                                height: Math.max(0.5, h).toFixed(2), fill: s.color, "data-name": s.name, "data-value": v });
      bar.appendChild(svg("title", {}, s.name + " · " + slots[i].title + " · " + numberText(v)));
      node.appendChild(bar);
    });
  });
  const every = Math.max(1, Math.ceil(slots.length / (opts.labels || 8)));
  slots.forEach((slot, i) => {
    if ((slot.index === undefined ? i : slot.index) % every) return;
    node.appendChild(svg("text", { x: left + i * slotW + slotW / 2, y: top + plotH + 16, "text-anchor": "middle" }, slot.label));
  });
  if (opts.line) {
    const lineMax = niceMax(Math.max(0, ...opts.line.values), false);
    const points = opts.line.values.map((v, i) =>
      (left + i * slotW + slotW / 2).toFixed(1) + "," + (top + plotH - (plotH * v) / lineMax).toFixed(1));
    node.appendChild(svg("polyline", { points: points.join(" "), fill: "none", stroke: opts.line.color, "stroke-width": 2,
                                       "data-name": opts.line.name }));
    for (let i = 0; i <= 4; i++) {
      const y = top + plotH - (plotH * i) / 4;
      node.appendChild(svg("text", { x: left + plotW + 6, y: y + 4 }, opts.line.format((lineMax * i) / 4, lineMax / 4)));
    }
  }
  // The legend below the labels.
  let x = left;
  for (const s of series.concat(opts.line ? [opts.line] : [])) {
    node.appendChild(svg("rect", { x, y: H - 12, width: 10, height: 10, fill: s.color || s.stroke }));
    const label = svg("text", { x: x + 14, y: H - 3 }, s.name);
    node.appendChild(label);
    x += 24 + 7 * s.name.length;
  }
  if (total === 0 && !opts.line) {
    node.appendChild(svg("text", { class: "empty-text", x: left + plotW / 2, y: top + plotH / 2, "text-anchor": "middle" },
                         opts.empty || "Nothing yet"));
  }
}

function drawNames(overview) {
  const box = $("names");
  clear(box);
  const chosen = overview.series.map(s => s.name);
  const known = overview.names.map(n => n.name);
  for (const name of chosen) if (!known.includes(name)) overview.names.push({ name, events: 0 });
  overview.names.slice(0, 40).forEach(entry => {
    const on = chosen.includes(entry.name);
    const chip = el("button", { type: "button", class: "chip" + (on ? " on" : "") });
    chip.appendChild(document.createTextNode(entry.name));
    chip.appendChild(el("span", { class: "count" }, numberText(entry.events)));
    if (on) chip.style.backgroundColor = COLORS[chosen.indexOf(entry.name) % COLORS.length];
    chip.addEventListener("click", () => {
      const next = chosen.includes(entry.name) ? chosen.filter(n => n !== entry.name) : chosen.concat([entry.name]);
      state.names = next.slice(-10);
      saveState();
      loadOverview().catch(showError);
    });
    box.appendChild(chip);
  });
  const list = $("event-names");
  clear(list);
  for (const entry of overview.names) list.appendChild(el("option", { value: entry.name }));
}

function drawOverview(o) {
  // Hours labelled on round steps, a day's first hour by its date.
  const hours = [];
  for (let i = 0; i < o.hours; i++) {
    const t = o.firstHour + i * HOUR;
    const h = new Date(t).getHours();
    hours.push({ index: h, label: h === 0 ? shortDay(t) : hourText(t), title: dayText(t) + " " + hourText(t) });
  }
  const step = [1, 2, 3, 4, 6, 12, 24].find(n => o.hours / n <= 12) || 24;
  barChart($("hourly"), hours, o.series.map((s, k) => ({ name: s.name, values: s.counts, color: COLORS[k % COLORS.length] })),
           { labels: o.hours / step, empty: "No events in this window" });
  drawNames(o);

  const days = [];
  for (let i = 0; i < o.days; i++) {
    const t = o.firstDay + i * DAY;
    days.push({ label: shortDay(t), title: dayText(t) });
  }
  barChart($("runs"), days, [{ name: "runs", values: o.runs, color: COLORS[0] },
                             { name: "devices", values: o.devices, color: COLORS[2] }], { labels: 7 });
  barChart($("ads"), days, [{ name: "impressions", values: o.impressions, color: COLORS[5] }],
           { labels: 7, line: { name: "revenue (USD)", values: o.revenue, color: COLORS[1], format: moneyText } });
  barChart($("claims"), days, [{ name: "claims", values: o.orders.claims, color: COLORS[3] },
                               { name: "payouts", values: o.orders.payouts, color: COLORS[2] }],
           { labels: 7, empty: o.orders.available ? "No orders yet" : "No order data" });
  $("claims-note").textContent = o.orders.available ? "" : "This server keeps no cash-out orders yet.";
}

function cell(row, text, cls) {
  const td = el("td", cls ? { class: cls } : {}, text);
  row.appendChild(td);
  return td;
}

function drawEvents(data) {
  const body = $("events").tBodies[0];
  clear(body);
  for (const e of data.events) {
    const row = el("tr", { "data-id": e.id });
    cell(row, timeText(e.time), "time");
    cell(row, timeText(e.clientTime), "time");
    cell(row, e.name, "name");
    const player = cell(row, "");
    if (e.player) {
      const link = el("button", { type: "button", class: "player-link" }, e.player);
      link.addEventListener("click", () => { $("filter-player").value = e.player; applyFilter(); });
      player.appendChild(link);
    }
    cell(row, e.device, "hash");
    const params = cell(row, "", "params");
    for (const [k, v] of Object.entries(e.params)) {
      const p = el("span", { class: "param" });
      p.appendChild(el("span", { class: "key" }, k + "="));
      p.appendChild(document.createTextNode(v));
      params.appendChild(p);
    }
    body.appendChild(row);
  }
  $("events-empty").classList.toggle("hidden", data.events.length > 0);
}

function drawPlayers(data) {
  const body = $("players").tBodies[0];
  clear(body);
  for (const p of data.players) {
    const row = el("tr", { "data-player": p.id });
    cell(row, p.id);
    cell(row, p.device, "hash");
    cell(row, p.country);
    cell(row, p.gold, "num gold");
    cell(row, p.currency + p.cash, "num cash");
    cell(row, p.passes, "num");
    cell(row, p.gifts, "num");
    cell(row, timeText(p.created), "time");
    cell(row, timeText(p.updated), "time");
    const orders = cell(row, "", "orders");
    for (const o of p.orders) orders.appendChild(el("span", { class: "order" }, "#" + o.id + " step " + o.step + " (" + o.status + ")"));
    if (!p.orders.length) orders.textContent = data.ordersAvailable ? "none" : "–";
    body.appendChild(row);
  }
  $("players-empty").classList.toggle("hidden", data.players.length > 0);
}

function drawErrors(data) {
  const body = $("errors").tBodies[0];
  clear(body);
  for (const e of data.errors) {
    const row = el("tr");
    cell(row, timeText(e.time), "time");
    cell(row, e.version);
    cell(row, e.device, "hash");
    const what = cell(row, "");
    const details = el("details");
    details.appendChild(el("summary", {}, e.condition));
    details.appendChild(el("pre", { class: "stack" }, e.stack || "(no stack)"));
    what.appendChild(details);
    body.appendChild(row);
  }
  $("errors-empty").classList.toggle("hidden", data.errors.length > 0);
}

async function loadOverview() {
  drawOverview(await api("overview", { hours: state.hours, names: state.names.join(",") }));
}
async function loadEvents() {
  drawEvents(await api("events", { name: state.eventName, player: state.player, limit: 100 }));
}

function showError(e) {
  const s = $("status");
  s.textContent = String(e.message || e);
  s.classList.add("error");
}

async function loadAll() {
  const s = $("status");
  s.classList.remove("error");
  s.textContent = "loading…";
  try {
    const [, , players, errors] = await Promise.all([loadOverview(), loadEvents(), api("players", { limit: 100 }), api("errors", { limit: 20 })]);
    drawPlayers(players);
    drawErrors(errors);
    s.textContent = "updated " + timeText(Date.now()).slice(11);
    document.body.dataset.loaded = "1";
  } catch (e) {
    showError(e);
  }
}

// The view lives in the address, so a filtered list can be shared.
function readState() {
  const q = new URLSearchParams(location.search);
  const hours = parseInt(q.get("hours") || "48", 10);
  state.hours = [24, 48, 168].includes(hours) ? hours : 48;
  state.names = (q.get("names") || "").split(",").filter(Boolean).slice(0, 10);
  state.eventName = q.get("event") || "";
  state.player = q.get("player") || "";
  state.view = q.get("view") === "events" ? "events" : "";
  document.body.classList.toggle("events-only", state.view === "events");
  $("window").value = String(state.hours);
  $("filter-name").value = state.eventName;
  $("filter-player").value = state.player;
}

function saveState() {
  const q = new URLSearchParams();
  if (state.hours !== 48) q.set("hours", state.hours);
  if (state.names.length) q.set("names", state.names.join(","));
  if (state.eventName) q.set("event", state.eventName);
  if (state.player) q.set("player", state.player);
  if (state.view) q.set("view", state.view);
  const text = q.toString();
  history.replaceState(null, "", location.pathname + (text ? "?" + text : ""));
}

function applyFilter() {
  state.eventName = $("filter-name").value.trim();
  state.player = $("filter-player").value.trim();
  saveState();
  loadEvents().catch(showError);
}

document.addEventListener("DOMContentLoaded", () => {
  readState();
  $("window").addEventListener("change", () => { state.hours = parseInt($("window").value, 10); saveState(); loadOverview().catch(showError); });
  $("refresh").addEventListener("click", loadAll);
  $("filter").addEventListener("submit", e => { e.preventDefault(); applyFilter(); });
  $("filter-clear").addEventListener("click", () => { $("filter-name").value = ""; $("filter-player").value = ""; applyFilter(); });
  loadAll();
  setInterval(loadAll, 60 * 1000);
});
