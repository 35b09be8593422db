// Spotify and Yandex Music: the state reply from the media session, the
// recorded media element and Yandex Music's externalAPI, with label-based
// fallbacks for the like and sign-in state and the region-block check.
(function () {
    var md = navigator.mediaSession ? navigator.mediaSession.metadata : null;
    var v = window.__wfMedia || document.querySelector('audio, video');
    var api = window.externalAPI;

    var title = md ? (md.title || '') : '';
    var artist = md ? (md.artist || '') : '';
    var album = md ? (md.album || '') : '';
    var art = '';
    if (md && md.artwork && md.artwork.length) art = md.artwork[md.artwork.length - 1].src || '';

    var playing = !!v && !v.paused && !v.ended;
    var time = v ? v.currentTime : 0;
    var dur = v && isFinite(v.duration) ? v.duration : 0;
    var like = null;
    var vol = v ? Math.round(v.volume * 100) : 100;

    if (api && typeof api.getCurrentTrack === 'function') {
        try {
            var t = api.getCurrentTrack();
            if (t) {
                if (!title) title = t.title;
                if (!artist) artist = (t.artists || []).map(function (a) { return a.title; }).join(', ');
                if (!art && t.cover) art = 'https://' + String(t.cover).replace('%%', '400x400');
                like = t.liked === true ? 'LIKE' : 'INDIFFERENT';
            }
            playing = api.isPlaying();
            var pr = api.getProgress();
            if (pr) {
                time = pr.position;
                dur = pr.duration;
            }
            vol = Math.round(api.getVolume() * 100);
        } catch (e) {}
    }

    var pos = window.__wfPos;
    if ((!dur || isNaN(dur)) && pos && pos.duration) {
        dur = pos.duration;
        var rate = pos.playbackRate || 1;
        time = (pos.position || 0) + (playing ? (performance.now() - pos.at) / 1000 * rate : 0);
    }

    var i;
    if (like === null) {
        var pressed = document.querySelectorAll('button[aria-pressed]');
        for (i = 0; i < pressed.length; i++) {
            if (/нрав|like|лайк/i.test(pressed[i].getAttribute('aria-label') || '')) {
                like = pressed[i].getAttribute('aria-pressed') === 'true' ? 'LIKE' : 'INDIFFERENT';
                break;
            }
        }
    }
    if (like === null) {
        var likeSwitch = document.querySelector('[data-testid="now-playing-widget"] button[aria-checked], [data-testid="now-playing-bar"] button[aria-checked]');
        if (likeSwitch) like = likeSwitch.getAttribute('aria-checked') === 'true' ? 'LIKE' : 'INDIFFERENT';
    }

    var logged = null;
    var signIn = !!document.querySelector('[data-testid="login-button"]');
    if (!signIn) {
        var controls = document.querySelectorAll('button, a');
        for (i = 0; i < controls.length && !signIn; i++)
            signIn = /^(войти|log in|sign in)$/i.test((controls[i].textContent || '').trim());
    }
    if (signIn) logged = false;
    else if (document.querySelector('[data-testid="user-widget-link"], [data-testid="user-widget-avatar"]')) logged = true;

    var text = document.body ? (document.body.innerText || '') : '';
    var blocked = /not available in your region|недоступн[аы]? в ваш(ем|ей) (регионе|стране)/i.test(text.slice(0, 3000));

    return JSON.stringify({
        title: title,
        artist: artist,
        album: album,
        art: art,
        playing: playing,
        time: time,
        dur: dur && !isNaN(dur) ? dur : 0,
        logged: logged,
        like: like,
        vol: vol,
        ad: false,
        vid: '',
        blocked: blocked
    });
})()
