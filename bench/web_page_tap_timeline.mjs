// Where a tap's time goes, from a recording made by web_page_bench.sh with DIAG_PERF=<prefix>: each
// tap of the web page and of the native phone role split into its steps as the kernel saw them, and
// who held the two processors meanwhile. Diagnosis only; the benchmark's own figures do not use it.
//
// Usage: node bench/web_page_tap_timeline.mjs <prefix>   (reads <prefix>.data and <prefix>.taps.json)
//
// Steps of a tap (all CLOCK_MONOTONIC):
//   asked    the page's WebSocket.send / the native client's runTile call
//   onWire   the sender's process writes the frame to its TCP socket (Chromium's network service for
//            the page, the native peer itself)
//   read     the companion reads it from its socket
//   fork     the companion forks the action's process
//   exec     that process executes the wpctl stand-in
//   acted    the stand-in's first instruction
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const prefix = process.argv[2];
if (!prefix) {
  console.error('Usage: node web_page_tap_timeline.mjs <prefix>');
  process.exit(2);
}
const taps = JSON.parse(readFileSync(`${prefix}.taps.json`, 'utf8'));
const script = execFileSync('perf', ['script', '-i', `${prefix}.data`, '--ns', '-F', 'comm,pid,tid,cpu,time,event,trace'],
  { maxBuffer: 1 << 30, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

// "comm pid/tid [cpu] secs.nanos: event: fields"
const line = /^\s*(.*?)\s+(\d+)\/(\d+)\s+\[(\d+)\]\s+(\d+)\.(\d+):\s+(\S+):\s+(.*)$/;
const events = [];
for (const text of script.split('\n')) {
  const m = line.exec(text);
  if (!m) continue;
  events.push({ comm: m[1], pid: +m[2], tid: +m[3], cpu: +m[4], t: Number(BigInt(m[5]) * 1000000000n + BigInt(m[6].padEnd(9, '0'))),
    event: m[7], trace: m[8] });
}
const field = (e, name) => new RegExp(`${name}[= ]+=?\\s*([^ ,]+)`).exec(e.trace)?.[1];
const tcp = (e) => /AF_INET|family = 0x2\b/.test(e.trace) && /IPPROTO_TCP|protocol = 0x6\b/.test(e.trace);
const length = (e) => Number(/length = (\d+)/.exec(e.trace)?.[1]);

// Which process is which: pids by what they did.
const execs = events.filter((e) => e.event === 'sched:sched_process_exec');
const standIns = new Set(execs.filter((e) => /\/wpctl\b/.test(e.trace)).map((e) => e.pid));
const forks = events.filter((e) => e.event === 'sched:sched_process_fork');
const companionPids = new Set(forks.filter((e) => standIns.has(Number(field(e, 'child_pid')))).map((e) => e.pid));
const chromium = new Set(events.filter((e) => /^(chromium|Chrome_|VizCompositor|Compositor|ThreadPool|CrGpuMain|CrRendererMain)/.test(e.comm)).map((e) => e.pid));
const nativePids = new Set(events.filter((e) => e.comm.startsWith('web_page_nativ')).map((e) => e.pid));
const role = (pid) => (companionPids.has(pid) || standIns.has(pid) ? 'companion' : chromium.has(pid) ? 'chromium'
  : nativePids.has(pid) ? 'native' : pid === 0 ? 'idle' : 'other');

const after = (from, test) => events.find((e) => e.t >= from && test(e));
const index = (t) => {
  let lo = 0;
  let hi = events.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (events[mid].t < t) lo = mid + 1;
    else hi = mid;
  }
  return lo;
};
function firstAfter(from, test, until = Infinity) {
  for (let i = index(from); i < events.length && events[i].t <= until; i++) if (test(events[i])) return events[i];
  return null;
}
function lastBefore(to, test, from = -Infinity) {
  for (let i = index(to) - 1; i >= 0 && events[i].t >= from; i--) if (test(events[i])) return events[i];
  return null;
}

// Who ran on each processor between two moments, in ms by role (from the scheduler's switches).
function cpuShare(from, to) {
  const share = { companion: 0, chromium: 0, native: 0, other: 0, idle: 0 };
  const cpus = new Set(events.map((e) => e.cpu));
  for (const cpu of cpus) {
    const before = lastBefore(from, (e) => e.cpu === cpu && e.event === 'sched:sched_switch');
    let running = before ? Number(field(before, 'next_pid')) : 0;
    let since = from;
    for (let i = index(from); i < events.length && events[i].t <= to; i++) {
      const e = events[i];
      if (e.cpu !== cpu || e.event !== 'sched:sched_switch') continue;
      share[role(running)] += (e.t - since) / 1e6;
      running = Number(field(e, 'next_pid'));
      since = e.t;
    }
    share[role(running)] += (to - since) / 1e6;
  }
  return share;
}

function steps(asked, acted, senderTest) {
  const read = firstAfter(asked, (e) => e.event === 'sock:sock_recv_length' && companionPids.has(e.pid) && tcp(e) && length(e) > 100, acted);
  if (!read) return null;
  const onWire = lastBefore(read.t, (e) => e.event === 'sock:sock_send_length' && tcp(e) && length(e) === length(read) && senderTest(e), asked);
  const fork = firstAfter(read.t, (e) => e.event === 'sched:sched_process_fork' && companionPids.has(e.pid), acted);
  const exec = fork && firstAfter(fork.t, (e) => e.event === 'sched:sched_process_exec' && e.pid === Number(field(fork, 'child_pid')), acted);
  // The companion's main thread: woken by the frame, then on a processor.
  const woken = onWire && firstAfter(onWire.t, (e) => e.event === 'sched:sched_wakeup' && companionPids.has(Number(field(e, 'pid'))), read.t);
  const running = woken && firstAfter(woken.t, (e) => e.event === 'sched:sched_switch' && Number(field(e, 'next_pid')) === Number(field(woken, 'pid')), read.t);
  const ms = (a, b) => (a && b ? (b - a) / 1e6 : NaN);
  return {
    toWire: ms(asked, onWire?.t),
    wireToRead: ms(onWire?.t, read.t),
    wakeToRun: ms(woken?.t, running?.t),
    readToFork: ms(read.t, fork?.t),
    forkToExec: ms(fork?.t, exec?.t),
    execToAct: ms(exec?.t, acted),
    total: ms(asked, acted),
    bytes: length(read),
    cpu: cpuShare(asked, acted),
  };
}

const median = (xs) => {
  const s = xs.filter(Number.isFinite).sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};
const f = (x) => (Number.isFinite(x) ? x.toFixed(2) : '-').padStart(7);
function report(name, rows) {
  rows = rows.filter(Boolean);
  console.log(`${name}: ${rows.length} taps, medians in ms`);
  console.log('  asked->onWire onWire->read (wake->run) read->fork fork->exec exec->acted  total | cpu ms: companion chromium native other idle');
  const col = (k) => median(rows.map((r) => r[k]));
  const cpu = (k) => median(rows.map((r) => r.cpu[k]));
  console.log(`  ${f(col('toWire'))}      ${f(col('wireToRead'))}    (${f(col('wakeToRun'))})  ${f(col('readToFork'))} ${f(col('forkToExec'))}  ${f(col('execToAct'))}  ${f(col('total'))} |` +
    `        ${f(cpu('companion'))} ${f(cpu('chromium'))} ${f(cpu('native'))} ${f(cpu('other'))} ${f(cpu('idle'))}`);
  if (process.env.EACH) {
    for (const r of rows) {
      console.log(`  ${f(r.toWire)}      ${f(r.wireToRead)}    (${f(r.wakeToRun)})  ${f(r.readToFork)} ${f(r.forkToExec)}  ${f(r.execToAct)}  ${f(r.total)} |` +
        `        ${f(r.cpu.companion)} ${f(r.cpu.chromium)} ${f(r.cpu.native)} ${f(r.cpu.other)} ${f(r.cpu.idle)}  ${r.bytes} B`);
    }
  }
}

report('web page', taps.web.map((tap) => steps(tap.sent, tap.acted, (e) => chromium.has(e.pid))));
report('native phone role', taps.native.map((tap) => steps(tap.asked, tap.acted, (e) => nativePids.has(e.pid))));
if (taps.bare) {
  const bare = taps.bare.map((m) => {
    const received = lastBefore(m.received + 1, (e) => e.event === 'sock:sock_recv_length' && e.comm === 'node' && tcp(e), m.sent);
    const onWire = received && lastBefore(received.t, (e) => e.event === 'sock:sock_send_length' && tcp(e) && chromium.has(e.pid) && length(e) === length(received), m.sent);
    return { toWire: onWire ? (onWire.t - m.sent) / 1e6 : NaN, wireToRead: onWire ? (received.t - onWire.t) / 1e6 : NaN, total: (m.received - m.sent) / 1e6 };
  });
  console.log(`blank page to the loopback server: ${bare.length} messages, medians in ms: send->onWire ${f(median(bare.map((b) => b.toWire)))}, ` +
    `onWire->read ${f(median(bare.map((b) => b.wireToRead)))}, total ${f(median(bare.map((b) => b.total)))}`);
}
console.log(`(companion ${[...companionPids].join(',')}, native ${[...nativePids].join(',')}, ${chromium.size} Chromium processes; cpu ms: who ran on the two processors from asked to acted)`);
