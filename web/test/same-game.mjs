// The same game on both builds: every replay of tests/e2e/solutions played by the page
// (?replay=) must give exactly the summary line that the desktop's headless runner gives for it.
// Prints one row a replay and fails on any difference, naming the first field that differs.
//   node same-game.mjs URL --chromium PATH --modules DIR --desktop BINARY --solutions DIR
//        --mounted PATH [--only NAME,NAME] [--parallel N]
// URL serves the page; the solutions folder is served under URL + PATH.
import fs from "fs";
import path from "path";
import { chromiumFrom, desktopSummary, readOptions, servedAt } from "./page-runs.mjs";

const options = readOptions();
const chromium = chromiumFrom(options);
const { base, mounted } = servedAt(options);

/// What the e2e test passes for a replay: its scene, its frames, the objects its plan watches.
function runFor(name) {
    const dir = options.solutions;
    const plan = JSON.parse(fs.readFileSync(path.join(dir, name + ".plan.json"), "utf8"));
    const replay = JSON.parse(fs.readFileSync(path.join(dir, name + ".replay.json"), "utf8"));
    const watch = [];
    for (const key of Object.keys(plan.expect || {}))
        if (key.startsWith("object:")) watch.push(key.slice(7, key.lastIndexOf(".")));
    return { name, scene: plan.scene, frames: replay.frames, watch };
}

async function browserSummary(context, run) {
    const page = await context.newPage();
    try {
        const query = new URLSearchParams({ replay: mounted + run.name + ".replay.json", scene: run.scene });
        if (run.frames) query.set("frames", String(run.frames));
        for (const w of run.watch) query.append("watch", w);
        await page.goto(base + "?" + query.toString());
        await page.waitForFunction(() => window.gloam && gloam.replayResult(), null, { timeout: 300000 });
        const done = await page.evaluate(() => gloam.replayResult());
        const line = done.out.split("\n").find((l) => l.startsWith("{\"first_scene\""));
        return line ? { summary: JSON.parse(line) } : { error: `browser (status ${done.status}): ${done.err}` };
    } finally {
        await page.close();
    }
}

/// The first dotted key whose value differs, or null when the two are the same.
function firstDifference(a, b, at = "") {
    if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
        return at || "(top)";
    if (a === null || typeof a !== "object") return Object.is(a, b) ? null : at;
    const keys = [...new Set([...Object.keys(a), ...Object.keys(b)])];
    for (const k of keys) {
        const d = firstDifference(a[k], b[k], at ? `${at}.${k}` : k);
        if (d !== null) return d;
    }
    return null;
}

const value = (s, dotted) => dotted.split(".").reduce((o, k) => (o === undefined || o === null ? o : o[k]), s);

const names = (options.only ? options.only.split(",") : fs.readdirSync(options.solutions)
    .filter((f) => f.endsWith(".replay.json") && fs.existsSync(path.join(options.solutions, f.replace(".replay.json", ".plan.json"))))
    .map((f) => f.slice(0, -".replay.json".length))).sort();
const browser = await chromium.launch({ executablePath: options.chromium, args: ["--no-sandbox"] });
const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
let passed = 0;
let failed = 0;
const rows = [];
const queue = names.map(runFor);
async function worker() {
    for (let run = queue.shift(); run; run = queue.shift()) {
        const started = Date.now();
        const [desk, web] = await Promise.all([desktopSummary(options, run), browserSummary(context, run).catch((e) => ({ error: String(e) }))]);
        let verdict;
        if (desk.error || web.error) verdict = `FAILED: ${desk.error || web.error}`;
        else {
            const d = firstDifference(desk.summary, web.summary);
            verdict = d === null ? "same" : `FAILED: ${d} is ${JSON.stringify(value(desk.summary, d))} on the desktop, ` +
                `${JSON.stringify(value(web.summary, d))} in the browser`;
        }
        if (verdict === "same") ++passed;
        else ++failed;
        const frames = desk.summary ? desk.summary.frames : "?";
        rows.push(`${run.name.padEnd(34)} ${String(frames).padStart(6)} frames  ${((Date.now() - started) / 1000).toFixed(1).padStart(5)} s  ${verdict}`);
        console.log(rows[rows.length - 1]);
    }
}
try {
    await Promise.all(Array.from({ length: Number(options.parallel || 4) }, worker));
} finally {
    await browser.close();
}
console.log(`same game: ${passed} passed, ${failed} failed`);
process.exit(failed || !passed ? 1 : 0);
