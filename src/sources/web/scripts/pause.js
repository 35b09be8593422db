// Pauses whichever player the page has when the source is switched away.
(function () {
    var v = window.__wfMedia || document.querySelector('video, audio');
    var h = window.__wfHandlers || {};
    var api = window.externalAPI;
    if (api && typeof api.isPlaying === 'function' && api.isPlaying()) {
        api.togglePause();
        return;
    }
    if (typeof h.pause === 'function') {
        h.pause({ action: 'pause' });
        return;
    }
    if (v) v.pause();
})()
