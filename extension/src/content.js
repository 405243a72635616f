'use strict';
// On every page: a trusted click on a special link goes to Mirevo instead of
// the browser's "open with" prompt or the page's own script; special links
// written as text become links; links the page adds later are found in
// batches when the page is idle.

const mirevoApi = globalThis.browser ?? globalThis.chrome;

// The element under the last right-click, for "Download with Mirevo".
let mirevoContextTarget = null;

function mirevoOnClick(event) {
  if (!event.isTrusted || (event.type === 'auxclick' && event.button !== 1)) return;
  const link = mirevoSpecialLinkOfPath(event.composedPath());
  if (link === '') return;
  event.preventDefault();
  event.stopImmediatePropagation();
  mirevoApi.runtime.sendMessage({ type: 'open', link }).catch(() => {});
}

function mirevoOnContextMenu(event) {
  if (!event.isTrusted) return;
  const path = event.composedPath();
  const anchor = path.find((node) => node.localName === 'a' && node.hasAttribute('href'));
  mirevoContextTarget = {
    href: anchor ? anchor.href : '',
    download: anchor ? anchor.getAttribute('download') ?? '' : '',
    specialLink: mirevoSpecialLinkOfPath(path),
  };
}

// Nodes added since the last pass, read in one pass when the page is idle.
const mirevoPending = [];
let mirevoPassScheduled = false;

function mirevoRunPass() {
  mirevoPassScheduled = false;
  const budget = { characters: MIREVO_LIMITS.textPerPass };
  for (const root of mirevoPassRoots(mirevoPending.splice(0))) mirevoWrapTextLinks(root, budget);
}

function mirevoSchedulePass() {
  if (mirevoPassScheduled) return;
  mirevoPassScheduled = true;
  // Idle callbacks run in background tabs too, where animation frames wait.
  requestIdleCallback(mirevoRunPass, { timeout: 250 });
}

function mirevoOnMutations(records) {
  for (const record of records) {
    for (const node of record.addedNodes) {
      if (node.nodeType === Node.ELEMENT_NODE || node.nodeType === Node.TEXT_NODE) {
        mirevoPending.push(node);
      }
    }
  }
  if (mirevoPending.length > 0) mirevoSchedulePass();
}

function mirevoStartScanning() {
  const observer = new MutationObserver(mirevoOnMutations);
  observer.observe(document.documentElement, { childList: true, subtree: true });
  mirevoPending.push(document.documentElement);
  mirevoRunPass();
}

function mirevoAnswer(message, sender, sendResponse) {
  if (sender.id !== mirevoApi.runtime.id) return false;
  if (message.type === 'page-links') {
    mirevoRunPass();
    sendResponse({ links: mirevoPageSpecialLinks() });
  } else if (message.type === 'context-target') {
    sendResponse(mirevoContextTarget);
  }
  return false;
}

window.addEventListener('click', mirevoOnClick, true);
window.addEventListener('auxclick', mirevoOnClick, true);
window.addEventListener('contextmenu', mirevoOnContextMenu, true);
mirevoApi.runtime.onMessage.addListener(mirevoAnswer);
if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', mirevoStartScanning, { once: true });
} else {
  mirevoStartScanning();
}
