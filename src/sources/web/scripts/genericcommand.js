// Spotify and Yandex Music: one command through externalAPI, the page's
// media-session handlers, the media element, or a button found by its label.
// Answers "ok", "none" or "unknown".
function (cmd, arg) {
    var h = window.__wfHandlers || {};
    var v = window.__wfMedia || document.querySelector('audio, video');
    var api = window.externalAPI;

    function has(object, name) {
        return !!object && typeof object[name] === 'function';
    }
    function press(pattern) {
        var buttons = document.querySelectorAll('button, [role=button]');
        for (var i = 0; i < buttons.length; i++) {
            var label = (buttons[i].getAttribute('aria-label') || '') + ' ' + (buttons[i].getAttribute('title') || '');
            if (pattern.test(label)) {
                buttons[i].click();
                return 'ok';
            }
        }
        return 'none';
    }

    switch (cmd) {
    case 'toggle':
        if (has(api, 'togglePause')) { api.togglePause(); return 'ok'; }
        if (v && !v.paused) {
            if (has(h, 'pause')) h.pause({ action: 'pause' });
            else v.pause();
            return 'ok';
        }
        if (has(h, 'play')) { h.play({ action: 'play' }); return 'ok'; }
        if (v) { v.play(); return 'ok'; }
        return press(/воспроизв|слушать|играть|play/i);
    case 'next':
        if (has(api, 'next')) { api.next(); return 'ok'; }
        if (has(h, 'nexttrack')) { h.nexttrack({ action: 'nexttrack' }); return 'ok'; }
        return press(/следующ|next/i);
    case 'previous':
        if (has(api, 'prev')) { api.prev(); return 'ok'; }
        if (has(h, 'previoustrack')) { h.previoustrack({ action: 'previoustrack' }); return 'ok'; }
        return press(/предыдущ|previous|prev/i);
    case 'seek':
        if (has(api, 'setPosition')) { api.setPosition(arg); return 'ok'; }
        if (has(h, 'seekto')) { h.seekto({ action: 'seekto', seekTime: arg }); return 'ok'; }
        if (v) { v.currentTime = arg; return 'ok'; }
        return 'none';
    case 'volume':
        if (has(api, 'setVolume')) { api.setVolume(arg / 100); return 'ok'; }
        if (v) { v.volume = arg / 100; return 'ok'; }
        return 'none';
    case 'like':
        if (has(api, 'toggleLike')) { api.toggleLike(); return 'ok'; }
        var likeSwitch = document.querySelector('[data-testid="now-playing-widget"] button[aria-checked], [data-testid="now-playing-bar"] button[aria-checked]');
        if (likeSwitch) { likeSwitch.click(); return 'ok'; }
        return press(/нрав|like|лайк/i);
    default:
        return 'unknown';
    }
}
