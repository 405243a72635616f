'use strict';
// Special links for the test pages, built from their addresses the way the
// download managers build them.
const b64 = (text) => Buffer.from(text, 'utf8').toString('base64');

const links = {
  thunder: 'thunder://' + b64('AAhttp://example/a.zipZZ'),
  thunderCapital: 'Thunder://' + b64('AAhttp://example/b.zipZZ'),
  flashget: 'Flashget://' + b64('[FLASHGET]http://example/c.zip[FLASHGET]') + '&2011',
  qqdl: 'qqdl://' + b64('http://example/d.zip'),
  fs2you: 'Fs2you://' + b64('files/abc/e.zip|e.zip|1024'),
  text: 'thunder://' + b64('AAhttp://example/f.zipZZ'),
  later: 'QQDL://' + b64('http://example/g.zip'),
  // The endless list's, appended one by one.
  scroll: Array.from({ length: 40 }, (_, n) => 'qqdl://' + b64(`http://example/${n}.zip`)),
};

module.exports = { links };
