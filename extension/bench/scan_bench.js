#!/usr/bin/env node
'use strict';
// How long the content script's work takes on a page of 10,000 links, in
// headless Chromium: its pass over a loaded page, the same pass over 10,000
// links a script adds later (in one list, and item by item), the popup's
// list, and the look-up of a click.
// The page loads the content script's own files and times them in the page.
//   node extension/bench/scan_bench.js [runs]
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const chromium = require('../test/support/chromium');
const { scratchFolder, removeFolder } = require('../test/support/scratch');

const linkCount = 10000;
const source = path.join(__dirname, '..', 'src');
const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');

// A quarter each: special links in href, in an old add-on's attribute, as
// text, and ordinary links.
function linkHtml(n) {
  const special = 'thunder://' + b64(`AAhttp://example/${n}.zipZZ`);
  switch (n % 4) {
    case 0: return `<li><a href="${special}">file ${n}</a></li>`;
    case 1: return `<li><a href="http://example/${n}" thunderhref="${special}">file ${n}</a></li>`;
    case 2: return `<li>file ${n}: ${special} (mirror)</li>`;
    default: return `<li><a href="http://example/${n}.html">page ${n}</a></li>`;
  }
}

const links = Array.from({ length: linkCount }, (_, n) => linkHtml(n)).join('\n');
const page = `<!DOCTYPE html><html><head><meta charset="utf-8">
<script src="/src/links.js"></script><script src="/src/page_links.js"></script></head>
<body><ul id="list">${links}</ul><template id="more"><ul>${links}</ul></template>
<script>
const time = (work) => { const start = performance.now(); work(); return performance.now() - start; };
document.addEventListener('DOMContentLoaded', () => {
  const budget = () => ({ characters: MIREVO_LIMITS.textPerPass });
  const result = {};
  result.loadedPass = time(() => { result.wrapped = mirevoWrapTextLinks(document.documentElement, budget()).length; });
  const added = document.getElementById('more').content.cloneNode(true).firstElementChild;
  document.body.append(added);
  result.addedPass = time(() => mirevoWrapTextLinks(added, budget()));
  // Infinite scroll: items appended one by one, each a node of the next pass.
  const items = [...document.getElementById('more').content.cloneNode(true).firstElementChild.children];
  const list = document.createElement('ul');
  document.body.append(list);
  items.forEach((item) => list.append(item));
  result.addedOneByOnePass = time(() => {
    const shared = budget();
    for (const root of mirevoPassRoots(items)) mirevoWrapTextLinks(root, shared);
  });
  let listed;
  result.pageLinks = time(() => { listed = mirevoPageSpecialLinks(); });
  const last = document.querySelector('#list li:last-child a');
  result.clickLookUp = time(() => mirevoSpecialLinkOfPath([last, last.parentNode, document.body]));
  result.listed = listed.length;
  window.benchResult = result;
});
</script></body></html>`;

async function main() {
  const runs = Number(process.argv[2] ?? 7);
  const server = http.createServer((request, response) => {
    if (request.url === '/') return response.writeHead(200, { 'Content-Type': 'text/html' }).end(page);
    const script = { '/src/links.js': 'links.js', '/src/page_links.js': 'page_links.js' }[request.url];
    if (!script) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': 'text/javascript' })
      .end(fs.readFileSync(path.join(source, script)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const folder = scratchFolder('bench');
  const browser = await chromium.launch(null, folder);
  try {
    const samples = [];
    const tab = await browser.context.newPage();
    for (let run = 0; run < runs; ++run) {
      await tab.goto(`http://127.0.0.1:${server.address().port}/`);
      samples.push(await tab.waitForFunction(() => window.benchResult).then((handle) => handle.jsonValue()));
    }
    const median = (key) => samples.map((s) => s[key]).sort((a, b) => a - b)[Math.floor(runs / 2)];
    console.log(`Chromium, ${linkCount} links (${samples[0].wrapped} text links wrapped on load, ` +
                `${samples[0].listed} listed of at most 1000), median of ${runs} runs:`);
    for (const key of ['loadedPass', 'addedPass', 'addedOneByOnePass', 'pageLinks', 'clickLookUp']) {
      console.log(`  ${key}: ${median(key).toFixed(2)} ms`);
    }
  } finally {
    await browser.stop();
    server.close();
    removeFolder(folder);
  }
}

main();
