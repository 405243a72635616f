'use strict';
// Wires the background: the menus, the content scripts' clicks and the
// popup's requests. Pages cannot reach it: it answers the extension's own
// scripts only, and a content script only with a click's "open".

function mirevoIsExtensionPage(sender) {
  return typeof sender.url === 'string' && sender.url.startsWith(mirevoApiOf().runtime.getURL(''));
}

// A failed hand-over marks the toolbar button of its tab, with the reason.
function mirevoShowOutcome(tab, answer) {
  const api = mirevoApiOf();
  const button = api.action ?? api.browserAction;
  const failed = !answer.ok || (Array.isArray(answer.results) && answer.results.some((r) => !r.ok));
  const title = failed ? (answer.message ?? api.i18n.getMessage('notAllSent')) : api.i18n.getMessage('extensionName');
  // The tab may have closed meanwhile; then there is nothing to mark.
  Promise.all([button.setBadgeText({ tabId: tab.id, text: failed ? '!' : '' }),
               button.setTitle({ tabId: tab.id, title })]).catch(() => {});
}

async function mirevoPopupRequest(message) {
  const api = mirevoApiOf();
  switch (message.type) {
    case 'ping':
      return mirevoHostPing();
    case 'decode':
      return mirevoHostDecode(message.links);
    case 'download': {
      const tab = await api.tabs.get(message.tabId);
      const links = message.urls.map((url) => ({ url, fileName: '' }));
      const answer = await mirevoHostDownload(await mirevoDownloadItems(links, tab.url, tab));
      mirevoShowOutcome(tab, answer);
      return answer;
    }
    default:
      return mirevoFailure('bad_request', 'Unknown request.');
  }
}

function mirevoOnMessage(message, sender, sendResponse) {
  const api = mirevoApiOf();
  if (sender.id !== api.runtime.id || message === null || typeof message !== 'object') return false;
  let answer;
  if (mirevoIsExtensionPage(sender)) {
    answer = mirevoPopupRequest(message);
  } else if (sender.tab && message.type === 'open') {
    answer = mirevoHostOpen(message.link).then((result) => {
      mirevoShowOutcome(sender.tab, result);
      return result;
    });
  } else {
    return false;
  }
  answer.then(sendResponse, (error) => sendResponse(mirevoFailure('extension', String(error))));
  return true;  // the answer comes later
}

mirevoApiOf().runtime.onMessage.addListener(mirevoOnMessage);
mirevoApiOf().contextMenus.onClicked.addListener(mirevoOnMenuClick);
mirevoCreateMenus();
