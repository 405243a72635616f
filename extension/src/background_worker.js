'use strict';
// Chromium's service worker: the same background scripts Firefox loads.
importScripts('links.js', 'host.js', 'download_items.js', 'menus.js', 'background.js');
