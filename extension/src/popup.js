'use strict';
// The toolbar button's window: whether Mirevo answers, and every special link
// of the page with the address Mirevo reads from it, to copy or download.

const api = globalThis.browser ?? globalThis.chrome;
const text = (name, ...values) => api.i18n.getMessage(name, values);

// The texts of `root` and everything in it, in the browser's language.
function showTexts(root) {
  for (const element of root.querySelectorAll('[data-text]')) {
    element.textContent = text(element.dataset.text);
  }
}

// The tab the window is about: given when the page's menu opened it, else the
// active tab of the window the button belongs to.
async function pageTab() {
  const given = new URLSearchParams(location.search).get('tab');
  if (given !== null) return api.tabs.get(Number(given));
  const [tab] = await api.tabs.query({ active: true, currentWindow: true });
  return tab;
}

async function pageLinks(tab) {
  try {
    const answer = await api.tabs.sendMessage(tab.id, { type: 'page-links' }, { frameId: 0 });
    return Array.isArray(answer?.links) ? answer.links.filter(mirevoIsSpecialLink) : null;
  } catch {
    return null;  // a browser page, or one without the content script yet
  }
}

function ask(request) {
  return api.runtime.sendMessage(request);
}

async function download(tab, links, outcome) {
  const answer = await ask({ type: 'download', tabId: tab.id, urls: links });
  const failures = answer.ok ? (answer.results ?? []).filter((result) => !result.ok) : [answer];
  outcome.textContent = failures.length === 0 ? text('downloadSent')
                                              : text('downloadFailed', failures[0].message ?? failures[0].error);
}

// `decoded`: Mirevo's reading of each link, or null when Mirevo cannot be
// reached; then the links are only listed.
function showLinks(tab, links, decoded) {
  const list = document.getElementById('links');
  const row = document.getElementById('link-row');
  links.forEach((link, index) => {
    const item = row.content.firstElementChild.cloneNode(true);
    showTexts(item);
    const address = decoded?.[index]?.address;
    item.querySelector('.address').textContent = decoded === null ? '' : address ?? text('noAddress');
    item.querySelector('.link').textContent = link;
    const copy = item.querySelector('.copy');
    copy.disabled = address === undefined;
    copy.addEventListener('click', () => navigator.clipboard.writeText(address));
    const downloadOne = item.querySelector('.download');
    downloadOne.disabled = decoded === null;
    downloadOne.addEventListener('click', () => download(tab, [link], item.querySelector('.outcome')));
    list.append(item);
  });
  const all = document.getElementById('download-all');
  all.hidden = links.length === 0 || decoded === null;
  all.addEventListener('click', () => download(tab, links, document.getElementById('page-state')));
}

async function main() {
  document.documentElement.lang = api.i18n.getUILanguage();
  showTexts(document);
  const tab = await pageTab();
  const [ping, links] = await Promise.all([ask({ type: 'ping' }), pageLinks(tab)]);
  const hostState = document.getElementById('host-state');
  hostState.textContent = ping.ok ? text('hostReady', String(ping.version ?? ''))
                                  : text('hostUnreachable');
  document.getElementById('register').hidden = ping.ok;
  const pageState = document.getElementById('page-state');
  if (links === null) {
    pageState.textContent = text('pageUnreadable');
    return;
  }
  if (links.length === 0) {
    pageState.textContent = text('noLinks');
    return;
  }
  const decoded = ping.ok ? await ask({ type: 'decode', links }) : null;
  showLinks(tab, links, decoded?.ok ? decoded.results : null);
}

main();
