#!/usr/bin/env node
// Checks the engine's eclipses against astronomy-engine (the npm package, Don Cross), an
// independent peer with its own ephemerides (VSOP87, a fuller lunar theory). It is given the
// engine's own Delta T (SetDeltaTFunction), so that only the Sun and Moon differ.
//
//   npm install --prefix /tmp/ae astronomy-engine
//   node tools/eclipse-check/check_eclipses.mjs --sky build/bin/caelora-sky --ae /tmp/ae \
//        [--from 1000] [--to 3000] [--excerpt tests/skylib/eclipse_peer_cases.h]
//
// For every eclipse whose greatest eclipse falls in [from, to): missing and extra eclipses
// (except penumbral lunar eclipses under 0.02 in penumbral magnitude and solar eclipses with
// |gamma| within 0.002 of the limit), kinds, the instant of greatest eclipse, the lunar
// contacts, and the local solar circumstances at five places. Prints a table of the largest
// differences; --excerpt writes a small fixed table of the peer's answers for the test suite.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';

const opt = { sky: 'build/bin/caelora-sky', ae: process.env.AE_DIR || '.', from: 1000, to: 3000, excerpt: '' };
for (let i = 2; i < process.argv.length; i += 2) {
  const k = process.argv[i].replace(/^--/, '');
  if (!(k in opt)) { console.error(`unknown option ${process.argv[i]}`); process.exit(2); }
  opt[k] = typeof opt[k] === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
const require = createRequire(path.resolve(opt.ae, 'package.json'));
const A = require('astronomy-engine');
const AE_VERSION = JSON.parse(readFileSync(path.join(path.dirname(require.resolve('astronomy-engine')), 'package.json'))).version;

const PLACES = [
  ['Jerusalem', 31.78, 35.21], ['Babylon', 32.54, 44.42], ['Rome', 41.90, 12.50],
  ['Tromso', 69.65, 18.96], ['Quito', -0.18, -78.47],
];
const J2000 = 2451545.0;
const EARTH_RADIUS_KM = 6378.14;
const MIN = 1 / 1440;

// ---- The engine, through caelora-sky eval -------------------------------------------------
const sky = spawn(opt.sky, ['eval'], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: sky.stdout });
const waiting = [];
lines.on('line', (l) => waiting.shift()(JSON.parse(l)));
function ask(fn, args) {
  return new Promise((resolve, reject) => {
    waiting.push((a) => (a.error ? reject(new Error(`${fn}: ${a.error}`)) : resolve(a.result)));
    sky.stdin.write(JSON.stringify({ fn, args }) + '\n');
  });
}
const jdOfYear = async (Y) => ask('jdFromCal', { Y, M: 1, D: 1 });

// The engine's Delta T on a grid of a tenth of a year, interpolated for the peer.
async function engineDeltaT(y0, y1) {
  const step = 0.1, table = [];
  for (let y = y0; y <= y1 + 1e-9; y += step) table.push(await ask('deltaT', { year: y }));
  return (ut) => {
    const y = 2000 + ut / 365.25;
    const x = Math.min(Math.max((y - y0) / step, 0), table.length - 1.000001);
    const i = Math.floor(x);
    return table[i] + (x - i) * (table[i + 1] - table[i]);
  };
}

// ---- Both lists ---------------------------------------------------------------------------
async function ours(jd0, jd1) {
  const lunar = [], solar = [];
  for (let t = jd0; ;) {
    const e = await ask('lunarEclipseAfter', { jdUT: t });
    if (e.peakUT >= jd1) break;
    lunar.push(e); t = e.peakUT + 1;
  }
  for (let t = jd0; ;) {
    const e = await ask('solarEclipseAfter', { jdUT: t });
    if (e.peakUT >= jd1) break;
    solar.push(e); t = e.peakUT + 1;
  }
  return { lunar, solar };
}

