'use strict';
// What a download is handed besides its address: the page as referrer, the
// cookies the browser holds for that address in the tab's own cookie store
// (a private window's store for a private tab), the browser's user agent and
// the file name the page suggests.

// Firefox names the tab's store; Chromium lists which tabs each store serves.
async function mirevoCookieStoreOf(tab) {
  if (typeof tab.cookieStoreId === 'string') return tab.cookieStoreId;
  const stores = await mirevoApiOf().cookies.getAllCookieStores();
  const store = stores.find((candidate) => candidate.tabIds.includes(tab.id));
  return store ? store.id : undefined;
}

// Only the cookies of the address named; a special link names no host.
async function mirevoCookiesFor(url, storeId) {
  if (!/^https?:\/\//i.test(url)) return '';
  const query = storeId === undefined ? { url } : { url, storeId };
  const cookies = await mirevoApiOf().cookies.getAll(query);
  return cookies.map((cookie) => cookie.name + '=' + cookie.value).join('; ');
}

function mirevoIsPageAddress(url) {
  return typeof url === 'string' && /^(?:https?|ftp):\/\//i.test(url) &&
         url.length <= MIREVO_LIMITS.linkLength;
}

// `links`: [{url, fileName}]; `referer`: the page the links were found on.
async function mirevoDownloadItems(links, referer, tab) {
  const storeId = await mirevoCookieStoreOf(tab);
  const items = [];
  for (const { url, fileName } of links.slice(0, MIREVO_LIMITS.linksPerMessage)) {
    if (!mirevoIsDownloadable(url)) continue;
    const item = { url, userAgent: navigator.userAgent };
    if (mirevoIsPageAddress(referer)) item.referer = referer;
    const cookies = await mirevoCookiesFor(url, storeId);
    if (cookies !== '') item.cookies = cookies;
    if (fileName) item.fileName = fileName;
    items.push(item);
  }
  return items;
}
