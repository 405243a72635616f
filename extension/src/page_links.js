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
// leaving every other node as it is. `budget.characters` bounds the text read;
// returns the links wrapped.
function mirevoWrapTextLinks(root, budget) {
  const textNodes = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = root.nodeType === Node.TEXT_NODE ? root : walker.nextNode();
       node !== null && budget.characters > 0; node = walker.nextNode()) {
    const text = node.data;
    budget.characters -= text.length;
    if (text.length >= MIREVO_SHORTEST_LINK && text.indexOf('://') !== -1) textNodes.push(node);
    if (node === root) break;
  }
  const wrapped = [];
  for (const node of textNodes) {
    if (mirevoTextIsSkipped(node)) continue;
    const spans = mirevoSpecialLinkSpans(node.data);
    // From the last to the first, so that the earlier spans keep their offsets.
    for (let i = spans.length - 1; i >= 0; --i) {
      const [start, end] = spans[i];
      const linkText = node.splitText(start);
      linkText.splitText(end - start);
      const anchor = document.createElement('a');
      anchor.href = linkText.data;
      linkText.replaceWith(anchor);
      anchor.append(linkText);
      wrapped.push(linkText.data);
    }
  }
  return wrapped.reverse();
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