const jdOf = (time) => time.ut + J2000;
function peer(jd0, jd1) {
  const lunar = [], solar = [];
  for (let e = A.SearchLunarEclipse(jd0 - J2000); jdOf(e.peak) < jd1; e = A.NextLunarEclipse(e.peak))
    if (jdOf(e.peak) >= jd0) lunar.push(e);
  for (let e = A.SearchGlobalSolarEclipse(jd0 - J2000); jdOf(e.peak) < jd1; e = A.NextGlobalSolarEclipse(e.peak))
    if (jdOf(e.peak) >= jd0) solar.push(e);
  return { lunar, solar };
}

// Pairs of the two lists by the instant of greatest eclipse (within two days), with the
// unpaired of each side.
function pair(a, b, ta, tb) {
  const pairs = [], onlyA = [], onlyB = [];
  let j = 0;
  for (const x of a) {
    while (j < b.length && tb(b[j]) < ta(x) - 2) onlyB.push(b[j++]);
    if (j < b.length && Math.abs(tb(b[j]) - ta(x)) <= 2) pairs.push([x, b[j++]]);
    else onlyA.push(x);
  }
  while (j < b.length) onlyB.push(b[j++]);
  return { pairs, onlyA, onlyB };
}

class Worst {
  constructor(name, unit) { this.name = name; this.unit = unit; this.n = 0; this.max = 0; this.at = ''; this.sum = 0; this.signed = 0; }
  add(d, at) { const a = Math.abs(d); this.n++; this.sum += a; this.signed += d; if (a > this.max) { this.max = a; this.at = at; } }
  row() {
    const k = Math.max(this.n, 1);
    return `| ${this.name} (${this.unit}) | ${this.n} | ${(this.signed / k).toFixed(3)} | ${(this.sum / k).toFixed(3)} | ${this.max.toFixed(3)} | ${this.at} |`;
  }
}

const date = async (jd) => {
  const c = await ask('calFromJd', { jd });
  const h = Math.floor(c.hours), m = Math.round((c.hours - h) * 60);
  return `${c.Y}-${String(c.M).padStart(2, '0')}-${String(c.D).padStart(2, '0')} ${String(h).padStart(2, '0')}:${String(m).padStart(2, '0')}`;
};

