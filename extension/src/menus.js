'use strict';
// The page's context menu: "Download with Mirevo" on a link and on a
// selection, and "All special links on this page".

const MIREVO_MENU = Object.freeze({
  link: 'mirevo-download-link',
  selection: 'mirevo-download-selection',
  pageLinks: 'mirevo-page-links',
});

async function mirevoCreateMenus() {
  const api = mirevoApiOf();
  await api.contextMenus.removeAll();
  const entries = [
    [MIREVO_MENU.link, 'menuDownloadLink', ['link']],
    [MIREVO_MENU.selection, 'menuDownloadSelection', ['selection']],
    [MIREVO_MENU.pageLinks, 'menuPageLinks', ['page']],
  ];
  for (const [id, text, contexts] of entries) {
    api.contextMenus.create({ id, title: api.i18n.getMessage(text), contexts });
  }
}

// What the content script saw under the right-click, when it is this link:
// the special link an old add-on's attribute holds and the suggested name.
async function mirevoContextTarget(info, tab) {
  try {
    const target = await mirevoApiOf().tabs.sendMessage(
      tab.id, { type: 'context-target' }, { frameId: info.frameId ?? 0 });
    return target && target.href === info.linkUrl ? target : null;
  } catch {
    return null;  // no content script in this frame (a browser page)
  }
}

async function mirevoLinkDownload(info, tab) {
  const target = await mirevoContextTarget(info, tab);
  const url = target && target.specialLink ? target.specialLink : info.linkUrl;
  const fileName = target ? target.download : '';
  return [{ url, fileName }];
}

function mirevoOpenPageLinks(tab) {
  const url = mirevoApiOf().runtime.getURL('popup.html') + '?tab=' + tab.id;
  return mirevoApiOf().windows.create({ url, type: 'popup', width: 640, height: 480 });
}

// The menus' one handler; answers what the host answered (the tests read it).
async function mirevoOnMenuClick(info, tab) {
  if (info.menuItemId === MIREVO_MENU.pageLinks) return mirevoOpenPageLinks(tab);
  const links = info.menuItemId === MIREVO_MENU.link
                  ? await mirevoLinkDownload(info, tab)
                  : mirevoLinksInText(info.selectionText ?? '').map((url) => ({ url, fileName: '' }));
  const items = await mirevoDownloadItems(links, info.frameUrl ?? info.pageUrl, tab);
  const answer = await mirevoHostDownload(items);
  mirevoShowOutcome(tab, answer);
  return answer;
}
