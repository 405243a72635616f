'use strict';
// The one way to Mirevo: a native message to the host, one process per
// request. Nothing a page gives reaches it unchecked.

const MIREVO_HOST_NAME = 'mirevo_host';

function mirevoApiOf() {
  return globalThis.browser ?? globalThis.chrome;
}

function mirevoFailure(error, message) {
  return { ok: false, error, message };
}

async function mirevoAskHost(request) {
  let answer;
  try {
    answer = await mirevoApiOf().runtime.sendNativeMessage(MIREVO_HOST_NAME, request);
  } catch (error) {
    // The browser's reason: no host registered, the host ended, a bad frame.
    return mirevoFailure('no_host', String(error && error.message ? error.message : error));
  }
  if (answer === null || typeof answer !== 'object' || typeof answer.ok !== 'boolean') {
    return mirevoFailure('bad_answer', 'Mirevo gave an answer the extension cannot read.');
  }
  return answer;
}

function mirevoHostPing() {
  return mirevoAskHost({ type: 'ping' });
}

function mirevoHostOpen(link) {
  if (!mirevoIsSpecialLink(link)) return Promise.resolve(mirevoFailure('not_allowed', 'Not a special link.'));
  return mirevoAskHost({ type: 'open', link });
}

function mirevoHostDecode(links) {
  if (!Array.isArray(links) || links.length > MIREVO_LIMITS.linksPerMessage ||
      !links.every(mirevoIsSpecialLink)) {
    return Promise.resolve(mirevoFailure('bad_request', 'Only special links are decoded.'));
  }
  return mirevoAskHost({ type: 'decode', links });
}

function mirevoHostDownload(items) {
  if (items.length === 0 || items.length > MIREVO_LIMITS.linksPerMessage) {
    return Promise.resolve(mirevoFailure('bad_request', 'Nothing to download.'));
  }
  return mirevoAskHost({ type: 'download', items });
}