async function main() {
  const jd0 = await jdOfYear(opt.from), jd1 = await jdOfYear(opt.to + 1);
  A.SetDeltaTFunction(await engineDeltaT(opt.from - 2, opt.to + 2));
  const o = await ours(jd0, jd1);
  const p = peer(jd0, jd1);
  const report = [];
  const rows = [];
  const excerpt = { lunar: [], solar: [], local: [] };

  // Lunar eclipses.
  const L = pair(o.lunar, p.lunar, (e) => e.peakUT, (e) => jdOf(e.peak));
  const lPeak = new Worst('lunar greatest eclipse', 'min'), lCont = new Worst('lunar contacts', 'min');
  let lKind = 0;
  const lKindOff = [];
  for (const [x, y] of L.pairs) {
    const at = await date(x.peakUT);
    lPeak.add((x.peakUT - jdOf(y.peak)) / MIN, at);
    const peak = jdOf(y.peak);
    const cs = [['p1', peak - y.sd_penum * MIN], ['p4', peak + y.sd_penum * MIN]];
    if (y.sd_partial > 0) cs.push(['u1', peak - y.sd_partial * MIN], ['u4', peak + y.sd_partial * MIN]);
    if (y.sd_total > 0) cs.push(['u2', peak - y.sd_total * MIN], ['u3', peak + y.sd_total * MIN]);
    for (const [k, t] of cs) if (x[k] != null) lCont.add((x[k] - t) / MIN, `${at} ${k}`);
    if (x.kind === y.kind) lKind++;
    else lKindOff.push(`${at} ours ${x.kind} (umbral ${x.umbralMag.toFixed(4)}, penumbral ${x.penumbralMag.toFixed(4)}), peer ${y.kind}`);
    if (x.peakUT >= 2451545 && x.peakUT < 2451545 + 3653 && excerpt.lunar.length < 12)
      excerpt.lunar.push([peak, y.kind, y.sd_penum, y.sd_partial, y.sd_total]);
  }
  rows.push(lPeak.row(), lCont.row());

  // Solar eclipses seen anywhere.
  const S = pair(o.solar, p.solar, (e) => e.peakUT, (e) => jdOf(e.peak));
  const sPeak = new Worst('solar greatest eclipse', 'min'), sGamma = new Worst('solar |gamma|', 'Earth radii');
  const sPlace = new Worst('point of greatest eclipse', 'deg');
  let sKind = 0;
  const sKindOff = [];
  for (const [x, y] of S.pairs) {
    const at = await date(x.peakUT);
    sPeak.add((x.peakUT - jdOf(y.peak)) / MIN, at);
    sGamma.add(Math.abs(x.gamma) - y.distance / EARTH_RADIUS_KM, at);
    // The peer names no hybrids and calls a non-central total or annular eclipse partial.
    const mine = x.kind === 'hybrid' ? 'total' : (x.central ? x.kind : 'partial');
    if (mine === y.kind) sKind++;
    else sKindOff.push(`${at} ours ${x.kind} (gamma ${x.gamma.toFixed(4)}, magnitude ${x.magnitude.toFixed(4)}), peer ${y.kind}`);
    if (y.latitude !== undefined && x.central) {
      const dLon = ((x.lon - y.longitude + 540) % 360) - 180;
      sPlace.add(Math.hypot(x.lat - y.latitude, dLon * Math.cos(y.latitude * Math.PI / 180)), at);
    }
    if (x.peakUT >= 2451545 && x.peakUT < 2451545 + 3653 && excerpt.solar.length < 12)
      excerpt.solar.push([jdOf(y.peak), y.kind, y.distance / EARTH_RADIUS_KM]);
  }
  rows.push(sPeak.row(), sGamma.row(), sPlace.row());

  // Local circumstances at five places: every eclipse whose shadow reaches the place.
  const lo = { obsc: new Worst('local obscuration', 'fraction'), max: new Worst('local maximum', 'min'),
    c14: new Worst('local first/last contact', 'min'), c23: new Worst('local second/third contact', 'min') };
  const localOnly = [];
  for (const [name, lat, lon] of PLACES) {
    const mine = [];
    for (const x of o.solar) {
      const l = await ask('localSolarCircumstances', { jdUT: x.peakUT - 0.5, lat, lon });
      if (l) mine.push(l);
    }
    const theirs = [];
    const obs = new A.Observer(lat, lon, 0);
    for (let e = A.SearchLocalSolarEclipse(jd0 - J2000, obs); jdOf(e.peak.time) < jd1; e = A.NextLocalSolarEclipse(e.peak.time, obs))
      theirs.push(e);
    // The peer leaves out an eclipse whose first and last contacts both fall with the Sun below
    // the horizon; so do we here. Its altitudes include refraction (about 0.6° at the horizon).
    const P = pair(mine.filter((x) => x.first.altDeg > 0 || x.last.altDeg > 0), theirs, (e) => e.max.jdUT, (e) => jdOf(e.peak.time));
    for (const [x, y] of P.pairs) {
      const at = `${name} ${await date(x.max.jdUT)}`;
      lo.obsc.add(x.obscuration - y.obscuration, at);
      lo.max.add((x.max.jdUT - jdOf(y.peak.time)) / MIN, at);
      lo.c14.add((x.first.jdUT - jdOf(y.partial_begin.time)) / MIN, `${at} C1 (obscuration ${y.obscuration.toFixed(3)})`);
      lo.c14.add((x.last.jdUT - jdOf(y.partial_end.time)) / MIN, `${at} C4 (obscuration ${y.obscuration.toFixed(3)})`);
      if (x.secondContact && y.total_begin) {
        lo.c23.add((x.secondContact.jdUT - jdOf(y.total_begin.time)) / MIN, `${at} C2`);
        lo.c23.add((x.thirdContact.jdUT - jdOf(y.total_end.time)) / MIN, `${at} C3`);
      }
      if (x.max.jdUT >= 2451545 && x.max.jdUT < 2451545 + 7305 && excerpt.local.filter((r) => r[0] === name).length < 2)
        excerpt.local.push([name, lat, lon, jdOf(y.peak.time), y.obscuration, jdOf(y.partial_begin.time), jdOf(y.partial_end.time)]);
    }
    for (const x of P.onlyA) localOnly.push(`${name} ${await date(x.max.jdUT)} ours only, obscuration ${x.obscuration.toFixed(4)}, Sun at ${x.first.altDeg.toFixed(2)}° and ${x.last.altDeg.toFixed(2)}°`);
    for (const y of P.onlyB) localOnly.push(`${name} ${await date(jdOf(y.peak.time))} peer only, obscuration ${y.obscuration.toFixed(4)}, Sun at ${y.partial_begin.altitude.toFixed(2)}° and ${y.partial_end.altitude.toFixed(2)}°`);
  }
  rows.push(...Object.values(lo).map((w) => w.row()));

  report.push(`Eclipses ${opt.from} to ${opt.to}: ours ${o.lunar.length} lunar, ${o.solar.length} solar; peer ${p.lunar.length} lunar, ${p.solar.length} solar.`);
  report.push(`Lunar kinds agree ${lKind}/${L.pairs.length}; solar kinds agree ${sKind}/${S.pairs.length} (hybrid = total, non-central = partial).`);
  report.push('', '| quantity (ours - peer) | pairs | mean | mean abs | worst abs | worst at |', '|---|---|---|---|---|---|', ...rows, '');
  report.push('Lunar eclipses only ours (penumbral magnitude):');
  for (const x of L.onlyA) report.push(`  ${await date(x.peakUT)} ${x.kind} ${x.penumbralMag.toFixed(4)}`);
  report.push('Lunar eclipses only the peer\'s (penumbral semi-duration, min):');
  for (const y of L.onlyB) report.push(`  ${await date(jdOf(y.peak))} ${y.kind} ${y.sd_penum.toFixed(1)}`);
  report.push('Solar eclipses only ours (gamma):');
  for (const x of S.onlyA) report.push(`  ${await date(x.peakUT)} ${x.kind} ${x.gamma.toFixed(4)}`);
  report.push('Solar eclipses only the peer\'s (axis distance, Earth radii):');
  for (const y of S.onlyB) report.push(`  ${await date(jdOf(y.peak))} ${y.kind} ${(y.distance / EARTH_RADIUS_KM).toFixed(4)}`);
  report.push('Kinds that differ:', ...lKindOff.map((s) => '  lunar ' + s), ...sKindOff.map((s) => '  solar ' + s));
  report.push('Local eclipses on one side only:', ...localOnly.map((s) => '  ' + s));
  console.log(report.join('\n'));

  if (opt.excerpt) writeFileSync(opt.excerpt, excerptHeader(excerpt));
  sky.stdin.end();
}

function excerptHeader(x) {
  const n = (v) => (typeof v === 'number' ? v.toFixed(6) : `"${v}"`);
  const rows = (list) => list.map((r) => `    {${r.map(n).join(', ')}},`).join('\n');
  return `// Generated by tools/eclipse-check/check_eclipses.mjs from astronomy-engine ${AE_VERSION}
// with the engine's Delta T: a fixed excerpt (2000-2020) of the peer's eclipses for the test suite.
// Julian days of UT; semi-durations in minutes; gamma as the axis distance in Earth radii.
#pragma once

namespace peer {

struct Lunar { double peakUT; const char* kind; double sdPenumMin, sdPartialMin, sdTotalMin; };
struct Solar { double peakUT; const char* kind; double absGamma; };
struct Local { const char* place; double lat, lon, maxUT, obscuration, firstUT, lastUT; };

inline constexpr Lunar LUNAR[] = {
${rows(x.lunar)}
};
inline constexpr Solar SOLAR[] = {
${rows(x.solar)}
};
inline constexpr Local LOCAL[] = {
${rows(x.local)}
};

} // namespace peer
`;
}

main().catch((e) => { console.error(e.message); sky.kill(); process.exit(1); });
