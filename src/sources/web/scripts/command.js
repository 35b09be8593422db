// YouTube Music: one command on the player bar, else on the player element or
// the video. Answers "ok", "none" or "unknown".
function (cmd, arg) {
    var bar = document.querySelector('ytmusic-player-bar');
    var p = document.getElementById('movie_player');
    var v = document.querySelector('video');

    function click(selector) {
        var el = bar ? bar.querySelector(selector) : null;
        if (!el) return false;
        el.click();
        return true;
    }
    function player(name) {
        return !!p && typeof p[name] === 'function';
    }

    switch (cmd) {
    case 'toggle':
        if (click('#play-pause-button')) return 'ok';
        if (v) {
            if (v.paused) v.play();
            else v.pause();
            return 'ok';
        }
        return 'none';
    case 'next':
        if (click('.next-button')) return 'ok';
        if (player('nextVideo')) { p.nextVideo(); return 'ok'; }
        return 'none';
    case 'previous':
        if (click('.previous-button')) return 'ok';
        if (player('previousVideo')) { p.previousVideo(); return 'ok'; }
        return 'none';
    case 'seek':
        if (player('seekTo')) { p.seekTo(arg, true); return 'ok'; }
        if (v) { v.currentTime = arg; return 'ok'; }
        return 'none';
    case 'volume':
        if (player('setVolume')) {
            p.setVolume(arg);
            if (arg > 0 && player('isMuted') && p.isMuted() === true) p.unMute();
            return 'ok';
        }
        if (v) { v.volume = arg / 100; return 'ok'; }
        return 'none';
    case 'like':
        if (click('ytmusic-like-button-renderer #button-shape-like button')) return 'ok';
        if (click('ytmusic-like-button-renderer .like')) return 'ok';
        return 'none';
    default:
        return 'unknown';
    }
}
