'use strict';
// Where a page keeps its special links: in href, in the attributes the old
// download managers' browser add-ons read, in the click handlers those pages
// wrote (ConvertURL2FG('flashget://…'), OnDownloadClick('thunder://…')), and
// as plain text. Read by the content script only.

const MIREVO_LINK_ATTRIBUTES = Object.freeze([
  'href',
  'thunderhref', 'thunderurl',          // Thunder's buttons
  'fg', 'flashgethref',                 // FlashGet's
  'qhref', 'qqdl',                      // QQ Whirlwind's
  'data-thunder', 'data-thunderhref', 'data-link', 'data-url', 'data-href',
  'onclick', 'oncontextmenu',
]);
const MIREVO_LINK_SELECTOR = MIREVO_LINK_ATTRIBUTES.map((name) => '[' + name + ']').join(',');

// Text inside these is not page text a person reads or clicks.
const MIREVO_SKIPPED_TEXT_PARENTS = new Set(
  ['A', 'SCRIPT', 'STYLE', 'NOSCRIPT', 'TEXTAREA', 'TITLE', 'TEMPLATE', 'OPTION', 'SELECT']);

// The shortest text that can hold a special link ("qqdl://" and one letter).
const MIREVO_SHORTEST_LINK = 8;
const MIREVO_TEXT_WITH_LINK = "descendant-or-self::text()[contains(., '://')]";

function mirevoElementSpecialLink(element) {
  for (const name of MIREVO_LINK_ATTRIBUTES) {
    const link = mirevoFirstSpecialLink(element.getAttribute(name));
    if (link !== '') return link;
  }
  return '';
}

// The special link a click on `path` (the event's composed path) means: that
// of the nearest element holding one, up to the nearest ordinary link, which
// means itself. A handler on the whole page is not a link's.
function mirevoSpecialLinkOfPath(path) {
  for (const node of path) {
    if (node === document.body || node === document.documentElement) break;
    if (node.nodeType !== Node.ELEMENT_NODE) continue;
    const link = mirevoElementSpecialLink(node);
    if (link !== '') return link;
    if (node.localName === 'a' && node.hasAttribute('href')) return '';
  }
  return '';
}

function mirevoTextIsSkipped(textNode) {
  const parent = textNode.parentElement;
  if (parent === null || MIREVO_SKIPPED_TEXT_PARENTS.has(parent.tagName)) return true;
  return parent.closest('a,[contenteditable]') !== null;
}

// Wraps each special link written as text under `root` in a link of its own,
// leaving every other node as it is. `budget.characters` bounds the text read
// by script; returns the links wrapped.
function mirevoWrapTextLinks(root, budget) {
  const textNodes = [];
  if (root.nodeType === Node.TEXT_NODE) {
    if (root.data.indexOf('://') !== -1) textNodes.push(root);
  } else if (root.textContent.indexOf('://') !== -1) {
    // XPath picks the few text nodes that may hold a link inside the browser,
    // without handing every text of the page to script.
    const found = document.evaluate(MIREVO_TEXT_WITH_LINK, root, null,
                                    XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
    for (let i = 0; i < found.snapshotLength; ++i) textNodes.push(found.snapshotItem(i));
  }
  const wrapped = [];
  for (const node of textNodes) {
    // A text longer than what is left of the budget is not read at all.
    budget.characters -= node.length;
    if (budget.characters < 0) break;
    if (node.length < MIREVO_SHORTEST_LINK || mirevoTextIsSkipped(node)) continue;
    const text = node.data;
    const spans = mirevoSpecialLinkSpans(text);
    if (spans.length === 0) continue;
    // The node keeps the text before the first link; the links and the text
    // between and after them follow it, in one insertion (a few changes per
    // node, not a few per link: this is most of a pass's time).
    const following = [];
    spans.forEach(([start, end], index) => {
      const anchor = document.createElement('a');
      anchor.setAttribute('href', text.slice(start, end));
      anchor.textContent = text.slice(start, end);
      const next = index + 1 < spans.length ? spans[index + 1][0] : text.length;
      following.push(anchor);
      if (next > end) following.push(text.slice(end, next));
      wrapped.push(text.slice(start, end));
    });
    if (spans[0][0] === 0) {
      node.replaceWith(...following);
    } else {
      node.data = text.slice(0, spans[0][0]);
      node.after(...following);
    }
  }
  return wrapped;
}

// The nodes one pass reads for the nodes added since the last: many added one
// by one (an endless list) are read through their parents, one look each
// instead of one per node. Reading a node again is harmless: its wrapped
// links are inside links, which are not read.
const MIREVO_NODES_READ_ONE_BY_ONE = 32;
function mirevoPassRoots(added) {
  const connected = added.filter((node) => node.isConnected);
  if (connected.length <= MIREVO_NODES_READ_ONE_BY_ONE) return connected;
  return [...new Set(connected.map((node) => node.parentElement ?? node))];
}

// Every special link the page holds now, in document order, each once.
function mirevoPageSpecialLinks() {
  const links = new Set();
  for (const element of document.querySelectorAll(MIREVO_LINK_SELECTOR)) {
    const link = mirevoElementSpecialLink(element);
    if (link !== '') links.add(link);
    if (links.size === MIREVO_LIMITS.linksPerMessage) break;
  }
  return [...links];
}
