// Runs at document start in every frame: whatever the page plays stays silent.
(function () {
    if (window.__wfMuted) return;
    window.__wfMuted = true;
    var quiet = function (event) {
        var el = event.target;
        if (el && (el.tagName === 'VIDEO' || el.tagName === 'AUDIO') && !el.muted) el.muted = true;
    };
    // Media events do not bubble, so they are caught on the way down.
    ['play', 'playing', 'volumechange', 'loadedmetadata'].forEach(function (name) {
        document.addEventListener(name, quiet, true);
    });
    var media = HTMLMediaElement.prototype;
    var play = media.play;
    media.play = function () {
        this.muted = true;
        return play.apply(this, arguments);
    };
})();
