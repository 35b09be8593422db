// Runs at document start in the page's own world, so the page's own calls
// pass through these wrappers: media-session handlers, position state and the
// media element it plays become visible to the other scripts.
(function () {
    if (window.__wfHooked) return;
    window.__wfHooked = true;
    window.__wfHandlers = {};
    try {
        var session = navigator.mediaSession;
        if (session && typeof session.setActionHandler === 'function') {
            var setActionHandler = session.setActionHandler;
            session.setActionHandler = function (action, handler) {
                window.__wfHandlers[action] = handler;
                return setActionHandler.call(session, action, handler);
            };
            if (typeof session.setPositionState === 'function') {
                var setPositionState = session.setPositionState;
                session.setPositionState = function (state) {
                    if (state) window.__wfPos = Object.assign({ at: performance.now() }, state);
                    return setPositionState.call(session, state);
                };
            }
        }
    } catch (e) {}
    var media = HTMLMediaElement.prototype;
    var play = media.play;
    media.play = function () {
        window.__wfMedia = this;
        return play.apply(this, arguments);
    };
})();
