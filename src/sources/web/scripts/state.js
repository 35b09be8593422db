// YouTube Music: the state reply, read from the player bar, the media session,
// the video element and the player element.
(function () {
    var v = document.querySelector('video');
    var bar = document.querySelector('ytmusic-player-bar');
    var md = navigator.mediaSession ? navigator.mediaSession.metadata : null;

    function txt(selector) {
        if (!bar) return '';
        var el = bar.querySelector(selector);
        return el ? (el.textContent || '').trim() : '';
    }

    var art = '';
    if (md && md.artwork && md.artwork.length) art = md.artwork[md.artwork.length - 1].src || '';
    if (!art && bar) {
        var img = bar.querySelector('img.image');
        if (img && img.src) art = img.src;
    }

    var logged = null;
    try {
        if (window.ytcfg && typeof window.ytcfg.get === 'function') logged = !!window.ytcfg.get('LOGGED_IN');
    } catch (e) {}
    if (logged === null && document.querySelector('ytmusic-app'))
        logged = !document.querySelector('a.sign-in-link');

    var likeEl = bar ? bar.querySelector('ytmusic-like-button-renderer') : null;
    var p = document.getElementById('movie_player');

    var vol = 100;
    try {
        if (p && typeof p.getVolume === 'function') vol = p.getVolume();
        else if (v) vol = Math.round(v.volume * 100);
    } catch (e) {}

    // Answering the are-you-still-listening prompt keeps a hidden page playing.
    var prompt = document.querySelector('ytmusic-you-there-renderer');
    if (prompt && prompt.offsetParent) {
        var button = prompt.querySelector('button');
        if (button) button.click();
    }

    var hasTrack = !!(md && md.title && v && v.src);

    var vid = '';
    try {
        if (p && typeof p.getVideoData === 'function') {
            var data = p.getVideoData();
            vid = (data && data.video_id) || '';
        }
    } catch (e) {
        vid = '';
    }

    return JSON.stringify({
        title: hasTrack ? md.title : txt('.title'),
        artist: hasTrack ? md.artist : txt('.byline').split('\u2022')[0],
        album: hasTrack ? (md.album || '') : '',
        art: art,
        playing: !!v && !v.paused && !v.ended,
        time: v ? v.currentTime : 0,
        dur: v && isFinite(v.duration) ? v.duration : 0,
        logged: logged,
        like: likeEl ? likeEl.getAttribute('like-status') : null,
        vol: vol,
        ad: !!(p && p.classList && p.classList.contains('ad-showing')),
        vid: vid
    });
})()
