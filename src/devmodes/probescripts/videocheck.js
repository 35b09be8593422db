// The first video's muted flag, paused flag and ready state.
(function () {
    var v = document.querySelector('video');
    if (!v) return 'no video';
    return v.muted + ' paused=' + v.paused + ' rs=' + v.readyState;
})()
