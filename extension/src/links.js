'use strict';
// What counts as a link, in one place for the page, the background and the
// popup. Only recognising happens here: the host decodes.

// A page decides how much it hands over; these bounds hold it.
const MIREVO_LIMITS = Object.freeze({
  linkLength: 64 * 1024,
  linksPerMessage: 1000,
  // Characters of page text looked at in one pass; a page with more is read
  // only up to here.
  textPerPass: 4 * 1024 * 1024,
});

// The schemes a clicked link may open, as the window's start argument takes
// them; written in any letter case on pages (Thunder://, thunder://).
const MIREVO_SPECIAL_SCHEMES = Object.freeze(['thunder', 'flashget', 'qqdl', 'fs2you']);

// A special link ends where its Base64 (plain or URL-safe) and FlashGet's
// "&2011" tail end: at a space, a quote, a bracket or a Chinese character.
const MIREVO_SPECIAL_LINK_SOURCE =
  '(?:' + MIREVO_SPECIAL_SCHEMES.join('|') + '):\\/\\/[A-Za-z0-9+\\/=_%-]*(?:&[0-9]+)?';

// The links a selection may hold besides special ones.
const MIREVO_ANY_LINK_SOURCE = [
  MIREVO_SPECIAL_LINK_SOURCE,
  '(?:https?|ftp):\\/\\/[^\\s<>"\'`\\u3000-\\u303f\\uff00-\\uffef]+',
  'magnet:\\?[^\\s<>"\'`]+',
  'ed2k:\\/\\/\\|[^\\s<>"\'`]+',
].join('|');

function mirevoIsSpecialLink(text) {
  if (typeof text !== 'string' || text.length > MIREVO_LIMITS.linkLength) return false;
  const match = new RegExp('^' + MIREVO_SPECIAL_LINK_SOURCE + '$', 'i').exec(text);
  return match !== null && text.indexOf('://') + 3 < text.length;
}

// Every special link in a text, as [start, end) spans in order.
function mirevoSpecialLinkSpans(text) {
  const spans = [];
  const pattern = new RegExp(MIREVO_SPECIAL_LINK_SOURCE, 'gi');
  for (let match; (match = pattern.exec(text)) !== null;) {
    const end = match.index + match[0].length;
    if (match[0].length <= MIREVO_LIMITS.linkLength && end > text.indexOf('://', match.index) + 3) {
      spans.push([match.index, end]);
    }
  }
  return spans;
}

// The first special link in a text (an attribute, a handler's source), or ''.
function mirevoFirstSpecialLink(text) {
  if (typeof text !== 'string' || text.length === 0) return '';
  const spans = mirevoSpecialLinkSpans(text.length > MIREVO_LIMITS.textPerPass
                                         ? text.slice(0, MIREVO_LIMITS.textPerPass) : text);
  return spans.length === 0 ? '' : text.slice(spans[0][0], spans[0][1]);
}

// What may be handed to Mirevo for download: a special link or an address
// its downloader fetches, nothing a browser alone runs (javascript:, data:, file:).
function mirevoIsDownloadable(url) {
  return typeof url === 'string' && url.length <= MIREVO_LIMITS.linkLength &&
         (mirevoIsSpecialLink(url) || /^(?:https?|ftp):\/\/[^\s]|^magnet:\?|^ed2k:\/\/\|/i.test(url));
}

// Every link of a selection in order, each once, at most one message's worth.
function mirevoLinksInText(text) {
  const found = [];
  const seen = new Set();
  const pattern = new RegExp(MIREVO_ANY_LINK_SOURCE, 'gi');
  const bounded = text.slice(0, MIREVO_LIMITS.textPerPass);
  for (let match; (match = pattern.exec(bounded)) !== null;) {
    const link = match[0].replace(/[.,;:!?)\]}]+$/, '');
    if (link.length > MIREVO_LIMITS.linkLength || seen.has(link)) continue;
    if (/^[a-z0-9]+:\/\/$/i.test(link)) continue;
    seen.add(link);
    found.push(link);
    if (found.length === MIREVO_LIMITS.linksPerMessage) break;
  }
  return found;
}
